/*
 * Opens, fills and closes the dialog in which one student is edited or entered. openStudentWindow
 * constructs it; the constructor builds the controls and then loads a stored row or the defaults
 * of a new student, and a dialog left without a student is deleted unshown. loadStudent copies a
 * row into the controls, while typedStudent and studentOnWindow read them back for the save and
 * the map steps. The handlers share m_intStuId, m_isNew and m_busy: an id of 0 means no row yet,
 * and each setBusy(true) needs a later setBusy(false), or the window refuses to close.
 */
#include "students/window/student_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/maplink/map_link_name.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "reports/students/student_reports.h"
#include "runs/handoff/map_hand_off.h"
#include "students/map/map_messages.h"
#include "students/map/window_frame.h"
#include "students/records/student_records.h"
#include "students/records/user_field_captions.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral("frmStudent");

// A stored "none" shows as one blank, as the other boxes of the window do.
QString blankIfNone(const QString& stored) {
    return db::isNone(stored) ? QStringLiteral(" ") : stored;
}

}  // namespace

// The result is a QPointer because the window deletes itself on closing; a caller that keeps it
// then sees null instead of a dangling pointer.
QPointer<StudentWindow> openStudentWindow(AppContext& ctx, StudentSearchRole& search,
                                          const StudentWindowOpen& open, QWidget* parent) {
    // One student window at a time: a second Edit or New only brings the open one forward.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* existing = qobject_cast<StudentWindow*>(top);
        // Contexts are compared by address, so a window opened on another AppContext does not
        // count. The visibility test skips a window that is already closed but not yet destroyed.
        if (existing != nullptr && existing->isVisible() && &existing->context() == &ctx) {
            existing->raise();
            existing->activateWindow();
            return existing;
        }
    }
    auto* window = new StudentWindow(ctx, search, open, parent);
    // The constructor has already told the user why there is no student. The window was never
    // shown, so no close event would delete it and it has to be deleted here.
    if (!window->holdsStudent()) {
        delete window;
        return nullptr;
    }
    // The test is whether an id is present, not its value; only an empty optional means a new
    // student.
    if (open.intStuId) {
        window->setWindowModality(Qt::NonModal);
        window->show();
        return window;
    }
    window->setWindowModality(Qt::ApplicationModal);
    // exec blocks until the window closes, and WA_DeleteOnClose then destroys it, so there is no
    // window left to return.
    window->exec();
    return nullptr;
}

