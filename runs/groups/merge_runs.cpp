/*
 * Moves the stops of one run behind those of another and words the result. mergeRuns checks the
 * ids, collects the rows, then renumbers and logs them one by one, and commits after the last;
 * every refusal returns before anything is written. A refusal comes back as the kind of the
 * MergeOutcome, which mergeRefusedText turns into a message.
 */
#include "runs/groups/merge_runs.h"

#include <vector>

#include "runs/store/run_log_store.h"

namespace zv::runs {

MergeOutcome mergeRuns(db::Connection& zivavid, const QString& receivingRun, const QString& mergedRun,
                       const QString& userId, const QDateTime& now,
                       const std::function<void(int, int)>& progress) {
    MergeOutcome outcome;
    outcome.receivingRun = receivingRun.trimmed();
    outcome.mergedRun = mergedRun.trimmed();
    if (outcome.mergedRun.isEmpty()) {
        outcome.kind = MergeOutcome::Kind::NoRunChosen;
        return outcome;
    }
    db::Transaction tx(zivavid);
    // Stops moved onto a run that another desktop deleted meanwhile would be on no run anyone can open.
    if (!zivavid.firstRow(db::Sql("SELECT 1 FROM RUN WHERE RUN = ?", {outcome.receivingRun}))) {
        outcome.kind = MergeOutcome::Kind::ReceivingRunGone;
        return outcome;
    }
    // The receiving run's id as stored and its highest sequence; an empty run numbers from 1.
    QString receiving = outcome.receivingRun;
    int last = 0;
    if (const auto top = zivavid.firstRow(
            db::Sql("SELECT RUN, RUNSEQ FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ DESC LIMIT 1",
                    {receiving}))) {
        // The stored id replaces the trimmed one, so the moved rows carry exactly the RUN value of
        // the rows already there.
        receiving = top->text(QStringLiteral("RUN"));
        last = static_cast<int>(top->integer(QStringLiteral("RUNSEQ")));
    }
    struct Moving {
        qint64 id, intStopId;
        int seq;
        QString ridekind, stopId;
    };
    // Collected in full before the first UPDATE, which changes the very column this query selects
    // by.
    std::vector<Moving> rows;
    // The LEFT JOIN keeps a row whose STOP record is missing, so it moves with the rest. The ID
    // settles the order of rows with the same RUNSEQ.
    zivavid.forEach(
        db::Sql("SELECT SR.ID, SR.INT_STOPID, SR.RUNSEQ, SR.RIDEKIND, STOP.STOPID FROM STOP_RIDEKIND "
                "AS SR LEFT JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID WHERE SR.RUN = ? "
                "ORDER BY SR.RUNSEQ, SR.ID",
                {outcome.mergedRun}),
        [&](const db::Row& row) {
            rows.push_back({row.integer(QStringLiteral("ID")), row.integer(QStringLiteral("INT_STOPID")),
                            static_cast<int>(row.integer(QStringLiteral("RUNSEQ"))),
                            row.text(QStringLiteral("RIDEKIND")), row.text(QStringLiteral("STOPID"))});
        });
    if (rows.empty()) {
        outcome.kind = MergeOutcome::Kind::NothingToMerge;
        return outcome;
    }
    const int total = static_cast<int>(rows.size());
    // The new numbers run on without gaps: with a highest sequence of 7 in the receiving run,
    // stops numbered 1, 2 and 5 become 8, 9 and 10.
    for (const Moving& m : rows) {
        ++last;
        zivavid.execute(
            db::Sql("UPDATE STOP_RIDEKIND SET RUN = ?, RUNSEQ = ? WHERE ID = ?", {receiving, last, m.id}));
        RunLogEntry entry;
        entry.activityCode = 5;
        entry.intStopId = m.intStopId;
        entry.stopId = m.stopId;
        entry.ridekind = m.ridekind;
        // The log entry is filed under the receiving run; the old run and the old sequence stand
        // only in this description.
        entry.description = mergeDescription(outcome.mergedRun, m.seq, receiving.trimmed(), last);
        writeRunLog(zivavid, receiving, entry, userId, now);
        ++outcome.moved;
        // The callback is optional, and calling an empty std::function would throw.
        if (progress) {
            progress(outcome.moved, total);
        }
    }
    tx.commit();
    // The kind is still the default, Merged, as only the refusals change it.
    return outcome;
}

QString mergeDescription(const QString& mergedRun, int oldSeq, const QString& receivingRun, int newSeq) {
    // All four values go in with one arg() call, so a "%" followed by a digit in a run id is not
    // taken for a place to fill.
    return QStringLiteral(
               "Stop Merged From run: %1 with the sequence of: %2 to new run: %3 with a new sequence of: %4")
        .arg(mergedRun.trimmed(), QString::number(oldSeq), receivingRun.trimmed(), QString::number(newSeq));
}

QString mergeProgressText(int k, int total) {
    return QStringLiteral("Merged stop: %1 of %2 total stops.").arg(k).arg(total);
}

QString mergeDoneText(const QString& mergedRun, const QString& receivingRun) {
    return QStringLiteral("All stops of run: %1 merged to run: %2.")
        .arg(mergedRun.trimmed(), receivingRun.trimmed());
}

// Meant for refusals only: any kind other than the two tested, Merged included, gets the text
// about a run without stops.
QString mergeRefusedText(MergeOutcome::Kind kind, const QString& mergedRun, const QString& receivingRun) {
    if (kind == MergeOutcome::Kind::ReceivingRunGone) {
        return QStringLiteral(
                   "Oops, the run %1 is no longer on record.  It may have been deleted by another "
                   "user.  Nothing was merged.")
            .arg(receivingRun.trimmed());
    }
    if (kind == MergeOutcome::Kind::NoRunChosen) {
        return QStringLiteral("Please select a run to merge with the original run.  Nothing was merged.");
    }
    return QStringLiteral("Run %1 has no stops to merge into this run.  Nothing was merged.")
        .arg(mergedRun.trimmed());
}

}  // namespace zv::runs
