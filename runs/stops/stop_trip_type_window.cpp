/*
 * Shows one stop's row for one trip type in a modal dialog and writes the user's changes back. The
 * constructor builds the controls, and Form_Load then fills them either with defaults for a new
 * row (id 0) or from the stored record. OK and the recalculation button both go through save(),
 * which checks the input, writes the row, tells the run editor if there is one, and reports what
 * the run checks find. Removing passengers takes another path: it writes to the database at once
 * and does not wait for OK. runStopTripType drives the whole sequence and answers whether a row
 * was saved.
 */
#include "runs/stops/stop_trip_type_window.h"

#include <QDoubleValidator>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_role.h"
#include "runs/rules/run_checks.h"
#include "runs/rules/time_of_day.h"
#include "runs/store/run_stops_store.h"

namespace zv::runs {
namespace {

// Appended to a procedure's name, so that a trapped error names both the procedure and the window.
const QString Module = QStringLiteral(" of Module: frmStopRidekind.");

// Uses Qt's default format of up to six significant digits without trailing zeros: 3.0 shows as 3
// and 2.50 as 2.5.
QString number(double value) {
    return QString::number(value);
}

}  // namespace

// The controls have to exist before Form_Load writes into them. An error in Form_Load leaves
// m_loaded false, because that flag is set as its last step, and runStopTripType then does not
// show the window.
StopTripTypeWindow::StopTripTypeWindow(AppContext& ctx, RunEditorRole* editor, const StopTripTypeRow& row,
                                       const StopTripTypeOptions& options, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_editor(editor), m_row(row), m_options(options) {
    setObjectName(QStringLiteral("frmStopRidekind"));
    setWindowTitle(QStringLiteral("Stop Trip Type"));
    setModal(true);
    buildControls();
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] { Form_Load(); });
}

