#pragma once
// Dead head: the empty legs of a route's bus before and after each of its runs, from the garage or the run
// before, to the next run or back to the garage, with their minutes, miles and times.

#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zv::runs {

// Codes in the minute columns besides travel minutes.
constexpr double kTravelNotFound = -1.0;    // no travel found for the pair of stops
constexpr double kDeadHeadReset = -2.0;     // reset, not yet calculated
constexpr double kStopNotOnNetwork = -3.0;  // the stop is not on the street network

struct Travel {
    double minutes = kTravelNotFound;
    std::optional<double> miles;  // none for a -1 or -3 leg
    bool found() const { return minutes != kTravelNotFound && minutes != kStopNotOnNetwork; }
};

// The dead-head travel matrix (DEADHEAD_CROSS): one row serves both directions of a pair.
class TravelTable {
public:
    // A Null TRAVEL_MINUTES is stored as not found; a Null TRAVEL_MILES as none.
    void add(int destStopId, int endpointStopId, std::optional<double> minutes, std::optional<double> miles);
    // The pair in either order. Without one, -3 when `a` is a destination that is not on the street network
    // (its one row has endpoint -3), else not found.
    Travel lookup(int a, int b) const;
    std::size_t size() const { return m_pairs.size(); }

private:
    static unsigned long long key(int dest, int endpoint) {
        return (static_cast<unsigned long long>(static_cast<unsigned int>(dest)) << 32) |
               static_cast<unsigned int>(endpoint);
    }
    std::unordered_map<unsigned long long, Travel> m_pairs;
    std::unordered_map<int, bool> m_unplaced;  // destinations whose -3 row was read
};

struct DeadHeadRun {
    QString runId;
    std::optional<int> firstStop, lastStop;  // FirstStop, LastStop: Null counts as 0
    std::optional<int> startTime, endTime;   // STARTTIME, ENDTIME, seconds since midnight
};

struct DeadHeadFigures {
    QString runId;
    bool computed = false;  // False: the run keeps the reset values (0 minutes, no times, flags False)
    double minutesBefore = 0.0, minutesAfter = 0.0;  // DEADHEAD_BEFORE_TIME, DEADHEAD_AFTER_TIME
    std::optional<double> milesBefore, milesAfter;   // DEADHEAD_MILES_BEFORE, DEADHEAD_MILES_AFTER
    std::optional<int> beforeStartTime;  // DEADHEAD_BEFORE_STARTTIME: when the leg before the run begins
    std::optional<int> afterEndTime;     // DEADHEAD_AFTER_STARTTIME: when the leg after the run ends
    bool showBothBeg = false;            // SHOW_BOTH_BEG: the leg after the run goes back to the garage
    bool showBothEnd = false;            // SHOW_BOTH_END: the leg before the run comes from the garage
};

struct RouteDeadHead {
    std::vector<DeadHeadFigures> runs;  // the runs with times by STARTTIME, ENDTIME; then those without times
    bool result = true;                 // every run had a first stop and times, and every leg was found
    bool deadError() const { return !result; }  // ROUTE.DEADERROR
};

// One route. `gap` is DISTRICT.BACK_TO_GARAGE_GAP in minutes (Null counts as 0): a pause shorter than it is
// driven from run to run; an equal or longer one goes back to the garage. Moved times are rounded to the
// second.
RouteDeadHead calcRouteDeadHead(std::vector<DeadHeadRun> runs, int garageStopId, std::optional<int> gap,
                                const TravelTable& travel);

struct DeadHeadRoute {
    int routeId = 0;       // INT_ROUTEID
    int garageStopId = 0;  // GARAGE_STOPID (Null counts as 0)
    std::vector<DeadHeadRun> runs;
};

struct DistrictDeadHead {
    std::vector<std::pair<int, RouteDeadHead>> routes;  // by route id
    int failedRoutes = 0;                               // routes with DEADERROR
};

// Every route, in route-id order.
DistrictDeadHead calcAllRoutesDeadHead(std::vector<DeadHeadRoute> routes, std::optional<int> gap,
                                       const TravelTable& travel);

// The closing message of the recalculation of all routes.
QString deadHeadSummaryText(int routes, int failedRoutes);

}  // namespace zv::runs
