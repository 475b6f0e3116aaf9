/*
 * Chooses, by the report alias, what data to prepare and which SQL text the layout will run. Some
 * aliases fill the work tables first and return a query on Temp_RunStops; others return a query on
 * the routing tables, or the caller's own selection with a new order. For most aliases NeedLoop
 * decides the scope: the runs of the current selection when set, otherwise the one open run. The
 * callbacks selection and openRun supply these, and the sort fields must be set before
 * Process_Reports is called.
 */
#include "reports/processor/run_report_processor.h"

#include "foundation/small_routines.h"
#include "platform/system/error.h"
#include "reports/preparation/run_preparation.h"
#include "reports/preparation/work_sql.h"

namespace zv::reports {

namespace {

// The closing blank matters, because an ORDER BY clause is appended directly to this text.
const char* const WorkStops = "Select Temp_RunStops.* from Temp_RunStops ";
const char* const WorkStopsByRun =
    "Select Temp_RunStops.* from Temp_RunStops Order By Temp_RunStops.Run, Temp_RunStops.RunSeq";

// Trims the code first, so that a padded run code matches the stored one.
QString quoted(const QString& run) {
    return db::literal(run.trimmed());
}

// The position of an ORDER BY that stands outside quoted values, or -1.
qsizetype orderByOutsideQuotes(const QString& sql) {
    // Keeps the last match, so an ORDER BY in an earlier subquery gives way to a later one. In
    // SELECT 'ORDER BY' FROM RUN ORDER BY RUN.RUN the quoted words are skipped and the result is
    // 27.
    qsizetype found = -1;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside quotes only the same quote character ends the value. A doubled quote, as in
        // 'O''Neil', closes the value and opens it again at once, so the state is right after it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (sql.mid(i, 5).compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0) {
            // Any run of white space, line breaks included, may stand between the two words, but
            // at least one character is required by the test below.
            qsizetype j = i + 5;
            while (j < sql.size() && sql.at(j).isSpace())
                ++j;
            // A letter, digit or underscore just before means that ORDER is the tail of a longer
            // name such as REORDER, which must not be taken for the keyword.
            const bool wordStart =
                i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_'));
            if (wordStart && j > i + 5 &&
                sql.mid(j, 2).compare(QLatin1String("BY"), Qt::CaseInsensitive) == 0)
                found = i;
        }
    }
    return found;
}

}  // namespace

