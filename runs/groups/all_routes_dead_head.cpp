#include "runs/groups/all_routes_dead_head.h"

#include <map>

#include "platform/system/texts.h"
#include "runs/rules/dead_head.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

namespace {

std::optional<int> storedTime(const db::Row& row, const QString& column) {
    if (row.isNull(column)) {
        return std::nullopt;
    }
    const auto t = text::timeFromIso(row.text(column));
    return t ? std::optional<int>(secondsOfDay(*t)) : std::nullopt;
}

QVariant timeValue(const std::optional<int>& seconds) {
    return seconds ? QVariant(text::isoTime(timeOfDay(*seconds))) : QVariant();
}

QVariant realValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

DeadHeadBuildResult recalculateAllRoutesDeadHead(db::Connection& zivavid, db::Connection& deadCross,
                                                 const QDateTime& now, bool resetFirst) {
    TravelTable travel;
    deadCross.forEach(
        "SELECT DEST_INT_STOPID, ENDPOINT_INT_STOPID, TRAVEL_MINUTES, TRAVEL_MILES FROM DEADHEAD_CROSS",
        [&](const db::Row& row) {
            const auto minutes = row.isNull(QStringLiteral("TRAVEL_MINUTES"))
                                     ? std::nullopt
                                     : std::optional<double>(row.real(QStringLiteral("TRAVEL_MINUTES")));
            const auto miles = row.isNull(QStringLiteral("TRAVEL_MILES"))
                                   ? std::nullopt
                                   : std::optional<double>(row.real(QStringLiteral("TRAVEL_MILES")));
            travel.add(static_cast<int>(row.integer(QStringLiteral("DEST_INT_STOPID"))),
                       static_cast<int>(row.integer(QStringLiteral("ENDPOINT_INT_STOPID"))), minutes, miles);
        });

    std::map<int, DeadHeadRoute> routes;
    zivavid.forEach("SELECT INT_ROUTEID, GARAGE_STOPID FROM ROUTE", [&](const db::Row& row) {
        const int id = static_cast<int>(row.integer(QStringLiteral("INT_ROUTEID")));
        routes[id] = {id, static_cast<int>(row.integer(QStringLiteral("GARAGE_STOPID"))), {}};
    });
    zivavid.forEach(
        "SELECT RUN, INT_ROUTEID, FirstStop, LastStop, STARTTIME, ENDTIME FROM RUN WHERE INT_ROUTEID IS NOT "
        "NULL",
        [&](const db::Row& row) {
            const auto route = routes.find(static_cast<int>(row.integer(QStringLiteral("INT_ROUTEID"))));
            if (route == routes.end()) {
                return;
            }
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
            route->second.runs.push_back(std::move(run));
        });
    const auto gapValue = zivavid.scalar("SELECT BACK_TO_GARAGE_GAP FROM DISTRICT LIMIT 1");
    const std::optional<int> gap = gapValue.isNull() ? std::nullopt : std::optional<int>(gapValue.toInt());

    std::vector<DeadHeadRoute> list;
    list.reserve(routes.size());
    for (auto& [id, route] : routes) {
        list.push_back(std::move(route));
    }
    const DistrictDeadHead district = calcAllRoutesDeadHead(std::move(list), gap, travel);

    db::Transaction tx(zivavid);
    if (resetFirst) {
        zivavid.execute(db::Sql("UPDATE RUN SET DEADHEAD_BEFORE_TIME = ?, DEADHEAD_AFTER_TIME = ?",
                                {kDeadHeadReset, kDeadHeadReset}));
        zivavid.execute("UPDATE ROUTE SET DEADERROR = 1");
    }
    for (const auto& [routeId, route] : district.routes) {
        for (const DeadHeadFigures& f : route.runs) {
            zivavid.execute(db::Sql(
                "UPDATE RUN SET DEADHEAD_BEFORE_TIME = ?, DEADHEAD_AFTER_TIME = ?, DEADHEAD_MILES_BEFORE = "
                "?, "
                "DEADHEAD_MILES_AFTER = ?, DEADHEAD_BEFORE_STARTTIME = ?, DEADHEAD_AFTER_STARTTIME = ?, "
                "SHOW_BOTH_BEG = ?, SHOW_BOTH_END = ? WHERE RUN = ?",
                {f.minutesBefore, f.minutesAfter, realValue(f.milesBefore), realValue(f.milesAfter),
                 timeValue(f.beforeStartTime), timeValue(f.afterEndTime), f.showBothBeg ? 1 : 0,
                 f.showBothEnd ? 1 : 0, f.runId}));
        }
        zivavid.execute(db::Sql("UPDATE ROUTE SET DEADERROR = ? WHERE INT_ROUTEID = ?",
                                {route.deadError() ? 1 : 0, routeId}));
    }
    zivavid.execute(
        db::Sql("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 0, LASTDEADHEADBUILD = ?", {text::isoStamp(now)}));
    tx.commit();
    return {static_cast<int>(district.routes.size()), district.failedRoutes};
}

}  // namespace zv::runs
