/*
 * Writes the sweep file of a group solve and words its messages and log lines. writeSweepFile
 * turns each run id into one record through sweepLine; the other functions only return text and
 * leave showing or logging it to the caller. Nothing is kept between calls.
 */
#include "runs/groups/group_solve.h"

#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::runs {

QString sweepLine(const QString& runId) {
    return runId.trimmed() + QStringLiteral("|||||0||");
}

QString runRefusedText(const QString& runId) {
    return runRecordRefusal(runId) + QStringLiteral("  The run is skipped.");
}

void writeSweepFile(const QString& progPath, const QStringList& runIds) {
    const QString folder = progPath.trimmed();
    const QString runs = sys::resolveCaseBlind(sys::joinPath(folder, QStringLiteral("Runs.txt")));
    if (sys::fileExists(runs)) {
        sys::copyFileExact(runs, sys::resolveCaseBlind(sys::joinPath(folder, QStringLiteral("RunsOld.txt"))));
        // A Runs.txt that cannot be removed ends the step here. With an empty list nothing would
        // overwrite it, and its old records would stay in place.
        if (!sys::removeFile(runs)) {
            throw Error(ErrPermissionDenied, QStringLiteral("Runs.txt could not be deleted: ") + runs);
        }
    }
    if (runIds.isEmpty()) {
        return;
    }
    // Each record ends in CR LF, the last one too: the ids 12 and 15 give
    // "12|||||0||\r\n15|||||0||\r\n".
    QByteArray content;
    for (const QString& id : runIds) {
        content += sweepLine(id).toUtf8() + "\r\n";
    }
    sys::writeFileAtomically(runs, content);
}

QString solveRunText(const QString& runId) {
    return QStringLiteral("Changed information for run: %1.").arg(runId.trimmed());
}

QString solveTimedOutText(const QString& runId, int minutes) {
    return QStringLiteral(
               "The map has not finished run %1 within %2 minutes.  The group solve stops here; the runs "
               "before "
               "it were solved.")
        .arg(runId.trimmed(), QString::number(minutes));
}

QString sweepTimedOutText(int minutes) {
    return QStringLiteral(
               "The removal of the map work files has not finished within %1 minutes.  The group solve stops "
               "before the first run.")
        .arg(minutes);
}

// The text ends in a space because GroupSolveWindow::log puts the date directly behind it.
QString savedRunLogLine(int stopsSaved) {
    return QStringLiteral(
               "In Group_Run_Solve, in Timer2 performed Command1_Click and about to see if Build_StopList "
               "should "
               "be run.  TotSavedRuns: %1 ")
        .arg(stopsSaved);
}

QString notSavedRunLogLine(const QString& runId) {
    return QStringLiteral(
               "In Group_Run_Solve, run %1 was not saved; it is left as it was, still to be traced. ")
        .arg(runId.trimmed());
}

}  // namespace zv::runs
