#pragma once
// One stop as the stop editor shows it and the store writes it, and one row of its trip-type list.

#include <QString>
#include <optional>

namespace zv::places {

struct StopRecord {
    qint64 intStopId = 0;  // 0 while the stop is not saved
    QString stopId;        // the visible stop number
    QString stopType, school, description;
    QString addr1, addr2, city, state, zip, country;
    QString areamark;
    QString comment;  // as typed, not trimmed
    bool active = true;
    bool rightSide = false;
    // Stored only: the position and the record activity.
    std::optional<double> xpos, ypos;
    QString statusChanged, createdBy, created, changedBy, changed;
};

// One STOP_RIDEKIND row of a stop, as its trip-type list shows it.
struct StopTripTypeLine {
    qint64 id = 0;
    qint64 intStopId = 0;
    QString stopId, ridekind, run, time, vehicle;
    qint64 students = 0, runSeq = 0;
    double loadTime = 0;
};

}  // namespace zv::places
