#pragma once
// The boundary result viewer's data: the map's boundary result file (one "<student key>,<school>" a line)
// into Students_In_Boundaries, and the counts by school or by school and grade as the list shows them.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/database.h"

namespace zv::batch {

struct BoundaryLine {
    qint64 stuId = 0;
    QString school;  // one blank when the line gives none
};

struct BoundaryFile {
    std::vector<BoundaryLine> lines;
    int skipped = 0;  // blank lines, lines without a comma, keys that are no whole number
};

// The text before the first comma is the key, the text after it the school.
BoundaryFile parseBoundaryResults(const QString& text);

enum class TotalBy { School, SchoolAndGrade };
TotalBy totalByFromText(const QString& comboText);  // "By School and Grade", else by school

struct BoundaryCount {
    QString school, schoolName, grade;
    qint64 count = 0;
};

// The list's columns and rows: the school shown on the first row of each school, then the separator row
// and the total row.
QStringList boundaryListColumns(TotalBy by);
std::vector<QStringList> boundaryListRows(const std::vector<BoundaryCount>& counts, TotalBy by);

// Empties Students_In_Boundaries and loads the lines, in one transaction.
void storeBoundaryResults(db::Connection& work, const std::vector<BoundaryLine>& lines);

// The count query (the reports use it too): rows whose school is no SCHOOL row drop out; a key with no
// student still counts, with no grade. Runs on the work database, which links STUDENT and SCHOOL.
db::Sql boundaryCountSql(TotalBy by);
std::vector<BoundaryCount> countBoundaryResults(db::Connection& work, TotalBy by);

}  // namespace zv::batch
