/*
 * Turns a student report's alias into the SQL its layout runs. The plain list aliases return the
 * caller's selection as text, while the transportation aliases first load that selection into the
 * work tables and then query TempSelStus. These differ in their ordering: from the search window's
 * choices, by school and grade, or by pick-up vehicle. The sort clause builder takes a column
 * mapping, so it can serve rows other than TempSelStus too.
 */
#include "reports/students/student_report_processor.h"

#include <optional>

#include "foundation/lookups/loaders.h"
#include "reports/students/student_work_tables.h"

namespace zv::reports {

namespace {

const char* const AllStudents = "SELECT TempSelStus.* FROM TempSelStus";

// The sort field "STUDENT.LASTNAME" as a TempSelStus column, or "" for a field of the trips.
QString tempSelStusColumn(const QString& field) {
    // A field without a dot gives -1 here, so mid(0) keeps the whole text and it is tested as a
    // bare column name. "STUDENT.GRADE" becomes "TempSelStus.GRADE" if the table carries that
    // column.
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    const QString table = dot >= 0 ? field.left(dot).trimmed() : QString();
    const QString column = field.mid(dot + 1).trimmed();
    if (dot >= 0 && table.compare(QLatin1String("STUDENT"), Qt::CaseInsensitive) != 0)
        return QString();
    return isTempSelStusColumn(column) ? QStringLiteral("TempSelStus.") + column : QString();
}

}  // namespace

// Builds the ORDER BY text level by level, the first level being the main key. If the mapping
// rejects the second of three fields, the clause joins the first and third. The result starts with
// a space so that it can be appended to a query.
QString studentSortClause(AppContext& ctx, const StudentReportSorts& sorts,
                          const std::function<QString(const QString& field)>& column) {
    QString clause;
    std::optional<lookups::LoadedList> choices;
    for (size_t level = 0; level < sorts.sort.size(); ++level) {
        const QString caption = sorts.sort[level];
        // The first empty caption ends the list, so levels after a gap are ignored.
        if (caption.isEmpty())
            break;
        QString field = sorts.field[level].trimmed();
        if (field.isEmpty()) {
            // The list of choices is loaded at most once per call, and not at all when the levels
            // used bring their own field.
            if (!choices)
                choices = lookups::sortChoices(ctx, QString());
            for (const QStringList& row : choices->rows) {
                if (row.size() > 1 && row.at(0) == caption) {
                    field = row.at(1);
                    break;
                }
            }
        }
        const QString sortColumn = column ? column(field) : field;
        if (sortColumn.isEmpty())
            continue;  // a field the sorted rows do not carry
        // Tests the clause and not the level number, because a skipped first level must still
        // leave the next one to write ORDER By.
        clause += clause.isEmpty() ? QStringLiteral(" ORDER By ") : QStringLiteral(", ");
        clause += sortColumn;
        if (sorts.order[level] == QLatin1String("Descending"))
            clause += QStringLiteral(" DESC");
    }
    return clause;
}

QString StudentReportProcessor::GetOrderSQL_TempSelStus() const {
    if (!sorts)
        return QString();
    return studentSortClause(m_ctx, sorts(), tempSelStusColumn);
}

// Has to run before the returned query is used, since that query reads the tables filled here.
void StudentReportProcessor::prepare(StatusWindow* status) {
    Set_Status(status, QStringLiteral("Selecting Student Information for Report..."));
    Prep_TempSelStus(m_ctx, selection ? selection() : db::Sql(), status);
}

QString StudentReportProcessor::Prep_StuTrans(StatusWindow* status) {
    prepare(status);
    return QString::fromLatin1(AllStudents) + GetOrderSQL_TempSelStus();
}

QString StudentReportProcessor::Prep_StuTransSchoolGrade(StatusWindow* status) {
    prepare(status);
    return QString::fromLatin1(AllStudents) +
           QStringLiteral(" Order by TempSelstus.School, TempSelStus.Grade, TempSelStus.LastName");
}

QString StudentReportProcessor::Prep_StuTransBus(StatusWindow* status) {
    prepare(status);
    // Students without a pick-up vehicle come last.
    const QString bus = QStringLiteral(
        "(SELECT min(StuStopTimes_pu.puVEHICLE) FROM StuStopTimes_pu WHERE StuStopTimes_pu.INT_STUID = "
        "TempSelStus.INT_STUID AND trim(ifnull(StuStopTimes_pu.puVEHICLE, '')) <> '')");
    return QString::fromLatin1(AllStudents) + QStringLiteral(" Order by %1 IS NULL, %1, ").arg(bus) +
           QStringLiteral("TempSelStus.LastName, TempSelStus.FirstName");
}

QString StudentReportProcessor::Process_Reports(StatusWindow* status) {
    const QString& alias = RptAlias;
    // These aliases leave the work tables alone: the selection is returned as text, in whatever
    // order it already has.
    if (alias == QLatin1String("Student1Line") || alias == QLatin1String("Student2Line") ||
        alias == QLatin1String("StudentTrans1"))
        return selection ? selection().render() : QString();
    if (alias == QLatin1String("StuTrans"))
        return Prep_StuTrans(status);
    if (alias == QLatin1String("StuTransbySchoolGrade"))
        return Prep_StuTransSchoolGrade(status);
    if (alias == QLatin1String("StuTransbyBus"))
        return Prep_StuTransBus(status);
    return QString();
}

}  // namespace zv::reports
