#pragma once
// "Locating Stop" (frmAssignStop): runs one stop assignment with its progress and Cancel, then shows
// the run checks' messages and tells the user when the map is not there or refused a step.
//
//     const AssignOutcome outcome = runAssignStopWindow(ctx, {students, stops, trips, 1200, file}, this);
//     LastAssignResult = outcome.lastAssignResult();
//
// The window is modal while its chain proceeds; Cancel, Escape and closing it end the chain at once.

#include "students/map/assign_request.h"
#include "students/map/map_wait_window.h"

namespace zv::students {

class AssignStopWindow final : public MapWaitWindow {
    Q_OBJECT
public:
    explicit AssignStopWindow(AppContext& ctx, QWidget* parent = nullptr);
    AssignOutcome run(const StopAssignment& request);
    // Any chain of assignment requests (a batch, a measuring request), shown modally while it runs;
    // its one reply.
    maplink::MapReply runSteps(maplink::MapChain& chain);
    // The window's status line, for a request's progress.
    MapProgress progress();
};

AssignOutcome runAssignStopWindow(AppContext& ctx, const StopAssignment& request, QWidget* parent = nullptr);

// The map's failure, then the run checks' messages.
void tellAssignOutcome(const AssignOutcome& outcome);

// Called with every assignment window as it opens, so that tests can reach the live window.
void setAssignStopWindowObserver(std::function<void(AssignStopWindow&)> observer);

}  // namespace zv::students
