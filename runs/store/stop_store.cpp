/*
 * Reads and writes the stops of a run and deletes stops. applyRunStopChange() first has
 * staleRows() compare the change with the rows as they are now, then writes rows and log in the
 * same transaction. Both delete functions go through deleteStopRows(). deleteStop() does not
 * consult stopDeleteRefusal(), so a caller that wants the refusal must ask for it beforehand.
 */
#include "runs/store/stop_store.h"

#include "platform/system/texts.h"
#include "runs/store/run_log_store.h"

namespace zv::runs {

// The inner join leaves out a row whose stop is gone. The ID settles rows with the same RUNSEQ,
// which keeps the order repeatable.
db::Rows loadRunStops(db::Connection& db, const QString& runId) {
    return db.rows(
        {QStringLiteral("SELECT STOP.STOPID, STOP.ADDR1, STOP.STOPTYPE, STOP.SCHOOL, STOP.DESCRIPTION, "
                        "STOP_RIDEKIND.TIME_AT_STOP, STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.RIDEKIND, "
                        "STOP_RIDEKIND.TIME_TOSTOP, STOP_RIDEKIND.DIST_TOSTOP, STOP_RIDEKIND.LOAD_TIME, "
                        "STOP_RIDEKIND.CUM_TIME, STOP_RIDEKIND.CUM_MILES, STOP_RIDEKIND.RUN, "
                        "STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.INT_STOPID, STOP_RIDEKIND.ID "
                        "FROM STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID "
                        "WHERE STOP_RIDEKIND.RUN = ? ORDER BY STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID"),
         {runId.trimmed()}});
}

db::Sql runStopStatement(const QString& runId) {
    return {QStringLiteral("SELECT STOP.STOPID, STOP.STOPTYPE, STOP.SCHOOL, STOP.DESCRIPTION, STOP.ADDR1, "
                           "STOP.XPos, STOP.YPos, STOP_RIDEKIND.RIDEKIND, STOP_RIDEKIND.RUN, "
                           "STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.LOAD_TIME, "
                           "STOP.INT_STOPID FROM STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID = "
                           "STOP_RIDEKIND.INT_STOPID WHERE STOP_RIDEKIND.RUN = ? "
                           "ORDER BY STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID"),
            {runId.trimmed()}};
}

namespace {

// Returns the first conflict found, none when the change may be written. It must run inside the
// transaction that does the writing, so that check and writes belong together.
std::optional<RunStopConflict> staleRows(db::Connection& db, const QString& run,
                                         const RunStopChange& change) {
    // The run has to exist only when rows are put on it; a change that just deletes, takes off or
    // renumbers passes without it.
    if ((!change.putOnRun.empty() || !change.newRows.empty()) &&
        !db.firstRow({QStringLiteral("SELECT 1 FROM RUN WHERE RUN = ?"), {run}})) {
        return RunStopConflict{};
    }
    // New rows are absent here, having no ID yet.
    std::vector<qint64> ids;
    for (const auto* writes : {&change.putOnRun, &change.seqWrites}) {
        for (const SeqWrite& w : *writes) {
            ids.push_back(w.id);
        }
    }
    ids.insert(ids.end(), change.deleteRows.begin(), change.deleteRows.end());
    ids.insert(ids.end(), change.takeOffRows.begin(), change.takeOffRows.end());
    for (const qint64 id : ids) {
        // For run 12, a row whose RUN is null, blank or 12 with blanks around it passes, and a row
        // on 15 is the conflict. An ID no longer in the table yields no row and does not stop the
        // change.
        const auto row = db.firstRow(
            {QStringLiteral("SELECT SR.RUN, STOP.STOPID FROM STOP_RIDEKIND AS SR LEFT JOIN STOP ON "
                            "STOP.INT_STOPID = SR.INT_STOPID WHERE SR.ID = ? AND TRIM(COALESCE(SR.RUN, '')) "
                            "COLLATE NOCASE NOT IN ('', ?)"),
             {id, run}});
        if (row) {
            return RunStopConflict{row->text("STOPID").trimmed(), row->text("RUN").trimmed()};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RunStopConflict> applyRunStopChange(db::Connection& db, const QString& runId,
                                                  const RunStopChange& change, const QString& userId,
                                                  const QDateTime& now) {
    if (change.empty()) {
        return std::nullopt;
    }
    const QString run = runId.trimmed();
    const QString stamp = text::isoStamp(now);
    db::Transaction tx(db);
    if (auto conflict = staleRows(db, run, change)) {
        return conflict;  // rolled back: nothing was written
    }
    for (const SeqWrite& w : change.putOnRun) {
        db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET RUN = ?, RUNSEQ = ? WHERE ID = ?"),
                    {run, w.seq, w.id}});
    }
    // A new row starts active, with no students and zero times and distances; TIME_AT_STOP is not
    // set.
    for (const NewRunRow& row : change.newRows) {
        db.execute(
            {QStringLiteral("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, NUM_STUDENTS, "
                            "LOAD_TIME, DIST_TOSTOP, CUM_TIME, CUM_MILES, ACTIVE, STATUSCHGDT, CREATEDDT, "
                            "CHANGEDDT, CREATEDBY, CHANGEDBY) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 1, ?, ?, ?, "
                            "?, ?)"),
             {row.intStopId, row.ridekind, run, row.seq, stamp, stamp, stamp, userId, userId}});
    }
    for (const qint64 id : change.deleteRows) {
        db.execute({QStringLiteral("DELETE FROM STOP_RIDEKIND WHERE ID = ?"), {id}});
    }
    for (const qint64 id : change.takeOffRows) {
        // The row itself stays, with its stop and trip type. The single blank reads as no run in
        // staleRows() and in the stop search, as both trim it.
        db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET RUN = ' ', RUNSEQ = 0 WHERE ID = ?"), {id}});
    }
    // Comes after the other row writes, so its number stands for an ID that is also in putOnRun.
    for (const SeqWrite& w : change.seqWrites) {
        db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET RUNSEQ = ? WHERE ID = ?"), {w.seq, w.id}});
    }
    for (const RunLogEntry& entry : change.log) {
        writeRunLog(db, run, entry, userId, now);
    }
    tx.commit();
    return std::nullopt;
}

void markDeadHeadRebuild(db::Connection& db) {
    db::Transaction tx(db);
    // MIN(rowid) limits the write to one row; an empty SYSTEM table gives null there, and nothing
    // is updated.
    db.execute("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 1 WHERE rowid = (SELECT MIN(rowid) FROM SYSTEM)");
    tx.commit();
}

}  // namespace zv::runs

namespace zv::runs {

void markRunForTracing(db::Connection& db, const QString& runId) {
    db::Transaction tx(db);
    db.execute({QStringLiteral("UPDATE RUN SET REGENERATE = 1 WHERE TRIM(RUN) = ? COLLATE NOCASE"),
                {runId.trimmed()}});
    tx.commit();
}

QString districtRunCost(db::Connection& db) {
    const QString cost = db.scalar("SELECT RunCost FROM DISTRICT LIMIT 1").toString().trimmed();
    return cost.isEmpty() ? QStringLiteral("seconds") : cost;
}

}  // namespace zv::runs

namespace zv::runs {

StopDeleteRefusal stopDeleteRefusal(db::Connection& db, qint64 intStopId) {
    // The flags gather over all the stop's rows: students on one row and a run on another set
    // both. A stop without rows leaves both false.
    StopDeleteRefusal r;
    db.forEach(
        {QStringLiteral("SELECT NUM_STUDENTS, RUN FROM STOP_RIDEKIND WHERE INT_STOPID = ?"), {intStopId}},
        [&](const db::Row& row) {
            r.hasPassengers = r.hasPassengers || row.integer("NUM_STUDENTS") != 0;
            r.onRun = r.onRun || !db::isNone(row.value("RUN"));
        });
    return r;
}

namespace {

// Opens no transaction, so each caller must hold one; otherwise a failure midway could leave trips
// cleared and the stop still there.
void deleteStopRows(db::Connection& db, qint64 intStopId) {
    db.execute(
        {QStringLiteral("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = 0 WHERE INT_STOPID = ?"), {intStopId}});
    db.execute({QStringLiteral("DELETE FROM STOP_RIDEKIND WHERE INT_STOPID = ?"), {intStopId}});
    db.execute({QStringLiteral("DELETE FROM STOP WHERE INT_STOPID = ?"), {intStopId}});
}

}  // namespace

void deleteStop(db::Connection& db, qint64 intStopId) {
    db::Transaction tx(db);
    deleteStopRows(db, intStopId);
    tx.commit();
}

std::vector<qint64> searchStopIds(db::Connection& db, const db::Sql& search) {
    std::vector<qint64> ids;
    // The search becomes a subquery, so it must yield INT_STOPID. Wrapping adds no marks, and its
    // values bind unchanged. DISTINCT is needed because the trip type form repeats a stop for each
    // of its trip types.
    db.forEach({QStringLiteral("SELECT DISTINCT INT_STOPID FROM (") + search.text +
                    QStringLiteral(") ORDER BY INT_STOPID"),
                search.params},
               [&](const db::Row& row) { ids.push_back(row.integer("INT_STOPID")); });
    return ids;
}

int deleteRegularStopsOffRuns(db::Connection& db, const std::vector<qint64>& intStopIds) {
    db::Transaction tx(db);
    int deleted = 0;
    for (const qint64 id : intStopIds) {
        // An aggregate without GROUP BY gives one row even when nothing matches, so N = 0 covers a
        // missing stop, one that is not regular and one without trip type rows. The passenger
        // count plays no part.
        const auto row = db.firstRow(
            {QStringLiteral(
                 "SELECT COUNT(SR.ID) AS N, SUM(CASE WHEN TRIM(COALESCE(SR.RUN, '')) <> '' THEN 1 ELSE 0 "
                 "END) AS ON_RUN FROM STOP JOIN STOP_RIDEKIND AS SR ON SR.INT_STOPID = STOP.INT_STOPID "
                 "WHERE STOP.INT_STOPID = ? AND TRIM(STOP.STOPTYPE) = 'REGULAR' COLLATE NOCASE"),
             {id}});
        // Three rows with one on a run give N 3 and ON_RUN 1: skipped. An ID listed twice has N 0
        // the second time and is not counted again.
        if (!row || row->integer("N") == 0 || row->integer("ON_RUN") != 0) {
            continue;
        }
        deleteStopRows(db, id);
        ++deleted;
    }
    tx.commit();
    return deleted;
}

}  // namespace zv::runs
