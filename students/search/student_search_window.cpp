/*
 * Runs the student search from filling the choices to showing the result and keeping its statement
 * for the actions that follow. A search goes from readCriteria through buildStudentSearch and ends
 * either in refuse, which leads the user to the faulty field, or in showResult. Only a result with
 * rows replaces m_kept and the context's runSelectionSql. The special-needs and trip-type switches
 * exclude each other and decide which criteria are read. Two members govern the buttons:
 * m_resultButtonsOn says that the list holds a result, m_mapBusy counts the running map requests.
 */
#include "students/search/student_search_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "platform/maplink/map_chain.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/map/window_frame.h"
#include "students/search/student_list_layouts.h"

namespace zv::students {

namespace {

// Starts with a space because it is put behind a handler's name: "cmdSearch_Click of Module:
// frmStudentSearch."
const QString Module = QStringLiteral(" of Module: frmStudentSearch.");

// With nothing selected the result is an empty list, which stands for no restriction by this
// criterion.
QStringList selectedCodes(const ui::MultiColumnList& list) {
    QStringList codes;
    for (const int row : list.selectedRows()) {
        codes << list.text(row);
    }
    return codes;
}

// A combo's code when its text names a row, else its text as typed.
QString comboValue(const ui::MultiColumnCombo& combo) {
    const QString value = combo.value();
    return value.isEmpty() ? combo.text() : value;
}

}  // namespace

StudentSearchWindow::StudentSearchWindow(AppContext& ctx, StudentSearchActions actions, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("frmStudentSearch"));
    setWindowTitle(QStringLiteral("Search Students"));
    setWindowFlag(Qt::Window);
    // The order matters: connectHandlers needs the controls, and formLoad fills them and sets
    // ticks when the handlers are already in place.
    buildControls();
    connectHandlers();
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] { formLoad(); });
}

StudentSearchWindow::~StudentSearchWindow() = default;

void StudentSearchWindow::formLoad() {
    studentTab->showTab(0);
    lookups::Load_lstSchool(m_ctx, *this);
    lookups::Load_lstRidekind(m_ctx, *this);
    lookups::Load_cmbRUN(m_ctx, *this);
    lookups::Load_cmbVehicle(m_ctx, *this);
    lookups::Load_cmbGrade(m_ctx, *this);
    lookups::Load_cmbAGETIER(m_ctx, *this);
    lookups::Load_cmbELIGIBILITY(m_ctx, *this);
    lookups::Load_lstSpecNeeds(m_ctx, *this);
    // The window starts with active students only. The interlock is called outright, here and for
    // the two switches below, so the dependent controls are right even if setting a tick that does
    // not change raises no signal.
    chkActive->setTickedByCode(true);
    activeInterlock(chkActive, chkInactive);
    chkRIDEKINDS->setTickedByCode(false);
    tripTypeSwitch();
    chkCAREFLAG->setTickedByCode(false);
    specialNeedsSwitch();
    setupUserCaptions();
    cmbPUPILSYNCSTATUS->setColumns({{QString(), 1500}});
    cmbPUPILSYNCSTATUS->setRows(
        {{QStringLiteral("ALL")}, {QStringLiteral("CHANGED")}, {QStringLiteral("NEW")}});
    loadSorts(false);
    Enable_lstButtons(false);
}

void StudentSearchWindow::setupUserCaptions() {
    // An array of combo pointers does not convert to an array of QWidget pointers, so the pointers
    // are copied one by one.
    std::array<QWidget*, 7> combos{};
    std::copy(userCombos.begin(), userCombos.end(), combos.begin());
    SetupUSERCAPT(m_ctx, userCaptions, combos, *USERDEFINED);
}

// Runs on a click on chkUser and not in formLoad, so opening the window does not wait for the
// values of all seven fields.
void StudentSearchWindow::loadUserFields() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t i = 0; i < UserFieldNames.size(); ++i) {
        lookups::Load_cmbUSER(m_ctx, QString::fromLatin1(UserFieldNames[i]), *userCombos[i]);
    }
    QApplication::restoreOverrideCursor();
}

void StudentSearchWindow::addUserFieldValue(const QString& field, const QString& value) {
    for (size_t i = 0; i < UserFieldNames.size(); ++i) {
        if (field.compare(QLatin1String(UserFieldNames[i]), Qt::CaseInsensitive) == 0) {
            // A combo whose values were never loaded has no column yet and needs one before it can
            // take a row.
            if (userCombos[i]->columnCount() == 0) {
                userCombos[i]->setColumns({{QString(), 1500}});
            }
            userCombos[i]->addRow({value});
        }
    }
}

