/*
 * Edits one trip of a student, the trip type at an address, with its stop, weekdays, dates and
 * comment, in a modal dialog. The constructor builds the controls, then Form_Load fills them for a
 * new trip or from the stored one. The stop box, the manual search and OK share checkStop, which
 * puts the accepted stop's id into m_intStopId; save writes that id and not the typed text. Auto
 * assignment runs in its own window, and the stop fields are then read back from the database. The
 * caller learns through stored() whether something was written.
 */
#include "students/trips/student_trip_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "runs/stops/stop_search_window.h"
#include "students/map/assign_stop_window.h"
#include "students/map/assign_store.h"
#include "students/records/student_records.h"
#include "students/trips/trip_assignment.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral(" of Module: frmStuStop.");
// The order is the index shared by chkDays and the stored weekdays, so index 0 is Monday in both.
// The names also form the object names, such as chkMonday.
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

// An empty run means there is nothing to check, so no message appears.
void tellRunChecks(AppContext& ctx, const QString& run) {
    if (run.isEmpty()) {
        return;
    }
    for (const RunCheckMessage& m : checkAssignedRuns(ctx, {run})) {
        sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    }
}

}  // namespace

// The controls must exist before Form_Load fills them. The date signals are connected last,
// because loading sets the date boxes and would otherwise mark both dates as changed by the user.
StudentTripWindow::StudentTripWindow(AppContext& ctx, const StudentOnWindow& student,
                                     const std::optional<StudentTripRow>& trip, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_student(student) {
    setObjectName(QStringLiteral("frmStuStop"));
    setWindowTitle(QStringLiteral("Student's Stop "));
    setModal(true);
    buildControls();
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] { Form_Load(trip); });
    // Only a date the user changes is written.
    connect(StartDt, &QLineEdit::textChanged, this, [this] { m_startDtChanged = true; });
    connect(EndDt, &QLineEdit::textChanged, this, [this] { m_endDtChanged = true; });
}

void StudentTripWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Student's Stop"), this);
    heading->setObjectName(QStringLiteral("lblTitle"));
    ui::styleHeading(heading);
    top->addWidget(heading);

    auto* page = new QWidget(this);
    top->addWidget(page);
    ui::FormBuilder form(page);
    lstRidekind =
        form.field(QStringLiteral("Trip Type:"),
                   new ui::MultiColumnCombo(QStringLiteral("lstRidekind"), ui::MultiColumnCombo::Kind::List));
    // An address line may be long (up to 100 characters): the box takes the window's whole width.
    cmbGEOSTU_ADDR =
        new ui::MultiColumnCombo(QStringLiteral("cmbGEOSTU_ADDR"), ui::MultiColumnCombo::Kind::List);
    cmbGEOSTU_ADDR->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmbGEOSTU_ADDR->setMinimumWidth(320);
    form.field(QStringLiteral("Address:"), cmbGEOSTU_ADDR);
    lstRidekind->setMinimumWidth(160);
    txtSTOPID = ui::textBox(QStringLiteral("txtSTOPID"));
    txtSTOPDESC = ui::lockedBox(QStringLiteral("txtSTOPDESC"));
    txtSTOPID->setMaximumWidth(120);
    form.row(QStringLiteral("Stop:"), {txtSTOPID, txtSTOPDESC});
    txtRun = form.locked(QStringLiteral("txtRun"), QStringLiteral("Run:"));
    txtSTOPTIME = form.locked(QStringLiteral("txtSTOPTIME"), QStringLiteral("Time at Stop:"));
    chkUpdate_Stop = form.wide(new ui::CheckBox(
        QStringLiteral("chkUpdate_Stop"), QStringLiteral("Allow System to Update (during Auto Assign)")));

    auto* days = new QWidget(page);
    auto* dayRow = new QHBoxLayout(days);
    dayRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        const QString name = QString::fromLatin1(DayNames[i]);
        chkDays[i] = new ui::CheckBox(QStringLiteral("chk") + name, name, days);
        dayRow->addWidget(chkDays[i]);
    }
    dayRow->addStretch();
    form.wide(days);

    auto* dates = new QGroupBox(QStringLiteral("Effective Dates"), page);
    dates->setObjectName(QStringLiteral("fraDates"));
    auto* dateRow = new QHBoxLayout(dates);
    StartDt = new ui::DateEdit(QStringLiteral("StartDt"), dates);
    EndDt = new ui::DateEdit(QStringLiteral("EndDt"), dates);
    dateRow->addWidget(StartDt);
    dateRow->addWidget(new QLabel(QStringLiteral("to"), dates));
    dateRow->addWidget(EndDt);
    dateRow->addStretch();
    form.wide(dates);

    txtCOMMENT = new QPlainTextEdit(page);
    txtCOMMENT->setObjectName(QStringLiteral("txtCOMMENT"));
    txtCOMMENT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab into the comment.
    txtCOMMENT->setTabChangesFocus(true);
    // Four text lines plus 12 pixels: with a line spacing of 16 the box is 16 * 4 + 12 = 76 pixels
    // high.
    txtCOMMENT->setFixedHeight(txtCOMMENT->fontMetrics().lineSpacing() * 4 + 12);
    form.field(QStringLiteral("Comments:"), txtCOMMENT);

    auto* buttons = new ui::ButtonRow(this);
    cmdOK = buttons->add(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdAutoAssignStop = buttons->add(QStringLiteral("cmdAutoAssignStop"), QStringLiteral("Auto Assign Stop"));
    cmdManualAssignStop =
        buttons->add(QStringLiteral("cmdManualAssignStop"), QStringLiteral("Manually Assign Stop"));
    cmdRemove = buttons->add(QStringLiteral("cmdRemove"), QStringLiteral("Remove Stop"));
    buttons->addStretch();
    cmdExit = buttons->add(QStringLiteral("cmdExit"), QStringLiteral("Cancel"));
    top->addWidget(buttons);
    ui::setDefaultButton(cmdOK);
    ui::setCancelButton(cmdExit);

    connect(cmdOK, &QPushButton::clicked, this, &StudentTripWindow::cmdOK_Click);
    connect(cmdAutoAssignStop, &QPushButton::clicked, this, &StudentTripWindow::cmdAutoAssignStop_Click);
    connect(cmdManualAssignStop, &QPushButton::clicked, this, &StudentTripWindow::cmdManualAssignStop_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &StudentTripWindow::cmdRemove_Click);
    connect(cmdExit, &QPushButton::clicked, this, &StudentTripWindow::cmdExit_Click);
    // Leaving the box checks the stop only when it changed: passing through leaves the update box be.
    connect(txtSTOPID, &QLineEdit::editingFinished, this, [this] {
        if (txtSTOPID->text() != m_checkedStopText) {
            txtStopID_LostFocus();
        }
    });
    // Only the width is really chosen; a height of 0 lets the layout's minimum decide.
    resize(620, 0);
}

