/*
 * Lets the user search for stops and add, remove or reorder them on one run, in a window that is
 * not modal. Each action computes a RunStopChange from the listed rows, apply() writes it at once,
 * and refreshAfterChange() reads both lists again. Leaving goes through finish(), which does
 * nothing for an unchanged run and otherwise saves it through the editor or hands it to the map. A
 * hand-off answers later through a callback, and that callback decides whether the window closes.
 * m_closing keeps the saving from running a second time while the window closes.
 */
#include "runs/stops/work_with_stops_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "foundation/lookups/loaders.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_role.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/map_wait_window.h"
#include "runs/stops/stop_criteria_controls.h"
#include "runs/stops/stop_list_cells.h"
#include "runs/store/stop_store.h"

namespace zv::runs {
namespace {

// Appended to a procedure's name, so that a trapped error names both the procedure and the window.
const QString Module = QStringLiteral(" of Module: Add_Remove_Stops.");

}  // namespace

WorkWithStopsWindow::WorkWithStopsWindow(AppContext& ctx, RunEditorRole& editor,
                                         const WorkWithStopsOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_editor(editor), m_options(options) {
    setObjectName(QStringLiteral("Add_Remove_Stops"));
    setWindowTitle(QStringLiteral("Add / Remove Stops"));
    // Closing deletes the window, so its openers hold it in a QPointer, which then turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    // Form_Load
    m_runId = m_editor.runId().trimmed();
    RunID->setText(m_runId);
    RunDesc->setText(m_editor.runDescription());
    StopTab->showTab(0);
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] {
        m_find.loadLists(m_ctx, *this);
        Build_StopList();
    });
    m_find.chkActive->setTickedByCode(true);
    // When the editor reports the map as not enabled, the box is both cleared and locked, and OK
    // then saves without a hand-off.
    const bool mapOn = m_editor.mapEnabled();
    SolveRun->setTickedByCode(mapOn);
    SolveRun->setEnabled(mapOn);
}

WorkWithStopsWindow::~WorkWithStopsWindow() = default;

