#pragma once
// The exchange files of the program folder that the pipeline reads and writes: each written file is
// written whole under a temporary name and renamed, so a reader never sees a part of it.

#include <QString>
#include <QStringList>
#include <optional>

namespace zv::runwork {

// No work file of one run comes near this size (the direction report of a run of 250 stops holds some
// 50 KB); a larger one is refused before it is read, so it costs neither memory nor rows.
constexpr qint64 MaxWorkFileBytes = 4 * 1024 * 1024;

// The lines of a file of the program folder (name matched without regard to case); none when it is missing.
// Throws zv::Error (ErrGarbledWorkFile) naming the file when it holds more than MaxWorkFileBytes.
std::optional<QStringList> readProgramFile(const QString& progPath, const QString& name);

// The run that RUNNAME.TXT names; none when the file is missing, too large or names none.
std::optional<QString> runOfRunName(const QString& progPath);

// RunDone.txt: the template RunDoneOrg.txt, then "<n>,Run Saved." twice, or "Run Not Saved." twice. With
// `leadingBlank` the count is written " 7" (the stand-alone save stage's form; readers take both).
void writeRunDone(const QString& progPath, std::optional<int> savedStops, bool leadingBlank = false);
QString runDonePath(const QString& progPath);

// valdone.txt: the template ValDoneOrg.txt, then "validation done." twice.
void writeValDone(const QString& progPath);

}  // namespace zv::runwork
