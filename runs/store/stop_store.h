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

// Writes the change and its log rows in one transaction; nothing when it is empty.
void applyRunStopChange(db::Connection& db, const QString& runId, const RunStopChange& change,
                        const QString& userId, const QDateTime& now);

// SYSTEM.NEEDDEADHEADBUILD = True on the one SYSTEM row.
void markDeadHeadRebuild(db::Connection& db);

}  // namespace zv::runs

namespace zv::runs {

// RUN.REGENERATE = True: the run must be traced again (also when the editor's save was refused).
void markRunForTracing(db::Connection& db, const QString& runId);

// DISTRICT.RunCost, the cost the map minimises; "seconds" when there is none.
QString districtRunCost(db::Connection& db);

}  // namespace zv::runs
