// The parse stage (Tracecheck).
#include "foundation/context.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "runwork/pipeline/exchange_files.h"
#include "runwork/pipeline/map_requests.h"
#include "runwork/pipeline/stages.h"
#include "runwork/pipeline/work_tables.h"

namespace zv::runwork {

namespace {

constexpr int TotalsTimeoutMs = 30000;
// Repeats after the first attempt: six sends at most, with five pauses of 3 seconds between them.
constexpr int TotalsRetries = 5;

// A work file the map may still be writing: up to ten more looks, 2 seconds apart.
QStringList readWorkFile(const QString& progPath, const QString& name, const QString& logLine,
                         const PipelineLog& log) {
    // Only a missing or unopenable file is waited for; the Error for an oversized file leaves the
    // loop at once.
    for (int failures = 0;; ++failures) {
        log.write(logLine);
        if (std::optional<QStringList> lines = readProgramFile(progPath, name)) {
            return *lines;
        }
        // Tested after the look, so the file is looked for MaxLooks + 1 times, and no pause
        // follows the last look.
        if (failures == MaxLooks) {
            throw RunNotSaved(missingWorkFileMessage(name.trimmed()));
        }
        sys::clock().sleepMs(2000);
    }
}

// The totals display: sent only when asked for; a map that does not answer is logged, and the run goes on.
void sendTotals(const DirectionReport& report, const PipelineLog& log, MapRequests& map) {
    const maplink::MapRequest request{QStringLiteral("Form.RunStop.UpdateCost"),
                                      {maplink::MapArgument::ofText(report.totalDistanceText),
                                       maplink::MapArgument::ofText(report.totalTimeText)},
                                      true};
    for (int failures = 0;; ++failures) {
        try {
            map.send(request, TotalsTimeoutMs);
            return;
        } catch (const Error& e) {
            // Only a map that is not running is worth another try. A timeout or a refusal is
            // logged at once, and no Error from the map leaves this function, so the totals can
            // never fail the run.
            if (e.number() == ErrMapNotRunning && failures < TotalsRetries) {
                sys::clock().sleepMs(3000);
                continue;
            }
            log.write(QStringLiteral("In Tracecheck - the map did not show the totals (%1, %2): %3  %4")
                          .arg(report.totalDistanceText, report.totalTimeText)
                          .arg(e.number())
                          .arg(e.description()));
            return;
        }
    }
}

}  // namespace

// Only builds the message; it travels inside RunNotSaved, and runStage shows it after the run has
// been marked not saved.
sys::Message missingWorkFileMessage(const QString& file) {
    return {
        QStringLiteral("Oops, there is a problem finding work files needed by Q.O.R.  The work file is: %1.  "
                       "Please contact Halvex Quenlid, Inc.")
            .arg(file),
        QStringLiteral("Problem Finding Work File"), sys::Buttons::Ok, sys::Icon::Information};
}

// Waits for three files in turn: RUNNAME.TXT, the distance report it names, and the time report
// whose name is derived from the run id. Both reports are parsed together, the results go to
// `state` for the later stages, and the direction lines go to the work database. When that
// database is busy, runStage repeats all of this, including the totals display.
DirectionReport parseStage(AppContext& ctx, PipelineState& state, const PipelineLog& log, MapRequests& map) {
    const QString& prog = ctx.paths.progPath;
    const bool updateMap = readUpdateMap(*ctx.work);

    const QStringList runName =
        readWorkFile(prog, QStringLiteral("runname.txt"),
                     QStringLiteral("***** Starting New Run ***** About to RunName.txt"), log);
    // Only the first line counts. An empty file gives an empty line here instead of an invalid
    // index.
    const QString firstLine = runName.value(0);
    const std::optional<QString> runId = runIdFromRunName(firstLine);
    if (!runId) {
        throw Error(
            ErrGarbledWorkFile,
            QStringLiteral("RUNNAME.TXT does not name a direction report of the program folder: \"%1\"")
                .arg(firstLine));
    }
    // Set before the reports are read, so that a failure from here on removes this run's work
    // files.
    state.workFileRunId = *runId;
    const QString distanceName = firstLine.trimmed();
    const QString timeName = timeReportName(*runId);
    const QString distancePath = sys::joinPath(prog, distanceName);
    const QString timePath = sys::joinPath(prog, timeName);
    const QStringList distance = readWorkFile(
        prog, distanceName, QStringLiteral("In Tracecheck - about to open :") + distancePath, log);
    const QStringList time =
        readWorkFile(prog, timeName, QStringLiteral("In Tracecheck - about to open :") + timePath, log);
    log.write(QStringLiteral("In Tracecheck - about to read :%1 and %2").arg(distancePath, timePath));

    // Parsed only when both files are in memory, so a missing time report leaves the work table
    // untouched.
    DirectionReport report = parseDirectionReports(*runId, distance, time);
    for (const QString& line : report.log) {
        log.write(line);
    }
    // The id found in the report wins; the id from the file name stands in when the report has
    // none. workFileRunId keeps the file name's id in either case, because the work files are
    // removed by it.
    state.tracedRunId = report.tracedRunId.isEmpty() ? *runId : report.tracedRunId;
    state.theStopCount = report.stopCount;
    state.reportStops = report.stopNumbers;

    if (updateMap) {
        sendTotals(report, log, map);
    }
    // Comes after the totals, so the lines are written whether or not the map has answered.
    writeDirectionLines(*ctx.work, report.lines, log);
    return report;
}

}  // namespace zv::runwork