// The search fields belong to m_find and are only placed on the tabs here, so readCriteria() can
// read them together wherever they stand. The window's own controls are created along the way, and
// the buttons are connected last.
void WorkWithStopsWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    top->addWidget(
        ui::heading(QStringLiteral("lblHeading"), QStringLiteral("Add / Remove Stops to Run"), this));

    auto* runRow = new QHBoxLayout;
    RunID = ui::lockedBox(QStringLiteral("RunID"));
    RunDesc = ui::lockedBox(QStringLiteral("RunDesc"));
    runRow->addWidget(caption(QStringLiteral("Run:"), RunID));
    runRow->addWidget(RunID, 1);
    runRow->addWidget(RunDesc, 3);
    top->addLayout(runRow);

    StopTab = new ui::Tabs(QStringLiteral("StopTab"), this);
    top->addWidget(StopTab, 2);
    {
        QWidget* page = StopTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
        auto* grid = new QGridLayout(page);
        grid->addWidget(caption(QStringLiteral("Stop &ID:"), m_find.txtStopID), 0, 0);
        grid->addWidget(m_find.txtStopID, 0, 1);
        grid->addWidget(caption(QStringLiteral("&Address:"), m_find.txtADDR1), 1, 0);
        grid->addWidget(m_find.txtADDR1, 1, 1);
        grid->addWidget(caption(QStringLiteral("&Zip:"), m_find.txtZIP), 2, 0);
        grid->addWidget(m_find.txtZIP, 2, 1);
        grid->addWidget(caption(QStringLiteral("&Description:"), m_find.txtStopDesc), 3, 0);
        grid->addWidget(m_find.txtStopDesc, 3, 1);
        grid->addWidget(caption(QStringLiteral("&School:"), m_find.lstSchool), 0, 2);
        grid->addWidget(m_find.lstSchool, 0, 3, 4, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 2);
        // The tab key goes down the left column first and reaches the school list after it,
        // although the list starts in the top row of the grid.
        setTabChain({m_find.txtStopID, m_find.txtADDR1, m_find.txtZIP, m_find.txtStopDesc, m_find.lstSchool});
    }
    {
        QWidget* page = StopTab->addPage(QStringLiteral("TripTypes"), QStringLiteral("Trip Types"));
        auto* grid = new QGridLayout(page);
        grid->addWidget(caption(QStringLiteral("&Ridekind:"), m_find.lstRidekind), 0, 0);
        grid->addWidget(m_find.lstRidekind, 0, 1);
        grid->addWidget(m_find.chkNOSTUDENTS, 1, 1);
    }
    {
        QWidget* page = StopTab->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
        auto* grid = new QGridLayout(page);
        auto* typeFrame = new QGroupBox(QStringLiteral("Stop Type"), page);
        auto* typeGrid = new QGridLayout(typeFrame);
        typeGrid->addWidget(m_find.chkGarage, 0, 0, 1, 2);
        typeGrid->addWidget(m_find.chkSchool, 1, 0, 1, 2);
        typeGrid->addWidget(caption(QStringLiteral("Show Only Specific &Type:"), m_find.cmbSTOPTYPE), 2, 0);
        typeGrid->addWidget(m_find.cmbSTOPTYPE, 2, 1);
        auto* statusFrame = new QGroupBox(QStringLiteral("Search Status"), page);
        auto* statusGrid = new QVBoxLayout(statusFrame);
        statusGrid->addWidget(m_find.chkActive);
        statusGrid->addWidget(m_find.chkInactive);
        // Stands among the search fields but is no criterion: it is read when OK is pressed and
        // decides whether the run goes to the map.
        SolveRun = new ui::CheckBox(QStringLiteral("SolveRun"), QStringLiteral("Solve Run"), page);
        // Ticked from the start; cmdReset_Click restores the same state.
        m_find.chkGeocode->setTickedByCode(true);
        grid->addWidget(typeFrame, 0, 0, 3, 1);
        grid->addWidget(statusFrame, 0, 1, 2, 1);
        grid->addWidget(caption(QStringLiteral("&Location:"), m_find.cmbAREAMARK), 0, 2);
        grid->addWidget(m_find.cmbAREAMARK, 0, 3);
        grid->addWidget(m_find.chkGeocode, 1, 2, 1, 2);
        grid->addWidget(m_find.chkNoGeocode, 2, 2, 1, 2);
        grid->addWidget(SolveRun, 2, 1);
    }

    auto* foundRow = new QHBoxLayout;
    auto* foundLabel =
        new QLabel(QStringLiteral("Stops that are Not Assigned to a Run and Found in Search:"), this);
    StopsFound = ui::lockedBox(QStringLiteral("StopsFound"));
    StopsFound->setMaximumWidth(90);
    foundRow->addWidget(foundLabel, 1);
    foundRow->addWidget(caption(QStringLiteral("Stops Found in Search:"), StopsFound));
    foundRow->addWidget(StopsFound);
    top->addLayout(foundRow);
    lstStop = new ui::MultiColumnList(QStringLiteral("lstStop"), this);
    lstStop->setMultiSelect(true);
    foundLabel->setBuddy(lstStop);
    top->addWidget(lstStop, 3);

    auto* middle = new QHBoxLayout;
    AddStop = new QPushButton(QStringLiteral("v  Add Stop to Run"), this);
    AddStop->setObjectName(QStringLiteral("AddStop"));
    DelStop = new QPushButton(QStringLiteral("^   Remove Stop from Run"), this);
    DelStop->setObjectName(QStringLiteral("DelStop"));
    middle->addStretch();
    middle->addWidget(AddStop);
    middle->addWidget(DelStop);
    middle->addStretch();
    top->addLayout(middle);

    auto* runListRow = new QHBoxLayout;
    auto* runLabel = new QLabel(QStringLiteral("Stops Assigned to Run:"), this);
    StopsInRun = ui::lockedBox(QStringLiteral("StopsInRun"));
    StopsInRun->setMaximumWidth(90);
    runListRow->addWidget(runLabel, 1);
    runListRow->addWidget(caption(QStringLiteral("Stops Found in Run:"), StopsInRun));
    runListRow->addWidget(StopsInRun);
    top->addLayout(runListRow);
    StopList = new ui::MultiColumnList(QStringLiteral("StopList"), this);
    // Several stops can be removed or moved in one step; runRows() carries each row's selection
    // along.
    StopList->setMultiSelect(true);
    // The moves take a row's neighbours as listed: the run's list stays in run order.
    StopList->setSortable(false);
    runLabel->setBuddy(StopList);
    top->addWidget(StopList, 3);

    auto* bottom = new QHBoxLayout;
    // Adds each button to the bottom row as it creates it, so the order of the calls below is the
    // order on screen.
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        bottom->addWidget(b);
        return b;
    };
    Search = button("Search", "Find Now");
    cmdReset = button("cmdReset", "Reset");
    bottom->addStretch();
    MoveUp = button("MoveUp", "^ Move Stop Up In Run      Order");
    MoveDown = button("MoveDown", "v Move Stop Down In Run       Order");
    Move_To_Top = button("Move_To_Top", "^^ Move to Top of Run in Order");
    Move_to_Bottom = button("Move_to_Bottom", "vv Move to Bottom of Run in Order");
    bottom->addStretch();
    ExitAddRun = button("ExitAddRun", "OK");
    top->addLayout(bottom);
    Move_To_Top->setVisible(m_options.moveToEnds);
    Move_to_Bottom->setVisible(m_options.moveToEnds);
    // The search is the default button rather than OK, which would save the run and leave the
    // window.
    ui::setDefaultButton(Search);

    connect(Search, &QPushButton::clicked, this, &WorkWithStopsWindow::Search_Click);
    connect(cmdReset, &QPushButton::clicked, this, &WorkWithStopsWindow::cmdReset_Click);
    connect(AddStop, &QPushButton::clicked, this, &WorkWithStopsWindow::AddStop_Click);
    connect(DelStop, &QPushButton::clicked, this, &WorkWithStopsWindow::DelStop_Click);
    connect(MoveUp, &QPushButton::clicked, this, &WorkWithStopsWindow::MoveUp_Click);
    connect(MoveDown, &QPushButton::clicked, this, &WorkWithStopsWindow::MoveDown_Click);
    connect(Move_To_Top, &QPushButton::clicked, this, &WorkWithStopsWindow::Move_To_Top_Click);
    connect(Move_to_Bottom, &QPushButton::clicked, this, &WorkWithStopsWindow::Move_to_Bottom_Click);
    connect(ExitAddRun, &QPushButton::clicked, this, &WorkWithStopsWindow::ExitAddRun_Click);
    connect(m_find.chkActive, &ui::CheckBox::clickedOrSet, this, &WorkWithStopsWindow::activeInterlock);
    resize(1100, 760);
}