// Sets the defaults of a new trip first, then overwrites them from the stored trip if one was
// given. The stop id, weekdays, comment and dates come from the fresh read, while the stop's text,
// run and time come from the caller's list row.
void StudentTripWindow::Form_Load(const std::optional<StudentTripRow>& trip) {
    m_autoAssigned = false;
    lookups::Load_lstRidekind(m_ctx, *this);
    Load_cmbGEOSTU_ADDR(*cmbGEOSTU_ADDR, m_ctx.connection(Database::Zivavid), m_student.intStuId);
    // Nothing is chosen at first, so a new trip can't be saved with a type or address the user
    // never picked; save asks for both.
    lstRidekind->setCurrentIndex(-1);
    cmbGEOSTU_ADDR->setCurrentIndex(-1);
    for (ui::CheckBox* day : chkDays) {
        day->setChecked(true);
    }
    chkUpdate_Stop->setChecked(true);
    if (!trip) {
        m_new = true;
        m_loaded = true;
        // Auto assignment works on a stored trip, and a new one has none yet. After its save,
        // offerAssignment makes the offer instead.
        cmdAutoAssignStop->hide();
        return;
    }
    m_new = false;
    m_key = {m_student.intStuId, trip->addressId, trip->ridekind.trimmed()};
    const std::optional<StoredTrip> stored = readTrip(m_ctx.connection(Database::Zivavid), m_key);
    if (!stored) {
        // m_loaded is not set on this path, and runStudentTripWindow then returns without showing
        // the window.
        return;  // gone since the list was loaded
    }
    m_loaded = true;
    // From here on the key carries the trip type as the database holds it, not as the list row
    // gave it.
    m_key.ridekind = stored->key.ridekind;
    int kind = lstRidekind->findRow(m_key.ridekind);
    if (kind < 0) {  // a trip type no longer active still shows
        kind = lstRidekind->addRow({m_key.ridekind, QString()});
    }
    lstRidekind->setCurrentIndex(kind);
    // Column 2 of an address row is its id, which chosenAddress reads as well. If no row matches,
    // the box stays empty, but the trip keeps its address through m_key.
    for (int r = 0; r < cmbGEOSTU_ADDR->rowCount(); ++r) {
        if (cmbGEOSTU_ADDR->cell(r, 2).toLongLong() == trip->addressId) {
            cmbGEOSTU_ADDR->setCurrentIndex(r);
            break;
        }
    }
    txtSTOPID->setText(trip->stopId.trimmed());
    txtSTOPDESC->setText(trip->stopDesc);
    // The box shows no stop when the trip's stop is gone: saving it then stores none.
    m_intStopId = txtSTOPID->text().isEmpty() ? 0 : stored->stop;
    // Marks the loaded text as checked. Without this, leaving the untouched box would run a check,
    // and an accepted check resets the update box.
    m_checkedStopText = txtSTOPID->text();
    if (!trip->run.trimmed().isEmpty()) {
        txtRun->setText(trip->run);
    }
    if (!trip->stopTime.trimmed().isEmpty()) {
        txtSTOPTIME->setText(trip->stopTime);
    }
    for (int i = 0; i < 5; ++i) {
        chkDays[i]->setChecked(stored->weekdays[i]);
    }
    txtCOMMENT->setPlainText(NoNullString(stored->comment));
    StartDt->setDate(stored->startDate);
    EndDt->setDate(stored->endDate);
    // Type and address are the key of the stored trip, so they can't be edited here; save would
    // look for a different trip otherwise.
    for (QWidget* locked : {static_cast<QWidget*>(lstRidekind), static_cast<QWidget*>(cmbGEOSTU_ADDR)}) {
        locked->setEnabled(false);
    }
    chkUpdate_Stop->setChecked(lookups::GetUpdateStop(m_ctx, m_key.stuId, m_key.addressId, m_key.ridekind));
}

// A stored trip answers from its key, a new one from the list's first column. Empty means that no
// type is chosen.
QString StudentTripWindow::tripType() const {
    if (!m_new) {
        return m_key.ridekind;
    }
    return lstRidekind->currentIndex() < 0 ? QString()
                                           : lstRidekind->cell(lstRidekind->currentIndex(), 0).trimmed();
}

// A stored trip answers from its key, even if its address is missing from the list. For a new
// trip, no selection gives nullopt, which save turns into a message.
std::optional<qint64> StudentTripWindow::chosenAddress() const {
    if (!m_new) {
        return m_key.addressId;
    }
    const int row = cmbGEOSTU_ADDR->currentIndex();
    if (row < 0) {
        return std::nullopt;
    }
    return cmbGEOSTU_ADDR->cell(row, 2).toLongLong();
}

// Leaves the typed stop in txtSTOPID alone; callers that want the box empty clear it themselves.
void StudentTripWindow::clearStopFields() {
    txtSTOPDESC->clear();
    txtRun->clear();
    txtSTOPTIME->clear();
    m_intStopId = 0;
}

