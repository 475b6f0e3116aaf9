#pragma once
// The import of a standard file into PUPILSYNC of Pupilsync.mdb: every earlier row replaced, in one
// transaction, so that the update never sees a part of a district.

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "studentimport/converter/text_lines.h"

namespace zv::studentimport {

// The PUPILSYNC columns that the standard layout fills (rows 1 to 29), in layout order.
inline constexpr int LoadedRowCount = 29;

// One line of the standard file as the row it gives: texts trimmed, BIRTHDATE an ISO date or Null
// when none can be read, USERDT1 and USERDT2 ISO dates or Null when blank. Throws zv::Error naming
// `lineNumber` and the column for a user date that is not a date, a control character (a zero byte,
// a tab, an escape) in a field, or a line that is not one of the standard layout.
std::array<QVariant, LoadedRowCount> standardLineValues(QByteArrayView line, qint64 lineNumber);

// Whether a line of the standard file names a student: its STUDENT ID field is not blank.
bool hasStudentId(QByteArrayView line);

struct ImportResult {
    qint64 rows = 0;
    qint64 leftOut = 0;                // lines without a student id
    std::vector<qint64> firstLeftOut;  // the numbers of the first few of them
};
inline constexpr int LeftOutLinesNamed = 5;

// "2 lines without a student id were left out: lines 3 and 7."; empty when none was.
QString leftOutText(const ImportResult& result);

// The file "Pupilsync.mdb" of the program folder, found without regard to case.
QString pupilsyncDatabase(const QString& progPath);

// Replaces the rows of PUPILSYNC by the lines of `standardFile` that name a student; a line without
// a student id (a blank line) is left out and counted. Throws zv::Error that names the file or
// line, also for a file without a line that names a student and when `progress` is cancelled;
// PUPILSYNC then keeps its earlier rows.
ImportResult importStandardFile(const QString& standardFile, const QString& pupilsyncDb,
                                WorkProgress* progress = nullptr);

}  // namespace zv::studentimport