QString runListCondition(const QString& column, const QStringList& runs) {
    // An empty list gives a condition that is false for every row, so the WHERE clause around it
    // stays valid and the report comes out empty instead of covering all runs.
    if (runs.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList literals;
    literals.reserve(runs.size());
    for (const QString& run : runs)
        literals << quoted(run);
    return column + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {

// Builds the clause from up to three sort keys. With the keys Run and RunSeq and the directions
// DESC and blank, it gives ORDER BY RUN.RUN DESC ,STOP_RIDEKIND.RUNSEQ ASC for the columns of
// GetOrderSQL. Without a usable key it returns an empty text, so callers can append the result as
// it is.
QString orderClause(const QString (&keys)[3], const QString (&directions)[3], const QString& runColumn,
                    const QString& seqColumn) {
    QString clause;
    for (int i = 0; i < 3; ++i) {
        // An unset key may come back from NoNullString as one blank, hence the trim before the
        // test for empty. A skipped key adds nothing to the clause, so no stray comma is left.
        const QString key = NoNullString(keys[i]).trimmed();
        if (key.isEmpty())
            continue;
        QString column;
        if (key == QLatin1String("Run"))
            column = runColumn;
        else if (key == QLatin1String("RunSeq"))
            column = seqColumn;
        else
            continue;  // a key the openers never set orders nothing
        clause =
            clause.isEmpty() ? QStringLiteral("ORDER BY ") + column : clause + QStringLiteral(" ,") + column;
        // Only the exact text DESC sorts downwards; anything else, an empty direction included,
        // sorts upwards.
        clause = clause.trimmed() + (NoNullString(directions[i]).trimmed() == QLatin1String("DESC")
                                         ? QStringLiteral(" DESC")
                                         : QStringLiteral(" ASC"));
    }
    return clause;
}

}  // namespace

// The order for queries on the routing tables, used by stopQuery.
QString RunReportProcessor::GetOrderSQL() const {
    const QString keys[3] = {RptSort1, RptSort2, RptSort3};
    const QString directions[3] = {RptSortBy1, RptSortBy2, RptSortBy3};
    return orderClause(keys, directions, QStringLiteral("RUN.RUN"), QStringLiteral("STOP_RIDEKIND.RUNSEQ"));
}

// The same keys for queries on the work table, where run and sequence are both columns of
// Temp_RunStops.
QString RunReportProcessor::GetOrderSQL2() const {
    const QString keys[3] = {RptSort1, RptSort2, RptSort3};
    const QString directions[3] = {RptSortBy1, RptSortBy2, RptSortBy3};
    return orderClause(keys, directions, QStringLiteral("Temp_RunStops.RUN"),
                       QStringLiteral("Temp_RunStops.RUNSEQ"));
}

// Reads the runs that the caller's selection returns, in the order of its query. Without a
// selection callback, or with a blank query, the list is empty, and prepareSelection then clears
// the tables.
std::vector<RunReportProcessor::SelectedRun> RunReportProcessor::selectedRuns() {
    std::vector<SelectedRun> runs;
    if (!selection)
        return runs;
    const db::Sql sql = selection().runs;
    if (sql.text.trimmed().isEmpty())
        return runs;
    // The rows are copied into the list, so the reading is over before the preparation starts to
    // write.
    m_ctx.connection(Database::Zivavid).forEach(sql, [&](const db::Row& row) {
        runs.push_back({row.text("Run"), row.flag("Pickup"), NoNullInteger(row.value("Total_Students")),
                        NoNullInteger(row.value("total_stops"))});
    });
    return runs;
}

// A missing callback, no open run and a run with a blank code all end in the same error, so the
// callers can use the result without testing it.
OpenRun RunReportProcessor::requireOpenRun() const {
    std::optional<OpenRun> run = openRun ? openRun() : std::nullopt;
    if (!run || run->runId.trimmed().isEmpty())
        throw Error(ErrNoOpenRun, QString::fromUtf8(NoOpenRunMessage));
    return *run;
}

void RunReportProcessor::prepareSelection(Prepare what, const std::vector<SelectedRun>& runs,
                                          StatusWindow* status) {
    db::Connection& work = m_ctx.connection(Database::Work);
    if (runs.empty()) {
        // Nothing is left of an earlier report: the layout finds empty tables.
        work.execute("DELETE FROM TEMP_RUNSTOPS");
        if (what == Prepare::Full)
            work.execute("DELETE FROM TEMP_STUSTOP");
        // The counting is skipped too, as there are no rows to count.
        return;
    }
    // One transaction over the report: every run's rows are committed together, and a report of
    // many runs does not wait on the disk once a run. The routing file is attached before it, if
    // the work file does not link it.
    routingSchema(m_ctx);
    // Each run's preparation works inside this transaction, and nothing is committed before the
    // counts are in as well.
    db::Transaction transaction(work);
    const double total = static_cast<double>(runs.size());
    int n = 0;
    for (const SelectedRun& run : runs) {
        ++n;
        // The bar moves before the run is prepared: with four runs it shows 25, 50, 75 and 100,
        // the last while the fourth run is still being worked on.
        if (status)
            status->setOverallProgress(n / total * 100.0);
        // Only the first run clears the table (n == 1); the others add their rows. The stops come
        // before the students because Prep_Students looks up the school stop among them.
        PrepStops(m_ctx, {run.run, run.pickup, StatusMode::InLoop, run.totalStops, false, n == 1}, status);
        if (what == Prepare::Full)
            Prep_Students(m_ctx, {run.run, StatusMode::InLoop, run.totalStudents, n == 1}, status);
    }
    // Called once after the loop. The counts are taken over the whole student table and added, so
    // a call for each run would count the earlier runs again.
    if (what == Prepare::Full)
        Update_StopCounts(m_ctx, StatusMode::InLoop, status);
    transaction.commit();
}

void RunReportProcessor::prepareOpenRun(Prepare what, const OpenRun& run, StatusWindow* status,
                                        bool showBars) {
    // The second bar is shown only when students are prepared. A caller that passes showBars as
    // false leaves the bars as they are.
    if (status && showBars)
        status->setBarsVisible(true, what == Prepare::Full);
    const bool full = what == Prepare::Full;
    // Both tables are cleared first, as a single run replaces whatever was prepared before. Unlike
    // prepareSelection, no transaction is opened here around the steps.
    PrepStops(m_ctx, {run.runId, run.pickup, StatusMode::SingleRun, run.totalStops, !full, true}, status);
    if (full) {
        Prep_Students(m_ctx, {run.runId, StatusMode::SingleRun, run.totalPassengers, true}, status);
        Update_StopCounts(m_ctx, StatusMode::SingleRun, status);
    }
}

// Exactly one of the two pointers is meant to be set. If run is given it decides the query; runs
// may be null only in that case, since it is dereferenced otherwise.
QString RunReportProcessor::stopQuery(const std::vector<SelectedRun>* runs, const OpenRun* run) const {
    QString sql = QStringLiteral(
        "SELECT STOP.STOPID, STOP.STOPTYPE, STOP.ADDR1, STOP.DESCRIPTION, STOP.INT_STOPID, STOP.COMMENT, "
        "trim(STOP_RIDEKIND.RUN) AS RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.NUM_STUDENTS, "
        "STOP_RIDEKIND.TIME_AT_STOP, STOP_RIDEKIND.LOAD_TIME, RUN.DESCRIPTION AS RUNDESC, STOP.SCHOOL, ");
    // The start time is selected only for a selection of runs, so the two forms differ in their
    // columns.
    if (runs)
        sql += QStringLiteral("RUN.STARTTIME, ");
    sql += QStringLiteral(
        "STOP_RIDEKIND.RIDEKIND FROM RUN INNER JOIN (STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID = "
        "STOP_RIDEKIND.INT_STOPID) ON RUN.RUN = STOP_RIDEKIND.RUN WHERE ");
    // One open run has a fixed order, with the ID deciding between entries of equal sequence, and
    // it takes only the three listed stop types.
    if (run) {
        sql += QStringLiteral(
                   "STOP_RIDEKIND.RUN = %1 AND STOP.STOPTYPE IN ('Regular', 'School', 'Garage') "
                   "ORDER BY STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID")
                   .arg(quoted(run->runId));
        return sql;
    }
    QStringList codes;
    for (const SelectedRun& r : *runs)
        codes << r.run;
    // A selection takes every stop type but Directional. A Null type is dropped too, because
    // comparing Null with <> is not true.
    sql +=
        QStringLiteral("STOP.STOPTYPE <> 'Directional' AND ") + runListCondition("STOP_RIDEKIND.RUN", codes);
    // Without sort keys no ORDER BY is added, and the order of the rows is then left to the
    // database.
    const QString order = GetOrderSQL();
    if (!order.isEmpty())
        sql += QLatin1Char(' ') + order;
    return sql;
}

// The outer joins keep the run's row when it has no route, driver or aid. EMPLOYEE is joined
// twice, once for the driver and once for the aid. Missing name parts become one blank each, so a
// run without an aid has three blanks as AidName.
QString RunReportProcessor::runHeaderQuery(const OpenRun& run) const {
    return QStringLiteral(
               "SELECT RUN.RUN AS RUNID, RUN.DESCRIPTION, RUN.LEGCLAN, RUN.STARTTIME, RUN.ENDTIME, "
               "RUN.TOTAL_TIME, "
               "RUN.TOTAL_MILES, RUN.TOTAL_STUDENTS, RUN.TOTAL_STOPS, RUN.FLEETKIND, RUN.BELLTIME, "
               "RUN.PICKUP, "
               "ROUTE.ROUTENAME, ROUTE.VEHICLE, "
               "ifnull(nullif(trim(EMPLOYEE.LASTNAME), ''), ' ') AS DriverLast, "
               "ifnull(nullif(trim(EMPLOYEE.FIRSTNAME), ''), ' ') AS DriverFirst, "
               "ifnull(nullif(trim(EMPLOYEE.FIRSTNAME), ''), ' ') || ' ' || "
               "ifnull(nullif(trim(EMPLOYEE.LASTNAME), ''), ' ') AS DriverName, "
               "ifnull(nullif(trim(EMPLOYEE_1.LASTNAME), ''), ' ') AS AidLast, "
               "ifnull(nullif(trim(EMPLOYEE_1.FIRSTNAME), ''), ' ') AS AidFirst, "
               "ifnull(nullif(trim(EMPLOYEE_1.FIRSTNAME), ''), ' ') || ' ' || "
               "ifnull(nullif(trim(EMPLOYEE_1.LASTNAME), ''), ' ') AS AidName "
               "FROM RUN LEFT JOIN ROUTE ON RUN.INT_ROUTEID = ROUTE.INT_ROUTEID "
               "LEFT JOIN EMPLOYEE ON ROUTE.EMPNUM = EMPLOYEE.EMPNUM "
               "LEFT JOIN EMPLOYEE AS EMPLOYEE_1 ON ROUTE.AID_EMPNUM = EMPLOYEE_1.EMPNUM "
               "WHERE RUN.RUN = %1")
        .arg(quoted(run.runId));
}

// Builds the query on the direction lines at three levels of detail: 0 takes the short text of
// four line types, 1 the full text with Turn Back added, and any other level the full text of
// every type. As in stopQuery, either runs or run must be set, and run decides.
QString RunReportProcessor::directionQuery(int level, const std::vector<SelectedRun>* runs,
                                           const OpenRun* run) const {
    const bool openScope = run != nullptr;
    QString line;
    QString types;
    bool dropSkip = true;
    switch (level) {
        case 0:
            line = QStringLiteral("RUNDIR.ShortText");
            types = QStringLiteral("RUNDIR.LineType IN ('Start', 'Direction', 'Stop', 'Total')");
            // At this level lines marked SKIP are left out for the open run but kept for a
            // selection; at the other levels they are left out in both cases.
            dropSkip = openScope;
            break;
        case 1:
            line = openScope ? QStringLiteral("trim(RUNDIR.LineText1)") : QStringLiteral("RUNDIR.LineText1");
            types = QStringLiteral("RUNDIR.LineType IN ('Start', 'Direction', 'Stop', 'Turn Back', 'Total')");
            break;
        default:
            line = openScope ? QStringLiteral("trim(RUNDIR.LineText1)") : QStringLiteral("RUNDIR.LineText1");
            break;
    }
    QStringList conditions;
    if (!types.isEmpty())
        conditions << types;
    // Without ifnull a Null LineText2 would make the comparison Null, and every such line would be
    // lost.
    if (dropSkip)
        conditions << QStringLiteral("ifnull(RUNDIR.LineText2, '') <> 'SKIP'");
    // A condition on the run is added in both branches, so the WHERE clause has at least one term
    // even when no type or SKIP filter applies.
    if (openScope) {
        conditions << QStringLiteral("RUNDIR.RUN = %1").arg(quoted(run->runId));
    } else {
        QStringList codes;
        for (const SelectedRun& r : *runs)
            codes << r.run;
        conditions << runListCondition("RUNDIR.RUN", codes);
    }
    // Both texts go into one call of arg, which replaces the markers in a single pass, so a
    // percent sign and digit in a run code is not taken for a marker.
    return QStringLiteral(
               "SELECT RUNDIR.RUN AS RunID, RUN.*, RUNDIR.*, %1 AS RptLine FROM RUNDIR INNER JOIN RUN ON "
               "RUNDIR.RUN = RUN.RUN WHERE %2 ORDER BY RUNDIR.RUN, RUNDIR.ID")
        .arg(line, conditions.join(QStringLiteral(" AND ")));
}

// Returns the caller's selection as text, with its own order replaced by the given one. The order
// must begin with a blank, as it is appended directly. Without a callback or with a blank query
// the result is empty.
QString RunReportProcessor::orderedSelection(bool withSchool, const QString& order) const {
    QString base;
    if (selection) {
        const RunSelection current = selection();
        base = (withSchool ? current.runsWithSchool : current.runs).render();
    }
    if (base.trimmed().isEmpty())
        return QString();
    // The old ORDER BY goes together with everything after it, since a second one behind it would
    // not be valid SQL. It is cut even when no new order is given, as for RunRpt.
    const qsizetype cut = orderByOutsideQuotes(base);
    if (cut >= 0)
        base = base.left(cut).trimmed();
    return order.isEmpty() ? base : base + order;
}

QString RunReportProcessor::runStopStudents(Prepare what, StatusWindow* status) {
    if (NeedLoop) {
        if (status)
            status->setStatusText(QStringLiteral("Selecting Stops Assigned to Run..."));
        // The tables are filled before the query text is returned, because the layout reads
        // Temp_RunStops when it runs that text.
        prepareSelection(what, selectedRuns(), status);
        return QString::fromLatin1(WorkStops) + GetOrderSQL2();
    }
    prepareOpenRun(what, requireOpenRun(), status);
    return QString::fromLatin1(WorkStopsByRun);
}

// Aliases are compared with their exact case. An error from requireOpenRun or from the preparation
// passes through to the caller.
QString RunReportProcessor::Process_Reports(StatusWindow* status) {
    auto setStatus = [&](const char* message) { Set_Status(status, QString::fromLatin1(message)); };
    const QString& alias = RptAlias;
    if (alias == QLatin1String("RunStopStudent") || alias == QLatin1String("RunStopList_Short1")) {
        setStatus("Selecting Stops Assigned to Run...");
        return runStopStudents(alias == QLatin1String("RunStopStudent") ? Prepare::Full : Prepare::StopsOnly,
                               status);
    }
    if (alias == QLatin1String("SimpleRunStop")) {
        setStatus("Selecting Stops Assigned to Run...");
        if (NeedLoop) {
            const std::vector<SelectedRun> runs = selectedRuns();
            return stopQuery(&runs, nullptr);
        }
        const OpenRun run = requireOpenRun();
        return stopQuery(nullptr, &run);
    }
    if (alias == QLatin1String("RunStopStudent2")) {
        // This report exists for the open run only and does not look at NeedLoop. The run is
        // fetched first, so without one the error comes before the status changes.
        const OpenRun run = requireOpenRun();
        setStatus("Selecting Stops Assigned to Run...");
        prepareOpenRun(Prepare::Full, run, status);
        return QStringLiteral("Select Temp_RunStops.* from Temp_RunStops Order By Temp_RunStops.RunSeq");
    }
    if (alias == QLatin1String("RunStopStudentDriver")) {
        setStatus("Selecting Stops Assigned to Run...");
        // The two scopes return different things: a selection gets a query on the stops and leaves
        // the work tables untouched, while the open run gets its header query, with its stops and
        // students put into the work tables.
        if (NeedLoop) {
            const std::vector<SelectedRun> runs = selectedRuns();
            return stopQuery(&runs, nullptr);
        }
        const OpenRun run = requireOpenRun();
        const QString header = runHeaderQuery(run);
        prepareOpenRun(Prepare::Full, run, status, false);
        return header;
    }
    // Maps the three direction reports to the levels of directionQuery; -1 means another alias,
    // and the tests go on below.
    const int level = alias == QLatin1String("VeryBriefDir") ? 0
                      : alias == QLatin1String("BriefDir")   ? 1
                      : alias == QLatin1String("DetailDir")  ? 2
                                                             : -1;
    if (level >= 0) {
        setStatus("Retrieving Driver Directions...");
        if (NeedLoop) {
            const std::vector<SelectedRun> runs = selectedRuns();
            return directionQuery(level, &runs, nullptr);
        }
        const OpenRun run = requireOpenRun();
        return directionQuery(level, nullptr, &run);
    }
    // This and the four summary reports depend on the selection alone, whatever NeedLoop says.
    // Only the one by vehicle starts from the runsWithSchool query.
    if (alias == QLatin1String("RunRpt"))
        return orderedSelection(false, QString());
    if (alias == QLatin1String("RunSumRpt_School"))
        return orderedSelection(false, QStringLiteral(" ORDER BY RUN.SCHOOL"));
    if (alias == QLatin1String("RunSumRpt_Ridekind"))
        return orderedSelection(false, QStringLiteral(" ORDER BY RUN.RIDEKIND"));
    if (alias == QLatin1String("RunSumRpt_Legclan"))
        return orderedSelection(false, QStringLiteral(" ORDER BY RUN.LEGCLAN"));
    if (alias == QLatin1String("RunSumRpt_Vehicle"))
        return orderedSelection(true, QStringLiteral(" ORDER BY ROUTE.VEHICLE"));
    if (alias == QLatin1String("RunStopStudentStartTime")) {
        setStatus("Selecting Stops Assigned to Run...");
        // The order is fixed here by route, start time, run and sequence, so the sort fields have
        // no effect on this report.
        if (NeedLoop) {
            prepareSelection(Prepare::Full, selectedRuns(), status);
            return QString::fromLatin1(WorkStops) +
                   QStringLiteral(
                       "Order By Temp_RunStops.ROUTEID, Temp_RunStops.StartTime, Temp_RunStops.Run, "
                       "Temp_RunStops.RUNSEQ");
        }
        prepareOpenRun(Prepare::Full, requireOpenRun(), status);
        return QString::fromLatin1(WorkStopsByRun);
    }
    // An unknown alias gives an empty query and prepares nothing.
    return QString();
}

}  // namespace zv::reports
