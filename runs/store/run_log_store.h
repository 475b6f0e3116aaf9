#pragma once
// The run activity log RUNLOG: one row per change of a run's stops.

#include <QDateTime>

#include "platform/db/database.h"
#include "runs/stops/run_stop_changes.h"

namespace zv::runs {

// Adds one RUNLOG row; the caller holds the transaction.
void writeRunLog(db::Connection& db, const QString& runId, const RunLogEntry& entry, const QString& userId,
                 const QDateTime& when);

}  // namespace zv::runs
