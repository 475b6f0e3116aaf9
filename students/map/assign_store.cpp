/*
 * Reads what an assignment needs from the database, writes its plan back and checks the affected
 * runs. readAssignTrips, stopsInPlay and readStopRows are called in that order to supply
 * planAssignment, whose result applyAssignPlan stores. The run checks come after that write,
 * because they work on the database and not on the plan. AssignedRunChecks keeps what it has read
 * for its whole lifetime, so one object should serve one batch and no longer.
 */
#include "students/map/assign_store.h"

#include <QSet>

#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "runs/rules/capacity.h"
#include "runs/store/run_stops_store.h"

namespace zv::students {

std::vector<AssignTrip> readAssignTrips(db::Connection& routing, const db::Sql& trips) {
    std::vector<AssignTrip> result;
    // The rows of the selection share their columns: found once, on the first row.
    int stuId = -1, addressId = -1, ridekind = -1, stop = -1, updateStop = -1;
    routing.forEach(trips, [&](const db::Row& row) {
        // -1 marks the indexes as not yet looked up. The first four columns are required, while
        // UPDATE_STOP may be absent.
        if (stuId < 0) {
            stuId = row.requireIndex(QStringLiteral("INT_STUID"));
            addressId = row.requireIndex(QStringLiteral("ADDRESSID"));
            ridekind = row.requireIndex(QStringLiteral("RIDEKIND"));
            stop = row.requireIndex(QStringLiteral("INT_STOPID"));
            updateStop = row.indexOf(QStringLiteral("UPDATE_STOP"));
        }
        AssignTrip t;
        t.key = {row.integerAt(stuId), row.integerAt(addressId), row.textAt(ridekind)};
        t.stop = row.integerAt(stop);
        // A selection without the UPDATE_STOP column makes each of its trips updatable.
        t.updatable = updateStop < 0 || row.flagAt(updateStop);
        result.push_back(std::move(t));
    });
    return result;
}

StopRows readStopRows(db::Connection& routing, const std::vector<qint64>& stops) {
    StopRows rows;
    if (stops.empty()) {
        return rows;
    }
    // The stops go as one bound list: one statement text for every answer, prepared once.
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(stops.size()));
    for (const qint64 stop : stops) {
        ids << QString::number(stop);
    }
    // The list travels as JSON text: stops 12 and 40 are bound as "[12,40]", and json_each turns
    // them back into rows. The ids are numbers, so they need no quoting.
    routing.forEach(
        db::Sql(QStringLiteral("SELECT ID, INT_STOPID, RIDEKIND, NUM_STUDENTS, RUN FROM STOP_RIDEKIND WHERE "
                               "INT_STOPID IN (SELECT value FROM json_each(?)) ORDER BY ID"),
                {QString(u'[' + ids.join(u',') + u']')}),
        [&](const db::Row& row) {  // by position: ID, INT_STOPID, RIDEKIND, NUM_STUDENTS, RUN
            // Must stay the same form as the key rowOf builds in the rules, or the counts would
            // silently not be found. " am" and "AM" fall on one key, and ORDER BY ID makes the
            // lowest ID the one that is kept.
            const StopRowKey key{row.integerAt(1), row.textAt(2).trimmed().toUpper()};
            if (!rows.contains(key)) {
                rows.insert(
                    key, StopRow{row.integerAt(0), row.integerAt(3), row.textAt(4).trimmed(), false, false});
            }
        });
    return rows;
}

// Has to run before planAssignment overwrites the trips' stops. Otherwise the old stops would be
// missing from the rows and their counts would not be lowered. Each stop is listed once, the
// trips' stops first.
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
        // A line without a stop becomes 0, which add drops along with trips that have none.
        add(l.stopId.value_or(0));
    }
    return stops;
}

void applyAssignPlan(db::Connection& routing, const std::vector<AssignTrip>& trips, const AssignPlan& plan,
                     const StopRows& rows, const QString& now) {
    db::Transaction tx(routing);
    // One text for every trip: made once, not once a trip of a batch.
    static const QString UpdateTrip = QStringLiteral(
        "UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = ? WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?");
    // The plan holds positions, so `trips` must be the same vector, in the same order, that
    // planAssignment was given.
    for (const std::size_t i : plan.changedTrips) {
        const AssignTrip& t = trips[i];
        // Stop 0 is written as NULL. The trip type is bound as it was read, not in the upper-case
        // form of the row keys, so that it matches the stored value.
        routing.execute(db::Sql(UpdateTrip, {t.stop == 0 ? QVariant() : QVariant(t.stop), t.key.stuId,
                                             t.key.addressId, t.key.ridekind}));
    }
    // The count is written as the finished number, not as a difference, so it replaces whatever
    // the row holds by then. Rows read but not touched by the plan are left alone.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const StopRow& row = it.value();
        if (!row.touched) {
            continue;
        }
        // A row that was both lowered and raised takes this branch too, since lowered is never
        // reset. One that was only raised keeps its audit columns.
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

// Collects the two candidates for a run's vehicle type: its own FLEETKIND, and the type of the
// vehicle on its route. The second stays empty when the run has no route, the route is not found
// or names no vehicle, or the vehicle's type is not found. checkedVehicleType decides between
// them. An unknown run gives an empty string.
QString readVehicleTypeOf(AppContext& ctx, const QString& run) {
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

// Uses a temporary object, so nothing read for this call is reused by the next one.
std::vector<RunCheckMessage> checkAssignedRuns(AppContext& ctx, const std::vector<QString>& runList) {
    return AssignedRunChecks(ctx).check(runList);
}

// An empty type is remembered as well, so an unknown run is looked up only once. The reference
// points into the hash and may not survive a later insert, which is why check copies it.
const QString& AssignedRunChecks::vehicleTypeOf(const QString& run) {
    auto found = m_vehicleTypes.find(run);
    if (found == m_vehicleTypes.end()) {
        found = m_vehicleTypes.insert(run, readVehicleTypeOf(m_ctx, run));
    }
    return found.value();
}

// Keyed by type and not by run, so runs of the same type share one read. As the reference points
// into the hash, it is to be used before the next type is inserted.
const runs::RunCheckVehicle& AssignedRunChecks::vehicle(const QString& vehicleType) {
    auto found = m_vehicles.find(vehicleType);
    if (found == m_vehicles.end()) {
        found = m_vehicles.insert(vehicleType,
                                  runs::readRunCheckVehicle(m_ctx.connection(Database::Zivavid),
                                                            m_ctx.connection(Database::Trip), vehicleType));
    }
    return found.value();
}

std::vector<RunCheckMessage> AssignedRunChecks::check(const std::vector<QString>& runList) {
    std::vector<RunCheckMessage> messages;
    if (runList.empty()) {
        return messages;
    }
    const QString now = text::isoStamp(sys::now());
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    // The warnings of all the answer's runs are written at once: a commit a run would wait for the
    // disk hundreds of times in a batch.
    db::Transaction tx(routing);
    // Filled by the first check that has runs and kept for the later ones, so a change to the
    // district's settings is not seen by this object.
    if (!m_district) {
        m_district = runs::readRunCheckDistrict(routing);
    }
    // A run listed twice would be checked and reported twice. planAssignment already lists each
    // run once per answer.
    for (const QString& run : runList) {
        const QString type = vehicleTypeOf(run);
        const auto reports =
            runs::checkRun(routing, run, type, *m_district, vehicle(type), QStringLiteral("NYNNNNYN"), now);
        for (const runs::CheckReport& report : reports) {
            if (!report.found()) {
                continue;
            }
            // Only these two checks produce a message. A finding of another kind passes through
            // without one.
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