void StudentSearchWindow::loadSorts(bool withTripRows) {
    for (size_t i = 0; i < 3; ++i) {
        lookups::Load_cmbSORT(m_ctx, QStringLiteral("STUDENT"), *cmbSORT[i], *cmbORDER[i]);
        if (withTripRows) {
            lookups::Load_cmbSORT(m_ctx, QStringLiteral("RIDEKIND"), *cmbSORT[i], *cmbORDER[i]);
        }
    }
}

// Ticking one box unticks and locks the other, so at most one of them is on. Unticking only
// unlocks the other, which leaves both off and the search without this restriction.
void StudentSearchWindow::activeInterlock(ui::CheckBox* changed, ui::CheckBox* other) {
    if (changed->isTicked()) {
        other->setTickedByCode(false);
        other->setEnabled(false);
    } else {
        other->setEnabled(true);
    }
}

void StudentSearchWindow::specialNeedsSwitch() {
    if (chkCAREFLAG->isTicked()) {
        lstCAREFLAG->setEnabled(true);
        // A result has one layout, either by special-needs code or by trip, so the two modes are
        // never left on together.
        chkRIDEKINDS->setTickedByCode(false);
        return;
    }
    // The list is loaded again to drop its selection; with nothing selected the load is spared.
    if (lstCAREFLAG->selectedCount() > 0) {
        lookups::Load_lstSpecNeeds(m_ctx, *this);
    }
    lstCAREFLAG->setEnabled(false);
}

void StudentSearchWindow::tripTypeSwitch() {
    // chkRIDEKINDS is not among these controls, as it must stay usable to switch them on again.
    const std::initializer_list<QWidget*> controls = {lstRidekind, cmdSTOP,    txtStopID,       chkNOStop,
                                                      cmbRUN,      cmbVEHICLE, chkStopDifSchool};
    if (chkRIDEKINDS->isTicked()) {
        for (QWidget* w : controls) {
            w->setEnabled(true);
        }
        chkCAREFLAG->setTickedByCode(false);
        for (size_t i = 0; i < 3; ++i) {
            lookups::Load_cmbSORT(m_ctx, QStringLiteral("RIDEKIND"), *cmbSORT[i], *cmbORDER[i]);
        }
        return;
    }
    if (lstRidekind->selectedCount() > 0) {
        lookups::Load_lstRidekind(m_ctx, *this);
    }
    txtStopID->clear();
    chkNOStop->setTickedByCode(false);
    chkStopDifSchool->setTickedByCode(false);
    cmbRUN->clearText();
    cmbVEHICLE->clearText();
    for (QWidget* w : controls) {
        w->setEnabled(false);
    }
    // Back to the student fields alone: outside a trip-type search a trip field would end the
    // ORDER BY.
    loadSorts(false);
}

