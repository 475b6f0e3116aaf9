#pragma once
// Tracecheck, Legaudit and Legstore: one stage of the run pipeline each, in a process of its own, over the
// same stage functions that Legmill runs. Each program is an options record; runStageProgram() does the
// rest. They take no command line, show no window and end when their stage is done.

#include <QString>

#include "runwork/pipeline/pipeline_state.h"

namespace zv {
class AppContext;
}
namespace zv::runwork {
class MapRequests;
}

namespace zv::batch {

enum class PipelineStage { Parse, Validate, Save };

struct StageProgramOptions {
    QString programName;  // "Legstore"
    QString startupModule;
    PipelineStage stage = PipelineStage::Parse;
    // The stand-alone validation and save read Validate.txt and do not wait for the expected stop count.
    runwork::RunMode mode = runwork::RunMode::Seperate;
    bool trapsAtStart = false;     // the start-up reports its errors through the handler whatever the switch
    bool logsStartAndEnd = false;  // "### Starting Legstore", and "### Ending Legstore" after a failure
    bool writesRunDone = false;    // " <n>,Run Saved." after the save
    int sweepPauseSeconds = 0;     // the longest wait before Scratchsweep for other work in the folder
    bool startsSweep = false;
    bool clearsRegenerate = true;  // the stand-alone save leaves RUN.REGENERATE as it was
};

StageProgramOptions tracecheckProgram();
StageProgramOptions legauditProgram();
StageProgramOptions legstoreProgram();

// Runs the program's stage on the prepared context. Returns the exit code: 0 when the stage was done.
int runStageProgram(AppContext& ctx, runwork::MapRequests& map, const StageProgramOptions& options);

// main() of a stage program.
int stageProgramMain(int argc, char** argv, const StageProgramOptions& options);

}  // namespace zv::batch
