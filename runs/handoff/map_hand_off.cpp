#include "runs/handoff/map_hand_off.h"

#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "runs/handoff/run_work_files.h"
#include "runs/store/stop_store.h"

namespace zv::runs {
namespace {

using maplink::MapArgument;

// A reply other than OK is the map's refusal; a cancelled wait is the caller's to handle.
bool sendChecked(maplink::MapLink& link, const QString& script, std::vector<MapArgument> arguments) {
    const maplink::MapReply reply = link.send(maplink::MapRequest{script, std::move(arguments), false});
    if (reply.status == maplink::MapReply::Status::Cancelled) {
        return false;
    }
    if (!reply.ok()) {
        throw Error(reply.number, reply.text);
    }
    return true;
}

}  // namespace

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

bool sendCloseStreets(maplink::MapLink& link, const QString& closedStreetFile, const QString& progPath) {
    return sendChecked(link, QStringLiteral("CloseStreets"),
                       {MapArgument::ofFlag(true), MapArgument::ofText(closedStreetFile),
                        MapArgument::ofText(progPath.trimmed() + QStringLiteral("closedstreets.avl"))});
}

namespace {

// The files Legmill and the map read: the old result gone, the StartEnd row, Runs.txt.
void writeHandOffFiles(db::Connection& work, const SolveRunHandOff& h) {
    clearRunDone(h.progPath);
    Set_StartorEnd(work, h.startEnd);
    renewRunsFile(h.progPath, runRecordLine({h.runId, runStopStatement(h.runId), h.progPath, h.dataPath,
                                             h.startEnd.vehCapacity}));
}

// The work files of an earlier hand-off that nobody works on any more are swept; a run that a Legmill
// still works on is busy.
bool runWorkIsFree(const SolveRunHandOff& h) {
    return sweepAbandonedRun(h.progPath, h.runId, QStringLiteral("In Legdesk")) == RunWorkState::Free;
}

std::vector<MapArgument> traceArguments(const SolveRunHandOff& h, bool solve) {
    return {MapArgument::ofText(h.progPath), MapArgument::ofText(h.hasStops ? "1" : "0"),
            MapArgument::ofText(solve ? "YES" : "NO"), MapArgument::ofText(h.runCost)};
}

}  // namespace

HandOffResult handOffRun(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& h) {
    if (!sendCloseStreets(link, h.closedStreetFile, h.progPath)) {
        return HandOffResult::Cancelled;
    }
    if (!runWorkIsFree(h)) {
        return HandOffResult::Busy;
    }
    writeHandOffFiles(work, h);
    return sendChecked(link, QStringLiteral("SolveRun"), traceArguments(h, h.solve))
               ? HandOffResult::Sent
               : HandOffResult::Cancelled;
}

HandOffResult startRunOnMap(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& h) {
    if (!runWorkIsFree(h)) {
        return HandOffResult::Busy;
    }
    writeHandOffFiles(work, h);
    if (!sendChecked(link, QStringLiteral("ShowMap"), {MapArgument::ofText(h.dataPath)})) {
        return HandOffResult::Cancelled;
    }
    return sendChecked(link, QStringLiteral("StartRun"), traceArguments(h, false)) ? HandOffResult::Sent
                                                                                   : HandOffResult::Cancelled;
}

void ShowPoints(maplink::MapLink& link, const QString& progPath, const QString& dataPath, const db::Sql& sql,
                const QString& theme) {
    if (!sendChecked(link, QStringLiteral("ShowMap"), {MapArgument::ofText(dataPath)})) {
        return;
    }
    sendChecked(link, QStringLiteral("Show.ShowPoints"),
                {MapArgument::ofText(theme), MapArgument::ofFlag(true),
                 MapArgument::ofText(progPath.trimmed() + legendFile(theme)),
                 MapArgument::ofText(sql.render()), MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                 MapArgument::ofText(QStringLiteral("DATABASE='") + dataPath.trimmed() +
                                     QStringLiteral("Zivavid.mdb'")),
                 MapArgument::ofFlag(true)});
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