StudentWindow::StudentWindow(AppContext& ctx, StudentSearchRole& search, const StudentWindowOpen& open,
                             QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_search(search),
      m_link(std::make_unique<maplink::MapLink>(maplink::mapLinkName(ctx.paths.configDir))) {
    // The timeout is set before anything can send a map request over this link.
    m_link->setTimeout(ctx.mapTimeoutMs);
    setObjectName(Module);
    setWindowTitle(QStringLiteral(" Student Maintenance"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    build();
    // Loading comes last because it writes to controls that build creates. It runs inside trap so
    // that an error is reported under the name Form_Load; holdsStudent tells the opener afterwards
    // whether a student was reached.
    trap(m_ctx, trapName("Form_Load"), [&] { Form_Load(open); });
}

// Defined here because the header only forward-declares MapLink, and the unique_ptr needs the
// complete type to delete it.
StudentWindow::~StudentWindow() = default;

// Builds the name under which an error is reported: "Form_Load" gives "Form_Load of Module:
// frmStudent."
QString StudentWindow::trapName(const char* procedure) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(procedure), Module);
}

db::Connection& StudentWindow::routing() const {
    return m_ctx.connection(Database::Zivavid);
}

// Creates all controls and wires the bottom buttons. It has to run once, before any load, since
// the control pointers are null until then.
void StudentWindow::build() {
    auto* outer = new QVBoxLayout(this);
    lblTitle = ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Student"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    auto* top = new QHBoxLayout;
    top->addWidget(lblTitle);
    lblStatus = new ui::StatusLine(QStringLiteral("lblStatus"), this);
    // A label paints its background colour only with this on; the save colours the status line
    // through paintStatus.
    lblStatus->setAutoFillBackground(true);
    top->addWidget(lblStatus, 1);
    outer->addLayout(top);

    StuTab = new ui::Tabs(QStringLiteral("StuTab"), this);
    outer->addWidget(StuTab, 1);
    buildGeneralTab();
    buildAddressTab();
    buildContactsTab();
    buildStopsTab();
    buildSpecialNeedsTab();
    buildOtherTab();

    auto* buttons = new ui::ButtonRow(this);
    cmdOK = buttons->add(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdShow = buttons->add(QStringLiteral("cmdShow"), QStringLiteral("&Show Student"));
    cmdGeocode = buttons->add(QStringLiteral("cmdGeocode"), QStringLiteral("&Geocode"));
    cmdEligibility = buttons->add(QStringLiteral("cmdEligibility"), QStringLiteral("Chk E&ligibility"));
    Print = buttons->add(QStringLiteral("Print"), QStringLiteral("&Print"));
    buttons->addStretch();
    cmdEXIT = buttons->add(QStringLiteral("cmdEXIT"), QStringLiteral("E&XIT"));
    outer->addWidget(buttons);
    ui::setDefaultButton(cmdOK);
    for (QPushButton* b : {cmdShow, cmdGeocode, cmdEligibility, Print, cmdEXIT}) {
        // In a QDialog push buttons are auto-default, so one that has the focus would take Enter.
        // Turning it off leaves Enter to OK.
        b->setAutoDefault(false);
    }

    connect(cmdOK, &QPushButton::clicked, this, &StudentWindow::cmdOK_Click);
    connect(cmdShow, &QPushButton::clicked, this, &StudentWindow::cmdShow_Click);
    connect(cmdGeocode, &QPushButton::clicked, this, &StudentWindow::cmdGeocode_Click);
    connect(cmdEligibility, &QPushButton::clicked, this, &StudentWindow::cmdEligibility_Click);
    connect(Print, &QPushButton::clicked, this, &StudentWindow::Print_Click);
    connect(cmdEXIT, &QPushButton::clicked, this, &StudentWindow::cmdExit_Click);
    // The size is written in twips and converted to pixels by the division.
    resize(12600 / ui::TwipsPerPixel, 9400 / ui::TwipsPerPixel);
}

// Fills the drop-downs and lists before any student is loaded: describeSchool looks up the school
// in the rows of cmbSCHOOL, and typedStudent asks the combos whether their text is in the list.
void StudentWindow::loadLookups() {
    StuTab->showTab(0);
    lookups::Load_cmbSchool(m_ctx, *this);
    lookups::Load_cmbELIGIBILITY(m_ctx, *this);
    lookups::Load_cmbGrade(m_ctx, *this);
    lookups::Load_lstSpecNeeds(m_ctx, *this);
    SetupUSERCAPT();
}

// A user field shows only when the district names it; the frame shows when any does.
void StudentWindow::SetupUSERCAPT() {
    // Both kinds of user field go through one call, so they share arrays of seven: the text fields
    // first, then the dates. With five text fields, USERDT[1] sits in slot 6. The result is split
    // at the same border below, so the order must agree in both places.
    std::array<QLabel*, 7> labels{};
    std::array<QWidget*, 7> controls{};
    for (int i = 0; i < UserFieldCount; ++i) {
        labels[size_t(i)] = lblUSERCAPT[i];
        controls[size_t(i)] = USER[i];
    }
    for (int i = 0; i < UserDateCount; ++i) {
        labels[size_t(UserFieldCount + i)] = lblUSERDTCAPT[i];
        controls[size_t(UserFieldCount + i)] = USERDT[i];
    }
    const UserFieldsShown shown = students::SetupUSERCAPT(m_ctx, labels, controls, *USERDEFINED);
    // These flags are kept because the save passes them on: the date flags to the field check, and
    // both sets to the row write.
    std::copy_n(shown.begin(), UserFieldCount, m_userShown.begin());
    std::copy_n(shown.begin() + UserFieldCount, UserDateCount, m_userDateShown.begin());
}

void StudentWindow::Form_Load(const StudentWindowOpen& open) {
    loadLookups();
    if (!open.intStuId) {
        loadNew();
        return;
    }
    const auto stored = readStudent(routing(), *open.intStuId);
    if (!stored) {
        sys::showMessage(QStringLiteral("The student is no longer there: it was deleted meanwhile."),
                         QStringLiteral("Select a Student"), sys::Buttons::Ok, sys::Icon::Information);
        // m_holdsStudent is still false here, which makes openStudentWindow discard the window.
        return;
    }
    loadStudent(*stored);
}

// Sets the state for a student without a row. The list buttons and Print stay off because they
// need a stored id; they come on when the first save ends.
void StudentWindow::loadNew() {
    m_holdsStudent = true;
    m_isNew = true;
    m_intStuId = 0;
    // 100 is neither of the values a loaded student gets (1 active, 0 inactive), so the save can
    // tell that there was no earlier state.
    m_activeAtLoad = 100;
    m_specNeedsTripsAdded = false;
    m_homeStopCreated = false;
    Enable_lstButtons(false);
    Print->setEnabled(false);
    cmbELIGIBILITY->setValue(QStringLiteral("ELIGIBLE"));
}

// Copies a stored row into the controls and the members. The id is set early because the list
// loads and the geocode query further down use it. m_loading stays true while the controls are
// being filled.
void StudentWindow::loadStudent(const StudentRecord& s) {
    m_loading = true;
    m_holdsStudent = true;
    m_isNew = false;
    m_intStuId = s.intStuId;
    txtSTUID->setText(s.stuId);
    txtFIRSTNAME->setText(s.firstName);
    txtLASTNAME->setText(s.lastName);
    txtMIDDLENAME->setText(s.middleName.trimmed());
    BIRTHDATE->setDate(text::parseDate(s.birthDate));
    cmbGRADE->setValue(s.grade);
    m_address->load(addressOf(s).trimmed());
    Phone->setText(s.phone.trimmed());
    txtEMAIL->setText(s.email.trimmed());
    cmbSCHOOL->setValue(s.school);
    // Must follow the line that sets cmbSCHOOL, as it takes the name from the school shown there.
    describeSchool();
    cmbELIGIBILITY->setValue(s.eligibility);
    txtEthnicity->setText(s.ethnicity.trimmed());
    txtEmergContact->setText(s.emergContact.trimmed());
    // A missing distance is shown as 0, the same as a stored 0.
    txtDISTSCHOOL->setText(text::singleText(s.distSchool.value_or(0)));
    const QString gender = s.gender.trimmed().toUpper();
    // Any gender other than M or F, after trimming and upper-casing, ticks neither button;
    // typedStudent then gives an empty string back.
    optMale->setChecked(gender == u"M");
    optFemale->setChecked(gender == u"F");
    chkSPECIAL_NEEDS->setTickedByCode(s.specialNeeds);
    // The click handler is called directly so that it runs with the stored tick in place.
    chkSPECIAL_NEEDS_Click();
    chkLEAVE_UNATTENDED->setTickedByCode(s.leaveUnattended);
    chkHOME_STOP->setTickedByCode(s.homeStop);
    chkACTIVE->setTickedByCode(s.active);
    m_activeAtLoad = s.active ? 1 : 0;
    // Special needs and home stop already stored on the row count as already handled, so the save
    // chain is told on the next OK that the trips and the stop exist.
    m_specNeedsTripsAdded = s.specialNeeds;
    m_homeStopCreated = s.homeStop;
    showRecordActivity(s);
    txtPARENT->setText(s.parent.trimmed());
    EMERGPHONE->setText(s.emergPhone.trimmed());
    txtComment->setPlainText(s.comment.trimmed());
    txtSPECNEEDSCOMMENT->setPlainText(s.specNeedsComment.trimmed());
    for (int i = 0; i < UserFieldCount; ++i) {
        USER[i]->setText(s.user[i].trimmed());
    }
    for (int i = 0; i < UserDateCount; ++i) {
        USERDT[i]->setDate(text::parseDate(s.userDate[i]));
    }
    chkPUPILSYNCSTATUS->setTickedByCode(s.updateStu);
    txtPUPILSYNC_STATUS->setText(pupilsyncStatusText(s.pupilsyncStatus));
    // Only a result of exactly 1 counts as located. This has to come before Enable_lstButtons
    // below, which reads located() to decide on Show Student.
    m_address->showLocated(IsGeocoded(routing(), m_intStuId, lookups::GetEligAddrid(m_ctx, m_intStuId)) == 1);
    Load_lstSTU_ADDR();
    Load_lstSTU_CONTACTS();
    Load_lstSTU_ADDR_RIDEKIND();
    Load_lstSTU_CAREFLAG();
    // Putting the stored address into the block is not an edit. Clearing the mark after the fill
    // makes addressChanged() stand for what the user types from here on.
    m_address->forgetAddressChange();
    m_loading = false;
    Enable_lstButtons(true);
    Print->setEnabled(true);
}

void StudentWindow::showRecordActivity(const StudentRecord& s) {
    m_activity.show({blankIfNone(s.statusChanged), blankIfNone(s.createdBy), blankIfNone(s.created),
                     blankIfNone(s.changedBy), blankIfNone(s.changed)});
}

// The four controls that the eligibility check and the chain may rewrite, read back from the row.
void StudentWindow::showCodes() {
    const StudentCodes codes = readStudentCodes(routing(), m_intStuId);
    cmbSCHOOL->setValue(codes.school);
    describeSchool();
    cmbELIGIBILITY->setValue(codes.eligibility);
    m_activity.showChanged(blankIfNone(codes.changedBy), blankIfNone(codes.changed));
}

// Looks up the trimmed school code in column 0 of the drop-down and shows column 1 as the name. An
// empty or unlisted code clears the name, so the name of an earlier school never remains.
void StudentWindow::describeSchool() {
    const int row = cmbSCHOOL->findRow(cmbSCHOOL->text().trimmed(), 0);
    txtSchoolname->setText(
        row >= 0 && !cmbSCHOOL->text().trimmed().isEmpty() ? cmbSCHOOL->cell(row, 1).trimmed() : QString());
}

// The short, trimmed form of the student for the map and trip steps. A school or grade that is not
// in its list is passed on as typed, unlike the grade in typedStudent.
StudentOnWindow StudentWindow::studentOnWindow() const {
    StudentOnWindow s;
    s.intStuId = m_intStuId;
    s.stuId = txtSTUID->text().trimmed();
    s.lastName = txtLASTNAME->text().trimmed();
    s.firstName = txtFIRSTNAME->text().trimmed();
    setAddress(s, m_address->lines().trimmed());
    s.school = cmbSCHOOL->isInList() ? cmbSCHOOL->value() : cmbSCHOOL->text().trimmed();
    s.grade = cmbGRADE->isInList() ? cmbGRADE->value() : cmbGRADE->text().trimmed();
    return s;
}

// The full record for the save, mostly untrimmed. A grade outside the list becomes empty here:
// typing "XX" gives "" in this record but "XX" in studentOnWindow. The distance to school is not
// read back, so the save does not get it from this record.
StudentRecord StudentWindow::typedStudent() const {
    StudentRecord s;
    s.intStuId = m_intStuId;
    s.stuId = txtSTUID->text();
    s.firstName = txtFIRSTNAME->text();
    s.middleName = txtMIDDLENAME->text();
    s.lastName = txtLASTNAME->text();
    s.birthDate = BIRTHDATE->text();
    s.grade = cmbGRADE->isInList() ? cmbGRADE->value() : QString();
    setAddress(s, m_address->lines());
    s.phone = Phone->text();
    s.email = txtEMAIL->text();
    s.school = cmbSCHOOL->isInList() ? cmbSCHOOL->value() : cmbSCHOOL->text().trimmed();
    s.eligibility = cmbELIGIBILITY->isInList() ? cmbELIGIBILITY->value() : cmbELIGIBILITY->text();
    s.ethnicity = txtEthnicity->text();
    s.emergPhone = EMERGPHONE->text();
    s.gender = optMale->isChecked()     ? QStringLiteral("M")
               : optFemale->isChecked() ? QStringLiteral("F")
                                        : QString();
    s.specialNeeds = chkSPECIAL_NEEDS->isTicked();
    s.leaveUnattended = chkLEAVE_UNATTENDED->isTicked();
    s.homeStop = chkHOME_STOP->isTicked();
    s.active = chkACTIVE->isTicked();
    s.parent = txtPARENT->text();
    s.emergContact = txtEmergContact->text();
    s.comment = txtComment->toPlainText();
    s.specNeedsComment = txtSPECNEEDSCOMMENT->toPlainText();
    for (int i = 0; i < UserFieldCount; ++i) {
        s.user[i] = USER[i]->text();
    }
    for (int i = 0; i < UserDateCount; ++i) {
        s.userDate[i] = USERDT[i]->text();
    }
    s.updateStu = chkPUPILSYNCSTATUS->isTicked();
    return s;
}

// Switches the buttons that need a stored student. Show Student also needs a position on the map,
// so call this again after located() changes.
void StudentWindow::Enable_lstButtons(bool blnEnable) {
    for (QPushButton* b : {cmdAddAddress, cmdAddContact, cmdAddStop, cmdEligibility, cmdGeocode}) {
        b->setEnabled(blnEnable);
    }
    cmdShow->setEnabled(blnEnable && m_address->located());
}

// While a save or a map request runs, the window's actions wait; Cancel stays.
void StudentWindow::setBusy(bool busy) {
    m_busy = busy;
    StuTab->setEnabled(!busy);
    for (QPushButton* b : {cmdOK, cmdEXIT, Print}) {
        // Leaving the busy state turns Print on here even for a new student; the line in the else
        // branch below corrects that, so the order matters.
        b->setEnabled(!busy);
    }
    if (busy) {
        for (QPushButton* b : {cmdShow, cmdGeocode, cmdEligibility}) {
            b->setEnabled(false);
        }
    } else {
        // m_isNew has to be up to date before the busy state ends: after a first save it is
        // already false, and the buttons come on.
        Enable_lstButtons(!m_isNew);
        Print->setEnabled(!m_isNew);
        if (m_address->addressChanged()) {
            // An address typed but not saved yet is not the one on the map.
            cmdGeocode->setEnabled(false);
            cmdEligibility->setEnabled(false);
        }
    }
    // The search window follows the same state, so every way out of a busy step must pass through
    // setBusy(false) or its actions stay off.
    m_search.setMapRequestRunning(busy);
}

void StudentWindow::cmdExit_Click() {
    close();
}

// Escape reaches a dialog through reject, not through a close event. Sending it to close() gives
// it the same busy test as the EXIT button and the title bar.
void StudentWindow::reject() {
    close();
}

void StudentWindow::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    // Every handler puts back the pointer it set, so closing has none left to restore.
    event->accept();
    // The call names QDialog because the override above would call close() again. The base version
    // hides the dialog and ends exec for a new student.
    QDialog::reject();
}

void StudentWindow::Print_Click() {
    trap(m_ctx, trapName("Print_Click"), [&] {
        // A new student has no id before the first save, so there is nothing to report on.
        if (m_intStuId != 0) {
            reports::showOpenStudentReports(m_ctx, this, m_intStuId);
        }
    });
}

// Shows the student's eligible address on the map. It does not set the window busy, so it can be
// pressed again while a request waits.
void StudentWindow::cmdShow_Click() {
    if (m_busy || m_intStuId == 0) {
        return;
    }
    // The inner join takes only the address row of kind ELIGIBLE; a student without one gives no
    // row. The id is bound to the placeholder.
    const db::Sql sql(
        "SELECT STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.PHONE, STUDENT.SCHOOL, "
        "STUDENT.GRADE, "
        "STU_ADDR.ADDR1, STU_ADDR.CITY, STU_ADDR.ZIP, STUDENT.ELIGIBILITY, STUDENT.SPECIAL_NEEDS, "
        "STUDENT.HOME_STOP, STUDENT.GENDER, STUDENT.BIRTHDATE, STUDENT.PARENT, STUDENT.EMERGCONTACT, "
        "STUDENT.EMERGPHONE, STUDENT.USER1, STUDENT.USER2, STUDENT.USER3, STUDENT.USER4, STUDENT.USER5, "
        "STUDENT.ETHNICITY, STUDENT.DISTSCHOOL, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN "
        "STU_ADDR ON "
        "STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND STUDENT.INT_STUID "
        "= ?",
        {m_intStuId});
    // The QPointer turns null when the chain is destroyed, so a finished request is not cancelled.
    if (m_showStudent) {
        m_showStudent->cancel();  // a second press gives way to the one shown now
    }
    m_showStudent = runs::ShowPoints(
        *m_link, m_ctx.paths.progPath, m_ctx.paths.dataPath, sql, QStringLiteral("Students"),
        [this](const maplink::MapReply& reply) {
            // The reply is handled in a callback, apart from the click that started it, so an
            // Error has to be caught inside it to be reported under this button's name.
            try {
                runs::tellShowPointsFailure(reply);
            } catch (const Error& e) {
                // Show Student reports its own error and goes on.
                sys::showMessage(
                    QStringLiteral("The following error has occurred in procedure: \n%1\n\nError (%2) %3")
                        .arg(trapName("cmdShow_Click"))
                        .arg(e.number())
                        .arg(e.description()),
                    QStringLiteral("Error Occurred"), sys::Buttons::Ok, sys::Icon::Critical);
            }
        });
}

// Sets only the parent; the other hooks keep their defaults.
SaveChainHooks StudentWindow::chainHooks() {
    SaveChainHooks hooks;
    hooks.parent = this;
    return hooks;
}

}  // namespace zv::students
