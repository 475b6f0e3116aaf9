#pragma once
// One STOP_RIDEKIND row as the stop trip type window shows and saves it, and the passengers on it.

#include <QDateTime>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace zv::runs {

struct StopRidekindRecord {
    qint64 id = 0, intStopId = 0;
    QString stopId, description, addr1, ridekind;
    QString run, runDescription, routeId, vehicle;  // one blank when there is none
    qint64 runSeq = 0;
    double loadTime = 0;
    std::optional<int> timeAtStop;  // seconds since midnight
    qint64 numStudents = 0;
    double cumTime = 0, cumMiles = 0;
    bool updateTime = true, active = true;
    QString statusChgDt, createdBy, createdDt, changedBy, changedDt;
};

// The row with its stop, run and route; none when it is gone.
std::optional<StopRidekindRecord> loadStopRidekind(db::Connection& db, qint64 id);

// A student trip that uses the stop for the trip type.
struct PassengerLine {
    qint64 intStuId = 0, addressId = 0;
    QString stuId, firstName, lastName, address;
};
std::vector<PassengerLine> loadPassengers(db::Connection& db, qint64 intStopId, const QString& ridekind);

// Takes the listed trips off the stop in one transaction: exactly each trip (student, address, trip
// type, this stop) gets INT_STOPID 0, and the row's NUM_STUDENTS drops by the trips cleared, never
// below 0. Returns the row's new count.
qint64 removePassengers(db::Connection& db, qint64 stopRidekindId, qint64 intStopId, const QString& ridekind,
                        const std::vector<PassengerLine>& passengers, const QDateTime& now);

struct StopRidekindEdit {
    qint64 id = 0;  // 0: a new row, on no run
    qint64 intStopId = 0;
    QString ridekind;
    std::optional<double> loadTime;         // none: keep the stored one
    std::optional<int> timeAtStop;          // none: keep the stored one
    std::optional<bool> active;             // set only when it changed; STATUSCHGDT follows
    std::optional<bool> updateTime = true;  // none: not written (a new row keeps its default, True)
    QString user = QStringLiteral("USER");
};
// Saves the row in one transaction; returns its ID. Throws zv::Error, writing nothing, when the row (or, for
// a new row, its stop) is no longer on record.
qint64 saveStopRidekind(db::Connection& db, const StopRidekindEdit& edit, const QDateTime& now);

}  // namespace zv::runs
