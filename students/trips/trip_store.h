#pragma once
// The SQL of one student trip (STU_ADDR_RIDEKIND) as the trip window reads and writes it, and the
// rows of the student's trip list. A trip and the counts of the stops it leaves and takes are
// written in one transaction, through the one routine that moves a trip's stop.

#include <QDate>
#include <array>
#include <optional>

#include "platform/db/database.h"
#include "students/map/stop_counts.h"

namespace zv::students {

// Monday to Friday.
using Weekdays = std::array<bool, 5>;

struct StoredTrip {
    TripKey key;
    qint64 stop = 0;  // 0: none
    bool updateStop = true;
    Weekdays weekdays{true, true, true, true, true};
    QString comment;  // as stored, Null read as empty
    std::optional<QDate> startDate, endDate;
};

std::optional<StoredTrip> readTrip(db::Connection& routing, const TripKey& key);

// A date box's edit: only a changed box is written, an empty one as Null.
struct DateChange {
    bool changed = false;
    std::optional<QDate> date;
};

struct TripEdit {
    TripKey key;
    qint64 stop = 0;  // 0: none
    bool updateStop = true;
    Weekdays weekdays{true, true, true, true, true};
    QString comment;
    DateChange startDate, endDate;
};

// Adds the trip (`isNew`) or rewrites it, then moves it to `edit.stop` with the counts, all in one
// transaction. The change tells the run of the stop it took, for the run check that follows.
TripStopChange saveTrip(db::Connection& routing, const TripEdit& edit, bool isNew, const QString& now);

// The stop's row for a trip type: its run (trimmed) and time at the stop; none when the stop does
// not serve the trip type.
struct StopTripType {
    QString run;
    QString timeAtStop;  // as shown, "7:05:00 AM"; empty when the row has none or no run
};
std::optional<StopTripType> stopTripType(db::Connection& routing, qint64 stop, const QString& ridekind);

}  // namespace zv::students
