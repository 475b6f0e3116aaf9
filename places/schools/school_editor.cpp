/*
 * Runs the form in which a school is entered, changed and saved. The constructor builds the
 * widgets, fills the lists and loads the record if there is one. From then on m_storedCode is the
 * code the school is stored under, whatever the code box shows, and m_pendingGradeCode the code
 * that holds a new school's grade groups until its first save. save reads the widgets into a
 * record, checks and stores it, brings these fields up to date and only then turns to the map.
 * While it runs, m_saving holds off a second save and the closing of the form.
 */
#include "places/schools/school_editor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "places/schools/school_grade_groups_window.h"
#include "places/schools/school_map.h"
#include "places/schools/school_rules.h"
#include "places/schools/school_store.h"
#include "platform/system/error.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "students/map/address_block.h"
#include "students/map/geocode_window.h"
#include "students/map/record_activity.h"
#include "students/map/window_frame.h"

namespace zv::places {

namespace {

// Also the dialog's object name and the module given to the address block, so a change here
// reaches those as well as the trap names.
const QString Module = QStringLiteral("frmSchool");

}  // namespace

SchoolEditor::SchoolEditor(AppContext& ctx, std::optional<SchoolRecord> existing, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_address(new students::AddressBlock(ctx, {.module = Module, .pasteTicksLocated = true}, this)) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("School Maintenance"));
    setWindowModality(Qt::ApplicationModal);
    // The dialog deletes itself once closed, so it has to be created with new, and a pointer to it
    // is not to be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before the loading below, which writes into the widgets made here.
    build();
    trap(m_ctx, trapName("Form_Load"), [&] {
        lookups::Load_cmbAREAMARK(m_ctx, *this);
        lookups::Load_cmbCAMPUSKIND(m_ctx, *this);
        if (existing) {
            load(*existing);
        } else {
            // A new school has no stored row to make a stop from; save turns the button on after
            // the first success.
            cmdCreateStop->setEnabled(false);
        }
    });
}

SchoolEditor::~SchoolEditor() = default;

// Gives, for example, "cmdOK_Click of Module: frmSchool."
QString SchoolEditor::trapName(const char* procedure) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(procedure), Module);
}

