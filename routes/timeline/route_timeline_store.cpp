#include "routes/timeline/route_timeline_store.h"

#include <algorithm>

#include "platform/system/texts.h"
#include "runs/groups/all_routes_dead_head.h"
#include "runs/rules/time_of_day.h"
#include "runs/store/run_stops_store.h"

namespace zv::routes {

namespace {

QString blankIfNone(const db::Row& row, const QString& column) {
    if (!row.has(column) || db::isNone(row.value(column))) {
        return QStringLiteral(" ");
    }
    return row.text(column);
}

// A stored time, whole seconds and all, or none; a date part is passed over.
std::optional<int> storedSeconds(const db::Row& row, const QString& column) {
    if (db::isNone(row.value(column))) {
        return std::nullopt;
    }
    const std::optional<QTime> time = text::parseTime(row.text(column));
    return time ? std::optional<int>(runs::secondsOfDay(*time)) : std::nullopt;
}

}  // namespace

std::vector<TimeLineRoute> readTimeLineRoutes(db::Connection& zivavid, const db::Sql& selection) {
    std::vector<TimeLineRoute> routes;
    zivavid.forEach(selection, [&](const db::Row& row) {
        TimeLineRoute r;
        r.routeId = row.text(QStringLiteral("ROUTEID"));
        r.intRouteId = row.integer(QStringLiteral("INT_ROUTEID"));
        r.vehicle = blankIfNone(row, QStringLiteral("VEHICLE"));
        r.driver = blankIfNone(row, QStringLiteral("EMPNAME"));
        r.aide = blankIfNone(row, QStringLiteral("AIDNAME"));
        r.garageStop = row.integer(QStringLiteral("GARAGE_STOPID"));
        routes.push_back(std::move(r));
    });
    return routes;
}

bool routeOverlapChecked(db::Connection& zivavid) {
    const QVariant on = zivavid.scalar("SELECT CHECKROUTEOVERLAP FROM DISTRICT LIMIT 1");
    return !on.isNull() && on.toLongLong() != 0;
}

void storeTimeLineConflicts(db::Connection& zivavid, const std::vector<TimeLineRoute>& routes,
                            const std::vector<TimeLineConflict>& conflicts, const QString& now) {
    db::Transaction tx(zivavid);
    for (const TimeLineRoute& route : routes) {
        zivavid.execute(db::Sql(
            "DELETE FROM ROUTEWARNING WHERE INT_ROUTEID = ? AND UPPER(TRIM(WARNINGTYPE)) = 'CONFLICT'",
            {route.intRouteId}));
    }
    for (const TimeLineConflict& c : conflicts) {
        zivavid.execute(
            db::Sql("INSERT INTO ROUTEWARNING (INT_ROUTEID, WARNINGTYPE, WARNINGDATETIME, RUNID1, RUNID2, "
                    "WARNINGTEXT) VALUES (?, 'CONFLICT', ?, ?, ?, ?)",
                    {c.intRouteId, now, c.runId1, c.runId2, c.text}));
    }
    tx.commit();
}

MoveResult moveRunOnTimeLine(db::Connection& zivavid, db::Connection& deadCross, const RunMove& move) {
    db::Transaction tx(zivavid);
    const std::optional<db::Row> row = zivavid.firstRow(
        db::Sql("SELECT STARTTIME, ENDTIME, INT_ROUTEID FROM RUN WHERE RUN = ?", {move.runId}));
    if (!row) {
        return MoveResult::RunGone;
    }
    // Both ends must move: a straight move onto another row or a stretch of one end writes nothing.
    if (storedSeconds(*row, QStringLiteral("STARTTIME")) == move.startSeconds ||
        storedSeconds(*row, QStringLiteral("ENDTIME")) == move.endSeconds) {
        return MoveResult::Unchanged;
    }
    if (move.toRoute &&
        !zivavid.firstRow(db::Sql("SELECT INT_ROUTEID FROM ROUTE WHERE INT_ROUTEID = ?", {*move.toRoute}))) {
        return MoveResult::RouteGone;  // no run may point at a route that is not there
    }
    const std::optional<runs::StopTimes> stops =
        runs::calcRunTimes(zivavid, move.runId, runs::TimeMode::End, move.endSeconds);
    const int start = stops ? stops->startTime : move.startSeconds;
    db::Sql update("UPDATE RUN SET ENDTIME = ?, STARTTIME = ?",
                   {text::isoTime(runs::timeOfDay(move.endSeconds)), text::isoTime(runs::timeOfDay(start))});
    if (move.toRoute) {
        update.append(QStringLiteral(", INT_ROUTEID = ?"), {*move.toRoute});
    }
    update.append(QStringLiteral(" WHERE RUN = ?"), {move.runId});
    zivavid.execute(update);
    // The chart may show the run on a route that another desktop has since taken it off: the route it
    // really leaves is calculated again too.
    std::vector<qint64> routes = move.deadHeadRoutes;
    const QVariant left = row->value(QStringLiteral("INT_ROUTEID"));
    if (!left.isNull() && std::find(routes.begin(), routes.end(), left.toLongLong()) == routes.end()) {
        routes.push_back(left.toLongLong());
    }
    for (qint64 route : routes) {
        runs::recalculateRouteDeadHead(zivavid, deadCross, route);
    }
    tx.commit();
    return MoveResult::Moved;
}

}  // namespace zv::routes
