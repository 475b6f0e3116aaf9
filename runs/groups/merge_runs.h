#pragma once
// Merge runs: every stop of one run moves, in its order, to the end of another run, and each move is
// written to the run activity log (code 5). The rows are read first, then moved and logged in one
// transaction. The RUN rows, times, totals, warnings and flags of both runs stay as they are.

#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/db/database.h"

namespace zv::runs {

struct MergeOutcome {
    enum class Kind { Merged, NoRunChosen, NothingToMerge, ReceivingRunGone };
    Kind kind = Kind::Merged;
    int moved = 0;
    QString receivingRun, mergedRun;  // trimmed ids
};

// `progress(k, total)` after each stop moved (inside the transaction; it may repaint, not wait).
MergeOutcome mergeRuns(db::Connection& zivavid, const QString& receivingRun, const QString& mergedRun,
                       const QString& userId, const QDateTime& now,
                       const std::function<void(int, int)>& progress = {});

QString mergeDescription(const QString& mergedRun, int oldSeq, const QString& receivingRun, int newSeq);
QString mergeProgressText(int k, int total);  // "Merged stop: 2 of 3 total stops."
QString mergeDoneText(const QString& mergedRun, const QString& receivingRun);  // "All stops of run: …"
QString mergeRefusedText(MergeOutcome::Kind kind, const QString& mergedRun, const QString& receivingRun = {});

}  // namespace zv::runs
