#include "students/map/assign_store.h"

#include <QSet>
#include <algorithm>

#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "runs/rules/capacity.h"
#include "runs/store/run_stops_store.h"

namespace zv::students {

std::vector<AssignTrip> readAssignTrips(db::Connection& routing, const db::Sql& trips) {
    std::vector<AssignTrip> result;
    routing.forEach(trips, [&](const db::Row& row) {
        AssignTrip t;
        t.key = {row.integer(QStringLiteral("INT_STUID")), row.integer(QStringLiteral("ADDRESSID")),
                 row.text(QStringLiteral("RIDEKIND"))};
        t.stop = row.integer(QStringLiteral("INT_STOPID"));
        t.updatable = !row.has(QStringLiteral("UPDATE_STOP")) || row.flag(QStringLiteral("UPDATE_STOP"));
        result.push_back(std::move(t));
    });
    return result;
}

StopRows readStopRows(db::Connection& routing, const std::vector<qint64>& stops) {
    StopRows rows;
    constexpr std::size_t Chunk = 500;
    for (std::size_t from = 0; from < stops.size(); from += Chunk) {
        QStringList ids;
        for (std::size_t i = from; i < std::min(stops.size(), from + Chunk); ++i) {
            ids << QString::number(stops[i]);  // whole numbers only
        }
        routing.forEach(
            db::Sql(
                QStringLiteral("SELECT ID, INT_STOPID, RIDEKIND, NUM_STUDENTS, RUN FROM STOP_RIDEKIND WHERE "
                               "INT_STOPID IN (%1) ORDER BY ID")
                    .arg(ids.join(u','))),
            [&](const db::Row& row) {
                const StopRowKey key{row.integer(QStringLiteral("INT_STOPID")),
                                     row.text(QStringLiteral("RIDEKIND")).trimmed().toUpper()};
                if (!rows.contains(key)) {
                    rows.insert(key, StopRow{row.integer(QStringLiteral("ID")),
                                             row.integer(QStringLiteral("NUM_STUDENTS")),
                                             row.text(QStringLiteral("RUN")).trimmed(), false, false});
                }
            });
    }
    return rows;
}

std::vector<qint64> stopsInPlay(const std::vector<AssignTrip>& trips, const std::vector<AssignLine>& lines) {
    QSet<qint64> seen;
    std::vector<qint64> stops;
    auto add = [&](qint64 stop) {
        if (stop != 0 && !seen.contains(stop)) {
            seen.insert(stop);
            stops.push_back(stop);
        }
    };
    for (const AssignTrip& t : trips) {
        add(t.stop);
    }
    for (const AssignLine& l : lines) {
        add(l.stopId.value_or(0));
    }
    return stops;
}

void applyAssignPlan(db::Connection& routing, const std::vector<AssignTrip>& trips, const AssignPlan& plan,
                     const StopRows& rows, const QString& now) {
    db::Transaction tx(routing);
    for (const std::size_t i : plan.changedTrips) {
        const AssignTrip& t = trips[i];
        routing.execute(db::Sql(
            "UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = ? WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND "
            "= ?",
            {t.stop == 0 ? QVariant() : QVariant(t.stop), t.key.stuId, t.key.addressId, t.key.ridekind}));
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const StopRow& row = it.value();
        if (!row.touched) {
            continue;
        }
        if (row.lowered) {
            routing.execute(db::Sql(
                "UPDATE STOP_RIDEKIND SET NUM_STUDENTS = ?, CHANGEDBY = 'USER', CHANGEDDT = ? WHERE ID = ?",
                {row.count, now, row.id}));
        } else {
            routing.execute(
                db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = ? WHERE ID = ?", {row.count, row.id}));
        }
    }
    tx.commit();
}

namespace {

QString vehicleTypeOf(AppContext& ctx, const QString& run) {
    const auto row = ctx.connection(Database::Zivavid)
                         .firstRow(db::Sql("SELECT FLEETKIND, INT_ROUTEID FROM RUN WHERE RUN = ?", {run}));
    if (!row) {
        return {};
    }
    std::optional<QString> routeType;
    if (row->integer(QStringLiteral("INT_ROUTEID")) != 0) {
        const lookups::RouteInfo route =
            lookups::GetRouteInfo(ctx, row->integer(QStringLiteral("INT_ROUTEID")));
        if (route.found() && !route.vehicle.trimmed().isEmpty()) {
            const QString type = lookups::GetVehicle_Fleetkind(ctx, route.vehicle);
            if (type != lookups::NotFound) {
                routeType = type;
            }
        }
    }
    return runs::checkedVehicleType(row->text(QStringLiteral("FLEETKIND")), routeType);
}

}  // namespace

std::vector<RunCheckMessage> checkAssignedRuns(AppContext& ctx, const std::vector<QString>& runList) {
    std::vector<RunCheckMessage> messages;
    if (runList.empty()) {
        return messages;
    }
    const QString now = text::isoStamp(sys::now());
    db::Connection& routing = ctx.connection(Database::Zivavid);
    // The warnings of all the answer's runs are written at once: a commit a run would wait for the
    // disk hundreds of times in a batch.
    db::Transaction tx(routing);
    for (const QString& run : runList) {
        const auto reports = runs::checkRun(routing, ctx.connection(Database::Trip), run,
                                            vehicleTypeOf(ctx, run), QStringLiteral("NYNNNNYN"), now);
        for (const runs::CheckReport& report : reports) {
            if (!report.found()) {
                continue;
            }
            if (report.check == runs::RunCheck::Passengers) {
                messages.push_back(
                    {QStringLiteral("Run Has Too Many Passengers"),
                     QStringLiteral(
                         "Run: %1 has too many passengers for the route's vehicle or if no vehicle "
                         "specified for the route then the run's vehicle type.  See the Warnings "
                         "Section of this screen for more information.")
                         .arg(run.trimmed())});
            } else if (report.check == runs::RunCheck::SpecialNeeds) {
                messages.push_back(
                    {QStringLiteral("Run Has Special Needs Passengers Warnings"),
                     QStringLiteral(
                         "Run: %1 has at least one passenger with a special needs not serviced by the "
                         "vehicle assigned to the route or if no vehicle then the vehicle type "
                         "assigned to the run.  See the Warnings Section of this screen for more "
                         "information.")
                         .arg(run.trimmed())});
            }
        }
    }
    tx.commit();
    return messages;
}

bool schoolInStopAssignment(db::Connection& routing) {
    const auto row = routing.firstRow(db::Sql("SELECT SCHOOLINSTOPASSIGN FROM DISTRICT LIMIT 1"));
    return !row || row->flag(QStringLiteral("SCHOOLINSTOPASSIGN"));
}

}  // namespace zv::students
