#pragma once
// Step 3 of the dead-head preparation: the map's two result files (DeadResS.txt with seconds,
// DeadResS_Miles.txt with miles, the same pairs line for line after a heading line) into DEADHEAD_CROSS
// of DEADCROSS.mdb. The files are read and checked whole first; the table is then emptied and refilled in
// one transaction, so a missing, short or garbled file leaves the matrix as it was.

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "platform/db/database.h"

namespace zv::batch {

inline constexpr double NotOnNetwork = -3.0;  // a stop that the map could not place on its streets

struct TravelRow {
    qint64 dest = 0;
    qint64 endpoint = 0;
    double minutes = 0.0;
    double miles = 0.0;
};

struct TravelMatrix {
    std::vector<TravelRow> rows;
    qint64 notFound = 0;  // "NONE FOUND" lines
};

// A file that cannot be used: the message names the file and, for a bad line, its number.
struct TravelMatrixProblem {
    QString text;
};

// The files' contents (nullopt: the file is missing). A number is read from the start of its field, as
// "12 " or "0.75"; an id field with no number in it is refused.
std::variant<TravelMatrix, TravelMatrixProblem> parseTravelMatrix(const std::optional<QByteArray>& seconds,
                                                                  const std::optional<QByteArray>& miles);

// Result files without both done flags: the map is still writing them, or stopped before it finished.
TravelMatrixProblem unfinishedTravelMatrix();

// Replaces the whole table in one transaction. Returns the number of rows stored.
qint64 storeTravelMatrix(db::Connection& deadCross, const std::vector<TravelRow>& rows);

// "Dead Head Cross Reference Table Built!   n references created." with the NOTE on stops not found.
QString travelMatrixDoneText(qint64 stored, qint64 notFound);

inline const QString DeadHeadSecondsFile = QStringLiteral("DeadResS.txt");
inline const QString DeadHeadMilesFile = QStringLiteral("DeadResS_Miles.txt");
inline const QString DeadHeadSecondsFlag = QStringLiteral("DeadResSDone.txt");
inline const QString DeadHeadMilesFlag = QStringLiteral("DeadResSDone_Miles.txt");

}  // namespace zv::batch
