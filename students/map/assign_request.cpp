#include "students/map/assign_request.h"

#include "platform/maplink/map_link.h"
#include "platform/maplink/map_request.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::students {

namespace {

const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QString DoneFlag = QStringLiteral("AsgnDone.txt");
const QString ResultFile = QStringLiteral("AsgnRes.txt");

bool hasRows(db::Connection& routing, const db::Sql& sql) {
    return routing.firstRow(sql).has_value();
}

// The request up to the map's answer. Returns Assigned when the done flag holds a line.
AssignStatus askMap(AppContext& ctx, maplink::MapLink& link, const db::Sql& students, const db::Sql& stops,
                    double distanceFeet, const QString& closedStreetFile, const MapProgress& progress) {
    link.open();  // 282 before anything is cleared or sent
    tellProgress(progress, QStringLiteral("Sending students to the map..."), Green);
    if (!showLayer(link, ctx.paths, students, QStringLiteral("Students"))) {
        return AssignStatus::Cancelled;
    }
    tellProgress(progress, QStringLiteral("Sending stops to the map..."), Yellow);
    if (!showLayer(link, ctx.paths, stops, QStringLiteral("Stops"))) {
        return AssignStatus::Cancelled;
    }
    tellProgress(progress, QStringLiteral("Matching students with stops..."), Red);
    removeExchangeFiles(ctx.paths.progPath, {DoneFlag, ResultFile});
    if (!closedStreetFile.trimmed().isEmpty()) {
        const auto reply = link.send(maplink::buildMapRequest(
            QStringLiteral("CloseStreets"),
            {maplink::MapArgument::ofFlag(true), maplink::MapArgument::ofText(closedStreetFile),
             maplink::MapArgument::ofText(QString())}));
        if (reply.status == maplink::MapReply::Status::Cancelled) {
            return AssignStatus::Cancelled;
        }
        if (!reply.ok()) {
            throw Error(reply.number, reply.text);
        }
    }
    tellProgress(progress, QStringLiteral("Waiting for ArcView to finish matching students with stops..."),
                 Red);
    if (!sendMapScript(link, QStringLiteral("AssignStop"),
                       {QStringLiteral("Int_STUID"), QStringLiteral("Int_STOPID"),
                        maplink::mapNumberText(distanceFeet), ctx.paths.progPath})) {
        return AssignStatus::Cancelled;
    }
    tellProgress(progress, QStringLiteral("Verifying ArcView is finished..."), Red);
    return doneFlagWritten(ctx.paths.progPath, DoneFlag) ? AssignStatus::Assigned : AssignStatus::EmptyAnswer;
}

QByteArray resultFile(const QString& progPath) {
    return sys::readFile(exchangeFile(progPath, ResultFile)).value_or(QByteArray());
}

}  // namespace

AssignOutcome applyAssignFile(AppContext& ctx, const db::Sql& tripSql, const MapProgress& progress) {
    AssignOutcome outcome;
    db::Connection& routing = ctx.connection(Database::Zivavid);
    std::vector<AssignTrip> trips = readAssignTrips(routing, tripSql);
    if (trips.empty()) {
        outcome.status = AssignStatus::Assigned;
        return outcome;
    }
    const AssignFile file = parseAssignFile(resultFile(ctx.paths.progPath));
    outcome.lines = static_cast<int>(file.lines.size());
    tellProgress(progress,
                 QStringLiteral("Updating database, processing %1 of %2 rows.")
                     .arg(file.lines.size())
                     .arg(trips.size()),
                 Red);
    StopRows rows = readStopRows(routing, stopsInPlay(trips, file.lines));
    const AssignPlan plan = planAssignment(trips, file.lines, rows);
    applyAssignPlan(routing, trips, plan, rows, text::isoStamp(sys::now()));
    outcome.assigned = plan.assigned;
    outcome.removed = plan.removed;
    outcome.status = plan.everyLineFoundAStop ? AssignStatus::Assigned : AssignStatus::SomeWithoutStop;
    tellProgress(progress, QStringLiteral("Assignment complete."), Green);
    outcome.runWarnings = checkAssignedRuns(ctx, plan.runsToCheck);
    return outcome;
}

AssignOutcome assignStops(AppContext& ctx, maplink::MapLink& link, const StopAssignment& request,
                          const MapProgress& progress) {
    AssignOutcome outcome;
    db::Connection& routing = ctx.connection(Database::Zivavid);
    try {
        if (!hasRows(routing, request.students)) {
            outcome.status = AssignStatus::NoStudents;
            return outcome;
        }
        if (!hasRows(routing, request.stops)) {
            outcome.status = AssignStatus::NoStops;
            return outcome;
        }
        outcome.status = askMap(ctx, link, request.students, request.stops, request.distanceFeet,
                                request.closedStreetFile, progress);
        if (outcome.status != AssignStatus::Assigned) {
            if (outcome.status == AssignStatus::Cancelled) {
                tellProgress(progress, QStringLiteral("User cancelled process..."), Red);
            }
            return outcome;
        }
        tellProgress(progress, QStringLiteral("Updating database..."), Red);
        return applyAssignFile(ctx, request.trips, progress);
    } catch (const Error& e) {
        outcome.status = AssignStatus::Failed;
        outcome.errorNumber = e.number();
        outcome.errorText = e.description();
        return outcome;
    }
}

std::optional<std::vector<AssignLine>> measureToStops(AppContext& ctx, maplink::MapLink& link,
                                                      const db::Sql& students, const db::Sql& stops,
                                                      double distanceFeet, AssignOutcome* status,
                                                      const MapProgress& progress) {
    AssignOutcome local;
    AssignOutcome& outcome = status ? *status : local;
    try {
        outcome.status = askMap(ctx, link, students, stops, distanceFeet, QString(), progress);
    } catch (const Error& e) {
        outcome.status = AssignStatus::Failed;
        outcome.errorNumber = e.number();
        outcome.errorText = e.description();
    }
    if (outcome.status != AssignStatus::Assigned) {
        return std::nullopt;
    }
    AssignFile file = parseAssignFile(resultFile(ctx.paths.progPath));
    outcome.lines = static_cast<int>(file.lines.size());
    return std::move(file.lines);
}

}  // namespace zv::students
