#pragma once
// Legmill: the batch run program the map starts after it has traced a run. Its three stages run one after
// another; the run is saved whole or not at all, and RunDone.txt tells the waiting editor which.

#include <QString>
#include <functional>

namespace zv {
class AppContext;
}

namespace zv::runwork {

class MapRequests;
class PipelineLog;
struct PipelineState;

struct LegmillOptions {
    int sweepWaitSeconds = 60;  // the longest wait for the sweep's end
};

// Runs the stages in the mode "Together", writes RunDone.txt, starts Scratchsweep and waits for it. Every
// failure first writes "Run Not Saved." and removes the run's work files, then shows its message (a stage's
// own, or the error handler's, which ends the program). Returns the exit code: 0 when the run was saved.
int runLegmill(AppContext& ctx, MapRequests& map, const LegmillOptions& options = {});

// Starts Scratchsweep from the program folder and waits, at most `waitSeconds`, until no sweep runs (0: does
// not wait). Logs the start and the end.
void runScratchsweep(const AppContext& ctx, const PipelineLog& log, int waitSeconds);

// What a stage's trap stores as the current operation, and the log line that begins its error.
struct StageTrap {
    QString procedure;
    QString errorLine;
};
extern const StageTrap ParseStageTrap, ValidationStageTrap, SaveStageTrap;

enum class StageOutcome { Done, NotSaved };

// One stage under the program's error convention, for Legmill and the stand-alone stage programs alike. A
// database file that another program holds is tried again a bounded number of times. Any failure first
// writes "Run Not Saved." and removes the run's work files, then shows the stage's own message, or logs
// the error and hands it to the error handler.
StageOutcome runStage(AppContext& ctx, PipelineState& state, const PipelineLog& log, const StageTrap& names,
                      const std::function<void()>& stage);

// For a failure before the stages run (a database that cannot be opened): RunDone.txt says "Run Not Saved."
// and the work files of the run RUNNAME.TXT names are removed.
void markStartFailed(const QString& progPath);

}  // namespace zv::runwork
