#pragma once
// Reads what the time lines show: the time zones and code lists once at opening, the runs of a
// selection at every load, and one run for the run inquiry. Empty tables give lists that hold only
// their catch-all entry; Null values are none, never an error.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "runs/timeline/timeline_model.h"

namespace zv::runs::timeline {

// The zones of CLOCKBELTS with the catch-all zone, and the school, school-type, trip-type and
// location lists, each with its catch-all entry; no runs yet.
TimeLineData readTimeLineCodes(db::Connection& routing);

// A run of a selection row: the columns of RUN with the route's ROUTEID, VEHICLE, GARAGE_STOPID and
// DEADERROR and the school's CAMPUSKIND, whichever of them the row has. A time's date part is
// passed over.
TimeLineRun runOfRow(const db::Row& row);

// Empties the runs and counters and loads the runs of `selection`, in its order, skipping rows
// without a run (a route without runs).
void loadRuns(TimeLineData& data, db::Connection& routing, const db::Sql& selection);

// The run inquiry: one RUN row as the window shows it, Null texts one blank and Null numbers 0.
struct RunInquiry {
    QString runId;
    QString description;
    QString startTime;
    QString endTime;
    QString bellTime;
    QString school;
    QString ridekind;
    QString deadHeadBegTime;
    QString deadHeadBegMin;
    QString deadHeadEndTime;
    QString deadHeadEndMin;
    QString legclan;
    QString location;
    QString stops;
    QString numPass;
    QString miles;
    QString numMinutes;
};
// Nothing when no RUN row has the id any more.
std::optional<RunInquiry> readRunInquiry(db::Connection& routing, const QString& runId);

}  // namespace zv::runs::timeline
