#pragma once
// The report work tables TEMP_RUNSTOPS and TEMP_STUSTOP of the work database, filled run by run:
// for each run PrepStops and then Prep_Students, after the last run Update_StopCounts once.
// Each step throws zv::Error; what it wrote before the error stays.

#include <QString>
#include <span>

#include "foundation/context.h"
#include "reports/preparation/status_window.h"

namespace zv::reports {

struct PrepStopsArgs {
    QString runCode;
    bool pickupRun = false;  // decides the action at school stops
    StatusMode mode = StatusMode::None;
    qint64 stopCount = 0;     // expected stop entries, for the bar only
    bool stopsOnly = false;   // no students follow: no half-way mark
    bool clearFirst = false;  // empty TEMP_RUNSTOPS first
};

// The run's stop visits (regular, school and garage stops) in run order, one row a visit, with the
// run's, stop's, school's and route's columns and the action at the stop. A stop that follows
// itself at the next sequence is merged into one row. Appends a trace of the rows to log.txt.
void PrepStops(AppContext& ctx, const PrepStopsArgs& args, StatusWindow* status = nullptr);

struct PrepStudentsArgs {
    QString runCode;
    StatusMode mode = StatusMode::None;
    qint64 studentCount = 0;  // expected trips, for the bar only
    bool clearFirst = false;  // empty TEMP_STUSTOP first
};

// The run's student trips: a row at the student's own stop and, for pick-ups, unloads and
// transfers on, one at the run's school stop of the student's school. Needs PrepStops' rows.
void Prep_Students(AppContext& ctx, const PrepStudentsArgs& args, StatusWindow* status = nullptr);

// Adds the student rows' counts per stop, run and action to the stop rows: Pickup ("P"), Unload
// ("U", "XU"), TransferOn ("XO"), and totalstus, the sum over the stop's groups.
void Update_StopCounts(AppContext& ctx, StatusMode mode = StatusMode::None, StatusWindow* status = nullptr);

// The letters of the days set, from Monday: M T W Th F S Su run together, "" when none. Every
// frequency text of the reports is made of these.
QString weekdayLetters(std::span<const bool> days);
// The weekday letters of a trip: M T W Th F S Su run together, " " when none.
QString tripFrequency(const bool (&days)[7]);

// The action at a new stop row, by stop type, the run's direction and the trip type's category.
QString stopAction(const QString& stopType, bool pickupRun, qint64 category);
// The action of a row that the next entry of the same stop merges into.
QString mergedAction(const QString& existing, qint64 laterCategory);

}  // namespace zv::reports
