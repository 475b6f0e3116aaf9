#pragma once
// The rules of stop assignment: what the map's answer (AsgnRes.txt: a header, then
// "INT_STUID,ADDRESSID,INT_STOPID,feet" per student point) makes of the trips and the passenger
// counts. Each line is taken in file order against the first trip of its student and address: a
// stop moves an updatable trip (-1 on the old stop, +1 on the new), no stop takes an updatable trip
// off its stop. Counts read an empty value as 0 and never go below 0.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "students/map/stop_counts.h"

namespace zv::students {

struct AssignLine {
    qint64 stuId = 0;
    qint64 addressId = 0;
    std::optional<qint64> stopId;  // none: no stop in reach
    double feet = 0.0;
};

struct AssignFile {
    std::vector<AssignLine> lines;
    int unreadable = 0;  // lines without four fields or whole-number keys, skipped
};

// The lines after the header; an empty content gives none.
AssignFile parseAssignFile(const QByteArray& content);

struct AssignTrip {
    TripKey key;
    qint64 stop = 0;  // 0: none
    bool updatable = true;
};

// A stop's row for one trip type: STOP_RIDEKIND by INT_STOPID and RIDEKIND in upper case.
struct StopRowKey {
    qint64 stop = 0;
    QString ridekind;
    bool operator==(const StopRowKey&) const = default;
};
inline size_t qHash(const StopRowKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.stop, key.ridekind);
}
struct StopRow {
    qint64 id = 0;  // STOP_RIDEKIND.ID
    qint64 count = 0;
    QString run;           // trimmed
    bool lowered = false;  // took a -1: its audit columns are written
    bool touched = false;
};
using StopRows = QHash<StopRowKey, StopRow>;

struct AssignPlan {
    std::vector<std::size_t> changedTrips;  // indexes into the trips, each once, their `stop` final
    std::vector<QString> runsToCheck;       // runs whose count rose, in the order first reached
    int assigned = 0;                       // trips given a (new) stop
    int removed = 0;                        // trips taken off their stop by a line without one
    bool everyLineFoundAStop = true;
};

// Applies the lines to `trips` and `rows` in memory, as the request writes them.
AssignPlan planAssignment(std::vector<AssignTrip>& trips, const std::vector<AssignLine>& lines,
                          StopRows& rows);

// Feet to miles with two decimals, a half going to the even digit (0.125 -> 0.12).
double feetToMiles(double feet);

}  // namespace zv::students