bool StudentTripWindow::txtStopID_LostFocus() {
    bool accepted = true;
    trap(m_ctx, QStringLiteral("txtStopID_LostFocus") + Module, [&] { accepted = checkStop(); });
    return accepted;
}

// Checks the typed stop in order: it exists, it belongs to the student's school where the district
// asks for that, and it serves the trip type. Only a stop that passes all three sets m_intStopId
// and fills description, run and time. An empty box is accepted and means no stop.
bool StudentTripWindow::checkStop() {
    if (m_inStopCheck) {  // its own messages move the focus
        return !m_stopRefused;
    }
    m_inStopCheck = true;
    // The guard resets the flag on each way out, also when a query throws; a flag left set would
    // block later checks.
    const auto done = qScopeGuard([this] { m_inStopCheck = false; });
    // save compares this count before and after moving the focus, to learn whether leaving the box
    // has already run a check.
    ++m_stopChecks;
    // Text and type are noted before the first message opens, so a focus change caused by that
    // message finds the text already checked.
    m_checkedStopText = txtSTOPID->text();
    m_checkedTripType = tripType();
    m_stopRefused = false;
    m_lastCheckAccepted = false;
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    const QString typed = txtSTOPID->text().trimmed();
    if (typed.isEmpty()) {
        clearStopFields();
        m_lastCheckAccepted = true;
        return true;
    }
    const qint64 id = lookups::GetStopIntId(m_ctx, typed);
    if (id == 0) {
        // The refused text stays in the box for the user to correct, so the flag must keep save
        // from storing it. m_intStopId may still hold the stop accepted before.
        m_stopRefused = true;
        sys::showMessage(QStringLiteral("Please enter a valid stop."), QStringLiteral("Invalid Stop ID"),
                         sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }
    const auto stop =
        routing.firstRow(db::Sql("SELECT SCHOOL, DESCRIPTION FROM STOP WHERE INT_STOPID = ?", {id}));
    const QString stopSchool = stop ? stop->text("SCHOOL").trimmed() : QString();
    const QString school = m_student.school.trimmed();
    // The district's switch as it stands now; a stop of no school serves every school.
    if (schoolInStopAssignment(routing) && !stopSchool.isEmpty() &&
        stopSchool.compare(school, Qt::CaseInsensitive) != 0) {
        m_stopRefused = true;
        sys::showMessage(
            QStringLiteral("This stop is not assigned to the school, %1.  Please select one of this "
                           "school's stops.")
                .arg(school),
            QStringLiteral("Not a %1 Stop").arg(school), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }
    const std::optional<StopTripType> served = stopTripType(routing, id, tripType());
    if (!served) {
        sys::showMessage(
            QStringLiteral("This stop is not assigned a %1 trip type.  Please select another stop.")
                .arg(tripType()),
            QStringLiteral("Not a %1 Stop").arg(tripType()), sys::Buttons::Ok, sys::Icon::Information);
        txtSTOPID->clear();
        // This refusal empties the box, so m_stopRefused stays false: no refused text is left to
        // block a later save. The save under way still ends, because m_lastCheckAccepted is false.
        m_checkedStopText.clear();
        clearStopFields();
        txtSTOPID->setFocus();
        return false;
    }
    m_intStopId = id;
    txtSTOPDESC->setText(NoNullString(stop ? stop->value("DESCRIPTION") : QVariant()));
    txtRun->setText(served->run);
    txtSTOPTIME->setText(served->timeAtStop);
    m_manualSearchOpen = false;
    // m_autoAssigned becomes true only when an automatic assignment succeeds, which also closes
    // the window. A stop accepted here therefore unticks the box, and automatic assignment won't
    // replace it once saved.
    chkUpdate_Stop->setChecked(m_autoAssigned);
    m_lastCheckAccepted = true;
    return true;
}

// Shows a stop that is already stored, so it runs no check, shows no message and leaves the update
// box alone. An id of 0 empties the stop fields. If the stop doesn't serve the trip type, run and
// time stay empty.
void StudentTripWindow::showStoredStop(qint64 stop) {
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    clearStopFields();
    txtSTOPID->setText(stop == 0 ? QString() : lookups::GetStopId(m_ctx, stop).trimmed());
    m_checkedStopText = txtSTOPID->text();
    m_stopRefused = false;
    if (stop == 0) {
        return;
    }
    m_intStopId = stop;
    txtSTOPDESC->setText(
        NoNullString(routing.scalar(db::Sql("SELECT DESCRIPTION FROM STOP WHERE INT_STOPID = ?", {stop}))));
    if (const auto served = stopTripType(routing, stop, tripType())) {
        txtRun->setText(served->run);
        txtSTOPTIME->setText(served->timeAtStop);
    }
}

StopAssignment StudentTripWindow::assignmentOf(const TripKey& key) const {
    return oneTripAssignment(m_ctx, key, m_student.school, reachOfGrade(m_ctx, m_student.grade));
}

void StudentTripWindow::tellAddressNotOnMap() {
    sys::showMessage(
        QStringLiteral("Oops, the address must be geocoded before stops can be assigned.  Please "
                       "geocode address and try again."),
        QStringLiteral("Address Not On Map"), sys::Buttons::Ok, sys::Icon::None);
}

// Requests a stop for the stored trip, not for what the controls show, so unsaved edits play no
// part. Success closes the window without calling save.
void StudentTripWindow::cmdAutoAssignStop_Click() {
    trap(m_ctx, QStringLiteral("cmdAutoAssignStop_Click") + Module, [&] {
        m_autoAssigned = false;
        if (m_new) {
            return;
        }
        // The address is tested first, since without a place on the map the request can't work;
        // the window closes because that can't be put right here.
        if (!addressOnMap(m_ctx, m_key.stuId, m_key.addressId)) {
            tellAddressNotOnMap();
            reject();
            return;
        }
        // This reads the stored flag, not the box on the window, so a fresh tick counts only after
        // the trip is saved.
        if (!lookups::GetUpdateStop(m_ctx, m_key.stuId, m_key.addressId, m_key.ridekind)) {
            sys::showMessage(
                QStringLiteral("Oops, the stop is not flagged to allow updates by the system.  Click "
                               "the 'Allow System to Update' box, save the trip, and try again."),
                QStringLiteral("Automatic Assignment not Permitted"), sys::Buttons::Ok,
                sys::Icon::Information);
            return;
        }
        const AssignOutcome outcome = runAssignStopWindow(m_ctx, assignmentOf(m_key), this);
        // What the trip holds now, whatever the request did to it.
        const auto trip = readTrip(m_ctx.connection(Database::Zivavid), m_key);
        showStoredStop(trip ? trip->stop : 0);
        if (outcome.lastAssignResult()) {
            m_autoAssigned = true;
            chkUpdate_Stop->setChecked(true);
            // The assignment has written the trip itself, so the caller must hear of a change
            // although save never ran.
            m_stored = true;
            accept();
            return;
        }
        sys::showMessage(
            QStringLiteral("Sorry, a stop within the allowable distance could not be found for student(s)."),
            QStringLiteral("Could not Assig Stops"), sys::Buttons::Ok, sys::Icon::None);
    });
}

void StudentTripWindow::cmdManualAssignStop_Click() {
    trap(m_ctx, QStringLiteral("cmdManualAssignStop_Click") + Module, [&] {
        // Stays set if the search closes without a pick, and offerAssignment then doesn't ask
        // about automatic assignment. An accepted stop clears it.
        m_manualSearchOpen = true;
        runs::StopSearchOptions options;
        options.mode = runs::StopSearchMode::Student;
        options.school = m_student.school.trimmed();
        options.ridekind = tripType();
        runs::StopSearchHooks hooks;
        const qint64 stuId = m_student.intStuId;
        // The hook needs the search window as parent, but that window is built from the hooks. The
        // hook therefore captures this pointer by reference, and it is filled in once the window
        // exists.
        QPointer<QWidget> search;
        // New opens the student's address window empty; Copy and Edit have nothing to open here.
        hooks.openStopEditor = [this, stuId, &search](const QString&, bool newStop, bool) {
            if (newStop) {
                runAddressWindow(m_ctx, stuId, std::nullopt, search ? search.data() : this);
            }
        };
        runs::StopSearchWindow window(m_ctx, options, std::move(hooks), this);
        search = &window;
        window.exec();
        const QString picked = window.outcome().pickedStopId.trimmed();
        if (!picked.isEmpty()) {
            txtSTOPID->setText(picked);
            // Setting the text from code doesn't count as editing, so the check has to be called
            // here. It applies the same rules as for a typed stop.
            checkStop();
            // Must follow checkStop, which sets this box itself. A stop picked by hand is not left
            // open to automatic updates.
            chkUpdate_Stop->setChecked(false);
        }
    });
}

// An empty box is fine and means no date. The first unreadable one gets the message and the focus,
// and the other is not looked at until the next try.
bool StudentTripWindow::datesReadable() {
    for (ui::DateEdit* box : {StartDt, EndDt}) {
        if (!box->isEmpty() && !box->isValid()) {
            sys::showMessage(
                QStringLiteral("Oops, \"%1\" is not a date.  Please enter a date or leave the box empty.")
                    .arg(box->text().trimmed()),
                QStringLiteral("Invalid Date"), sys::Buttons::Ok, sys::Icon::Information);
            ui::focusControl(box);
            return false;
        }
    }
    return true;
}

void StudentTripWindow::cmdOK_Click() {
    trap(m_ctx, QStringLiteral("cmdOK_Click") + Module, [&] { save(); });
}

// Runs the checks from the stop to the dates, each of which can end the save with the window still
// open, and writes only after them. The trip is looked up just before the write, since it may have
// been added or deleted while the window was open.
void StudentTripWindow::save() {
    // A stop check still due for the stop box runs first; a refused stop is never stored.
    const int before = m_stopChecks;
    // Taking the focus from the stop box makes it finish editing, which runs a due check at once
    // and raises m_stopChecks.
    cmdOK->setFocus();
    // A new trip's type chosen after its stop was checked is checked against the stop again.
    const bool typeChanged =
        !txtSTOPID->text().trimmed().isEmpty() && m_new && tripType() != m_checkedTripType;
    // Runs a check only if the focus change didn't, so the user isn't told twice. For example, a
    // stop checked for one type is checked again after another type is chosen, though its text is
    // the same. A refused stop is also checked again, so its message reappears on each OK.
    if (m_stopChecks == before && (txtSTOPID->text() != m_checkedStopText || m_stopRefused || typeChanged)) {
        checkStop();
    }
    // The first part catches a refusal during this save, including the one that emptied the box;
    // the second catches a refused text still standing.
    if ((m_stopChecks != before && !m_lastCheckAccepted) || m_stopRefused) {
        return;
    }
    // Eligibility matters only for a trip with a stop; one without a stop is saved without asking.
    if (!txtSTOPID->text().trimmed().isEmpty() && !ChkStuEligibility(m_ctx, m_student.intStuId, this)) {
        return;
    }
    if (tripType().isEmpty()) {
        sys::showMessage(QStringLiteral("Please select a valid trip type from the list."),
                         QStringLiteral("No Trip Type Selected"), sys::Buttons::Ok, sys::Icon::Critical);
        ui::focusControl(lstRidekind);
        return;
    }
    const std::optional<qint64> address = chosenAddress();
    if (!address) {
        sys::showMessage(QStringLiteral("Please select a student address from the list."),
                         QStringLiteral("No Address Selected"), sys::Buttons::Ok, sys::Icon::Critical);
        ui::focusControl(cmbGEOSTU_ADDR);
        return;
    }
    if (!datesReadable()) {
        return;
    }
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    const TripKey key{m_student.intStuId, *address, tripType()};
    const bool exists = readTrip(routing, key).has_value();
    if (m_new && exists) {
        sys::showMessage(QStringLiteral("Oops, This trip type / address combination already exists for this "
                                        "student.  Please select another trip type or change the associated "
                                        "address."),
                         QStringLiteral("Duplicate Entry"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    if (!m_new && !exists) {  // deleted meanwhile: nothing to store
        reject();
        return;
    }
    TripEdit edit;
    edit.key = key;
    // The box decides: when it is empty, 0 is stored, whatever id an earlier check left behind.
    edit.stop = txtSTOPID->text().trimmed().isEmpty() ? 0 : m_intStopId;
    edit.updateStop = chkUpdate_Stop->isTicked();
    for (int i = 0; i < 5; ++i) {
        edit.weekdays[i] = chkDays[i]->isTicked();
    }
    edit.comment = txtCOMMENT->toPlainText();
    // Each date travels with its changed flag, so a date the user didn't touch can be told from
    // one that was cleared.
    edit.startDate = {m_startDtChanged, StartDt->date()};
    edit.endDate = {m_endDtChanged, EndDt->date()};
    const TripStopChange change = saveTrip(routing, edit, m_new, text::isoStamp(sys::now()));
    // Set right after the write, so that the caller still hears of it if a later step fails and
    // the user then cancels.
    m_stored = true;
    tellRunChecks(m_ctx, change.newRun);
    offerAssignment(key);
    // Must come after offerAssignment, which makes its offer only while m_new is true. Until then
    // tripType also reads the list, as m_key was not filled for a new trip.
    m_new = false;
    accept();
}

// Asks only for a new trip saved without a stop, and not if the user opened the manual search and
// picked nothing. The trip is already stored here, so a No or a failed request leaves it saved
// without a stop.
void StudentTripWindow::offerAssignment(const TripKey& key) {
    if (!m_new || !txtSTOPID->text().trimmed().isEmpty() || m_manualSearchOpen) {
        m_manualSearchOpen = false;
        return;
    }
    if (sys::showMessage(QStringLiteral("Would you like the system to assign a stop?"),
                         QStringLiteral("Assign Stop?"), sys::Buttons::YesNo,
                         sys::Icon::Question) == sys::Answer::Yes) {
        if (!addressOnMap(m_ctx, key.stuId, key.addressId)) {
            tellAddressNotOnMap();
        } else if (runAssignStopWindow(m_ctx, assignmentOf(key), this).lastAssignResult()) {
            // The request writes to the database and not to this window, so the trip is read again
            // to show its stop.
            const auto trip = readTrip(m_ctx.connection(Database::Zivavid), key);
            showStoredStop(trip ? trip->stop : 0);
        } else {
            tellAssignError();
        }
    }
    m_manualSearchOpen = false;
}

// The empty box passes checkStop, which clears the stop fields and sets the id to 0. A stored trip
// is then saved at once, along with the other edits on the window, and the window closes if that
// succeeds; a new trip just loses its entry.
void StudentTripWindow::cmdRemove_Click() {
    trap(m_ctx, QStringLiteral("cmdRemove_Click") + Module, [&] {
        txtSTOPID->clear();
        checkStop();
        if (!m_new) {
            save();
        }
    });
}

void StudentTripWindow::cmdExit_Click() {
    reject();
}

// Returns whether something was stored, not how the window was closed, so the caller knows when to
// reload its list.
bool runStudentTripWindow(AppContext& ctx, const StudentOnWindow& student,
                          const std::optional<StudentTripRow>& trip, QWidget* parent) {
    StudentTripWindow window(ctx, student, trip, parent);
    if (!window.loaded()) {
        return false;
    }
    window.exec();
    return window.stored();
}

}  // namespace zv::students