void SchoolEditor::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("School"), this));

    m_tabs = new ui::Tabs(QStringLiteral("SSTab1"), this);
    outer->addWidget(m_tabs, 1);

    QWidget* general = m_tabs->addPage(QStringLiteral("General"), QStringLiteral("General"));
    {
        ui::FormBuilder form(general);
        // The object names are more than labels: save looks up the control that checkSchool names
        // with findChild, so a renamed control would no longer be marked or focused.
        txtSchool = form.text(QStringLiteral("txtSchool"), QStringLiteral("School:"), 30);
        txtSchoolName = form.text(QStringLiteral("txtSchoolName"), QStringLiteral("Name:"), 50);
        cmbCAMPUSKIND = form.combo(QStringLiteral("cmbCAMPUSKIND"), QStringLiteral("Type:"));
        cmbAREAMARK = form.combo(QStringLiteral("cmbAREAMARK"), QStringLiteral("Location:"));
        m_address->addLocatedRow(form);
        m_address->addAddressRows(form);
        PHONE =
            form.masked(QStringLiteral("PHONE"), QStringLiteral("Phone:"), QStringLiteral("(###) ###-####"));
        FAX = form.masked(QStringLiteral("FAX"), QStringLiteral("Fax:"), QStringLiteral("(###) ###-####"));
        txtEMAIL = form.text(QStringLiteral("txtEMAIL"), QStringLiteral("EMail:"), 100);
        txtContact = form.text(QStringLiteral("txtContact"), QStringLiteral("Contact:"), 50);
        txtPrincipal = form.text(QStringLiteral("txtPrincipal"), QStringLiteral("Principal:"), 50);
        txtSecretary = form.text(QStringLiteral("txtSecretary"), QStringLiteral("Secretary:"), 50);
        m_address->addMapButtons(form);
    }

    // Has to stay the second page, since save calls showTab(1) to bring a wrong bell time into
    // view.
    QWidget* bells = m_tabs->addPage(QStringLiteral("BellTimes"), QStringLiteral("Bell Times"));
    {
        ui::FormBuilder form(bells);
        for (int i = 0; i < 6; ++i) {
            // Names count from 1 and the arrays from 0, so BELLTIME1 is m_bellTimes[0].
            m_bellTimes[i] = new ui::TimeEdit(QStringLiteral("BELLTIME%1").arg(i + 1));
            m_bellDescriptions[i] = ui::textBox(QStringLiteral("txtBELLTIMEDESC%1").arg(i + 1), 50);
            form.row(QStringLiteral("Bell %1:").arg(i + 1), {m_bellTimes[i], m_bellDescriptions[i]});
        }
        // The stretch goes to the empty row after the last one, which takes up the spare height
        // and keeps the bells together at the top.
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
        const auto descriptions = defaultBellDescriptions();
        // Starting texts for a new school; load writes over them for a stored one.
        for (int i = 0; i < 6; ++i) {
            m_bellDescriptions[i]->setText(descriptions[i]);
        }
    }

    QWidget* other = m_tabs->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
    {
        ui::FormBuilder form(other);
        txtComment =
            students::addCommentRow(form, QStringLiteral("txtComment"), QStringLiteral("Comments:"), true);
        m_activity.add(form);
        // The tick box belongs to m_activity. chkACTIVE is a second handle on it, through which
        // load sets it and shownSchool reads it.
        chkACTIVE = m_activity.active();
    }

    auto* buttons = new ui::ButtonRow(this);
    QPushButton* show = buttons->add(QStringLiteral("cmdShowSchools"), QStringLiteral("Show School"));
    QPushButton* grades = buttons->add(QStringLiteral("Agetiers"), QStringLiteral("Grade Groups"));
    cmdCreateStop = buttons->add(QStringLiteral("cmdCreateStop"), QStringLiteral("Create School Stop"));
    buttons->addStretch();
    QPushButton* ok = buttons->add(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    QPushButton* exit = buttons->add(QStringLiteral("cmdEXIT"), QStringLiteral("EXIT"));
    outer->addWidget(buttons);
    lblStatus = students::savedStatusLine(this);
    outer->addWidget(lblStatus);
    ui::setDefaultButton(ok);
    // In a QDialog a focused auto-default button takes the Enter key. EXIT gives that up, so Enter
    // does not close the form while the focus is there.
    exit->setAutoDefault(false);

    connect(ok, &QPushButton::clicked, this, &SchoolEditor::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &SchoolEditor::cmdEXIT_Click);
    connect(show, &QPushButton::clicked, this, &SchoolEditor::cmdShowSchools_Click);
    connect(grades, &QPushButton::clicked, this, &SchoolEditor::Agetiers_Click);
    connect(cmdCreateStop, &QPushButton::clicked, this, &SchoolEditor::cmdCreateStop_Click);
    resize(9000 / ui::TwipsPerPixel, 7600 / ui::TwipsPerPixel);
}

void SchoolEditor::load(const SchoolRecord& s) {
    // Kept apart from the text box, so that save can tell the row to be changed from the code now
    // typed.
    m_storedCode = s.school;
    txtSchool->setText(s.school);
    txtSchoolName->setText(s.name);
    cmbCAMPUSKIND->setText(s.campuskind);
    cmbAREAMARK->setText(s.areamark);
    m_address->load(students::addressOf(s));
    PHONE->setText(s.phone);
    FAX->setText(s.fax);
    txtEMAIL->setText(s.email);
    txtContact->setText(s.contact);
    txtPrincipal->setText(s.principal);
    txtSecretary->setText(s.secretary);
    for (int i = 0; i < 6; ++i) {
        m_bellTimes[i]->setTime(s.bellTimes[i]);
        m_bellDescriptions[i]->setText(s.bellDescriptions[i]);
    }
    txtComment->setPlainText(s.comment.trimmed());
    chkACTIVE->setChecked(s.active);
    // The state as stored, against which the next save decides through writesActive whether to
    // write the tick.
    m_lastSavedActive = s.active;
    m_activity.show(students::stampsOf(s));
    // Whether the school is located is worked out from its coordinates, not read from the address
    // lines.
    m_address->showLocated(isLocated(s.xpos, s.ypos));
    cmdCreateStop->setEnabled(true);
}