// Ticking Active clears and locks Inactive, so the two are not searched together. Clearing Active
// only unlocks Inactive and does not tick it, so both can be off.
void WorkWithStopsWindow::activeInterlock() {
    if (m_find.chkActive->isTicked()) {
        m_find.chkInactive->setTickedByCode(false);
        m_find.chkInactive->setEnabled(false);
    } else {
        m_find.chkInactive->setEnabled(true);
    }
}

StopCriteria WorkWithStopsWindow::readCriteria() const {
    return m_find.read();
}

void WorkWithStopsWindow::Search_Click() {
    // A search that fails (a file held by another program) is reported and the window stays.
    trapAndContinue(m_ctx, QStringLiteral("Load_lstSTOP_RIDEKIND") + Module, [&] {
        // Set before the search runs, so a search that fails still counts as made and
        // refreshAfterChange() tries it again after the next change.
        m_searchDone = true;
        const db::Sql sql = buildStopSearch(readCriteria(), {true});
        showFoundStops(*lstStop, *m_ctx.zivavid, sql, FoundForm::WorkWithStops);
        StopsFound->setText(QString::number(lstStop->rowCount()));
    });
}

// Lists the run's stops as stored. The count it puts into StopsInRun is more than display:
// AddStop_Click, Move_to_Bottom_Click and handToMap read the number back from that box, so the
// list has to be rebuilt after each change.
void WorkWithStopsWindow::Build_StopList() {
    trap(m_ctx, QStringLiteral("Build_StopList") + Module, [&] {
        StopList->clear();
        StopList->setColumns(runListColumns());
        ui::ListRows cells;
        for (const db::Row& row : loadRunStops(*m_ctx.zivavid, m_runId)) {
            cells.push_back(runListCells(row));
        }
        StopList->setRows(std::move(cells));
        StopsInRun->setText(QString::number(StopList->rowCount()));
    });
}

