#pragma once
// The demo district with the real map program, and the looks at trips and counts that the trip
// tests share.

#include <QStringList>

#include "students/map/stop_counts.h"
#include "students/trips/student_trips.h"
#include "tests/students/map_desk.h"
#include "tests/support/mapdesk_process.h"

namespace zv::test {

class TripsOnTheMap {
public:
    TripsOnTheMap();

    // Every stop's count against the number of its trips: the rows that differ.
    QStringList countDrift();
    // The trip's stop, 0 for none; -1 when the trip does not exist.
    qint64 stopOf(const students::TripKey& trip);
    // A student that rides (AM and PM at address 1) of the school, the lowest id.
    qint64 rider(const QString& school = {});
    QString schoolOf(qint64 stuId);
    // The count of a stop's row for a trip type.
    int countAt(qint64 stop, const QString& ridekind);
    // Takes the trip off its stop with the count.
    void clearStop(const students::TripKey& trip);
    // Every trip, one text a row, for "nothing changed" checks.
    QStringList allTrips();

    MapDesk desk;
    db::Connection& routing;
};

// The student as the student window hands it to the trip window and the home stop.
students::StudentOnWindow studentOnWindow(db::Connection& routing, qint64 stuId);

}  // namespace zv::test