// Reads the widgets as they stand, untrimmed and unchecked; save does the trimming. The
// coordinates and the activity stamps are not filled in, so the result is not a full copy of the
// stored row.
SchoolRecord SchoolEditor::shownSchool() const {
    SchoolRecord s;
    s.school = txtSchool->text();
    s.name = txtSchoolName->text();
    s.campuskind = cmbCAMPUSKIND->text();
    s.areamark = cmbAREAMARK->text();
    students::setAddress(s, m_address->lines());
    s.phone = PHONE->text();
    s.fax = FAX->text();
    s.email = txtEMAIL->text();
    s.contact = txtContact->text();
    s.principal = txtPrincipal->text();
    s.secretary = txtSecretary->text();
    for (int i = 0; i < 6; ++i) {
        s.bellTimes[i] = m_bellTimes[i]->time();
        s.bellDescriptions[i] = m_bellDescriptions[i]->text();
    }
    s.comment = txtComment->toPlainText();
    s.active = chkACTIVE->isTicked();
    return s;
}

void SchoolEditor::showProblem(const QString& text, const QString& title, QWidget* control, sys::Icon icon) {
    // The message comes first, so the focus is set after it has been answered and stays on the
    // control. A null control means a message only.
    sys::showMessage(text, title, sys::Buttons::Ok, icon);
    if (control != nullptr) {
        ui::markInvalid(control);
        ui::focusControl(control);
    }
}

void SchoolEditor::flashStatus(const QString& text) {
    students::flashSaved(*lblStatus, text);
}

// Reads the row again because the coordinates may have been changed by the save or by the geocode
// window, neither of which updates the form. A row that is gone shows as not located.
void SchoolEditor::refreshLocated(const QString& code) {
    const auto stored = loadSchool(m_ctx.connection(Database::Zivavid), code);
    m_address->showLocated(stored && isLocated(stored->xpos, stored->ypos));
}

void SchoolEditor::cmdOK_Click() {
    // save can show messages and open the geocode window, which process events while they wait, so
    // another click could arrive before the first save is done.
    if (m_saving) {
        return;
    }
    m_saving = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    trap(m_ctx, trapName("cmdOK_Click"), [&] { save(); });
    // Undoes the cursor and the flag however save returned, including its early returns on a
    // failed check. A flag left set would make closeEvent refuse to close the form.
    QGuiApplication::restoreOverrideCursor();
    m_saving = false;
}

