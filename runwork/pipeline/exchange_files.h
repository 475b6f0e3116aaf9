#pragma once
// The exchange files of the program folder that the pipeline reads and writes: each written file is
// written whole under a temporary name and renamed, so a reader never sees a part of it.

#include <QString>
#include <QStringList>
#include <optional>

namespace zv::runwork {

// The lines of a file of the program folder (name matched without regard to case); none when it is missing.
std::optional<QStringList> readProgramFile(const QString& progPath, const QString& name);

// RunDone.txt: the template RunDoneOrg.txt, then "<n>,Run Saved." twice, or "Run Not Saved." twice.
void writeRunDone(const QString& progPath, std::optional<int> savedStops);
QString runDonePath(const QString& progPath);

// valdone.txt: the template ValDoneOrg.txt, then "validation done." twice.
void writeValDone(const QString& progPath);

// Removes the run's work files (<run>.dbf first, so the run is no longer busy); missing ones are no error.
// An id that could name one of the suite's own files removes nothing.
void removeRunWorkFiles(const QString& progPath, const QString& runId);

}  // namespace zv::runwork
