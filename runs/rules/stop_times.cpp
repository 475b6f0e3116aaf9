/*
 * Works out the arrival times of a run from one known time. calcTimes drops directional rows,
 * sorts the rest and picks the anchor row, then adds or subtracts the steps from stepsBetween
 * outward from it. Filtering and sorting must come first, because steps and repeats are defined
 * between neighbouring rows. The sums run unfolded past midnight and are brought into one day only
 * in the result.
 */
#include "runs/rules/stop_times.h"

#include <algorithm>

namespace zv::runs {

TimeMode timeModeFromText(const QString& mode) {
    const QString word = mode.trimmed();
    if (word == QLatin1String("Start")) {
        return TimeMode::Start;
    }
    if (word == QLatin1String("MID")) {
        return TimeMode::Mid;
    }
    return TimeMode::End;
}

bool isDirectionalType(const QString& stopType) {
    return stopType.trimmed().compare(QLatin1String("DIRECTIONAL"), Qt::CaseInsensitive) == 0;
}

namespace {

// Seconds from the arrival at stops[i - 1] to the arrival at stops[i]. A repeated stop is reached at once;
// the load that delays the next stop is that of the first row of the repeated group.
std::vector<long long> stepsBetween(const std::vector<TimedStop>& stops) {
    std::vector<long long> steps(stops.size(), 0);
    std::size_t groupHead = 0;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const bool repeats = stops[i].intStopId > 0 && stops[i].intStopId == stops[i - 1].intStopId;
        if (repeats) {
            continue;
        }
        // Load and drive are summed before rounding: 1 load minute and 2.5 drive minutes make one
        // step of 210 seconds.
        const double minutes =
            stops[groupHead].loadMinutes.value_or(0.0) + stops[i].driveMinutes.value_or(0.0);
        steps[i] = minutesToSeconds(minutes);
        groupHead = i;
    }
    return steps;
}

}  // namespace

std::optional<StopTimes> calcTimes(std::vector<TimedStop> stops, TimeMode mode, int time,
                                   std::optional<long long> anchorId) {
    std::erase_if(stops, [](const TimedStop& s) { return isDirectionalType(s.stopType); });
    if (stops.empty()) {
        return std::nullopt;
    }
    std::stable_sort(stops.begin(), stops.end(), [](const TimedStop& a, const TimedStop& b) {
        return a.runSeq != b.runSeq ? a.runSeq < b.runSeq : a.id < b.id;
    });

    std::size_t anchor = 0;
    if (mode == TimeMode::End) {
        anchor = stops.size() - 1;
    } else if (mode == TimeMode::Mid) {
        const auto found = std::find_if(stops.begin(), stops.end(), [&](const TimedStop& s) {
            // Given an anchor id, stored times are not looked at; otherwise both times are folded,
            // so 86460 matches 60.
            return anchorId ? s.id == *anchorId : s.time && wrapDay(*s.time) == wrapDay(time);
        });
        if (found == stops.end()) {
            return std::nullopt;
        }
        anchor = static_cast<std::size_t>(found - stops.begin());
    }

    const std::vector<long long> steps = stepsBetween(stops);
    std::vector<long long> at(stops.size(), 0);
    at[anchor] = time;
    for (std::size_t i = anchor + 1; i < stops.size(); ++i) {
        at[i] = at[i - 1] + steps[i];
    }
    // The index is unsigned, so it is tested before it is lowered; an anchor of 0 skips the loop.
    // With steps 0, 60, 90 and row 1 anchored at 1000, the times are 940, 1000, 1090.
    for (std::size_t i = anchor; i-- > 0;) {
        at[i] = at[i + 1] - steps[i + 1];
    }

    StopTimes result;
    result.startTime = wrapDay(at.front());
    result.endTime = wrapDay(at.back());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].updateTime) {
            result.writes.push_back({stops[i].id, wrapDay(at[i])});
        }
    }
    return result;
}

}  // namespace zv::runs
