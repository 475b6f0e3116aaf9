/*
 * Turns the text of the map's result file into key and school pairs, stores them, and counts them
 * per school or per school and grade. The path runs from parseBoundaryResults through
 * storeBoundaryResults to countBoundaryResults, whose counts boundaryListRows makes into display
 * text with a total. Columns, rows and counts must be asked for with the same TotalBy, or cells
 * and headings no longer match.
 */
#include "batch/boundary/boundary_results.h"

namespace zv::batch {

BoundaryFile parseBoundaryResults(const QString& text) {
    BoundaryFile file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty()) {
            // The last line end leaves an empty piece: not a skipped line.
            file.skipped += (i + 1 < lines.size()) ? 1 : 0;
            continue;
        }
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        bool ok = false;
        // Without a comma nothing is converted and ok stays false, so the line is skipped just
        // like one whose key is "12a".
        const qint64 key = comma < 0 ? 0 : line.left(comma).trimmed().toLongLong(&ok);
        if (!ok) {
            ++file.skipped;
            continue;
        }
        // Only the first comma divides the line: "1201, 5,A" gives key 1201 and school "5,A".
        const QString school = line.mid(comma + 1).trimmed();
        file.lines.push_back({key, school.isEmpty() ? QStringLiteral(" ") : school});
    }
    return file;
}

TotalBy totalByFromText(const QString& comboText) {
    return comboText.trimmed() == QLatin1String("By School and Grade") ? TotalBy::SchoolAndGrade
                                                                       : TotalBy::School;
}

QStringList boundaryListColumns(TotalBy by) {
    return by == TotalBy::SchoolAndGrade
               ? QStringList{QStringLiteral("School"), QStringLiteral("Grade"), QStringLiteral("Count")}
               : QStringList{QStringLiteral("School"), QStringLiteral("Count")};
}

// Empty counts still give the separator and a total of 0.
std::vector<QStringList> boundaryListRows(const std::vector<BoundaryCount>& counts, TotalBy by) {
    const bool byGrade = by == TotalBy::SchoolAndGrade;
    std::vector<QStringList> rows;
    qint64 total = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const BoundaryCount& c = counts[i];
        // Looks only at the row before, so the counts must arrive sorted by school, as
        // boundaryCountSql orders them. Schools 5, 5, 7 show as 5, a blank, 7.
        const bool first = i == 0 || c.school != counts[i - 1].school;
        QStringList row{first ? c.school : QStringLiteral(" ")};
        if (byGrade) {
            row << (c.grade.isEmpty() ? QStringLiteral(" ") : c.grade);
        }
        row << QString::number(c.count);
        rows.push_back(row);
        total += c.count;
    }
    const QString line14(14, QLatin1Char('='));
    const QString line13(13, QLatin1Char('='));
    if (byGrade) {
        // Separator and total need one cell per column: three with the grade, two without.
        rows.push_back({line14, line13, line13});
        rows.push_back(
            {QStringLiteral("Total Students"), QStringLiteral("---------->"), QString::number(total)});
    } else {
        rows.push_back({line14, line13});
        rows.push_back({QStringLiteral("Total Students---->"), QString::number(total)});
    }
    return rows;
}

void storeBoundaryResults(db::Connection& work, const std::vector<BoundaryLine>& lines) {
    // The delete and the inserts belong together: commit is reached only after the last insert, so
    // an insert that throws leaves the function uncommitted.
    db::Transaction tx(work);
    work.execute("DELETE FROM Students_In_Boundaries");
    for (const BoundaryLine& line : lines) {
        work.execute(db::Sql("INSERT INTO Students_In_Boundaries (STUID, SCHOOL) VALUES (?, ?)",
                             {line.stuId, line.school}));
    }
    tx.commit();
}

db::Sql boundaryCountSql(TotalBy by) {
    if (by == TotalBy::SchoolAndGrade) {
        // Count takes the STUID of Students_In_Boundaries, not a STUDENT column, which would be
        // null for an unmatched key and go uncounted. There is no DISTINCT, so a key stored twice
        // under one school counts twice.
        return db::Sql(
            "SELECT Students_In_Boundaries.SCHOOL, SCHOOL.SCHOOLNAME, STUDENT.GRADE, "
            "Count(Students_In_Boundaries.STUID) AS CountOfSTUID "
            "FROM (Students_In_Boundaries LEFT JOIN STUDENT ON Students_In_Boundaries.STUID = "
            "STUDENT.INT_STUID) "
            "INNER JOIN SCHOOL ON Students_In_Boundaries.SCHOOL = SCHOOL.SCHOOL "
            "GROUP BY Students_In_Boundaries.SCHOOL, SCHOOL.SCHOOLNAME, STUDENT.GRADE "
            "ORDER BY Students_In_Boundaries.SCHOOL, STUDENT.GRADE;");
    }
    return db::Sql(
        "SELECT Students_In_Boundaries.SCHOOL, SCHOOL.SCHOOLNAME, Count(Students_In_Boundaries.STUID) AS "
        "CountOfSTUID FROM (Students_In_Boundaries LEFT JOIN STUDENT ON Students_In_Boundaries.STUID = "
        "STUDENT.INT_STUID) INNER JOIN SCHOOL ON Students_In_Boundaries.SCHOOL = SCHOOL.SCHOOL GROUP BY "
        "Students_In_Boundaries.SCHOOL, SCHOOL.SCHOOLNAME ORDER BY Students_In_Boundaries.SCHOOL;");
}

std::vector<BoundaryCount> countBoundaryResults(db::Connection& work, TotalBy by) {
    std::vector<BoundaryCount> counts;
    work.forEach(boundaryCountSql(by), [&](const db::Row& row) {
        BoundaryCount c;
        c.school = row.text(QStringLiteral("SCHOOL"));
        c.schoolName = row.text(QStringLiteral("SCHOOLNAME"));
        // Only the grade query selects GRADE; in the other grouping the field stays empty.
        if (by == TotalBy::SchoolAndGrade) {
            c.grade = row.text(QStringLiteral("GRADE"));
        }
        c.count =
            row.isNull(QStringLiteral("CountOfSTUID")) ? 0 : row.integer(QStringLiteral("CountOfSTUID"));
        counts.push_back(c);
    });
    return counts;
}

}  // namespace zv::batch
