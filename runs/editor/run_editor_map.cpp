// "Work with Map": the run editor hands its run to the map to be traced there by the user ("StartRun"),
// then waits for RunDone.txt like every other hand-off.

#include <QPushButton>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/rights.h"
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

void RunEditorWindow::MapIt_Click() {
    trap(m_ctx, QStringLiteral("MapIt_Click of Module: Run."), [&] {
        if (!m_mapAllowed || !OK_Click()) {
            return;  // a refused save hands nothing over
        }
        const RunHandOffValues values = handOffValues();
        MapWaitOptions waitOptions;
        waitOptions.progPath = m_ctx.paths.progPath;
        waitOptions.runId = values.runId;
        auto* waiter = new MapResultWaiter(waitOptions, this);
        auto* waitWindow = new MapWaitWindow(*waiter, QStringLiteral("RUN"), this);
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
        maplink::MapLink link;
        try {
            if (m_state.lastStopSearch && !m_state.lastStopSearch->text.trimmed().isEmpty()) {
                ShowPoints(link, m_ctx.paths.progPath, m_ctx.paths.dataPath, *m_state.lastStopSearch,
                           QStringLiteral("Stops"));
            }
            SolveRunHandOff handOff;
            handOff.runId = values.runId;
            handOff.closedStreetFile = values.closedStreetFile;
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
            const HandOffResult result = startRunOnMap(link, *m_ctx.work, handOff);
            if (result == HandOffResult::Busy) {
                waiter->cancel();
                sys::showMessage(busyRunText(), busyRunTitle(), sys::Buttons::Ok, sys::Icon::Information);
                return;
            }
            if (result == HandOffResult::Cancelled) {
                waiter->cancel();
                return;
            }
        } catch (const Error& e) {
            waiter->cancel();
            if (e.number() != ErrMapNotRunning) {
                throw;
            }
            sys::showMessage(mapNotRunningText(), mapNotRunningTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
            return;
        }
        waitWindow->show();
        setWaitingForMap(true);
        waiter->start();
    });
}

}  // namespace zv::runs
