/*
 * Queues map requests as chains and turns the last reply into an outcome or a message. In both run
 * hand-offs one step, executed while the chain runs, tests whether the run is free and only then
 * writes the files, ahead of the request that makes the map use them. A shared flag carries "busy"
 * from that step to the handler of the finished signal. The functions return once the chain is
 * started, so the work connection must outlive it; the hand-off values are copied into the step.
 */
#include "runs/handoff/map_hand_off.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "runs/handoff/run_work_files.h"
#include "runs/store/stop_store.h"

namespace zv::runs {
namespace {

using maplink::MapArgument;
using maplink::MapRequest;

// The street file goes out as it was given, while the program folder is trimmed before the legend
// name is added to it.
MapRequest closeStreetsRequest(const QString& closedStreetFile, const QString& progPath) {
    return {QStringLiteral("CloseStreets"),
            {MapArgument::ofFlag(true), MapArgument::ofText(closedStreetFile),
             MapArgument::ofText(progPath.trimmed() + QStringLiteral("closedstreets.avl"))},
            false};
}

MapRequest showMapRequest(const QString& dataPath) {
    return {QStringLiteral("ShowMap"), {MapArgument::ofText(dataPath)}, false};
}

// The chain's reply as a hand-off outcome; `busy` was set by the busy test.
void connectOutcome(maplink::MapChain* chain, const std::shared_ptr<bool>& busy, HandOffDone done) {
    // The chain is also the context of the connection, so once it is deleted `done` can no longer
    // be called through it.
    QObject::connect(chain, &maplink::MapChain::finished, chain,
                     [busy, done = std::move(done)](const maplink::MapReply& reply) {
                         HandOffOutcome outcome;
                         outcome.reply = reply;
                         // A cancel is tested first, so that it is never reported as a failure.
                         // The busy flag counts only when the reply is OK.
                         if (reply.isCancelled()) {
                             outcome.result = HandOffResult::Cancelled;
                         } else if (!reply.ok()) {
                             outcome.result = HandOffResult::Failed;
                         } else {
                             outcome.result = *busy ? HandOffResult::Busy : HandOffResult::Sent;
                         }
                         done(outcome);
                     });
}

}  // namespace

// Any other theme, a blank one included, gets the legend of the stops. " SCHOOLS " gives
// "school.avl", without the s.
QString legendFile(const QString& theme) {
    const QString t = theme.trimmed();
    if (t.compare(QLatin1String("Students"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("students.avl");
    }
    if (t.compare(QLatin1String("Schools"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("school.avl");
    }
    return QStringLiteral("stops.avl");
}

namespace {

// The files Legmill and the map read: the old result gone, the StartEnd row, Runs.txt.
void writeHandOffFiles(db::Connection& work, const SolveRunHandOff& h) {
    // The old result goes first and Runs.txt is written last. The callers build their map request
    // only after this returns, so an error here keeps that request from being made.
    clearRunDone(h.progPath);
    Set_StartorEnd(work, h.startEnd);
    // The capacity is taken from the StartEnd values, so the row and the record agree.
    renewRunsFile(h.progPath, runRecordLine({h.runId, runStopStatement(h.runId), h.progPath, h.dataPath,
                                             h.startEnd.vehCapacity}));
}

// The work files of an earlier hand-off that nobody works on any more are swept; a run that a Legmill
// still works on is busy.
bool runWorkIsFree(const SolveRunHandOff& h) {
    // More than a test: the sweep can remove files. It has to come before writeHandOffFiles, while
    // the files found are still those of an earlier hand-off.
    return sweepAbandonedRun(h.progPath, h.runId, QStringLiteral("In Legdesk")) == RunWorkState::Free;
}

// The arguments are told apart by position alone. The theme is used twice, as the layer name and
// to pick the legend file.
MapRequest showPointsRequest(const QString& progPath, const QString& dataPath, const db::Sql& sql,
                             const QString& theme) {
    return {QStringLiteral("Show.ShowPoints"),
            {MapArgument::ofText(theme), MapArgument::ofFlag(true),
             MapArgument::ofText(progPath.trimmed() + legendFile(theme)), MapArgument::ofText(sql.render()),
             MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
             MapArgument::ofText(QStringLiteral("DATABASE='") + dataPath.trimmed() +
                                 QStringLiteral("Zivavid.mdb'")),
             MapArgument::ofFlag(true)},
            false};
}

// Shared by "SolveRun" and "StartRun", so a change of order here affects both. The two choices
// travel as text, "1" or "0" and "YES" or "NO", not as flags.
std::vector<MapArgument> traceArguments(const SolveRunHandOff& h, bool solve) {
    return {MapArgument::ofText(h.progPath), MapArgument::ofText(h.hasStops ? "1" : "0"),
            MapArgument::ofText(solve ? "YES" : "NO"), MapArgument::ofText(h.runCost)};
}

}  // namespace

maplink::MapChain* handOffRun(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& h,
                              HandOffDone done) {
    auto* chain = new maplink::MapChain(link);
    // Shared ownership keeps the flag alive for the step and the handler, which both run after
    // this function's own variables are gone.
    auto busy = std::make_shared<bool>(false);
    // The second step is a function, not a ready request, so that the busy test and the files wait
    // for their turn in the chain instead of happening while it is built.
    chain->then(closeStreetsRequest(h.closedStreetFile, h.progPath))
        .then([chain, busy, &work, h]() -> std::optional<MapRequest> {
            if (!runWorkIsFree(h)) {
                *busy = true;
                chain->stopAfterThisStep();
                return std::nullopt;
            }
            writeHandOffFiles(work, h);
            return MapRequest{QStringLiteral("SolveRun"), traceArguments(h, h.solve), false};
        });
    // Connected before the start, so that even a chain that ends at once is reported.
    connectOutcome(chain, busy, std::move(done));
    chain->start();
    return chain;
}

maplink::MapChain* startRunOnMap(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& h,
                                 const std::optional<db::Sql>& showFirst, HandOffDone done) {
    auto* chain = new maplink::MapChain(link);
    auto busy = std::make_shared<bool>(false);
    // The layer is queued ahead of the busy test, so the selection is drawn for a busy run too.
    if (showFirst) {
        addShowPoints(*chain, h.progPath, h.dataPath, *showFirst, QStringLiteral("Stops"));
    }
    chain
        ->then([chain, busy, &work, h]() -> std::optional<MapRequest> {
            if (!runWorkIsFree(h)) {
                *busy = true;
                // "StartRun" is already queued behind this step; the stop keeps it from being sent
                // for a busy run.
                chain->stopAfterThisStep();
                return std::nullopt;
            }
            // Written before "ShowMap" is returned, so the files are in place by the time
            // "StartRun" goes out. That request passes "NO" whatever `solve` says.
            writeHandOffFiles(work, h);
            return showMapRequest(h.dataPath);
        })
        .then(MapRequest{QStringLiteral("StartRun"), traceArguments(h, false), false});
    connectOutcome(chain, busy, std::move(done));
    chain->start();
    return chain;
}

// Only queues the two steps. The caller connects to the finished signal and starts the chain, so
// further steps can follow, as in startRunOnMap.
void addShowPoints(maplink::MapChain& chain, const QString& progPath, const QString& dataPath,
                   const db::Sql& sql, const QString& theme) {
    chain.then(showMapRequest(dataPath)).then(showPointsRequest(progPath, dataPath, sql, theme));
}

maplink::MapChain* ShowPoints(maplink::MapLink& link, const QString& progPath, const QString& dataPath,
                              const db::Sql& sql, const QString& theme,
                              std::function<void(const maplink::MapReply&)> done) {
    auto* chain = new maplink::MapChain(link);
    addShowPoints(*chain, progPath, dataPath, sql, theme);
    // The reply is passed on as it is: no run is handed over here, so there is no busy case to
    // tell apart.
    QObject::connect(chain, &maplink::MapChain::finished, chain, std::move(done));
    chain->start();
    return chain;
}

namespace {

// The not-running message for 282, the time-out message for 286; any other refusal is thrown.
void tellFailure(const maplink::MapReply& reply, const QString& notRunningText, const QString& title) {
    // Success and the user's own cancel need no message.
    if (reply.ok() || reply.isCancelled()) {
        return;
    }
    if (reply.number == ErrMapNotRunning) {
        sys::showMessage(notRunningText, title, sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    if (reply.number == ErrMapTimeout) {
        sys::showMessage(mapTimeoutText(), title, sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    // Keeps the map's own number and text, so that whoever catches the error can report them.
    throw Error(reply.number, reply.text);
}

}  // namespace

void tellMapFailure(const maplink::MapReply& reply) {
    tellFailure(reply, mapNotRunningText(), mapNotRunningTitle());
}

// Differs from tellMapFailure only in the title and the not-running text; the time-out text is the
// same, shown under this title.
void tellShowPointsFailure(const maplink::MapReply& reply) {
    tellFailure(reply, mapNotOpenText(), mapNotOpenTitle());
}

QString mapNotOpenTitle() {
    return QStringLiteral("Unable to find ArcView");
}

QString mapNotOpenText() {
    return QStringLiteral(
        "ArcView is not open.  Please start ArcView and open your current project before continuing.");
}

QString mapNotRunningTitle() {
    return QStringLiteral("Mapping Software Not Running");
}

QString mapNotRunningText() {
    return QStringLiteral(
        "Oops, your mapping software is not running. Can't perform this activity until the mapping software "
        "is "
        "running.  Please load the mapping software and try again.");
}

QString mapTimeoutText() {
    return QStringLiteral(
        "The mapping software did not answer in time, so the request was dropped.  Please make sure the "
        "mapping software is working and try again.");
}

// A Busy outcome carries an OK reply, for which tellMapFailure stays silent, so the caller has to
// show this title and busyRunText itself.
QString busyRunTitle() {
    return QStringLiteral("Can't Work with MAP - Still Processing Last MAP Session.");
}

QString busyRunText() {
    return QStringLiteral("Sorry, Q.O.R. has not finished processing and removing") +
           QStringLiteral(" the work files created when you last") +
           QStringLiteral(" worked with this run on the map.") +
           QStringLiteral("  Please wait for a minute or two and") + QStringLiteral(" try again.");
}

}  // namespace zv::runs