// Copies the controls as they stand and checks nothing; numbers and dates are judged in
// buildStudentSearch.
StudentSearchCriteria StudentSearchWindow::readCriteria() const {
    StudentSearchCriteria c;
    c.stuId = txtSTUID->text();
    c.lastName = txtLASTNAME->text();
    c.firstName = txtFIRSTNAME->text();
    c.address = txtADDR1->text();
    c.entireAddress = chkEntireAddress->isTicked();
    c.zip = txtZIP->text();
    c.grade = comboValue(*cmbGRADE);
    c.agetier = comboValue(*cmbAgetier);
    c.eligibility = comboValue(*cmbELIGIBILITY);
    c.schools = selectedCodes(*lstSchool);
    c.onMap = chkGeocode->isTicked();
    c.notOnMap = chkNoGeocode->isTicked();
    c.specialNeeds = ChkSPECIAL_NEEDS->isTicked();
    c.homeStop = chkHOME_STOP->isTicked();
    c.specialNeedsMode = chkCAREFLAG->isTicked();
    if (c.specialNeedsMode) {
        c.careflags = selectedCodes(*lstCAREFLAG);
    }
    c.tripTypeMode = chkRIDEKINDS->isTicked();
    // Left empty when the mode is off, because any trip-type criterion alone already brings the
    // trip-type layout. A leftover stop ID would turn a plain search into one row per trip.
    if (c.tripTypeMode) {
        c.ridekinds = selectedCodes(*lstRidekind);
        c.stopId = txtStopID->text();
        c.withoutStop = chkNOStop->isTicked();
        c.stopAtDifferentSchool = chkStopDifSchool->isTicked();
        c.run = comboValue(*cmbRUN);
        c.vehicle = comboValue(*cmbVEHICLE);
    }
    c.activeOnly = chkActive->isTicked();
    c.inactiveOnly = chkInactive->isTicked();
    for (size_t i = 0; i < 5; ++i) {
        // isHidden is true only for a combo that was itself hidden. isVisible would not do, since
        // it is also false for every combo while another tab is in front.
        if (!userCombos[i]->isHidden()) {
            c.user[i] = userCombos[i]->text();
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        // The dates follow the five text fields, so userDate[0] comes from combo 5 and userDate[1]
        // from combo 6.
        c.userDate[i] = userCombos[5 + i]->isHidden() ? QString() : userCombos[5 + i]->text();
    }
    c.distanceFrom = txtDISTSCHOOLFROM->text();
    c.distanceTo = txtDISTSCHOOLTO->text();
    c.updateStatus = cmbPUPILSYNCSTATUS->text();
    for (size_t i = 0; i < 3; ++i) {
        const int row = cmbSORT[i]->text().isEmpty() ? -1 : cmbSORT[i]->findRow(cmbSORT[i]->text(), 0);
        // The first level without a known field ends the reading. With last name, nothing and
        // grade chosen, only the last name is passed on. Column 0 of a row is the text shown,
        // column 1 the field, such as "STUDENT.LASTNAME".
        if (row < 0) {
            break;
        }
        c.sort[i].field = cmbSORT[i]->cell(row, 1);
        c.sort[i].descending = cmbORDER[i]->text() == QLatin1String("Descending");
    }
    return c;
}

// Unlike readCriteria this does not stop at a gap: all three levels are passed on, with an empty
// field where the text names no row.
reports::StudentReportSorts StudentSearchWindow::readSorts() const {
    reports::StudentReportSorts sorts;
    for (size_t i = 0; i < 3; ++i) {
        sorts.sort[i] = cmbSORT[i]->text();
        sorts.order[i] = cmbORDER[i]->text();
        const int row = sorts.sort[i].isEmpty() ? -1 : cmbSORT[i]->findRow(sorts.sort[i], 0);
        sorts.field[i] = row < 0 ? QString() : cmbSORT[i]->cell(row, 1);
    }
    return sorts;
}

void StudentSearchWindow::refuse(StudentSearchRefusal refusal) {
    const RefusalMessage m = refusalMessage(refusal);
    sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    QWidget* focus = nullptr;
    // Four of the five refusals concern the Other tab, so it is the preset; only the school case
    // changes it. A new refusal needs a case of its own, or focus stays null.
    int tab = 3;
    switch (refusal) {
        case StudentSearchRefusal::DifferentSchoolNeedsOneSchool:
            focus = lstSchool;
            tab = 0;
            break;
        case StudentSearchRefusal::DistanceFromNotANumber:
            focus = txtDISTSCHOOLFROM;
            break;
        case StudentSearchRefusal::DistanceToNotANumber:
            focus = txtDISTSCHOOLTO;
            break;
        case StudentSearchRefusal::UserDate1NotADate:
            focus = userCombos[5];
            break;
        case StudentSearchRefusal::UserDate2NotADate:
            focus = userCombos[6];
            break;
    }
    // The tab comes first, so that the control is on screen when it gets the focus.
    studentTab->showTab(tab);
    focus->setFocus();
}

void StudentSearchWindow::cmdSearch_Click() {
    trap(m_ctx, QStringLiteral("cmdSearch_Click") + Module, [&] {
        const auto built = buildStudentSearch(readCriteria());
        if (const auto* refusal = std::get_if<StudentSearchRefusal>(&built)) {
            refuse(*refusal);
            // A refusal leaves the list as it was, so the count is that of the earlier result.
            showCount();
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const StudentSearchQuery& query = std::get<StudentSearchQuery>(built);
        // Without rows m_kept and runSelectionSql keep the last search that found students.
        if (showResult(query)) {
            m_kept = query;
            m_ctx.runSelectionSql = query.sql();
        }
        showCount();
        QApplication::restoreOverrideCursor();
    });
}

bool StudentSearchWindow::showResult(const StudentSearchQuery& query) {
    // Read before the list is touched: if the query throws, the earlier result and its buttons
    // stay.
    StudentListRows found = readStudentList(*m_ctx.zivavid, query);
    Enable_lstButtons(false);
    lstStudent->clear();
    if (found.rows.empty()) {
        return false;
    }
    lstStudent->setColumns(studentListColumns(query.layout));
    lstStudent->setRows(std::move(found.rows));
    if (found.cut) {
        // The rows have been moved into the list by now, so their number is taken from there.
        sys::showMessage(overflowText(lstStudent->rowCount()), QStringLiteral("Overflow"), sys::Buttons::Ok,
                         sys::Icon::Information);
    }
    Enable_lstButtons(true);
    return true;
}

void StudentSearchWindow::showCount() {
    lblNumSelected->setText(QStringLiteral("Number of Students Found:"));
    txtNumSelected->setText(QString::number(lstStudent->rowCount()));
}

void StudentSearchWindow::cmdReset_Click() {
    trap(m_ctx, QStringLiteral("cmdReset_Click") + Module, [&] {
        for (QLineEdit* box : {txtSTUID, txtADDR1, txtZIP, txtLASTNAME, txtFIRSTNAME}) {
            box->clear();
        }
        chkEntireAddress->setTickedByCode(false);
        for (ui::MultiColumnCombo* combo : {cmbGRADE, cmbAgetier, cmbELIGIBILITY, cmbRUN, cmbVEHICLE}) {
            combo->clearText();
        }
        lookups::Load_lstSchool(m_ctx, *this);
        for (ui::CheckBox* box : {chkHOME_STOP, chkNoGeocode, chkGeocode}) {
            box->setTickedByCode(false);
        }
        chkActive->setTickedByCode(true);
        activeInterlock(chkActive, chkInactive);
        chkRIDEKINDS->setTickedByCode(false);
        tripTypeSwitch();
        chkCAREFLAG->setTickedByCode(false);
        specialNeedsSwitch();
        for (ui::MultiColumnCombo* combo : userCombos) {
            combo->clearText();
        }
        cmbPUPILSYNCSTATUS->clearText();
        txtDISTSCHOOLFROM->clear();
        txtDISTSCHOOLTO->clear();
        loadSorts(false);
        lstStudent->clear();
        // The count is blanked instead of set to 0, as no search has run since the reset.
        lblNumSelected->clear();
        txtNumSelected->clear();
        Enable_lstButtons(false);
    });
}

void StudentSearchWindow::cmdExit_Click() {
    if (m_mapBusy > 0) {
        return;
    }
    // Takes back one wait cursor if one is still set; with none set the call does nothing.
    QApplication::restoreOverrideCursor();
    Q_EMIT exitClicked();
}

void StudentSearchWindow::closeEvent(QCloseEvent* event) {
    // A request that waits for the map must end first; its exchange files are this window's.
    if (m_mapBusy > 0) {
        event->ignore();
        return;
    }
    if (m_showStudents) {
        m_showStudents->cancel();  // "Show Students" goes with the window
    }
    event->accept();
    Q_EMIT exitClicked();
}

void StudentSearchWindow::Enable_lstButtons(bool enable) {
    // Remembers what was asked for even while a request keeps the buttons off, so applyBusy can
    // bring them back afterwards.
    m_resultButtonsOn = enable;
    for (QPushButton* b : {cmdEdit, cmdDelete, cmdShowStudents, cmdAssignStops, PrintIt, cmdEligibility,
                           cmdGeocode, cmdExport, cmdDistSchool}) {
        b->setEnabled(enable && m_mapBusy == 0);
    }
}

void StudentSearchWindow::setMapRequestRunning(bool running) {
    // A counter and not a flag, so that requests may nest: 0, 1, 2, 1 is still busy and only the
    // last end frees the window. The lower limit of 0 absorbs an end without a start.
    m_mapBusy = std::max(0, m_mapBusy + (running ? 1 : -1));
    applyBusy();
}

void StudentSearchWindow::applyBusy() {
    const bool free = m_mapBusy == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{studentTab, cmdNew, cmdSearch, cmdReset, cmdExit}) {
        w->setEnabled(free);
    }
    Enable_lstButtons(m_resultButtonsOn);
}

void StudentSearchWindow::runWithMapBusy(const std::function<void()>& body) {
    // An open student window waits too: its requests would share the exchange files.
    QPointer<QWidget> student = studentWindow();
    if (student) {
        student->setEnabled(false);
    }
    setMapRequestRunning(true);
    const auto done = [&] {
        setMapRequestRunning(false);
        StatusMsg->hide();
        if (student) {
            student->setEnabled(true);
        }
    };
    // The state is restored on failure too, or the window would stay locked. The exception goes on
    // to the caller unchanged.
    try {
        body();
    } catch (...) {
        done();
        throw;
    }
    done();
}

void StudentSearchWindow::showStatus(const QString& text, const QColor& colour) {
    paintStatus(*StatusMsg, colour);
    StatusMsg->setText(text);
    StatusMsg->show();
}

}  // namespace zv::students
