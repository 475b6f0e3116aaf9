/*
 * Turns the map's answer into an in-memory plan and converts feet to miles. parseAssignFile reads
 * the text into lines, and planAssignment then edits the caller's trips and rows in place,
 * returning which trips changed and which runs gained passengers. Nothing here touches the
 * database, so a caller has to load the rows of the old and the new stops beforehand and write the
 * result afterwards.
 */
#include "students/map/assign_rules.h"

#include <QList>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace zv::students {

AssignFile parseAssignFile(const QByteArray& content) {
    AssignFile file;
    const QList<QByteArray> raw = content.split('\n');
    bool header = true;
    for (QByteArray line : raw) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (header) {
            header = false;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        // Any other number of fields leaves both flags false, so the line is counted as unreadable
        // by the same test that catches bad keys.
        const QList<QByteArray> fields = line.split(',');
        bool okStudent = false;
        bool okAddress = false;
        AssignLine a;
        if (fields.size() == 4) {
            a.stuId = fields[0].trimmed().toLongLong(&okStudent);
            a.addressId = fields[1].trimmed().toLongLong(&okAddress);
        }
        if (!okStudent || !okAddress) {
            ++file.unreadable;
            continue;
        }
        // The stop is read as a double and cut to a whole number, so "1200.0" gives 1200. Text
        // that is not a number leaves stopId empty, which planAssignment takes as no stop.
        bool okStop = false;
        const double stop = fields[2].trimmed().toDouble(&okStop);
        if (okStop) {
            a.stopId = static_cast<qint64>(stop);
        }
        a.feet = fields[3].trimmed().toDouble();
        file.lines.push_back(a);
    }
    return file;
}

namespace {

struct PairKey {
    qint64 stuId;
    qint64 addressId;
    bool operator==(const PairKey&) const = default;
};
size_t qHash(const PairKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.stuId, key.addressId);
}

// Trims and upper-cases the trip type because readStopRows builds its keys that way. Null means
// the stop has no row for that type, and the callers then leave the counts alone.
StopRow* rowOf(StopRows& rows, qint64 stop, const QString& ridekind) {
    const auto it = rows.find({stop, ridekind.trimmed().toUpper()});
    return it == rows.end() ? nullptr : &it.value();
}

}  // namespace

AssignPlan planAssignment(std::vector<AssignTrip>& trips, const std::vector<AssignLine>& lines,
                          StopRows& rows) {
    AssignPlan plan;
    // Trips that share student and address but differ in trip type compete for one entry: the one
    // listed first gets the answer and the others stay as they are.
    QHash<PairKey, std::size_t> first;
    for (std::size_t i = 0; i < trips.size(); ++i) {
        const PairKey key{trips[i].key.stuId, trips[i].key.addressId};
        if (!first.contains(key)) {
            first.insert(key, i);
        }
    }
    std::vector<bool> changed(trips.size(), false);
    auto lower = [&](AssignTrip& trip) {
        if (StopRow* row = rowOf(rows, trip.stop, trip.key.ridekind)) {
            row->count = std::max<qint64>(0, row->count - 1);
            row->lowered = true;
            row->touched = true;
        }
    };
    for (const AssignLine& line : lines) {
        // Tested before the trip lookup, so a line without a stop clears the flag even when its
        // trip is unknown or not updatable.
        if (!line.stopId) {
            plan.everyLineFoundAStop = false;
        }
        const auto it = first.constFind(PairKey{line.stuId, line.addressId});
        if (it == first.constEnd()) {
            continue;
        }
        AssignTrip& trip = trips[it.value()];
        if (!trip.updatable) {
            continue;
        }
        if (!line.stopId) {
            if (trip.stop != 0) {
                // lower finds the row through trip.stop, so it has to run before the stop is
                // cleared or replaced.
                lower(trip);
                trip.stop = 0;
                changed[it.value()] = true;
                ++plan.removed;
            }
            continue;
        }
        if (trip.stop == *line.stopId) {
            continue;
        }
        if (trip.stop != 0) {
            lower(trip);
        }
        // A later line for the same trip starts from this new stop. Lines moving a trip from 5 to
        // 7 and then to 9 count as two assignments, leave row 7 where it began and list the trip
        // once in changedTrips.
        trip.stop = *line.stopId;
        changed[it.value()] = true;
        ++plan.assigned;
        if (StopRow* row = rowOf(rows, trip.stop, trip.key.ridekind)) {
            row->count += 1;
            row->touched = true;
            if (!row->run.isEmpty() && std::find(plan.runsToCheck.begin(), plan.runsToCheck.end(),
                                                 row->run) == plan.runsToCheck.end()) {
                plan.runsToCheck.push_back(row->run);
            }
        }
    }
    for (std::size_t i = 0; i < trips.size(); ++i) {
        if (changed[i]) {
            plan.changedTrips.push_back(i);
        }
    }
    return plan;
}

double feetToMiles(double feet) {
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double hundredths = std::nearbyint(feet / 5280.0 * 100.0);
    std::fesetround(previous);
    return hundredths / 100.0;
}

}  // namespace zv::students
