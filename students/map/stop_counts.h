#pragma once
// The passenger counts of the stops (STOP_RIDEKIND.NUM_STUDENTS) kept step by step: every change of a
// trip's stop goes through here, so that each trip change and its counts are one transaction.
//
//     const TripStopChange change = setTripStop(routing, {stuId, addressId, "AM"}, 41, now);
//     if (!change.newRun.isEmpty()) runsToCheck.push_back(change.newRun);

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace zv::students {

// ChangeNumStusatStop: the stop's row for the trip type gets `delta` added (an empty count reads 0,
// and a count never goes below 0); the row's CHANGEDBY becomes "USER" and CHANGEDDT
// `now`. Returns the row's RUN, trimmed; empty when it has none or there is no row (nothing changes
// then). Runs in the caller's transaction when there is one.
QString changeNumStudentsAtStop(db::Connection& routing, qint64 stopId, const QString& ridekind, int delta,
                                const QString& now);

struct TripKey {
    qint64 stuId = 0;
    qint64 addressId = 0;
    QString ridekind;
};

struct TripStopChange {
    bool found = false;    // the trip exists
    bool changed = false;  // its stop changed
    QString oldRun;        // the run of the stop it left, when it left one
    QString newRun;        // the run of the stop it took, when it took one
};

// The trip's stop (Null or 0 = none) read as 0 for none.
qint64 tripStop(db::Connection& routing, const TripKey& trip);

// Gives the trip `stop` (0 or none: takes its stop away): -1 on the old stop, +1 on the new one and
// the trip row, in one transaction; both counts carry the user's audit values.
TripStopChange setTripStop(db::Connection& routing, const TripKey& trip, std::optional<qint64> stop,
                           const QString& now);

// Deletes the trip and lowers its stop's count, in one transaction. Returns the run of that stop.
QString deleteTrip(db::Connection& routing, const TripKey& trip, const QString& now);

}  // namespace zv::students