// Creates the controls page by page and connects the buttons at the end, when every pointer used
// there is set. It reads only m_options, never the row, so the values are left to Form_Load.
void StopTripTypeWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    auto* headingRow = new QHBoxLayout;
    txtStopID2 = ui::lockedBox(QStringLiteral("txtStopID2"));
    txtStopDesc2 = ui::lockedBox(QStringLiteral("txtStopDesc2"));
    QFont bold = txtStopID2->font();
    bold.setBold(true);
    txtStopID2->setFont(bold);
    txtStopDesc2->setFont(bold);
    headingRow->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Stop Trip Type"), this));
    headingRow->addWidget(txtStopID2, 1);
    headingRow->addWidget(txtStopDesc2, 2);
    top->addLayout(headingRow);

    StopRidekindTab = new ui::Tabs(QStringLiteral("StopRidekindTab"), this);
    top->addWidget(StopRidekindTab, 1);
    {
        QWidget* page = StopRidekindTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
        auto* layout = new QVBoxLayout(page);
        ui::FormBuilder form(page);
        txtStopID = ui::lockedBox(QStringLiteral("txtStopID"));
        txtADDR1 = ui::lockedBox(QStringLiteral("txtADDR1"));
        form.row(QStringLiteral("Stop ID / Addr:"), {txtStopID, txtADDR1});
        txtStopDesc = form.locked(QStringLiteral("txtStopDesc"), QStringLiteral("Description:"));
        lstRidekind = form.combo(QStringLiteral("lstRidekind"), QStringLiteral("Trip Type:"));
        auto* frame2 = new QGroupBox(page);
        frame2->setObjectName(QStringLiteral("Frame2"));
        // Kept as a member, like Frame3 below, because Form_Load hides both frames for a stop that
        // is on no run yet.
        Frame2 = frame2;
        auto* frame2Layout = new QVBoxLayout(frame2);
        ui::FormBuilder runForm(frame2);
        txtRun = ui::lockedBox(QStringLiteral("txtRun"));
        txtRunDesc = ui::lockedBox(QStringLiteral("txtRunDesc"));
        runForm.row(QStringLiteral("Run:"), {txtRun, txtRunDesc});
        txtRunSeq = runForm.locked(QStringLiteral("txtRunSeq"), QStringLiteral("Run Sequence:"));
        LoadTime = ui::textBox(QStringLiteral("LoadTime"));
        // Accepts 0 to 1,000,000 with up to four decimals. A validator still lets unfinished text
        // stand in the box while typing, which is why save() asks hasAcceptableInput() again.
        LoadTime->setValidator(new QDoubleValidator(0, 1e6, 4, LoadTime));
        runForm.row(QStringLiteral("Stop Load Time:"), {LoadTime, new QLabel(QStringLiteral("Minutes"))});
        ArriveTime = runForm.time(QStringLiteral("ArriveTime"), QStringLiteral("Stop Arrive Time:"));
        AllowRecalc = runForm.check(QStringLiteral("AllowRecalc"),
                                    QStringLiteral("Allow Sytem to Recalculate this stop's time: "));
        auto* buttons = runForm.buttons();
        CalcTimes =
            buttons->add(QStringLiteral("CalcTimes"), QStringLiteral("Recalulate Run Times From Stop Time"));
        frame2Layout->addStretch();
        form.wide(frame2);
        auto* frame3 = new QGroupBox(page);
        frame3->setObjectName(QStringLiteral("Frame3"));
        Frame3 = frame3;
        ui::FormBuilder routeForm(frame3);
        txtRoute = routeForm.locked(QStringLiteral("txtRoute"), QStringLiteral("Route:"));
        txtVehicle = routeForm.locked(QStringLiteral("txtVehicle"), QStringLiteral("Vehicle:"));
        form.wide(frame3);
        // The spare height goes below the frames, not into them.
        layout->setStretchFactor(form.layout(), 0);
        layout->addStretch(1);
    }
    {
        QWidget* page = StopRidekindTab->addPage(QStringLiteral("Passengers"), QStringLiteral("Passengers"));
        ui::FormBuilder form(page);
        form.title(QStringLiteral("lblPassengers"), QStringLiteral("Passengers Assigned to Stop:"));
        lstPassengers = form.wide(new ui::MultiColumnList(QStringLiteral("lstPassengers"), page));
        auto* buttons = form.buttons();
        cmdDelete = buttons->add(QStringLiteral("cmdDelete"), QStringLiteral("Remove"));
        cmdDeleteAll = buttons->add(QStringLiteral("cmdDeleteAll"), QStringLiteral("Remove all Students"));
        buttons->addStretch();
    }
    {
        QWidget* page = StopRidekindTab->addPage(QStringLiteral("Statistics"), QStringLiteral("Statistics"));
        auto* layout = new QVBoxLayout(page);
        ui::FormBuilder form(page);
        txtNUM_STUDENTS = form.locked(QStringLiteral("txtNUM_STUDENTS"), QStringLiteral("Total Passengers:"));
        txtCUM_TIME = form.locked(QStringLiteral("txtCUM_TIME"), QStringLiteral("Total Ride Time for Stop:"));
        txtCUM_MILES =
            form.locked(QStringLiteral("txtCUM_MILES"), QStringLiteral("Total Distance for Stop:"));
        // The fields stand at the top of the page.
        layout->setStretchFactor(form.layout(), 0);
        layout->addStretch(1);
    }
    {
        QWidget* page = StopRidekindTab->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
        auto* layout = new QVBoxLayout(page);
        auto* frame = new QGroupBox(QStringLiteral("Record Activity"), page);
        layout->addWidget(frame);
        layout->addStretch();
        ui::FormBuilder form(frame);
        chkActive = form.check(QStringLiteral("chkActive"), QStringLiteral("Active:"));
        txtSTATUSCHGDT = form.locked(QStringLiteral("txtSTATUSCHGDT"), QStringLiteral("Status Change Date:"));
        txtCREATEDBY = form.locked(QStringLiteral("txtCREATEDBY"), QStringLiteral("Created By:"));
        txtCREATEDDT = form.locked(QStringLiteral("txtCREATEDDT"), QStringLiteral("Create Date:"));
        txtCHANGEDBY = form.locked(QStringLiteral("txtCHANGEDBY"), QStringLiteral("Last Changed By:"));
        txtCHANGEDDT = form.locked(QStringLiteral("txtCHANGEDDT"), QStringLiteral("Last Change Date:"));
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(cmdOK);
    top->addLayout(okRow);
    cmdOK->setDefault(true);

    // A hidden box still gets its tick from Form_Load, but save() leaves the value out of the edit
    // when this option is off.
    AllowRecalc->setVisible(m_options.showAllowRecalc);
    CalcTimes->setVisible(m_options.recalcButton);
    CalcTimes->setEnabled(m_options.recalcButton);
    connect(cmdOK, &QPushButton::clicked, this, &StopTripTypeWindow::cmdOK_Click);
    connect(CalcTimes, &QPushButton::clicked, this, &StopTripTypeWindow::CalcTimes_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &StopTripTypeWindow::cmdDelete_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &StopTripTypeWindow::cmdDeleteAll_Click);
    resize(640, 520);
}

