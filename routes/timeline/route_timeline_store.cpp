/*
 * Fills the route chart from the database and writes back what the chart changes. The readers turn
 * query rows into routes and runs. Two functions write through `zivavid`: one replaces stored
 * conflict warnings that differ from the calculated ones, the other stores a dropped run. Each
 * does so inside one transaction that is committed as its last database step, so an earlier exit
 * leaves nothing half written.
 */
#include "routes/timeline/route_timeline_store.h"

#include <algorithm>
#include <unordered_map>

#include "platform/system/texts.h"
#include "runs/groups/all_routes_dead_head.h"
#include "runs/rules/time_of_day.h"
#include "runs/store/run_stops_store.h"
#include "runs/timeline/timeline_store.h"

namespace zv::routes {

namespace {

// A column the query does not select and a column holding none come out alike, as one space rather
// than an empty string.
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
    // Text that does not parse gives none, the same as a missing time. 07:30:15 gives 7*3600 +
    // 30*60 + 15 = 27015.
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
    // A null flag counts as off.
    return !on.isNull() && on.toLongLong() != 0;
}

std::vector<qint64> storeChangedTimeLineConflicts(db::Connection& zivavid,
                                                  const std::vector<TimeLineRoute>& routes,
                                                  const std::vector<TimeLineConflict>& conflicts,
                                                  const QString& now) {
    // What each route should hold and what it holds: the pairs and texts, in order.
    std::unordered_map<qint64, QStringList> wanted, stored;
    for (const TimeLineRoute& route : routes) {
        // Indexing alone creates an empty list. A route without conflicts is thereby still known
        // here, so its old warnings are read, found to differ from the empty list and deleted.
        wanted[route.intRouteId];
    }
    const auto line = [](const QString& a, const QString& b, const QString& text) {
        // The separator keeps the parts apart: runs "1" and "23" must not compare equal to "12"
        // and "3". Trimming keeps padding in the stored columns from looking like a change.
        return a.trimmed() + QLatin1Char('\x1f') + b.trimmed() + QLatin1Char('\x1f') + text.trimmed();
    };
    for (const TimeLineConflict& c : conflicts) {
        wanted[c.intRouteId] << line(c.runId1, c.runId2, c.text);
    }
    zivavid.forEach(
        "SELECT INT_ROUTEID, RUNID1, RUNID2, WARNINGTEXT FROM ROUTEWARNING "
        "WHERE UPPER(TRIM(WARNINGTYPE)) = 'CONFLICT' ORDER BY INT_ROUTEID, ID",
        [&](const db::Row& row) {  // by position
            const qint64 route = row.integerAt(0);
            if (wanted.count(route) != 0) {
                // The warning's time stamp is not compared, so a later `now` alone does not cause
                // a rewrite.
                stored[route] << line(row.textAt(1), row.textAt(2), row.textAt(3));
            }
        });
    std::vector<qint64> changed;
    for (const TimeLineRoute& route : routes) {
        // The search keeps a route listed twice in `routes` from entering `changed` twice.
        if (wanted[route.intRouteId] != stored[route.intRouteId] &&
            std::find(changed.begin(), changed.end(), route.intRouteId) == changed.end()) {
            changed.push_back(route.intRouteId);
        }
    }
    if (changed.empty()) {
        return changed;
    }
    db::Transaction tx(zivavid);
    for (const qint64 route : changed) {
        // Warnings of other types on the route stay. The whole conflict list goes, because it was
        // compared as a list and is inserted again in full.
        zivavid.execute(db::Sql(
            "DELETE FROM ROUTEWARNING WHERE INT_ROUTEID = ? AND UPPER(TRIM(WARNINGTYPE)) = 'CONFLICT'",
            {route}));
    }
    for (const TimeLineConflict& c : conflicts) {
        if (std::find(changed.begin(), changed.end(), c.intRouteId) != changed.end()) {
            zivavid.execute(db::Sql(
                "INSERT INTO ROUTEWARNING (INT_ROUTEID, WARNINGTYPE, WARNINGDATETIME, RUNID1, RUNID2, "
                "WARNINGTEXT) VALUES (?, 'CONFLICT', ?, ?, ?, ?)",
                {c.intRouteId, now, c.runId1, c.runId2, c.text}));
        }
    }
    tx.commit();
    return changed;
}

std::vector<TimeLineRun> readTimeLineRunsOfRoutes(db::Connection& zivavid, const db::Sql& timeLine,
                                                  const std::vector<qint64>& routes) {
    std::vector<TimeLineRun> runs;
    // Without routes the query would end in "IN ()", and without a run query it would select from
    // "()"; neither can be run.
    if (routes.empty() || timeLine.text.trimmed().isEmpty()) {
        return runs;
    }
    // The run query itself, kept to the routes asked for and in its own order.
    QStringList marks;
    // The run query stands first in the text, so its own parameters must come before the route
    // ids. Two routes add "?,?" and two parameters after them.
    db::Sql sql(
        QStringLiteral("SELECT * FROM (") + timeLine.text + QStringLiteral(") AS T WHERE T.INT_ROUTEID IN ("),
        timeLine.params);
    for (const qint64 route : routes) {
        marks << QStringLiteral("?");
        sql.params.push_back(route);
    }
    // The order is stated on the outer select, since an order inside a subquery need not survive
    // it.
    sql.text += marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY T.ROUTEID, T.STARTTIME, T.ENDTIME");
    zivavid.forEach(sql, [&](const db::Row& row) {
        if (!db::isNone(row.value(QStringLiteral("RUN")))) {
            runs.push_back(runs::timeline::runOfRow(row));
        }
    });
    return runs;
}

MoveResult moveRunOnTimeLine(db::Connection& zivavid, db::Connection& deadCross, const RunMove& move,
                             std::vector<qint64>* changedRoutes) {
    // Opened before the run is read, so the checks below and the writes belong together. The
    // returns ahead of the commit have written nothing.
    db::Transaction tx(zivavid);
    const std::optional<db::Row> row = zivavid.firstRow(
        db::Sql("SELECT STARTTIME, ENDTIME, INT_ROUTEID FROM RUN WHERE RUN = ?", {move.runId}));
    if (!row) {
        return MoveResult::RunGone;
    }
    // Both ends must move: a straight move onto another row or a stretch of one end writes nothing.
    if (storedSeconds(*row, QStringLiteral("STARTTIME")) == move.startSeconds ||
        storedSeconds(*row, QStringLiteral("ENDTIME")) == move.endSeconds) {
        // For a run stored 07:00 to 07:30, a drag to 07:00 to 07:40 ends here because the start is
        // equal. A stored time that is none equals no number and so does not stop the move.
        return MoveResult::Unchanged;
    }
    if (move.toRoute &&
        !zivavid.firstRow(db::Sql("SELECT INT_ROUTEID FROM ROUTE WHERE INT_ROUTEID = ?", {*move.toRoute}))) {
        return MoveResult::RouteGone;  // no run may point at a route that is not there
    }
    const std::optional<runs::StopTimes> stops =
        runs::calcRunTimes(zivavid, move.runId, runs::TimeMode::End, move.endSeconds);
    // The stored start can differ from the dragged one: the end is taken as dropped and the start
    // follows from the stops.
    const int start = stops ? stops->startTime : move.startSeconds;
    db::Sql update("UPDATE RUN SET ENDTIME = ?, STARTTIME = ?",
                   {text::isoTime(runs::timeOfDay(move.endSeconds)), text::isoTime(runs::timeOfDay(start))});
    if (move.toRoute) {
        // Appended before the WHERE, so that the parameters stay in the order of their question
        // marks.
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
    // Runs after the UPDATE, so that the dead head is worked out from the run's new times and
    // route.
    for (qint64 route : routes) {
        runs::recalculateRouteDeadHead(zivavid, deadCross, route);
    }
    tx.commit();
    // Filled after the commit; with any other result the caller's list is left as it was.
    if (changedRoutes != nullptr) {
        *changedRoutes = routes;
    }
    return MoveResult::Moved;
}

}  // namespace zv::routes
