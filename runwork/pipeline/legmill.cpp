/*
 * Drives a traced run through the parse, validation and save stages, which share one
 * PipelineState, and stops at the first that does not finish. Each stage runs inside runStage,
 * which repeats it while a file is held, and on failure writes RunDone.txt and removes the work
 * files before any message appears. After a save, RunDone.txt gets the stop count and only then is
 * Scratchsweep started. The sweep's outcome is logged but does not change the exit code.
 */
#include "runwork/pipeline/legmill.h"

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "runs/handoff/run_work_files.h"
#include "runwork/pipeline/exchange_files.h"
#include "runwork/pipeline/stages.h"
#include "runwork/rules/direction_report.h"

namespace zv::runwork {

namespace {

constexpr int SweepLookMs = 100;

// Marks the run not saved before anything is shown, so the editor stops waiting and the run is not busy.
void failRun(const AppContext& ctx, const PipelineState& state) {
    try {
        writeRunDone(ctx.paths.progPath, std::nullopt);
    } catch (const Error&) {
        // Nothing more can be done for the waiting editor; the error itself is reported next.
    }
    // Runs even when RunDone.txt could not be written. The id comes from the parse stage, which
    // sets it once RUNNAME.TXT has been understood; before that it still has its initial value.
    runs::removeRunWorkFiles(ctx.paths.progPath, state.workFileRunId);
}

// Each stage writes in transactions of its own, so a database file that another program holds only delays
// it: the stage is run again, a bounded number of times, before it fails.
void whenFilesAreFree(const PipelineLog& log, const std::function<void()>& stage) {
    // Counts runs of the stage, not repeats: it is started at most MaxLooks times, with a pause of
    // one second between two runs. A repeat starts the whole stage from its beginning, so a stage
    // must bear being run again after a partial pass.
    for (int tries = 1;; ++tries) {
        try {
            stage();
            return;
        } catch (const RunNotSaved&) {
            // A stage's own refusal is a result, not a held file, so it is passed on at once and
            // never repeated.
            throw;
        } catch (const Error& e) {
            if ((e.number() != ErrDatabaseBusy && e.number() != ErrPermissionDenied) || tries == MaxLooks) {
                throw;
            }
            log.write(
                QStringLiteral("A database file is in use (%1); trying the stage again.  The time is: %2")
                    .arg(e.description(), logTime()));
            sys::clock().sleepMs(1000);
        }
    }
}

}  // namespace

const StageTrap ParseStageTrap{QStringLiteral("Command1_Click of Module: Tracecheck."),
                               QStringLiteral("In Tracecheck - received error:")};
const StageTrap ValidationStageTrap{
    QStringLiteral("BuildTable_Click of Module: Legaudit."),
    QStringLiteral("In Validate Run - CheckTimes_Click Recieved an Error - ")};
const StageTrap SaveStageTrap{QStringLiteral("Form_Load of Module: Legstore."),
                              QStringLiteral("In Legstore - Received an error.  The Error received is: ")};

// Sorts a failure into two kinds. RunNotSaved is kept in ownFailure and ends inside the trap;
// every other exception is logged, cleaned up after and thrown on, so that the trap hands it to
// the error handler.
StageOutcome runStage(AppContext& ctx, PipelineState& state, const PipelineLog& log, const StageTrap& names,
                      const std::function<void()>& stage) {
    const QString& procedure = names.procedure;
    const QString& errorLine = names.errorLine;
    std::optional<sys::Message> ownFailure;
    const bool ok = trap(ctx, procedure, [&] {
        try {
            whenFilesAreFree(log, stage);
        } catch (const RunNotSaved& failure) {
            log.write(errorLine + failure.message().text);
            failRun(ctx, state);
            // Only stored here, because the trap sees no exception in this case and reports
            // success; ownFailure is therefore tested before `ok`.
            ownFailure = failure.message();
        } catch (const Error& e) {
            log.write(errorLine + QStringLiteral("%1  %2").arg(e.number()).arg(e.description()));
            failRun(ctx, state);
            throw;
        } catch (const std::exception& e) {
            log.write(errorLine + QString::fromUtf8(e.what()));
            failRun(ctx, state);
            throw;
        }
    });
    if (ownFailure) {
        // Shown after failRun, since a message may block, and the editor should have its answer by
        // then.
        sys::messages().show(*ownFailure);
        return StageOutcome::NotSaved;
    }
    return ok ? StageOutcome::Done : StageOutcome::NotSaved;
}

void runScratchsweep(const AppContext& ctx, const PipelineLog& log, int waitSeconds) {
    log.write(QStringLiteral("In Legstore - about to run Scratchsweep.  The time is: ") + logTime());
    // The sweep gets its program folder as an argument of the start and its configuration folder
    // through the environment. A failed start is only logged, as the run is already saved.
    if (!sys::programs().start({QStringLiteral("Scratchsweep"),
                                {},
                                ctx.paths.progPath,
                                {QStringLiteral("ZIVAVID_CONFIG_DIR=") + ctx.paths.configDir}})) {
        log.write(QStringLiteral("In Legstore - Scratchsweep could not be started.  The time is: ") +
                  logTime());
        return;
    }
    if (waitSeconds <= 0) {
        return;
    }
    // The wait ends as soon as the sweep has; it is bounded in case the sweep cannot finish.
    for (int waitedMs = 0; IsProcessRunning(QStringLiteral("Scratchsweep")); waitedMs += SweepLookMs) {
        // Counts only the sleeps, in steps of 100 ms: a wait of 60 seconds gives up after 600 of
        // them, so the real time is slightly longer.
        if (waitedMs >= waitSeconds * 1000) {
            log.write(QStringLiteral(
                          "In Legstore - Scratchsweep is still running; not waiting longer.  The time is: ") +
                      logTime());
            return;
        }
        sys::clock().sleepMs(SweepLookMs);
    }
    log.write(QStringLiteral("In Legstore - Scratchsweep is complete.  The time is: ") + logTime());
}

// No PipelineState exists this early, so the run is taken from RUNNAME.TXT instead. Without a
// readable name only RunDone.txt is written.
void markStartFailed(const QString& progPath) {
    try {
        writeRunDone(progPath, std::nullopt);
    } catch (const Error&) {
        // The start-up error is reported next.
    }
    if (const std::optional<QString> runId = runOfRunName(progPath)) {
        runs::removeRunWorkFiles(progPath, *runId);
    }
}

int runLegmill(AppContext& ctx, MapRequests& map, const LegmillOptions& options) {
    PipelineState state;
    state.mode = RunMode::Together;
    const PipelineLog log(ctx.paths.progPath);
    // Held until Legmill ends: while it is, the run is busy for every hand-off.
    const std::optional<QString> tracedRun = runOfRunName(ctx.paths.progPath);
    // Without a named run the lock is taken for an empty id, and the parse stage then reports the
    // missing or garbled name. Both locks are locals, so every return below releases them.
    const runs::RunWorkLock workLock(ctx.paths.progPath, tracedRun.value_or(QString()));
    const runs::FolderWorkLock folderLock(ctx.paths.progPath);

    if (runStage(ctx, state, log, ParseStageTrap, [&] { parseStage(ctx, state, log, map); }) !=
        StageOutcome::Done) {
        // RunDone.txt and the work files were already dealt with in runStage, so the early returns
        // need no clean-up.
        return 1;
    }
    if (runStage(ctx, state, log, ValidationStageTrap, [&] { validationStage(ctx, state, log, map); }) !=
        StageOutcome::Done) {
        return 1;
    }
    int saved = 0;
    if (runStage(ctx, state, log, SaveStageTrap, [&] { saved = saveStage(ctx, state, log); }) !=
        StageOutcome::Done) {
        return 1;
    }

    // Set only after the write has succeeded. If it fails, the trap reports the error and the exit
    // code is 1, although the save stage has finished.
    bool written = false;
    trap(ctx, SaveStageTrap.procedure, [&] {
        writeRunDone(ctx.paths.progPath, saved);
        written = true;
    });
    if (!written) {
        return 1;
    }
    log.write(
        QStringLiteral("In Legstore - Run Done File created.  The time is: %1 the file name and path is: %2")
            .arg(logTime(), runDonePath(ctx.paths.progPath)));
    // Started last, so the editor need not wait for the sweep to learn the result.
    runScratchsweep(ctx, log, options.sweepWaitSeconds);
    return 0;
}

}  // namespace zv::runwork
