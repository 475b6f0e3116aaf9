/*
 * Runs one stage of the run pipeline as a console process and turns its outcome into the exit
 * code. An options record picks the stage and switches the extras on; stageProgramMain prepares
 * messages, settings and databases, then hands the context to runStageProgram, which works under
 * the folder lock. After a successful save it lets the lock go, waits for other work in the folder
 * and starts the sweep. The message hooks change once the start has succeeded, so their order
 * around prepareProgram matters.
 */
#include "batch/stages/stage_programs.h"

#include <QCoreApplication>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "foundation/startup.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "runs/handoff/run_work_files.h"
#include "runwork/pipeline/exchange_files.h"
#include "runwork/pipeline/legmill.h"
#include "runwork/pipeline/logged_messages.h"
#include "runwork/pipeline/map_requests.h"
#include "runwork/pipeline/stages.h"

namespace zv::batch {

namespace {

constexpr int FolderLookMs = 100;

// The pause before the sweep only lets other work of the program folder (another run being saved or swept)
// finish; it ends as soon as there is none.
void pauseForOtherWork(const AppContext& ctx, int seconds) {
    // Counts the sleeps, not the clock: 30 seconds are at most 300 looks, 100 ms apart. With 0
    // seconds the folder is not looked at. The caller is not told whether the wait ended early or
    // ran out, and goes on either way.
    for (int waitedMs = 0; waitedMs < seconds * 1000; waitedMs += FolderLookMs) {
        // An empty answer means that the folder could not tell, and only then is a running Legmill
        // process taken as the sign of work.
        const std::optional<bool> busy = runs::folderHasWorker(ctx.paths.progPath);
        if (!(busy ? *busy : IsProcessRunning(QStringLiteral("Legmill")))) {
            return;
        }
        sys::clock().sleepMs(FolderLookMs);
    }
}

}  // namespace

StageProgramOptions tracecheckProgram() {
    // Designated initialisers must keep the order in which the struct declares its fields; those
    // left out take the defaults there, here no sweep and no start or end lines.
    return {.programName = QStringLiteral("Tracecheck"),
            .startupModule = QStringLiteral("ParseStartup"),
            .stage = PipelineStage::Parse};
}

StageProgramOptions legauditProgram() {
    return {.programName = QStringLiteral("Legaudit"),
            .startupModule = QStringLiteral("RunStartup"),
            .stage = PipelineStage::Validate,
            .trapsAtStart = true};
}

StageProgramOptions legstoreProgram() {
    // The pause counts only because startsSweep is set too; without it runStageProgram never
    // reaches the wait.
    return {.programName = QStringLiteral("Legstore"),
            .startupModule = QStringLiteral("Legstore_Startup"),
            .stage = PipelineStage::Save,
            .trapsAtStart = true,
            .logsStartAndEnd = true,
            .writesRunDone = true,
            .sweepPauseSeconds = 30,
            .startsSweep = true,
            .clearsRegenerate = false};
}

int runStageProgram(AppContext& ctx, runwork::MapRequests& map, const StageProgramOptions& options) {
    using namespace runwork;
    PipelineState state;
    state.mode = options.mode;
    state.clearsRegenerate = options.clearsRegenerate;
    const PipelineLog log(ctx.paths.progPath);
    // Starts as a failure, so the program returns 1 unless a stage reports Done.
    StageOutcome outcome = StageOutcome::NotSaved;
    int saved = 0;
    {
        // While the stage works, the program folder has a worker, as it has while Legmill runs.
        const runs::FolderWorkLock folderLock(ctx.paths.progPath);
        // The lock lives only in this block. Held any longer, this program would itself count as
        // the folder's worker during the pause below.
        switch (options.stage) {
            case PipelineStage::Parse:
                outcome =
                    runStage(ctx, state, log, ParseStageTrap, [&] { parseStage(ctx, state, log, map); });
                break;
            case PipelineStage::Validate:
                outcome = runStage(ctx, state, log, ValidationStageTrap,
                                   [&] { validationStage(ctx, state, log, map); });
                break;
            case PipelineStage::Save:
                outcome = runStage(ctx, state, log, SaveStageTrap, [&] {
                    saved = saveStage(ctx, state, log);
                    // Written inside the stage's own call, so an error here falls under the save's
                    // trap, and an error in saveStage skips the line. The folder lock is still
                    // held.
                    if (options.writesRunDone) {
                        writeRunDone(ctx.paths.progPath, saved, true);
                    }
                });
                break;
        }
    }
    // A failed stage skips the pause and the sweep. The ending line is written on this path only.
    if (outcome != StageOutcome::Done) {
        if (options.logsStartAndEnd) {
            log.write(QStringLiteral("### Ending ") + options.programName);
        }
        return 1;
    }
    if (options.startsSweep) {
        // The seconds logged are the longest wait; the real one is often shorter and can be judged
        // from the time in the second line, which follows the sweep call.
        log.write(
            QStringLiteral("In %1 - about to Wait %2 seconds before running Scratchsweep.  The time is: %3")
                .arg(options.programName)
                .arg(options.sweepPauseSeconds)
                .arg(logTime()));
        pauseForOtherWork(ctx, options.sweepPauseSeconds);
        runScratchsweep(ctx, log, 0);
        log.write(QStringLiteral("In %1 - Wait done now running Scratchsweep.  The time is: %2")
                      .arg(options.programName, logTime()));
    }
    return 0;
}

int stageProgramMain(int argc, char** argv, const StageProgramOptions& options) {
    // No event loop is started: the stage is called directly and the process ends with its result.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(options.programName);
    QCoreApplication::setOrganizationName(QStringLiteral("Zivavid"));
    runwork::LoggedMessages messages;
    // Set before the start, so that messages from prepareProgram already go through this sink.
    sys::setMessageSink(&messages);
    const StartOptions start{
        .programName = options.programName,
        .title = options.programName,
        .startupModule = options.startupModule,
        .databases = options.stage == PipelineStage::Save ? Databases::all() : Databases::firstFour(),
        .alwaysTrapAtStart = options.trapsAtStart};
    AppContext ctx;
    // A save that cannot start still tells the waiting editor, before its message is shown.
    if (options.writesRunDone) {
        messages.beforeShow = [&ctx] {
            // Until the settings are read there is no program folder, and so no place to leave the
            // mark.
            if (!ctx.paths.progPath.isEmpty()) {
                runwork::markStartFailed(ctx.paths.progPath);
            }
        };
    }
    // The start is logged once the settings are read, before the files open (which may fail); the
    // opening only reads the folders.
    const auto logStart = [&] {
        runwork::PipelineLog(ctx.paths.progPath).write(QStringLiteral("### Starting ") + options.programName);
    };
    // The cast gives both branches one type, as a lambda and nullptr have none in common. A start
    // that fails returns 1, like a failed stage.
    if (prepareProgram(ctx, start, {}, options.logsStartAndEnd ? std::function<void()>(logStart) : nullptr) !=
        StartResult::Ready) {
        return 1;
    }
    // From here on a message no longer means a failed start, so it must not leave that mark. The
    // log file is named only now because its folder comes from the settings.
    messages.beforeShow = nullptr;
    messages.logFile = sys::joinPath(ctx.paths.progPath, QStringLiteral("log.txt"));
    runwork::LinkMapRequests map;
    return runStageProgram(ctx, map, options);
}

}  // namespace zv::batch
