#pragma once
// Two runs of one route must not overlap: the interval test and the route conflict check's pairs and texts.

#include <QString>
#include <optional>
#include <vector>

namespace zv::routes {

// A run's interval as listed: its start and end as times of day in seconds since midnight, none when the
// run has no time there (or one that is not a time). An interval whose end is before its start passes
// midnight.
struct RunInterval {
    std::optional<int> start, end;
};

// Time_Overlap: whether the two intervals meet. An interval with one end missing is the instant of its
// other end; one with both missing meets nothing. Both intervals are split at midnight when they pass it,
// and shared end points count.
bool timeOverlap(RunInterval first, RunInterval second);

// A listed run of a route, in list order.
struct ListedRun {
    QString runId;
    QString startText, endText;  // as listed: "7:30:00 AM", or one blank
    RunInterval interval;
};

// The run's interval from its listed texts.
RunInterval intervalOf(const QString& startText, const QString& endText);

struct RouteConflict {
    QString runId1, runId2;  // the earlier and the later listed run, trimmed
    QString text;            // WARNINGTEXT
};

// Every pair i < j of listed runs that overlap, in order.
std::vector<RouteConflict> routeConflicts(const std::vector<ListedRun>& runs);

// The message after a conflict check that recorded at least one conflict.
QString conflictMessageText();
QString conflictMessageTitle();

}  // namespace zv::routes
