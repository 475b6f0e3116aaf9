// "Work with Map": the run editor hands its run to the map to be traced there by the user ("StartRun"),
// then waits for RunDone.txt like every other hand-off.

#include <QPushButton>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/rights.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "runs/editor/run_editor_window.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/map_wait_window.h"
#include "runs/store/stop_store.h"

namespace zv::runs {

void RunEditorWindow::MapIt_Click() {
    trap(m_ctx, QStringLiteral("MapIt_Click of Module: Run."), [&] {
        if (!m_mapAllowed || !OK_Click()) {
            return;  // a refused save hands nothing over
        }
        const RunHandOffValues values = handOffValues();
        auto* waiter = new MapResultWaiter({m_ctx.paths.progPath}, this);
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
            if (runIsBusy(m_ctx.paths.progPath, values.runId)) {
                waiter->cancel();
                sys::showMessage(busyRunText(), busyRunTitle(), sys::Buttons::Ok, sys::Icon::Information);
                return;
            }
            StartEndValues startEnd;
            startEnd.run = values.runId;
            startEnd.fromStart = values.startTime;
            startEnd.calcTime = values.calcTime;
            startEnd.fleetkind = values.vehicleType;
            startEnd.bellTime = values.bellTime;
            startEnd.pickup = values.pickup;
            startEnd.vehCapacity = values.capacity;
            startEnd.updateMap = true;
            clearRunDone(m_ctx.paths.progPath);
            Set_StartorEnd(*m_ctx.work, startEnd);
            renewRunsFile(m_ctx.paths.progPath,
                          runRecordLine({values.runId, runStopStatement(values.runId), m_ctx.paths.progPath,
                                         m_ctx.paths.dataPath, values.capacity}));
            using maplink::MapArgument;
            for (const auto& [script, arguments] :
                 {std::pair{QStringLiteral("ShowMap"),
                            std::vector<MapArgument>{MapArgument::ofText(m_ctx.paths.dataPath)}},
                  std::pair{QStringLiteral("StartRun"),
                            std::vector<MapArgument>{MapArgument::ofText(m_ctx.paths.progPath),
                                                     MapArgument::ofText("1"), MapArgument::ofText("NO"),
                                                     MapArgument::ofText(m_runCost)}}}) {
                const maplink::MapReply reply = link.send(maplink::MapRequest{script, arguments, false});
                if (reply.status == maplink::MapReply::Status::Cancelled) {
                    waiter->cancel();
                    return;
                }
                if (!reply.ok()) {
                    throw Error(reply.number, reply.text);
                }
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
