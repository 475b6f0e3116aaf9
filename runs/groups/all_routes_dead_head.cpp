/*
 * Works out dead-head figures, for all routes or for one, and writes them back to RUN and ROUTE.
 * Both entry points follow the same path: load garages, runs and travel matrix, hand them to the
 * calculation as plain structs, then let storeRoute write the result. Reading and calculating come
 * before the transaction opens, so it spans just the writes. The matrix comes from the deadCross
 * connection, the rest from zivavid.
 */
#include "runs/groups/all_routes_dead_head.h"

#include <map>

#include "platform/system/texts.h"
#include "runs/rules/dead_head.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

namespace {

// A null column and a text that timeFromIso cannot read both give none, so an unreadable time
// counts as missing and not as midnight.
std::optional<int> storedTime(const db::Row& row, const QString& column) {
    if (row.isNull(column)) {
        return std::nullopt;
    }
    const auto t = text::timeFromIso(row.text(column));
    return t ? std::optional<int>(secondsOfDay(*t)) : std::nullopt;
}

// The way back from storedTime: none becomes an invalid QVariant, which stands for NULL.
QVariant timeValue(const std::optional<int>& seconds) {
    return seconds ? QVariant(text::isoTime(timeOfDay(*seconds))) : QVariant();
}

QVariant realValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

// The travel matrix; with `stops`, only the rows that touch one of them.
TravelTable readTravel(db::Connection& deadCross, const std::vector<int>& stops = {}) {
    TravelTable travel;
    db::Sql sql(
        "SELECT DEST_INT_STOPID, ENDPOINT_INT_STOPID, TRAVEL_MINUTES, TRAVEL_MILES FROM DEADHEAD_CROSS");
    // An empty list means no filter, so the whole matrix is read. Otherwise there is one mark per
    // stop: stops 4, 9 and 9 give IN (?,?,?), where the repeat does no harm.
    if (!stops.empty()) {
        QStringList marks;
        QVariantList ids;
        for (int stop : stops) {
            marks << QStringLiteral("?");
            ids << stop;
        }
        // Every pair of two of the stops has one of them as its destination, and an unplaced destination's
        // row is its own: the destinations alone find them all, through the pair index (the endpoints have
        // none, and asking for them too read the whole matrix).
        sql.text += QStringLiteral(" WHERE DEST_INT_STOPID IN (%1)").arg(marks.join(QLatin1Char(',')));
        sql.params = ids;
    }
    deadCross.forEach(sql, [&](const db::Row& row) {
        // A null figure is kept as none, so the calculation can tell an unknown leg from one of
        // zero minutes or miles.
        const auto minutes = row.isNull(QStringLiteral("TRAVEL_MINUTES"))
                                 ? std::nullopt
                                 : std::optional<double>(row.real(QStringLiteral("TRAVEL_MINUTES")));
        const auto miles = row.isNull(QStringLiteral("TRAVEL_MILES"))
                               ? std::nullopt
                               : std::optional<double>(row.real(QStringLiteral("TRAVEL_MILES")));
        travel.add(static_cast<int>(row.integer(QStringLiteral("DEST_INT_STOPID"))),
                   static_cast<int>(row.integer(QStringLiteral("ENDPOINT_INT_STOPID"))), minutes, miles);
    });
    return travel;
}

// Goes with deadHeadRun, which reads these columns by name; the callers append their own WHERE.
const char* const DeadHeadRunColumns =
    "SELECT RUN, INT_ROUTEID, FirstStop, LastStop, STARTTIME, ENDTIME FROM RUN";

// A null stop or time leaves its field empty instead of turning into 0, which could pass for a
// stop id or midnight.
DeadHeadRun deadHeadRun(const db::Row& row) {
    DeadHeadRun run;
    run.runId = row.text(QStringLiteral("RUN"));
    if (!row.isNull(QStringLiteral("FirstStop"))) {
        run.firstStop = static_cast<int>(row.integer(QStringLiteral("FirstStop")));
    }
    if (!row.isNull(QStringLiteral("LastStop"))) {
        run.lastStop = static_cast<int>(row.integer(QStringLiteral("LastStop")));
    }
    run.startTime = storedTime(row, QStringLiteral("STARTTIME"));
    run.endTime = storedTime(row, QStringLiteral("ENDTIME"));
    return run;
}

std::optional<int> backToGarageGap(db::Connection& zivavid) {
    const auto gapValue = zivavid.scalar("SELECT BACK_TO_GARAGE_GAP FROM DISTRICT LIMIT 1");
    return gapValue.isNull() ? std::nullopt : std::optional<int>(gapValue.toInt());
}

// Opens no transaction of its own, so the caller must hold one, or a failure could leave a route
// half written. The values are bound by position and have to keep the order of the columns. A
// route without runs still gets its DEADERROR.
void storeRoute(db::Connection& zivavid, int routeId, const RouteDeadHead& route) {
    for (const DeadHeadFigures& f : route.runs) {
        zivavid.execute(db::Sql(
            "UPDATE RUN SET DEADHEAD_BEFORE_TIME = ?, DEADHEAD_AFTER_TIME = ?, DEADHEAD_MILES_BEFORE = ?, "
            "DEADHEAD_MILES_AFTER = ?, DEADHEAD_BEFORE_STARTTIME = ?, DEADHEAD_AFTER_STARTTIME = ?, "
            "SHOW_BOTH_BEG = ?, SHOW_BOTH_END = ? WHERE RUN = ?",
            {f.minutesBefore, f.minutesAfter, realValue(f.milesBefore), realValue(f.milesAfter),
             timeValue(f.beforeStartTime), timeValue(f.afterEndTime), f.showBothBeg ? 1 : 0,
             f.showBothEnd ? 1 : 0, f.runId}));
    }
    zivavid.execute(db::Sql("UPDATE ROUTE SET DEADERROR = ? WHERE INT_ROUTEID = ?",
                            {route.deadError() ? 1 : 0, routeId}));
}

}  // namespace

