#pragma once
// The run editor's reads of a run's stops, warnings, directions and special needs, and its writes on
// them: the stop times (through the one shared Calc_Times rule), the bell checks, CheckRun and "Remove all
// Stops". Each write is one transaction; nothing stays open when a function returns.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "runs/rules/capacity.h"
#include "runs/rules/run_checks.h"
#include "runs/rules/stop_times.h"

namespace zv::db {
class Connection;
}

namespace zv::runs {

// One row of the editor's stop list (directional rows left out), in run order (RUNSEQ, then ID).
struct RunStopLine {
    QString stopId, address, stopType, school, description, ridekind, run;
    std::optional<int> timeAtStop;  // seconds since midnight
    std::optional<qint64> numStudents;
    double timeToStop = 0, distToStop = 0, loadTime = 0, cumTime = 0, cumMiles = 0;
    qint64 runSeq = 0, intStopId = 0, id = 0;
    bool offMap = false;  // XPOS and YPOS both 0 (Null counts as 0)
};
std::vector<RunStopLine> readRunStops(db::Connection& zivavid, const QString& runId);

struct RunStopTotals {
    qint64 stops = 0;
    qint64 passengers = 0;
    double rideTime = 0;  // time to stop plus load time
    double distance = 0;
    bool anyOffMap = false;
};
RunStopTotals totalsOf(const std::vector<RunStopLine>& stops);

struct RunWarningLine {
    QString dateTime, type, text;
};
// Newest first.
std::vector<RunWarningLine> readRunWarnings(db::Connection& zivavid, const QString& runId);

enum class DirectionAppearance { VeryBrief, Brief, Detailed };
DirectionAppearance directionAppearance(const QString& comboText);

struct DirectionLine {
    QString direction, distance;
};
// The lines the appearance lists; a repeated start section (a 'Start' line naming the stop of the last
// listed 'Start') is left out and its lines read are marked "SKIP" in one transaction, unless
// `hideRepeatedStarts` is false: then every line is listed and none is marked.
std::vector<DirectionLine> readDirections(db::Connection& zivavid, const QString& runId,
                                          DirectionAppearance appearance, bool hideRepeatedStarts = true);

struct NeedLine {
    QString code, description;
    qint64 count = 0;
};
std::vector<NeedLine> readRunNeeds(db::Connection& zivavid, const QString& runId);

// Calc_Times on the run's STOP_RIDEKIND rows, in one transaction; only rows with UPDATE_TIME are written.
// No result (and nothing written) for a run without timed stops or a "MID" without its anchor.
std::optional<StopTimes> calcRunTimes(db::Connection& zivavid, const QString& runId, TimeMode mode, int time,
                                      std::optional<long long> anchorId = std::nullopt);

// The editor's bell check: replaces the run's bell warnings with one row per stop on the wrong side of
// `bellTime` (drop-off: before it; pick-up: after it). A stop without an arrival time is not warned.
// Returns the joined result text, empty when no stop was warned.
QString checkRunBellTimes(db::Connection& zivavid, const QString& runId, bool dropOff, int bellTime,
                          const QString& bellText, const QString& now);

// CheckRun: the checks the district switches on and the mask allows; each replaces the run's warnings of
// its type and the run's TOTAL_STUDENTS is written. With a route id, the passenger and special-needs
// warnings replace the run's rows of that route in ROUTEWARNING instead. Returns the reports that found
// something, in order, for the caller's messages.
std::vector<CheckReport> checkRun(db::Connection& zivavid, db::Connection& trip, const QString& runId,
                                  const QString& vehicleType, const QString& mask, const QString& now,
                                  qint64 routeId = 0);

// What CheckRun reads besides the run's own rows: the district's switches and longest ride, and the
// vehicle type's seats and needs. Checks of many runs in one go read them once.
struct RunCheckDistrict {
    CheckSwitches switches;
    double maxRideTime = 0;  // MAXRIDETIME
};
RunCheckDistrict readRunCheckDistrict(db::Connection& zivavid);
struct RunCheckVehicle {
    std::optional<VehicleType> type;  // the type's FLEETKIND row; none when it is not on record
    std::vector<VehicleNeed> needs;   // its FLEETKIND_CAREFLAG rows
};
RunCheckVehicle readRunCheckVehicle(db::Connection& zivavid, db::Connection& trip,
                                    const QString& vehicleType);

// CheckRun with those values already read (`vehicle` of `vehicleType`), written into the caller's
// transaction (none open: zv::Error), which a failure rolls back.
std::vector<CheckReport> checkRun(db::Connection& zivavid, const QString& runId, const QString& vehicleType,
                                  const RunCheckDistrict& district, const RunCheckVehicle& vehicle,
                                  const QString& mask, const QString& now, qint64 routeId = 0);

// "Remove all Stops": warnings, directions and school and garage rows deleted, the other rows taken off
// the run, one RUNLOG row with activity 4; one transaction.
void removeAllStops(db::Connection& zivavid, const QString& runId, const QString& userId, const QString& now);

}  // namespace zv::runs
