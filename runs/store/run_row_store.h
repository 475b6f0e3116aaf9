#pragma once
// The RUN row as the run editor reads and writes it, and the district and vehicle values it needs.

#include <QString>
#include <array>
#include <optional>

#include "runs/rules/capacity.h"

namespace zv::db {
class Connection;
}

namespace zv::runs {

struct RunRecord {
    QString run;
    QString description, school, ridekind, legclan, areamark, fleetkind;
    QString capacity;  // "High", "Medium", "Low" or blank
    int overfill = 0;
    std::optional<int> bellTime;  // seconds since midnight
    std::optional<int> startTime;
    std::optional<int> endTime;
    bool pickup = true;
    QString timeToUse = QStringLiteral("Start Time");
    QString comment;
    qint64 totalStops = 0;
    qint64 totalStudents = 0;
    double totalMiles = 0.0;
    double totalTime = 0.0;
    QString closedStreetFile;
    std::array<bool, 5> weekdays{true, true, true, true, true};
    bool regenerate = false;
    // The map's result was taken in since the last save: the save clears REGENERATE. Otherwise a False
    // box leaves REGENERATE as stored, so that a mark another desktop set meanwhile is not lost.
    bool traceTakenIn = false;
    qint64 intRouteId = 0;  // 0: on no route
    bool active = true;
    QString statusChangeDate, createdBy, createdDate, changedBy, changedDate;
    std::optional<double> deadheadBefore, deadheadAfter;
};

// The run's row, found by its trimmed id; none when it is not there (deleted meanwhile).
std::optional<RunRecord> readRun(db::Connection& zivavid, const QString& runId);

// Adds a new run (the creation columns once, then every column the editor keeps).
void insertRun(db::Connection& zivavid, const RunRecord& run, const QString& userId, const QString& now);
// Stores the header. ACTIVE always as given; STATUSCHGDT whenever the stored flag changes, and also when
// `activeDiffersFromOpening` (the box differs from what the window opened with). False when the row is
// gone (deleted meanwhile): nothing was stored.
bool updateRun(db::Connection& zivavid, const RunRecord& run, bool activeDiffersFromOpening,
               const QString& userId, const QString& now);

// DISTRICT's values that the editor and the run search read; a missing row or Null gives the default.
struct DistrictRunValues {
    int refreshSeconds = 5;                       // RUNREFRESHTIME
    QString runCost = QStringLiteral("seconds");  // RunCost
};
DistrictRunValues readDistrictRunValues(db::Connection& zivavid);

// One FLEETKIND row of the trip database; none when the type is not on record.
std::optional<VehicleType> readVehicleType(db::Connection& trip, const QString& fleetkind,
                                           QString* description);

// Deletes the RUN row only; false when the run has stop trip-type rows and so was kept.
bool runHasStops(db::Connection& zivavid, const QString& runId);
void deleteRunRow(db::Connection& zivavid, const QString& runId);

}  // namespace zv::runs