DeadHeadBuildResult recalculateAllRoutesDeadHead(db::Connection& zivavid, db::Connection& deadCross,
                                                 const QDateTime& now, bool resetFirst) {
    const TravelTable travel = readTravel(deadCross);
    // Keyed by route id, which lets runs find their route and hands the routes on in ascending id
    // order.
    std::map<int, DeadHeadRoute> routes;
    zivavid.forEach("SELECT INT_ROUTEID, GARAGE_STOPID FROM ROUTE", [&](const db::Row& row) {
        const int id = static_cast<int>(row.integer(QStringLiteral("INT_ROUTEID")));
        routes[id] = {id, static_cast<int>(row.integer(QStringLiteral("GARAGE_STOPID"))), {}};
    });
    zivavid.forEach(
        QString::fromLatin1(DeadHeadRunColumns) + QStringLiteral(" WHERE INT_ROUTEID IS NOT NULL"),
        [&](const db::Row& row) {
            const auto route = routes.find(static_cast<int>(row.integer(QStringLiteral("INT_ROUTEID"))));
            // A run whose route id has no ROUTE row is left out; operator[] in place of find would
            // invent a route for it.
            if (route != routes.end()) {
                route->second.runs.push_back(deadHeadRun(row));
            }
        });
    const std::optional<int> gap = backToGarageGap(zivavid);

    std::vector<DeadHeadRoute> list;
    list.reserve(routes.size());
    for (auto& [id, route] : routes) {
        list.push_back(std::move(route));
    }
    const DistrictDeadHead district = calcAllRoutesDeadHead(std::move(list), gap, travel);

    db::Transaction tx(zivavid);
    // The reset has to come before the results, or it would wipe them. Runs that get no figures
    // below, such as those with a null INT_ROUTEID, keep the reset value.
    if (resetFirst) {
        zivavid.execute(db::Sql("UPDATE RUN SET DEADHEAD_BEFORE_TIME = ?, DEADHEAD_AFTER_TIME = ?",
                                {kDeadHeadReset, kDeadHeadReset}));
        zivavid.execute("UPDATE ROUTE SET DEADERROR = 1");
    }
    for (const auto& [routeId, route] : district.routes) {
        storeRoute(zivavid, routeId, route);
    }
    // Cleared in the same transaction as the figures, so the flag and the figures change together.
    zivavid.execute(
        db::Sql("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 0, LASTDEADHEADBUILD = ?", {text::isoStamp(now)}));
    tx.commit();
    return {static_cast<int>(district.routes.size()), district.failedRoutes};
}

std::optional<bool> recalculateRouteDeadHead(db::Connection& zivavid, db::Connection& deadCross,
                                             qint64 routeId) {
    const auto garage =
        zivavid.firstRow(db::Sql("SELECT GARAGE_STOPID FROM ROUTE WHERE INT_ROUTEID = ?", {routeId}));
    // No such route: leave before anything is written.
    if (!garage) {
        return std::nullopt;
    }
    const int garageStop = static_cast<int>(garage->integer(QStringLiteral("GARAGE_STOPID")));
    std::vector<DeadHeadRun> runs;
    // Starting with the garage keeps the list from being empty, which readTravel would take as a
    // request for the whole matrix.
    std::vector<int> stops{garageStop};
    zivavid.forEach(
        db::Sql(QString::fromLatin1(DeadHeadRunColumns) + QStringLiteral(" WHERE INT_ROUTEID = ?"),
                {routeId}),
        [&](const db::Row& row) {
            runs.push_back(deadHeadRun(row));
            for (const auto& stop : {runs.back().firstStop, runs.back().lastStop}) {
                if (stop) {
                    stops.push_back(*stop);
                }
            }
        });
    const TravelTable travel = readTravel(deadCross, stops);
    const RouteDeadHead route =
        calcRouteDeadHead(std::move(runs), garageStop, backToGarageGap(zivavid), travel);
    db::Transaction tx(zivavid);
    // SYSTEM is left alone here, since one route does not make up the build of all routes.
    storeRoute(zivavid, static_cast<int>(routeId), route);
    tx.commit();
    return route.result;
}

}  // namespace zv::runs
