#pragma once
// The exchange files of the program folder that the pipeline reads and writes: each written file is
// written whole under a temporary name and renamed, so a reader never sees a part of it.

#include <QString>
#include <QStringList>
#include <optional>

namespace zv::runwork {

// The lines of a file of the program folder (name matched without regard to case); none when it is missing.
std::optional<QStringList> readProgramFile(const QString& progPath, const QString& name);

// RunDone.txt: the template RunDoneOrg.txt, then "<n>,Run Saved." twice, or "Run Not Saved." twice. With
// `leadingBlank` the count is written " 7" (the stand-alone save stage's form; readers take both).
void writeRunDone(const QString& progPath, std::optional<int> savedStops, bool leadingBlank = false);
QString runDonePath(const QString& progPath);

// valdone.txt: the template ValDoneOrg.txt, then "validation done." twice.
void writeValDone(const QString& progPath);

}  // namespace zv::runwork
