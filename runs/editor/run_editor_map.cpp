// "Work with Map": the run editor hands its run to the map to be traced there by the user ("StartRun"),
// then waits for RunDone.txt like every other hand-off.

#include <QPushButton>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "foundation/rights.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/multi_column_list.h"
#include "runs/editor/run_editor_window.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/map_wait_window.h"

namespace zv::runs {

// Saves first, then starts a hand-off that goes on after this method returns. The editor stays
// disabled until one of the handlers connected below takes over the traced run or gives the editor
// back.
void RunEditorWindow::MapIt_Click() {
    trap(m_ctx, QStringLiteral("MapIt_Click of Module: Run."), [&] {
        if (!m_mapAllowed || !OK_Click()) {
            return;  // a refused save hands nothing over
        }
        const RunHandOffValues values = handOffValues();
        // This check stands before the waiter and its window are created, so a refused run id
        // leaves nothing to undo and the editor stays enabled.
        if (!fitsRunRecord(values.runId)) {
            sys::showMessage(runRecordRefusal(values.runId), QStringLiteral("Work with Map"),
                             sys::Buttons::Ok, sys::Icon::Warning);
            return;
        }
        MapWaitOptions waitOptions;
        waitOptions.progPath = m_ctx.paths.progPath;
        waitOptions.runId = values.runId;
        auto* waiter = new MapResultWaiter(waitOptions, this);
        auto* waitWindow = new MapWaitWindow(*waiter, QStringLiteral("RUN"), window());
        // The waiter is also the context object, so both connections end with it. It is released
        // with deleteLater because the handler runs while the waiter is still emitting its own
        // signal; a plain delete would destroy it under that call.
        connect(waiter, &MapResultWaiter::finished, waiter, [this, waiter](const RunDone& done) {
            if (done.kind == RunDone::Kind::Saved) {
                takeOverTracedRun();
            } else {
                giveBackAfterTrace();
            }
            waiter->deleteLater();
        });
        connect(waiter, &MapResultWaiter::cancelled, waiter, [this, waiter] {
            giveBackAfterTrace();
            waiter->deleteLater();
        });
        SolveRunHandOff handOff;
        handOff.runId = values.runId;
        handOff.closedStreetFile = values.closedStreetFile;
        // The row count is current because the save at the top rebuilt the stop list.
        handOff.hasStops = m_stopList->rowCount() > 0;
        handOff.solve = false;
        handOff.runCost = m_runCost;
        handOff.startEnd.run = values.runId;
        handOff.startEnd.fromStart = values.startTime;
        handOff.startEnd.calcTime = values.calcTime;
        handOff.startEnd.fleetkind = values.vehicleType;
        handOff.startEnd.bellTime = values.bellTime;
        handOff.startEnd.pickup = values.pickup;
        handOff.startEnd.vehCapacity = values.capacity;
        handOff.startEnd.updateMap = true;  // the map shows the traced run's totals
        handOff.progPath = m_ctx.paths.progPath;
        handOff.dataPath = m_ctx.paths.dataPath;
        std::optional<db::Sql> lastStops;
        // A search whose text is blank counts as no search, so lastStops stays empty and the map
        // is given no stops to show from it.
        if (m_state.lastStopSearch && !m_state.lastStopSearch->text.trimmed().isEmpty()) {
            lastStops = *m_state.lastStopSearch;
        }
        // The link is made at the first hand-off and kept in the member, so later hand-offs from
        // this editor use the same one.
        if (m_mapLink == nullptr) {
            m_mapLink = newMapLink(m_ctx, this);
        }
        // The map's answer can come after a Cancel has already released the waiter. The QPointer
        // then reads null, and the callback leaves without touching it.
        const QPointer<MapResultWaiter> guard(waiter);
        maplink::MapChain* chain = startRunOnMap(
            *m_mapLink, *m_ctx.work, handOff, lastStops, [this, guard](const HandOffOutcome& outcome) {
                trap(m_ctx, QStringLiteral("MapIt_Click of Module: Run."), [&] {
                    if (!guard || guard->ended()) {
                        return;  // the wait window's Cancel came first
                    }
                    if (outcome.result == HandOffResult::Sent) {
                        guard->start();
                        return;
                    }
                    // The wait is ended before the message is shown, so the user does not read
                    // about a busy or failed map while the hand-off still counts as running.
                    guard->cancel();
                    if (outcome.result == HandOffResult::Busy) {
                        sys::showMessage(busyRunText(), busyRunTitle(), sys::Buttons::Ok,
                                         sys::Icon::Information);
                    } else if (outcome.result == HandOffResult::Failed) {
                        tellMapFailure(outcome.reply);
                    }
                });
            });
        // Cancel ends the wait for the map's answers as well as the wait for the traced run.
        connect(waiter, &MapResultWaiter::cancelled, chain, &maplink::MapChain::cancel);
        waitWindow->show();
        setWaitingForMap(true);
    });
}

}  // namespace zv::runs
