#pragma once
// Calc_Times: the arrival times of a run's stops, propagated from one end of the run or from a middle stop.
//
// A stop's arrival is the previous stop's arrival plus the previous stop's load minutes plus its own drive
// minutes. Each step is rounded to whole seconds, so walking forward and walking backward give the same
// times. The rows are taken by RUNSEQ, then ID; directional rows are neither timed nor counted.

#include "runs/rules/time_of_day.h"

#include <QString>
#include <optional>
#include <vector>

namespace zv::runs {

struct TimedStop {
    long long id = 0;                    // the row's key (STOP_RIDEKIND.ID, or the work row's)
    int intStopId = 0;                   // INT_STOPID
    int runSeq = 0;                      // RUNSEQ
    std::optional<double> loadMinutes;   // LOAD_TIME; Null counts as 0
    std::optional<double> driveMinutes;  // TIME_TOSTOP; Null counts as 0
    bool updateTime = true;              // UPDATE_TIME: False locks the stored time
    QString stopType;                    // STOPTYPE
    std::optional<int> time;             // TIME_AT_STOP as stored, seconds since midnight
};

enum class TimeMode { Start, Mid, End };

// The mode word callers pass: trimmed "Start" and "MID" exactly; any other text ("End", "END") walks
// backward.
TimeMode timeModeFromText(const QString& mode);

struct StopTimeWrite {
    long long id = 0;
    int time = 0;  // seconds since midnight
};

struct StopTimes {
    std::vector<StopTimeWrite> writes;  // only rows whose UPDATE_TIME is True, in run order
    int startTime = 0;                  // the first timed stop's arrival
    int endTime = 0;                    // the last timed stop's arrival
    // What Calc_Times hands back: the end time for "Start", the start time for "End" and "MID".
    int otherEnd(TimeMode mode) const { return mode == TimeMode::Start ? endTime : startTime; }
};

// True for a row that is only a routing point (STOPTYPE "DIRECTIONAL", trimmed, any case).
bool isDirectionalType(const QString& stopType);

// "Start": forward from the first stop at `time`. "End": backward from the last stop. "MID": both ways from
// the anchor row, which is the row `anchorId` names, else the first row (by RUNSEQ, ID) whose stored time is
// `time`. A row holding the INT_STOPID of the row before it is the same stop again: it gets the same time,
// and its own drive and load minutes are not counted. A locked row is not written, but the clock runs on
// through it. No result for a run without timed stops, or for "MID" without an anchor row.
std::optional<StopTimes> calcTimes(std::vector<TimedStop> stops, TimeMode mode, int time,
                                   std::optional<long long> anchorId = std::nullopt);

}  // namespace zv::runs