void WorkWithStopsWindow::cmdReset_Click() {
    trap(m_ctx, QStringLiteral("cmdReset_Click") + Module, [&] {
        m_find.reset(m_ctx, *this);
        // Brings Inactive's lock back in line with Active after the reset, whatever state the user
        // had left them in.
        activeInterlock();
        m_find.chkGeocode->setTickedByCode(true);
        // "Solve Run" is checked again only while it may be used: a run with a stop off the map
        // must not go to the map.
        if (SolveRun->isEnabled()) {
            SolveRun->setTickedByCode(true);
        }
        lstStop->clear();
        StopsFound->clear();
    });
}

// Copies the whole run list in its listed order, with a flag on the selected rows. The moves need
// the unselected rows as well, because a stop changes places with its neighbours.
std::vector<ListedRunStop> WorkWithStopsWindow::runRows() const {
    std::vector<ListedRunStop> rows;
    rows.reserve(StopList->rowCount());
    for (int i = 0; i < StopList->rowCount(); ++i) {
        rows.push_back(runStopFromCells(StopList->rowCells(i), StopList->isSelected(i)));
    }
    return rows;
}

// Writes one change and reports a conflict with other users' work. There are three outcomes:
// written, the run no longer exists (both conflict fields empty), or a stop now belongs to another
// run. A conflict leaves m_stopsChanged as it was.
void WorkWithStopsWindow::apply(const RunStopChange& change) {
    const auto conflict = applyRunStopChange(*m_ctx.zivavid, m_runId, change, m_ctx.userId, sys::now());
    if (!conflict) {
        // Once true it stays true: after a stop was added, a later move that changes nothing must
        // not make finish() skip the save.
        m_stopsChanged = m_stopsChanged || change.stopsChanged;
    } else if (conflict->stopId.isEmpty() && conflict->otherRun.isEmpty()) {
        sys::showMessage(
            QStringLiteral("Oops, the run %1 is no longer on record.  It may have been deleted by "
                           "another user, so no stop was put on it.")
                .arg(m_runId.trimmed()),
            QStringLiteral("Run Not Found"), sys::Buttons::Ok, sys::Icon::Information);
    } else {
        // Both values go into one arg() call, which fills the two places together, so a percent
        // sign inside a stop number is not taken for a place to fill.
        sys::showMessage(
            QStringLiteral("Oops, stop %1 is now on run %2.  Another user may have changed it "
                           "meanwhile, so nothing was changed.  The lists show the stops as they "
                           "are now.")
                .arg(conflict->stopId, conflict->otherRun),
            QStringLiteral("Stop Changed by Another User"), sys::Buttons::Ok, sys::Icon::Information);
    }
}

// Also runs after a conflict, which is how the lists come to show the current state that the
// message in apply() speaks of. The search is repeated only if one was made, so that adding or
// moving a stop does not start a search nobody asked for.
void WorkWithStopsWindow::refreshAfterChange() {
    if (m_searchDone) {
        Search_Click();
    }
    Build_StopList();
}

