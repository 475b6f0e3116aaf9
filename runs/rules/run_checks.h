#pragma once
// The run checks: one rule set over a run's stops, used by the editor's CheckRun, its bell checks and the
// pipeline's six checks. Each check gives its warning rows (type, text) in stop order; the callers store them
// (RUNWARNING, ROUTEWARNING or TEMP_RUNWARNING), mark the stops and show the messages.

#include <QString>
#include <optional>
#include <vector>

namespace zv::runs {

enum class RunCheck { Passengers, RightSide, EarlyBell, LateBell, RideTime, SpecialNeeds, ConflictingTime };

// "PASSENGERS", "RIGHTSIDE", "EARLY BELL", "LATE BELL", "RIDETIME", "SPECIAL", "CONFLICTING TIME".
QString warningType(RunCheck check);

// The students of the row's own trip type at a stop who have one need (a row of the need counts).
struct NeedCount {
    QString code;  // CAREFLAG_CODE
    int count = 0;
};

// A need that the vehicle type carries (FLEETKIND_CAREFLAG); an empty capacity reads 0.
struct VehicleNeed {
    QString code;
    std::optional<double> capacity;
};

struct CheckStop {
    QString stopId;     // STOPID, the number users see
    int intStopId = 0;  // INT_STOPID
    QString stopType;   // "REGULAR", "SCHOOL", "GARAGE" or "DIRECTIONAL"
    int numStudents = 0;
    double loadMinutes = 0.0;
    double cumTime = 0.0;        // CUM_TIME: minutes from the stop to the end of the run
    std::optional<int> arrival;  // TIME_AT_STOP, seconds since midnight; a stop without one is never warned
    QString pickupSide;          // PICKUPSIDE as traced: "right", "left " or empty
    std::optional<bool> rightSideOnly;  // STOP.RIGHTSIDE of the stop's INT_STOPID; none when there is no row
    std::vector<NeedCount> needs;       // in the order the store reads them
};

// Which stops the right-side check tests: the pipeline's, served from the left; the editor's, every stop that
// is not served from the right. Sides are compared trimmed and without regard to case.
enum class SideRule { ServedFromLeft, NotServedFromRight };

struct RunFacts {
    QString vehicleType;  // the type the capacity belongs to (capacity.h: checkedVehicleType)
    int capacity = 0;     // seats with the overfill added
    std::vector<VehicleNeed> vehicleNeeds;  // of that type
    bool pickup = true;           // a pick-up run gets the late-bell check, any other the early-bell one
    std::optional<int> bellTime;  // seconds since midnight; without one no stop is warned
    double maxRideTime = 0.0;     // minutes
    SideRule sideRule = SideRule::NotServedFromRight;
};

struct RunWarning {
    QString type;
    QString text;
    std::size_t stop = 0;  // index into the stop vector
};

struct CheckReport {
    RunCheck check = RunCheck::Passengers;
    std::vector<RunWarning> warnings;

    bool found() const { return !warnings.empty(); }
    // Each text after the previous ones trimmed and "       *** " ("      *** " for the special needs).
    QString joined() const;
    // The stops this check flags (HASERROR), in stop order, each once.
    std::vector<std::size_t> flaggedStops() const;
};

// The single checks; `stops` is in run order.
CheckReport checkPassengers(const std::vector<CheckStop>& stops, const RunFacts& facts);
CheckReport checkRightSide(const std::vector<CheckStop>& stops, const RunFacts& facts);
CheckReport checkEarlyBell(const std::vector<CheckStop>& stops, const RunFacts& facts);
CheckReport checkLateBell(const std::vector<CheckStop>& stops, const RunFacts& facts);
CheckReport checkRideTime(const std::vector<CheckStop>& stops, const RunFacts& facts);
CheckReport checkSpecialNeeds(const std::vector<CheckStop>& stops, const RunFacts& facts);
// A stop whose arrival lies before the previous stop's arrival plus that stop's load minutes.
CheckReport checkConflictingTimes(const std::vector<CheckStop>& stops, const RunFacts& facts);

CheckReport runCheck(RunCheck check, const std::vector<CheckStop>& stops, const RunFacts& facts);
std::vector<CheckReport> runChecks(const std::vector<RunCheck>& checks, const std::vector<CheckStop>& stops,
                                   const RunFacts& facts);

// The ride-time check's answer to the map: the CUM_TIME of the first warned stop, 0 when none was warned.
double firstWarnedRideTime(const CheckReport& rideTime, const std::vector<CheckStop>& stops);

// DISTRICT's switches of the run checks.
struct CheckSwitches {
    bool passengers = false;       // CHECKRUNNUMPASS
    bool rightSide = false;        // CHECKRUNRIGHT
    bool earlyBell = false;        // CHECKRUNEARLYBELL
    bool lateBell = false;         // CHECKRUNLATEBELL
    bool rideTime = false;         // CHECKRUNRIDETIME
    bool specialNeeds = false;     // CHECKRUNSPECIAL
    bool conflictingTime = false;  // CHECKSTOPOVERLAP
};

// CheckRun's checks in answer order: those the switches turn on and the mask allows (a mask beginning "Y"
// allows all; otherwise "Y" at positions 2 to 8). Of the bell checks only the one for the run's kind runs.
std::vector<RunCheck> checkRunSelection(const QString& mask, const CheckSwitches& switches, bool pickup);
// The pipeline's six, in its order: passengers, ride time, late bell, early bell, special needs, right side.
std::vector<RunCheck> pipelineSelection(const CheckSwitches& switches, bool pickup);

// CheckRun's answer: eight "Y"/"N", position 1 "Y" when any check found something, 2 to 8 per check.
QString checkRunAnswer(const std::vector<CheckReport>& reports);

// The warning types whose old rows a check replaces; a bell check replaces both bell types.
std::vector<QString> replacedWarningTypes(RunCheck check);
// With a route id, the passenger and special-needs warnings go to ROUTEWARNING; all others to RUNWARNING.
bool goesToRouteWarning(RunCheck check, int routeId);

// The run's passengers (TOTAL_STUDENTS): the passengers of its regular stops.
int totalStudents(const std::vector<CheckStop>& stops);

struct CheckMessage {
    QString title;
    QString text;
};
// The message of a check that found something, naming the run (passengers and special needs point to the
// window that lists them, the others to the run screen).
CheckMessage checkRunMessage(RunCheck check, const QString& runId);
// The editor's message after "Calculate Times" found stops before (drop-off) or after (pick-up) the bell.
CheckMessage bellMessage(bool dropOff);

}  // namespace zv::runs