// Fills the window for a new row or for a stored one. Each branch sets m_loaded only when it is
// through, so a return or an error on the way counts as not loaded.
void StopTripTypeWindow::Form_Load() {
    StopRidekindTab->showTab(0);
    // Filled before the branches part: a new row needs the list to choose from, and a stored row
    // shows its own trip type in it.
    lookups::Load_lstRidekind(m_ctx, *this);
    txtStopID->setText(m_row.stopId.trimmed());
    if (m_row.id == 0) {
        // A new row for the stop: on no run, with the district's load time, its time left to the
        // system and its activity written whatever the box shows.
        LoadTime->setText(number(lookups::GetLoadTime(m_ctx)));
        AllowRecalc->setTickedByCode(true);
        chkActive->setTickedByCode(true);
        m_loadedActive.reset();
        Frame2->hide();
        Frame3->hide();
        txtStopID2->setText(txtStopID->text());
        m_loaded = true;
        return;
    }
    // Read afresh by id, because the opener's list may be older than the database and the row may
    // have been deleted since.
    const auto record = loadStopRidekind(*m_ctx.zivavid, m_row.id);
    if (!record) {
        sys::showMessage(QStringLiteral("This stop's trip type was removed meanwhile."),
                         QStringLiteral("Stop Trip Type"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    // The trip type comes from the opener's row and is locked for a stored row. Loading and
    // removing passengers both read it back from this control, so a change here would point them
    // at another trip type's passengers.
    lstRidekind->setText(m_row.ridekind);
    lstRidekind->setEnabled(false);
    txtStopDesc->setText(record->description);
    txtADDR1->setText(record->addr1);
    txtRun->setText(record->run);
    txtRunDesc->setText(record->runDescription);
    txtRunSeq->setText(QString::number(record->runSeq));
    txtRoute->setText(record->routeId);
    txtVehicle->setText(record->vehicle);
    LoadTime->setText(number(record->loadTime));
    // A row without a stored time leaves the box empty, and save() then puts no time into the
    // edit.
    if (record->timeAtStop) {
        ArriveTime->setTime(timeOfDay(*record->timeAtStop));
    }
    txtNUM_STUDENTS->setText(QString::number(record->numStudents));
    txtCUM_TIME->setText(number(record->cumTime));
    txtCUM_MILES->setText(number(record->cumMiles));
    AllowRecalc->setTickedByCode(record->updateTime);
    chkActive->setTickedByCode(record->active);
    // Remembered so that save() can tell a changed tick from an untouched one.
    m_loadedActive = record->active;
    txtSTATUSCHGDT->setText(text::stampText(record->statusChgDt));
    txtCREATEDBY->setText(record->createdBy);
    txtCREATEDDT->setText(text::stampText(record->createdDt));
    txtCHANGEDBY->setText(record->changedBy);
    txtCHANGEDDT->setText(text::stampText(record->changedDt));
    txtStopID2->setText(txtStopID->text());
    txtStopDesc2->setText(txtStopDesc->text());
    // The stored stop number replaces the one the opener passed. This has to come before the
    // passengers are loaded, since they are looked up by it, and save() uses it too.
    m_row.intStopId = record->intStopId;
    LOAD_lstPassengers();
    m_loaded = true;
}

// Reads the passengers from the database again, so after a removal the list shows what is stored.
// With no passengers the list stays cleared and m_passengers is empty, which is what
// cmdDeleteAll_Click tests.
void StopTripTypeWindow::LOAD_lstPassengers() {
    lstPassengers->clear();
    m_passengers = loadPassengers(*m_ctx.zivavid, m_row.intStopId, lstRidekind->text());
    if (m_passengers.empty()) {
        return;
    }
    lstPassengers->setColumns({{"Student ID"}, {"First Name"}, {"Last Name"}, {"Address"}, {""}});
    ui::ListRows rows;
    for (const PassengerLine& p : m_passengers) {
        // The address id goes into the last column, the one without a heading.
        rows.push_back({p.stuId, p.firstName, p.lastName, p.address, QString::number(p.addressId)});
    }
    lstPassengers->setRows(std::move(rows));
}

// Checks trip type, load time and arrival time in that order. The first one that fails is marked,
// explained and given the focus, and nothing is written. After the write, the editor is told and
// the run is checked.
bool StopTripTypeWindow::save() {
    // Only a new row can lack a trip type through the user's choice; for a stored row the control
    // is locked.
    if (m_row.id == 0 && lstRidekind->text().trimmed().isEmpty()) {
        ui::markInvalid(lstRidekind);
        sys::showMessage(QStringLiteral("Please select a Ridekind"), QStringLiteral("Trip Type Required"),
                         sys::Buttons::Ok, sys::Icon::Information);
        ui::focusControl(lstRidekind);
        return false;
    }
    // An empty load time is allowed and leaves loadTime unset in the edit. Text such as a lone
    // decimal point is refused.
    if (!LoadTime->text().trimmed().isEmpty() && !LoadTime->hasAcceptableInput()) {
        ui::markInvalid(LoadTime);
        sys::showMessage(QStringLiteral("Please enter the stop's load time in minutes."),
                         QStringLiteral("Invalid Load Time"), sys::Buttons::Ok, sys::Icon::Information);
        ui::focusControl(LoadTime);
        return false;
    }
    // An empty arrival time passes, and a time that is only partly entered does not.
    if (!ArriveTime->isEmpty() && !ArriveTime->isValid()) {
        ui::markInvalid(ArriveTime);
        sys::showMessage(QStringLiteral("Please enter the stop's arrival time, such as 7:05 AM."),
                         QStringLiteral("Invalid Arrive Time"), sys::Buttons::Ok, sys::Icon::Information);
        ui::focusControl(ArriveTime);
        return false;
    }
    bool ok = false;
    // "OK" catches its own errors: the number and the description, and the window stays open.
    try {
        StopRidekindEdit e;
        e.id = m_row.id;
        e.intStopId = m_row.intStopId;
        e.ridekind = lstRidekind->text();
        if (!LoadTime->text().trimmed().isEmpty()) {
            e.loadTime = LoadTime->text().trimmed().toDouble();
        }
        if (const auto t = ArriveTime->time()) {
            e.timeAtStop = secondsOfDay(*t);
        }
        // Compares a bool with an optional. With true stored, a ticked box is equal and nothing is
        // set, while a cleared box sets active to false. For a new row the optional is empty and
        // differs from both states, so the value is set either way.
        if (chkActive->isTicked() != m_loadedActive) {
            e.active = chkActive->isTicked();
        }
        // The build without the box neither shows nor writes UPDATE_TIME.
        e.updateTime =
            m_options.showAllowRecalc ? std::optional<bool>(AllowRecalc->isTicked()) : std::nullopt;
        // The returned id replaces the 0 of a new row, so CalcTimes_Click can name the stored row
        // when it asks the editor to retime.
        m_row.id = saveStopRidekind(*m_ctx.zivavid, e, sys::now());
        ok = true;
    } catch (const Error& error) {
        sys::showMessage(QStringLiteral("%1 - %2").arg(error.number()).arg(error.description()), m_ctx.title);
    }
    if (!ok) {
        return false;
    }
    // Set as soon as the row is stored and before the editor and the run checks get their turn, so
    // the answer to the caller depends on the write alone.
    m_saved = true;
    // There is no editor when the window was opened from outside the run editor; the row is then
    // saved without telling anyone.
    if (m_editor) {
        m_editor->stopRowSaved(static_cast<int>(m_row.intStopId));
    }
    const QString run = txtRun->text().trimmed();
    // A new row has no run in this box, so the checks are skipped. For a row on a run, the
    // findings are only shown: the row is already stored and save() still returns true.
    if (!run.isEmpty()) {
        const auto reports = checkRun(*m_ctx.zivavid, *m_ctx.trip, run, QString(), QStringLiteral("NNNYYNNY"),
                                      text::isoStamp(sys::now()));
        for (const CheckReport& report : reports) {
            const CheckMessage m = checkRunMessage(report.check, run);
            sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
        }
    }
    return true;
}

// When save() returns false the dialog stays open with the user's input in place.
void StopTripTypeWindow::cmdOK_Click() {
    if (save()) {
        accept();
    }
}

void StopTripTypeWindow::CalcTimes_Click() {
    // The button is hidden and disabled without this option, but the method is public and can be
    // called directly, so it tests the option itself.
    if (!m_options.recalcButton) {
        return;
    }
    trap(m_ctx, QStringLiteral("CalcTimes_Click") + Module, [&] {
        const std::optional<QTime> arrival = ArriveTime->time();
        // A failed save stops here: the run is not retimed from a time that was not stored.
        if (!save()) {
            return;
        }
        // accept() hides the dialog and ends its event loop but does not destroy it, so m_row and
        // m_editor can still be used below.
        accept();
        // Without an arrival time there is nothing to count from, and without an editor nobody to
        // retime the run. The row is saved and the dialog closed all the same.
        if (arrival && m_editor) {
            m_editor->retimeFromStop(m_row.id, secondsOfDay(*arrival));
        }
    });
}

// Takes the passenger of the current row off the stop at once; leaving the window without OK does
// not bring the passenger back. It does not set m_saved, so the caller learns only of row saves.
void StopTripTypeWindow::cmdDelete_Click() {
    trap(m_ctx, QStringLiteral("cmdDelete_Click") + Module, [&] {
        const int current = lstPassengers->currentRow();
        if (lstPassengers->selectedCount() == 0 || current < 0) {
            sys::showMessage(QStringLiteral("Please select from the list to delete."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        const qint64 count =
            removePassengers(*m_ctx.zivavid, m_row.id, m_row.intStopId, lstRidekind->text(),
                             {m_passengers.at(static_cast<std::size_t>(current))}, sys::now());
        // The count that removePassengers returns goes to the Statistics page, so the total there
        // follows the removal without loading the whole row again.
        txtNUM_STUDENTS->setText(QString::number(count));
        LOAD_lstPassengers();
    });
}

// Hands over the complete m_passengers vector, as last loaded. With an empty vector it only shows
// a total of 0 and does not touch the database.
void StopTripTypeWindow::cmdDeleteAll_Click() {
    trap(m_ctx, QStringLiteral("cmdDeleteAll_Click") + Module, [&] {
        if (m_passengers.empty()) {
            txtNUM_STUDENTS->setText(QStringLiteral("0"));
            return;
        }
        const qint64 count = removePassengers(*m_ctx.zivavid, m_row.id, m_row.intStopId, lstRidekind->text(),
                                              m_passengers, sys::now());
        txtNUM_STUDENTS->setText(QString::number(count));
        LOAD_lstPassengers();
    });
}

// The window lives on the stack and exec() blocks until it closes, so both results can be read
// from it directly. A row that could not be loaded gives false without the window being shown.
bool runStopTripType(AppContext& ctx, RunEditorRole* editor, const StopTripTypeRow& row,
                     const StopTripTypeOptions& options, QWidget* parent) {
    StopTripTypeWindow window(ctx, editor, row, options, parent);
    if (!window.loaded()) {
        return false;
    }
    window.exec();
    return window.saved();
}

}  // namespace zv::runs
