#pragma once
// The work files a traced run leaves in the program folder, named after its run id, and the test that
// keeps an id from naming one of the suite's own files there.

#include <QString>
#include <QStringList>

namespace zv::runs {

// "<run>.dbf", "<run>.txt", "<run>stops.txt", "<run>time.txt": the busy marker first.
QStringList runWorkFileNames(const QString& runId);

// True when the id may name work files: not blank, no path separator, and none of its work files is one of
// the suite's own files in the program folder (templates, logs, done flags, compared without regard to case).
bool isSafeWorkFileRunId(const QString& runId);

// The run ids of Runs.txt: the text before the first "|" of each line that has one, trimmed, blanks left out.
QStringList runIdsOfRunsFile(const QStringList& lines);

}  // namespace zv::runs
