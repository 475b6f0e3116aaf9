#pragma once
// The SQL of a run's stops: the run's own list, the stops found by a search, and applying one click
// of the work-with-stops window (its STOP_RIDEKIND writes and RUNLOG rows) in one transaction.

#include <QDateTime>

#include "platform/db/database.h"
#include "runs/stops/run_stop_changes.h"

namespace zv::runs {

// The run's STOP_RIDEKIND rows with their stops, by RUNSEQ, then ID.
db::Rows loadRunStops(db::Connection& db, const QString& runId);

// The stop statement the map traces: the run's stops by RUNSEQ, then ID, directional ones included.
db::Sql runStopStatement(const QString& runId);

// What kept a click's change from being written: another desktop changed the rows meanwhile.
struct RunStopConflict {
    QString stopId;    // empty: the run itself is no longer on record
    QString otherRun;  // the run that the stop's row is on now
};

// Writes the change and its log rows in one transaction; nothing when it is empty. Nothing either, and
// the conflict, when the change would put stops on a run that is no longer on record, or would touch a
// row that another run holds now: the lists it was made from are stale, and writing it would take that
// stop (and its passengers) off the other run unlogged.
std::optional<RunStopConflict> applyRunStopChange(db::Connection& db, const QString& runId,
                                                  const RunStopChange& change, const QString& userId,
                                                  const QDateTime& now);

// SYSTEM.NEEDDEADHEADBUILD = True on the one SYSTEM row.
void markDeadHeadRebuild(db::Connection& db);

}  // namespace zv::runs

namespace zv::runs {

// RUN.REGENERATE = True: the run must be traced again (also when the editor's save was refused).
void markRunForTracing(db::Connection& db, const QString& runId);

// DISTRICT.RunCost, the cost the map minimises; "seconds" when there is none.
QString districtRunCost(db::Connection& db);

}  // namespace zv::runs

namespace zv::runs {

// Why one stop may not be deleted.
struct StopDeleteRefusal {
    bool hasPassengers = false;  // a trip-type row with NUM_STUDENTS other than 0
    bool onRun = false;          // a trip-type row on a run
};
StopDeleteRefusal stopDeleteRefusal(db::Connection& db, qint64 intStopId);

// Deletes a stop with its trip-type rows; student trips that named it get INT_STOPID 0. One transaction.
void deleteStop(db::Connection& db, qint64 intStopId);

// The distinct INT_STOPID values of a search, ascending.
std::vector<qint64> searchStopIds(db::Connection& db, const db::Sql& search);

// Delete ALL: of the given stops, each regular stop that has trip-type rows and none of them on a run is
// deleted with its rows, and the student trips that named it get INT_STOPID 0; one transaction.
// Returns how many stops were deleted.
int deleteRegularStopsOffRuns(db::Connection& db, const std::vector<qint64>& intStopIds);

}  // namespace zv::runs