void WorkWithStopsWindow::AddStop_Click() {
    trap(m_ctx, QStringLiteral("AddStop_Click") + Module, [&] {
        std::vector<FoundStopRow> picked;
        for (const int row : lstStop->selectedRows()) {
            picked.push_back(foundStopFromCells(lstStop->rowCells(row)));
        }
        const RunStopChange change = addStops(picked, StopsInRun->text().toInt(), m_runId);
        // The box is locked as well as cleared, because cmdReset_Click ticks it again whenever it
        // is enabled.
        if (change.disableSolveRun) {
            SolveRun->setTickedByCode(false);
            SolveRun->setEnabled(false);
        }
        // One message for each refused stop: three stops without a trip type give three messages.
        // The change is still applied afterwards with whatever it holds.
        for (int i = 0; i < change.refusedWithoutTripType; ++i) {
            sys::showMessage(noTripTypeMessage(), noTripTypeTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
        }
        apply(change);
        refreshAfterChange();
    });
}

void WorkWithStopsWindow::DelStop_Click() {
    trap(m_ctx, QStringLiteral("DelStop_Click") + Module, [&] {
        // The whole run is passed, and the selected flag tells removeStops which rows are meant.
        apply(removeStops(runRows(), m_runId));
        refreshAfterChange();
    });
}

// Restores the view after a move has rebuilt the list. currentRow is the position before the move,
// while the moved stop is found by its id, because its position may have changed.
void WorkWithStopsWindow::placeAfterMove(int currentRow, qint64 movedId) {
    // std::clamp needs a lower bound that is not above the upper one, and an empty list would give
    // the range 0 to -1.
    if (StopList->rowCount() == 0) {
        return;
    }
    // A position outside the new list is pulled in: -1, for no current row, becomes 0, and 7 in a
    // list of six rows becomes 5.
    StopList->setCurrentRow(std::clamp(currentRow, 0, StopList->rowCount() - 1));
    // Leaves two rows visible above the current one: row 5 puts row 3 at the top, and row 1 puts
    // row 0 there.
    StopList->setTopRow(std::max(0, currentRow - 2));
    const int moved = StopList->findRow(QString::number(movedId), RunListId);
    if (moved >= 0) {
        StopList->setSelected(moved, true);
    }
}

void WorkWithStopsWindow::placeAtTop() {
    if (StopList->rowCount() > 0) {
        StopList->setTopRow(0);
        StopList->setCurrentRow(0);
        StopList->setSelected(0, true);
    }
}

// Shows the end of the list with up to two rows above the last: with ten rows, row 9 becomes
// current and row 7 the top. An empty list gives -1 and is left alone.
void WorkWithStopsWindow::placeAtBottom() {
    const int last = StopList->rowCount() - 1;
    if (last >= 0) {
        StopList->setCurrentRow(last);
        StopList->setTopRow(std::max(0, last - 2));
        StopList->setSelected(last, true);
    }
}

namespace {

// Gives the id of the lowest selected row in the list, or 0 when none is selected. If the stops
// with ids 11 and 14 are selected in that order, the result is 14, so only that one is selected
// again after a move.
qint64 lastSelectedId(const std::vector<ListedRunStop>& rows) {
    qint64 id = 0;
    for (const ListedRunStop& row : rows) {
        if (row.selected) {
            id = row.id;
        }
    }
    return id;
}

}  // namespace

void WorkWithStopsWindow::MoveUp_Click() {
    trap(m_ctx, QStringLiteral("MoveUp_Click") + Module, [&] {
        // The current row and the rows are taken before apply(), because refreshAfterChange()
        // rebuilds the list and with it the selection.
        const int current = StopList->currentRow();
        const auto rows = runRows();
        apply(moveStopsUp(rows, m_runId));
        refreshAfterChange();
        placeAfterMove(current, lastSelectedId(rows));
    });
}

void WorkWithStopsWindow::MoveDown_Click() {
    trap(m_ctx, QStringLiteral("MoveDown_Click") + Module, [&] {
        const int current = StopList->currentRow();
        // The same copy serves the move and the search for the moved stop afterwards; reading the
        // list again after the refresh would not give the old selection.
        const auto rows = runRows();
        apply(moveStopsDown(rows, m_runId));
        refreshAfterChange();
        placeAfterMove(current, lastSelectedId(rows));
    });
}

void WorkWithStopsWindow::Move_To_Top_Click() {
    trap(m_ctx, QStringLiteral("Move_To_Top_Click") + Module, [&] {
        apply(moveStopsToTop(runRows(), m_runId));
        refreshAfterChange();
        placeAtTop();
    });
}

void WorkWithStopsWindow::Move_to_Bottom_Click() {
    trap(m_ctx, QStringLiteral("Move_to_Bottom_Click") + Module, [&] {
        apply(moveStopsToBottom(runRows(), StopsInRun->text().toInt(), m_runId));
        refreshAfterChange();
        placeAtBottom();
    });
}

// Saves the run, sets up the wait for its result and starts the hand-off. It returns false on each
// path, because the window must not close yet: the callback closes it once the map has answered,
// or keeps it open after a failure.
bool WorkWithStopsWindow::handToMap() {
    if (!m_editor.markForTracingAndSave()) {
        // The editor said why; the run stays marked and nothing is handed over.
        markRunForTracing(*m_ctx.zivavid, m_runId);
        return false;
    }
    // The waiter and its window belong to the editor's window, not to this one. This window closes
    // as soon as the run is sent, and the wait for the result has to go on after that.
    QWidget* home = m_editor.editorWindow();
    MapWaitOptions waitOptions;
    waitOptions.progPath = m_ctx.paths.progPath;
    waitOptions.runId = m_runId;
    auto* waiter = new MapResultWaiter(waitOptions, home);
    auto* waitWindow = new MapWaitWindow(*waiter, QStringLiteral("RUN"), home);
    // The two handlers below capture the editor and the waiter but not this window, which may be
    // deleted by the time they run.
    RunEditorRole* editor = &m_editor;
    connect(waiter, &MapResultWaiter::finished, waiter, [editor, waiter](const RunDone& done) {
        // Only a saved result makes the editor take over the traced run; any other end gives the
        // run back to it.
        if (done.kind == RunDone::Kind::Saved) {
            editor->takeOverTracedRun();
        } else {
            editor->giveBackAfterTrace();
        }
        // Deleted later rather than at once, because the waiter is still sending the signal that
        // this handler answers.
        waiter->deleteLater();
    });
    connect(waiter, &MapResultWaiter::cancelled, waiter, [editor, waiter] {
        editor->giveBackAfterTrace();
        waiter->deleteLater();
    });
    waitWindow->show();

    const RunHandOffValues values = m_editor.handOffValues();
    SolveRunHandOff handOff;
    handOff.runId = m_runId;
    handOff.closedStreetFile = values.closedStreetFile;
    handOff.hasStops = StopsInRun->text().toInt() > 0;
    handOff.solve = SolveRun->isTicked();
    handOff.runCost = districtRunCost(*m_ctx.zivavid);
    handOff.startEnd.run = m_runId;
    handOff.startEnd.fromStart = values.startTime;
    handOff.startEnd.calcTime = values.calcTime;
    handOff.startEnd.fleetkind = values.vehicleType;
    handOff.startEnd.bellTime = values.bellTime;
    handOff.startEnd.pickup = values.pickup;
    handOff.startEnd.vehCapacity = values.capacity;
    handOff.startEnd.updateMap = false;
    handOff.progPath = m_ctx.paths.progPath;
    handOff.dataPath = m_ctx.paths.dataPath;

    // Created at the first hand-off and kept, so another OK after a failure uses the same link.
    if (m_link == nullptr) {
        m_link = newMapLink(m_ctx, this);
    }
    // Cancel in the wait window deletes the waiter, possibly before the map has answered. The
    // guard is then null and the callback leaves the waiter alone.
    const QPointer<MapResultWaiter> guard(waiter);
    // Locks the window until the callback runs, so that the run cannot be changed and OK cannot
    // start a second hand-off in the meantime.
    setEnabled(false);
    m_handOff = handOffRun(*m_link, *m_ctx.work, handOff, [this, guard](const HandOffOutcome& outcome) {
        trap(m_ctx, QStringLiteral("ExitAddRun") + Module, [&] {
            setEnabled(true);
            switch (outcome.result) {
                case HandOffResult::Sent:
                    // The wait starts only now that the map has the run. If the user cancelled in
                    // the meantime, the window just closes and the editor is not set to waiting.
                    if (guard && !guard->ended()) {
                        m_editor.setWaitingForMap(true);
                        guard->start();
                    }
                    closeNow();
                    return;
                case HandOffResult::Busy:
                    // The wait window stays until its Cancel, which gives the editor back.
                    sys::showMessage(busyRunText(), busyRunTitle(), sys::Buttons::Ok, sys::Icon::Information);
                    closeNow();
                    return;
                case HandOffResult::Cancelled:
                    if (guard) {
                        guard->cancel();
                    }
                    closeNow();
                    return;
                case HandOffResult::Failed:
                    // The window stays, so that the user can start the map and press "OK" again.
                    if (guard) {
                        guard->cancel();
                    }
                    tellMapFailure(outcome.reply);
                    return;
            }
        });
    });
    // Cancel in the wait window also ends the wait for the map's answers.
    connect(waiter, &MapResultWaiter::cancelled, m_handOff, &maplink::MapChain::cancel);
    return false;
}

void WorkWithStopsWindow::closeNow() {
    // Must come before close(): closeEvent would otherwise take this for a close by the title bar
    // and run finish(false) after the work is already done.
    m_closing = true;
    close();
}

// Settles what leaving means for the run. True lets the caller close the window; false keeps it
// open, because the hand-off has taken over the closing or was refused.
bool WorkWithStopsWindow::finish(bool solveRun) {
    // Without a change nothing is saved or handed over, even when Solve Run is ticked.
    if (!m_stopsChanged) {
        return true;
    }
    markDeadHeadRebuild(*m_ctx.zivavid);
    // A run number that does not fit the record is told to the user, and the run then takes the
    // path without the map, so the stop changes are still saved.
    if (solveRun && !fitsRunRecord(m_runId)) {
        sys::showMessage(runRecordRefusal(m_runId), QStringLiteral("Solve Run"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        solveRun = false;  // the run stays marked to be traced
    }
    if (solveRun) {
        return handToMap();
    }
    m_editor.rebuildStopList();
    // If the editor does not save, the run is marked in the database directly, so the need for
    // tracing is on record either way.
    if (!m_editor.markForTracingAndSave()) {
        markRunForTracing(*m_ctx.zivavid, m_runId);
    }
    return true;
}

void WorkWithStopsWindow::ExitAddRun_Click() {
    // Stays false if finish() ends in an error, so the window remains open.
    bool done = false;
    trap(m_ctx, QStringLiteral("ExitAddRun") + Module, [&] { done = finish(SolveRun->isTicked()); });
    if (done) {
        closeNow();
    }
}

void WorkWithStopsWindow::closeAsTitleBar() {
    // Leaves m_closing unset on purpose, so closeEvent treats this as the title bar and saves the
    // changes.
    close();
}

// Each way of closing ends here. A pending hand-off is cancelled, and finish() is skipped because
// handToMap has already saved the run; closeNow() comes with m_closing set and passes straight
// through; any other close saves without the map.
void WorkWithStopsWindow::closeEvent(QCloseEvent* event) {
    if (m_handOff) {
        // Closed while the map is still to answer: the hand-off is cancelled, and with it the wait.
        m_closing = true;
        m_handOff->cancel();
    }
    if (!m_closing) {
        // Closing by the title bar (or the editor leaving) keeps what was done: "OK" without the map.
        m_closing = true;
        // The result can be ignored: with solveRun false, finish() never reaches handToMap and has
        // no path that returns false.
        trap(m_ctx, QStringLiteral("Form_Unload") + Module, [&] { finish(false); });
    }
    event->accept();
}

QPointer<WorkWithStopsWindow> openWorkWithStops(AppContext& ctx, RunEditorRole& editor,
                                                const WorkWithStopsOptions& options, QWidget* parent) {
    auto* window = new WorkWithStopsWindow(ctx, editor, options, parent);
    window->show();
    return window;
}

// close() runs closeEvent before it returns, so the changes have been through finish() by the time
// the editor goes on to another run. The window object itself is deleted a little later, from the
// event loop.
void closeWorkWithStops(const QPointer<WorkWithStopsWindow>& window) {
    if (window) {
        window->closeAsTitleBar();
    }
}

}  // namespace zv::runs
