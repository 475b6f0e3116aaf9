/*
 * Appends one row to RUNLOG with bound values, on the caller's connection and inside the caller's
 * transaction.
 */
#include "runs/store/run_log_store.h"

#include "platform/system/texts.h"

namespace zv::runs {

void writeRunLog(db::Connection& db, const QString& runId, const RunLogEntry& entry, const QString& userId,
                 const QDateTime& when) {
    // USER is quoted because it is a reserved word in SQL; an empty intStopId is bound as NULL.
    db.execute({QStringLiteral("INSERT INTO RUNLOG (RUNID, INT_STOPID, STOPID, RIDEKIND, LOGDATE, \"USER\", "
                               "ACTIVITYCODE, DESCRIPTION) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {runId.trimmed(), entry.intStopId ? QVariant(*entry.intStopId) : QVariant(), entry.stopId,
                 entry.ridekind, text::isoStamp(when), userId, entry.activityCode, entry.description}});
}

}  // namespace zv::runs
