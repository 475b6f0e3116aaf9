/*
 * Moves a trip to another stop or deletes it, and keeps the stops' passenger counts in step.
 * setTripStop() and deleteTrip() read the trip's present stop inside their transaction, change the
 * counts through changeNumStudentsAtStop() and commit last. Their early returns come before the
 * first write, so they leave nothing half done.
 */
#include "students/map/stop_counts.h"

#include <algorithm>

namespace zv::students {

QString changeNumStudentsAtStop(db::Connection& routing, qint64 stopId, const QString& ridekind, int delta,
                                const QString& now) {
    // Should several rows match, the one with the lowest ID is taken, and the update by ID changes
    // that row alone.
    const auto row = routing.firstRow(
        db::Sql("SELECT ID, NUM_STUDENTS, RUN FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ? "
                "ORDER BY INT_STOPID, RIDEKIND, ID LIMIT 1",
                {stopId, ridekind}));
    if (!row) {
        return {};
    }
    // A count of 12 with -1 becomes 11; a count of 0 with -1 stays 0.
    const qint64 count = std::max<qint64>(0, row->integer("NUM_STUDENTS") + delta);
    routing.execute(
        db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = ?, CHANGEDBY = 'USER', CHANGEDDT = ? WHERE ID = ?",
                {count, now, row->integer("ID")}));
    return row->text("RUN").trimmed();
}

namespace {

// No value means that the trip does not exist, 0 that it exists without a stop. tripStop() folds
// both into 0.
std::optional<qint64> readTripStop(db::Connection& routing, const TripKey& trip) {
    const auto row = routing.firstRow(db::Sql(
        "SELECT INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?",
        {trip.stuId, trip.addressId, trip.ridekind}));
    if (!row) {
        return std::nullopt;
    }
    return row->integer("INT_STOPID");
}

}  // namespace

qint64 tripStop(db::Connection& routing, const TripKey& trip) {
    return readTripStop(routing, trip).value_or(0);
}

TripStopChange setTripStop(db::Connection& routing, const TripKey& trip, std::optional<qint64> stop,
                           const QString& now) {
    TripStopChange change;
    db::Transaction tx(routing);
    const std::optional<qint64> old = readTripStop(routing, trip);
    if (!old) {
        return change;
    }
    change.found = true;
    const qint64 target = stop.value_or(0);
    // Going on would not be neutral: a count of 0 would stay 0 at the -1 and then rise to 1 at the
    // +1.
    if (*old == target) {
        return change;
    }
    if (*old != 0) {
        change.oldRun = changeNumStudentsAtStop(routing, *old, trip.ridekind, -1, now);
    }
    routing.execute(db::Sql(
        "UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = ? WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?",
        {target == 0 ? QVariant() : QVariant(target), trip.stuId, trip.addressId, trip.ridekind}));
    if (target != 0) {
        change.newRun = changeNumStudentsAtStop(routing, target, trip.ridekind, +1, now);
    }
    tx.commit();
    change.changed = true;
    return change;
}

QString deleteTrip(db::Connection& routing, const TripKey& trip, const QString& now) {
    db::Transaction tx(routing);
    // Read before the delete, since the trip's row is what names the stop whose count must fall.
    const std::optional<qint64> old = readTripStop(routing, trip);
    if (!old) {
        return {};
    }
    QString run;
    if (*old != 0) {
        run = changeNumStudentsAtStop(routing, *old, trip.ridekind, -1, now);
    }
    routing.execute(
        db::Sql("DELETE FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?",
                {trip.stuId, trip.addressId, trip.ridekind}));
    tx.commit();
    return run;
}

}  // namespace zv::students