// Returns true only when the school has been stored. Until saveSchool reports Saved the form's own
// state is left alone, so after a refusal the user can correct the entry and press OK again.
bool SchoolEditor::save() {
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    SchoolRecord school = shownSchool();
    // Given as functions, so a query runs when the check asks for it, and the second checkSchool
    // below gets fresh answers instead of those from the start of the save.
    const SchoolFacts facts{
        [&](const QString& code) { return lookups::GetSchool(m_ctx, code) != lookups::NotFound; },
        [&](const QString& code) { return studentsOfSchool(routing, code); },
        [&](const QString& code) { return stopsOfSchool(routing, code); }};
    if (const auto problem = checkSchool(school, m_storedCode, facts)) {
        if (problem->restoreCode) {
            // The new code is refused as a change of the stored one, so the box goes back to the
            // code the school has.
            txtSchool->setText(m_storedCode);
        }
        showProblem(problem->text, problem->title, findChild<QWidget*>(problem->control),
                    problem->restoreCode ? sys::Icon::Information : sys::Icon::None);
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        // A blank bell is allowed; one that is filled in but is no time of day stops the save.
        if (!m_bellTimes[i]->isEmpty() && !m_bellTimes[i]->isValid()) {
            // The page has to be in front before the focus can go to a field on it.
            m_tabs->showTab(1);
            showProblem(
                QStringLiteral("Please enter a time of day for Bell %1, such as 8:05 AM, or leave it blank.")
                    .arg(i + 1),
                QStringLiteral("Bell Time is Invalid"), m_bellTimes[i], sys::Icon::Information);
            return false;
        }
    }

    // A type or location that the look-up does not know is stored as Null after its message.
    if (lookups::GetCampuskind(m_ctx, school.campuskind.toUpper()) == lookups::NotFound) {
        if (!school.campuskind.trimmed().isEmpty()) {
            sys::showMessage(
                QStringLiteral("This school type is invalid and will not be saved.  Please select a valid "
                               "school type from the drop down list and save the school again."),
                QStringLiteral("School Type is Invalid"), sys::Buttons::Ok, sys::Icon::Information);
            ui::focusControl(cmbCAMPUSKIND);
            cmbCAMPUSKIND->clearText();
        }
        school.campuskind.clear();
    } else {
        // A list entry gives its value, which need not be the text shown; a known code that was
        // typed in is taken trimmed.
        school.campuskind = cmbCAMPUSKIND->isInList() ? cmbCAMPUSKIND->value() : school.campuskind.trimmed();
    }
    if (lookups::GetAreamark(m_ctx, school.areamark.toUpper()) == lookups::NotFound) {
        if (!school.areamark.trimmed().isEmpty()) {
            sys::showMessage(
                QStringLiteral("This location code is invalid and will not be saved.  Please select a "
                               "valid location code from the drop down list and save the school again."),
                QStringLiteral("Location Code is Invalid"), sys::Buttons::Ok, sys::Icon::Information);
            ui::focusControl(cmbAREAMARK);
        }
        school.areamark.clear();
    } else {
        school.areamark = cmbAREAMARK->isInList() ? cmbAREAMARK->value() : school.areamark.trimmed();
    }

    // Asked before m_storedCode takes the new code below, because the later steps still need to
    // know that this was the first save.
    const bool wasNew = isNew();
    const QString code = school.school.trimmed();
    school.school = code;
    // Carries both codes: the record has the new one and m_storedCode names the row to change. The
    // picked map position and the pending grade groups go along, so that saveSchool gets them in
    // the same call.
    SchoolSave request{
        school, m_storedCode, writesActive(wasNew, school.active, m_lastSavedActive),
        m_address->pick() ? std::optional<QPointF>(m_address->pick()->position()) : std::nullopt,
        m_pendingGradeCode};
    switch (saveSchool(routing, request, sys::now())) {
        case SchoolSaveResult::Saved:
            break;
        case SchoolSaveResult::Missing:
            sys::showMessage(
                QStringLiteral("The school %1 is no longer there: it was deleted or given another code.  "
                               "Nothing was saved.")
                    .arg(m_storedCode),
                QStringLiteral("School Not Saved"), sys::Buttons::Ok, sys::Icon::Information);
            return false;
        case SchoolSaveResult::CodeInUse:
            // Students or stops came to the old code since the check: the check now says so.
            if (const auto problem = checkSchool(school, m_storedCode, facts)) {
                txtSchool->setText(m_storedCode);
                showProblem(problem->text, problem->title, findChild<QWidget*>(problem->control),
                            sys::Icon::Information);
            }
            return false;
        case SchoolSaveResult::CodeTaken:
            // saveSchool can still report the code as taken although the check let it through, so
            // the box is marked here as well.
            showProblem(QStringLiteral(
                            "Oops, the school code you entered is not unique.  Please enter a unique code."),
                        QStringLiteral("School Code is not Unique"), txtSchool, sys::Icon::None);
            return false;
    }

    // Every state change of the save is made before anything that may wait.
    m_storedCode = code;
    m_pendingGradeCode.clear();
    m_lastSavedActive = school.active;
    // Both flags are worked out before the two forget calls, which drop what they are based on.
    // Changing just the phone number of a stored school leaves mapStep false, and the save ends
    // with the status text.
    const bool pickStored = m_address->pick().has_value();
    const bool mapStep = wasNew || m_address->addressChanged() || pickStored;
    m_address->forgetPick();
    m_address->forgetAddressChange();
    txtSchool->setText(code);
    cmdCreateStop->setEnabled(true);
    if (wasNew) {
        // The record read from the widgets has no stamps, so after a first save they come from the
        // stored row.
        if (const auto stored = loadSchool(routing, code)) {
            m_activity.show(students::stampsOf(*stored));
        }
    }
    if (mapStep) {
        locateAfterSave(code, pickStored);
    } else {
        flashStatus(QStringLiteral("School has been saved."));
    }
    // Sent after the map step, so a listener that reads the row again also finds coordinates
    // stored by it.
    Q_EMIT saved(code);
    return true;
}

// A position picked by hand was stored with the school, so nothing is searched. Otherwise the
// district's setting decides: N skips the search, P asks first, and other values go straight to
// the geocode window.
void SchoolEditor::locateAfterSave(const QString& code, bool pickStored) {
    if (pickStored) {
        refreshLocated(code);
        return;
    }
    const QString send = lookups::GetDistrictSENDQORAP(m_ctx);
    bool locate = send.compare(u"N", Qt::CaseInsensitive) != 0;
    if (locate && send.compare(u"P", Qt::CaseInsensitive) == 0) {
        locate = sys::showMessage(QStringLiteral("Would you like to find the school on the map?"),
                                  QStringLiteral("Geocode School?"), sys::Buttons::YesNo) != sys::Answer::No;
    }
    if (!locate) {
        // Reached for a new school or a changed address without a pick, so the form stops showing
        // the school as located.
        m_address->showLocated(false);
        return;
    }
    students::runGeocodeWindow(m_ctx, schoolRowSql(code), students::GeocodeTheme::Schools, this);
    refreshLocated(code);
}

