#pragma once
// Group solve: the pieces that are not the hand-off itself (which the single run shares): the sweep lines of
// Runs.txt, the runs whose id cannot travel in a "|" record, and the progress lines of log.txt.

#include <QString>
#include <QStringList>

#include "runs/handoff/hand_off_files.h"

namespace zv::runs {

// "12|||||0||": the run id and seven fields, all empty but the sixth.
QString sweepLine(const QString& runId);

// A run whose id cannot travel in the record (fitsRunRecord) is skipped with this text.
QString runRefusedText(const QString& runId);

// Renews Runs.txt with one sweep line per run (the old one kept as RunsOld.txt); no file for no run.
// Throws zv::Error when a file step fails.
void writeSweepFile(const QString& progPath, const QStringList& runIds);

QString solveRunText(const QString& runId);  // "Changed information for run: 12."
QString solveTimedOutText(const QString& runId, int minutes);
QString sweepTimedOutText(int minutes);
QString savedRunLogLine(int stopsSaved);  // the Timer2 line of log.txt, without its date
// The line of log.txt for a run that came back not saved (the map could not trace it, or Legmill did not
// save it): the run is left as it was, still to be traced.
QString notSavedRunLogLine(const QString& runId);

}  // namespace zv::runs
