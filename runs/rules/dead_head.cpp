/*
 * Works out the empty legs around each run of a route and, on top of that, for a whole set of
 * routes. A TravelTable is filled first and then only read: calcRouteDeadHead orders the runs,
 * chooses garage or neighbouring run for each leg and looks the leg up. A leg or run that cannot
 * be worked out clears the route's result but does not stop the rest, and calcAllRoutesDeadHead
 * counts such routes.
 */
#include "runs/rules/dead_head.h"

#include "runs/rules/time_of_day.h"

#include <algorithm>

namespace zv::runs {

void TravelTable::add(int destStopId, int endpointStopId, std::optional<double> minutes,
                      std::optional<double> miles) {
    // This row marks the stop as unplaced and is still stored as a pair below.
    if (endpointStopId == static_cast<int>(kStopNotOnNetwork)) {
        m_unplaced.emplace(destStopId, true);
    }
    Travel travel{minutes.value_or(kTravelNotFound), miles};
    // Covers stored codes as well as Null minutes: miles beside a -1 or -3 are dropped, so they
    // cannot enter a result.
    if (!travel.found()) {
        travel.miles.reset();
    }
    m_pairs.emplace(key(destStopId, endpointStopId), travel);  // the first row of a pair holds
}

// Pairs are kept under the order they were added in, so (5, 9) and (9, 5) may both exist; the
// order asked for wins. The unplaced mark is consulted only after both fail, so a real row for the
// stop still counts.
Travel TravelTable::lookup(int a, int b) const {
    if (const auto it = m_pairs.find(key(a, b)); it != m_pairs.end()) {
        return it->second;
    }
    if (const auto it = m_pairs.find(key(b, a)); it != m_pairs.end()) {
        return it->second;
    }
    if (m_unplaced.contains(a)) {
        return Travel{kStopNotOnNetwork, std::nullopt};
    }
    return Travel{};
}

RouteDeadHead calcRouteDeadHead(std::vector<DeadHeadRun> runs, int garageStopId, std::optional<int> gap,
                                const TravelTable& travel) {
    RouteDeadHead route;
    // Runs lacking a start or end time go to the back, because the sort and the leg loop
    // dereference both times. The loop below may therefore touch only the first n runs.
    const auto timed = std::stable_partition(runs.begin(), runs.end(),
                                             [](const DeadHeadRun& r) { return r.startTime && r.endTime; });
    std::stable_sort(runs.begin(), timed, [](const DeadHeadRun& a, const DeadHeadRun& b) {
        return *a.startTime != *b.startTime ? *a.startTime < *b.startTime : *a.endTime < *b.endTime;
    });
    const auto n = static_cast<std::size_t>(timed - runs.begin());
    const int garageGap = gap.value_or(0);
    const auto first = [&](std::size_t j) { return runs[j].firstStop.value_or(0); };
    const auto last = [&](std::size_t j) { return runs[j].lastStop.value_or(0); };

    route.runs.reserve(runs.size());
    for (std::size_t j = 0; j < n; ++j) {
        DeadHeadFigures figures;
        figures.runId = runs[j].runId;
        // The run keeps its reset figures, but it stays in the sequence: its neighbours still
        // measure their pauses against its times.
        if (first(j) <= 0) {
            route.result = false;
            route.runs.push_back(std::move(figures));
            continue;
        }
        Travel before;
        // With a gap of 30, a run ending at 08:00 and the next starting at 08:20 are joined
        // directly; a start at 08:30 sends the bus to the garage. The test for the leg after a run
        // compares the same two times, so both runs agree on the choice.
        if (j == 0 || diffMinutes(*runs[j - 1].endTime, *runs[j].startTime) >= garageGap) {
            before = travel.lookup(garageStopId, first(j));
            figures.showBothEnd = true;
        } else {
            before = travel.lookup(last(j - 1), first(j));
        }
        Travel after;
        if (j + 1 == n || diffMinutes(*runs[j].endTime, *runs[j + 1].startTime) >= garageGap) {
            after = travel.lookup(last(j), garageStopId);
            figures.showBothBeg = true;
        } else {
            after = travel.lookup(last(j), first(j + 1));
        }

        // Set even when a leg is not found; its minutes then hold the -1 or -3 code, so a reader
        // must check for codes before adding minutes up.
        figures.computed = true;
        figures.minutesBefore = before.minutes;
        figures.minutesAfter = after.minutes;
        if (before.found()) {
            figures.milesBefore = before.miles;
            // A start of 28800 (08:00) with 12.5 minutes of travel gives 28800 - 750 = 28050, or
            // 07:47:30. A start of 300 with 10 minutes gives -300, which is why the result passes
            // through wrapDay.
            figures.beforeStartTime = wrapDay(*runs[j].startTime - minutesToSeconds(before.minutes));
        } else {
            route.result = false;
        }
        if (after.found()) {
            figures.milesAfter = after.miles;
            figures.afterEndTime = wrapDay(*runs[j].endTime + minutesToSeconds(after.minutes));
        } else {
            route.result = false;
        }
        route.runs.push_back(std::move(figures));
    }
    // Runs without times still get an entry, so the output has one for each input run.
    for (std::size_t j = n; j < runs.size(); ++j) {
        route.result = false;
        DeadHeadFigures figures;
        figures.runId = runs[j].runId;
        route.runs.push_back(std::move(figures));
    }
    return route;
}

DistrictDeadHead calcAllRoutesDeadHead(std::vector<DeadHeadRoute> routes, std::optional<int> gap,
                                       const TravelTable& travel) {
    std::stable_sort(routes.begin(), routes.end(),
                     [](const DeadHeadRoute& a, const DeadHeadRoute& b) { return a.routeId < b.routeId; });
    DistrictDeadHead district;
    district.routes.reserve(routes.size());
    for (DeadHeadRoute& r : routes) {
        // The runs are moved out, so after this call only the ids of r may be used. A route with
        // no runs comes back with result true and is not counted as failed.
        RouteDeadHead result = calcRouteDeadHead(std::move(r.runs), r.garageStopId, gap, travel);
        if (result.deadError()) {
            ++district.failedRoutes;
        }
        district.routes.emplace_back(r.routeId, std::move(result));
    }
    return district;
}

QString deadHeadSummaryText(int routes, int failedRoutes) {
    return QStringLiteral("Dead Head Time calculated for ") + QString::number(routes) +
           QStringLiteral(".  ") + QString::number(failedRoutes) +
           QStringLiteral(" Routes had 1 or more runs where the dead head time could not be calculated.");
}

}  // namespace zv::runs