void SchoolEditor::cmdEXIT_Click() {
    close();
}

// Escape in a QDialog calls reject, which by itself hides the form. Going through close brings it
// to closeEvent, where a running save and the pending grade groups are dealt with.
void SchoolEditor::reject() {
    close();
}

void SchoolEditor::closeEvent(QCloseEvent* event) {
    // The save still uses the form, and closing would delete it.
    if (m_saving) {
        event->ignore();
        return;
    }
    trap(m_ctx, trapName("cmdExit_Click"), [&] {
        // Grade groups entered for a school that was not saved would belong to nothing, so they
        // are removed. After a save m_pendingGradeCode is empty and they stay.
        if (isNew() && !m_pendingGradeCode.isEmpty()) {
            discardGradeGroups(m_ctx.connection(Database::Zivavid), m_pendingGradeCode);
            m_pendingGradeCode.clear();
        }
    });
    // Accepted here without calling QDialog::closeEvent, which would call reject and so come back
    // to close.
    event->accept();
}

void SchoolEditor::btnFindAddr_Click() {
    m_address->btnFindAddr_Click();
}

void SchoolEditor::Clip_Click() {
    m_address->Clip_Click();
}

void SchoolEditor::cmdShowSchools_Click() {
    // A stored school is looked up by its stored code, so an edited code that is not yet saved
    // does not lead to a row that is not there.
    const QString code = isNew() ? txtSchool->text().trimmed() : m_storedCode;
    showSchoolsOrEnd(m_ctx, *this, schoolRowSql(code), trapName("cmdShowSchools_Click"));
}

void SchoolEditor::Agetiers_Click() {
    trap(m_ctx, trapName("Agetiers_Click"), [&] {
        QString code = m_storedCode;
        if (isNew()) {
            // Only the first fact is filled in, so checkSchoolCode must not ask for students or
            // stops.
            const SchoolFacts facts{
                [&](const QString& c) { return lookups::GetSchool(m_ctx, c) != lookups::NotFound; }, {}, {}};
            if (const auto problem = checkSchoolCode(txtSchool->text(), facts)) {
                showProblem(problem->text, problem->title, txtSchool, sys::Icon::None);
                return;
            }
            code = txtSchool->text().trimmed();
            // Grade groups are kept by school code, so they follow when the user changes the code
            // of a new school. Opened under A1 and again under B2, the groups move from A1 to B2,
            // and save or closeEvent then finds them under B2.
            moveGradeGroups(m_ctx.connection(Database::Zivavid), m_pendingGradeCode, code);
            m_pendingGradeCode = code;
        }
        auto* window = new SchoolGradeGroupsWindow(m_ctx, code, txtSchoolName->text(), this);
        window->show();
    });
}

void SchoolEditor::cmdCreateStop_Click() {
    trap(m_ctx, trapName("cmdCreateStop_Click"), [&] {
        if (isNew()) {
            return;
        }
        SchoolRecord shown = shownSchool();
        // The stop is made for the stored school: a code typed but not saved is replaced, while
        // the other fields go along as the form shows them.
        shown.school = m_storedCode;
        const SchoolStopCreated created = createSchoolStop(m_ctx.connection(Database::Zivavid), m_storedCode,
                                                           shown, lookups::GetLoadTime(m_ctx), sys::now());
        switch (created.result) {
            case SchoolStopResult::NotGeocoded:
                sys::showMessage(
                    QStringLiteral("Unable to create a school stop, because the school has not been found "
                                   "on the map (geocoded).  Please geocode the address and retry."),
                    QStringLiteral("Address Not Geocoded"));
                break;
            case SchoolStopResult::AlreadyExists:
                sys::showMessage(
                    QStringLiteral("A school stop for  %1 already exists.  Another school stop will not "
                                   "be created.")
                        .arg(m_storedCode),
                    QStringLiteral("SCHOOL STOP ALREADY EXISTS"), sys::Buttons::Ok, sys::Icon::Information);
                break;
            case SchoolStopResult::Created:
                flashStatus(QStringLiteral("School Stop has been created."));
                break;
        }
    });
}

}  // namespace zv::places
