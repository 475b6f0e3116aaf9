#pragma once
// The import of a standard file into PUPILSYNC of Pupilsync.mdb: every earlier row replaced, in one
// transaction, so that the update never sees a part of a district.

#include <QString>
#include <QVariant>
#include <array>

namespace zv::studentimport {

// The PUPILSYNC columns that the standard layout fills (rows 1 to 29), in layout order.
inline constexpr int LoadedRowCount = 29;

// One line of the standard file as the row it gives: texts trimmed, BIRTHDATE an ISO date or Null
// when none can be read, USERDT1 and USERDT2 ISO dates or Null when blank. Throws zv::Error naming
// `lineNumber` and the column for a user date that is not a date, or a line that is not one of the
// standard layout.
std::array<QVariant, LoadedRowCount> standardLineValues(QByteArrayView line, qint64 lineNumber);

// The file "Pupilsync.mdb" of the program folder, found without regard to case.
QString pupilsyncDatabase(const QString& progPath);

// Replaces the rows of PUPILSYNC by the lines of `standardFile`. Returns the number of rows. Throws
// zv::Error that names the file or line, also for a file without lines; PUPILSYNC then keeps its
// earlier rows.
qint64 importStandardFile(const QString& standardFile, const QString& pupilsyncDb);

}  // namespace zv::studentimport
