/*
 * Turns one row of a fixed table into finished report pages. runFixedReport collects the runs of
 * the scope, has prepare fill the work tables when the row asks for it, loads the row's layout
 * from a temporary folder, gives it a query and a few control values, and runs it. The order
 * matters: the work-table queries read whatever the preparation left, so it must finish before the
 * layout runs. Run ids reach the SQL as bound parameters, so a condition and its parameter list
 * have to be built from the same vector of runs.
 */
#include "reports/choosers/fixed_reports.h"

#include <QDir>
#include <QTemporaryDir>

#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_library.h"
#include "reportengine/report.h"
#include "reports/layouts/standard_layouts.h"
#include "reports/preparation/run_preparation.h"
#include "reports/processor/custom_report.h"

namespace zv::reports {

namespace {

using P = FixedPreparation;
using S = FixedSource;

// The rows both windows offer.
constexpr FixedReport SimpleStops{"Simple Run / Stop Report", "Simple List of Stops on Run", P::None,
                                  "RunStops.rpx", S::StopQuery};
constexpr FixedReport StopShortList{"Run / Stop Short List Report", "Short List of Stops a in Run",
                                    P::StopsOnly, "RunStopList_Short1.rpx", S::WorkTables};
constexpr FixedReport StopDescriptionList{"Run / Stop Short List - Description Only Report",
                                          "Short List of Stops (with Stop Description Only) in a Run",
                                          P::StopsOnly, "RunStopList_Short_DescOnly.rpx", S::WorkTables};
// The three short student lists share one layout and one preparation; only the last text, handed
// to the layout's StudentDetail control, tells them apart.
constexpr FixedReport StudentShortList{"Run / Stop / Student Short List Report",
                                       "Short List of Stops (with students) in a Run",
                                       P::Full,
                                       "RunStopList_Short2.rpx",
                                       S::WorkTables,
                                       "Short"};
constexpr FixedReport StudentShortList2{"Run / Stop / Student Short List Report 2",
                                        "Short List of Stops (with detail students) in a Run",
                                        P::Full,
                                        "RunStopList_Short2.rpx",
                                        S::WorkTables,
                                        "Detail"};
constexpr FixedReport StudentShortList3{"Run / Stop / Student Short List Report 3",
                                        "Short List of Stops (with student phone / spec need) in a Run",
                                        P::Full,
                                        "RunStopList_Short2.rpx",
                                        S::WorkTables,
                                        "Phone"};
constexpr FixedReport StudentList{"Run / Student List Report",
                                  "List of Stops with Students in Run",
                                  P::Full,
                                  "RunStop_Rpt1.rpx",
                                  S::WorkTables,
                                  "Short"};
constexpr FixedReport StudentList2{"Run / Student List Report 2",
                                   "List of Stops with Students (with detail info) in Run",
                                   P::Full,
                                   "RunStop_Rpt1.rpx",
                                   S::WorkTables,
                                   "Detail"};
// The instruction rows ask for the full preparation although their main query reads the run header
// and not the work tables. Their switch becomes false or true when StudentDetail is a check box,
// and is passed as text otherwise.
constexpr FixedReport DriverInstructions{"Run/Stop/Student Driver Instruction Report",
                                         "Report with stops, directions & students for run",
                                         P::Full,
                                         "Driver_Inst1.rpx",
                                         S::RunHeader,
                                         "0"};
constexpr FixedReport DriverInstructionsDetailed{
    "Run/Stop/Student Driver Instruction Report - Detailed",
    "Report with stops, directions & detailed student info for run",
    P::Full,
    "Driver_Inst1.rpx",
    S::RunHeader,
    "1"};

// The row comes in by value, so the shared constant keeps its own description. Only the pointer is
// stored: pass a string literal or other text that lives as long as the table.
constexpr FixedReport withDescription(FixedReport report, const char* description) {
    report.description = description;
    return report;
}

// The order here is the order of the list, and FixedMenu entries point to a row by its number, so
// inserting or moving a row shifts what the menus choose. Names must stay distinct, because
// findFixedReport returns the first match.
constexpr FixedReport RunListTable[] = {
    {"Run Report - 1 Line", "A one line list of selected runs", P::None, "RunList_1Line.rpx",
     S::RunsWithSchool},
    {"Run Report - 2 Line", "A two line list of selected runs", P::None, "RunList_2Line.rpx",
     S::RunsWithSchool},
    {"Run Report - 3 Line", "A three line list of selected runs", P::None, "RunList_3Line.rpx",
     S::RunsWithSchool},
    SimpleStops,
    StudentList,
    withDescription(StudentList2, "List of Stops with Students in Run"),
    StopShortList,
    StopDescriptionList,
    StudentShortList,
    StudentShortList2,
    StudentShortList3,
    DriverInstructions,
    DriverInstructionsDetailed,
    {"Run/Stop Report - No PgBreak Between Runs", "Report with stops (time, id, desc)", P::StopsOnly,
     "RunStopList_IDDESCTIMENUMPASS.rpx", S::WorkTablesByTime},
};

// No row here uses RunsWithSchool: that source reads the scope's selection, which an open run does
// not provide.
constexpr FixedReport SingleRunTable[] = {
    SimpleStops,       StopShortList, StopDescriptionList, StudentShortList,   StudentShortList2,
    StudentShortList3, StudentList,   StudentList2,        DriverInstructions, DriverInstructionsDetailed,
};

// What the preparation needs to know of a run. The direction and the totals go to the preparation
// steps; the routing queries use the id alone.
struct ReportRun {
    QString run;
    bool pickup = false;
    qint64 students = 0;
    qint64 stops = 0;
};

// A scope without a selection function, or with a blank query text, gives an empty list and no
// error; the later steps then produce a report without runs.
std::vector<ReportRun> selectionRuns(AppContext& ctx, const FixedReportScope& scope) {
    std::vector<ReportRun> runs;
    if (!scope.selection)
        return runs;
    const db::Sql sql = scope.selection().runs;
    if (sql.text.trimmed().isEmpty())
        return runs;  // an empty selection text: no runs
    // The runs keep the order in which the query returns them. prepare works through them in that
    // order, and runHeaderQuery sorts its rows by it.
    ctx.connection(Database::Zivavid).forEach(sql, [&](const db::Row& row) {
        runs.push_back({row.text("Run"), row.flag("Pickup"), NoNullInteger(row.value("Total_Students")),
                        NoNullInteger(row.value("total_stops"))});
    });
    return runs;
}

// The runs of the report: those of the selection, or the open run alone.
std::vector<ReportRun> reportRuns(AppContext& ctx, const FixedReportScope& scope) {
    // A scope with openRun set is a single-run scope, even if it has a selection as well.
    if (!scope.openRun)
        return selectionRuns(ctx, scope);
    const std::optional<OpenRun> open = scope.openRun();
    // Unlike an empty selection, a missing open run or a blank id stops the report here, before
    // any work table is touched.
    if (!open || open->runId.trimmed().isEmpty())
        throw Error(ErrNoOpenRun, QString::fromUtf8(NoOpenRunMessage));
    return {{open->runId.trimmed(), open->pickup, open->totalPassengers, open->totalStops}};
}

// Fills the work tables for the runs, one run after another. Not meant for FixedPreparation::None,
// which the caller filters out: any value but Full is treated as stops only.
void prepare(AppContext& ctx, FixedPreparation what, const std::vector<ReportRun>& runs, bool inLoop,
             StatusWindow* status) {
    db::Connection& work = ctx.connection(Database::Work);
    if (runs.empty()) {
        // Nothing of an earlier report is left: the layout finds empty tables.
        work.execute("DELETE FROM TEMP_RUNSTOPS");
        // A stops-only report leaves the student table as it is; only the full preparation owns
        // its contents.
        if (what == FixedPreparation::Full)
            work.execute("DELETE FROM TEMP_STUSTOP");
        return;
    }
    // The mode follows the kind of scope, not the number of runs: a selection of one run is still
    // InLoop.
    const StatusMode mode = inLoop ? StatusMode::InLoop : StatusMode::SingleRun;
    const bool full = what == FixedPreparation::Full;
    db::Transaction transaction(work);
    // Held as a double so that n / total is not cut to a whole number: with four runs the bar goes
    // to 25, 50, 75 and 100, each value set as its run begins.
    const double total = static_cast<double>(runs.size());
    int n = 0;
    for (const ReportRun& run : runs) {
        ++n;
        if (status && inLoop)
            status->setOverallProgress(n / total * 100.0);
        // A single run's stops-only report has no student half to leave room for.
        const bool stopsOnly = !inLoop && !full;
        // The last value is true for the first run only, so PrepStops and Prep_Students can tell
        // the start of a report from its continuation.
        PrepStops(ctx, {run.run, run.pickup, mode, run.stops, stopsOnly, n == 1}, status);
        if (full)
            Prep_Students(ctx, {run.run, mode, run.students, n == 1}, status);
    }
    // Comes after the loop because it is called once for the whole report, when the stops and
    // students of every run have been prepared.
    if (full)
        Update_StopCounts(ctx, mode, status);
    // Reached only if no step has thrown, so a single commit covers all the runs.
    transaction.commit();
}

// One mark for each value to bind: 3 gives "?, ?, ?", and 0 gives an empty text.
QString placeholders(size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The ids in list order, one for each mark of placeholders. Those of a selection arrive as they
// were read, so they are trimmed here.
QVariantList runIds(const std::vector<ReportRun>& runs) {
    QVariantList ids;
    for (const ReportRun& run : runs)
        ids << run.run.trimmed();
    return ids;
}

// "IN (?, ?)" over the runs, or a condition that holds for none.
QString runCondition(const QString& column, const std::vector<ReportRun>& runs) {
    // This condition has no placeholder, which matches the empty list that runIds returns for no
    // runs.
    if (runs.empty())
        return QStringLiteral("1 = 0");
    return column + QStringLiteral(" IN (") + placeholders(runs.size()) + QLatin1Char(')');
}

// Null, empty and all-blank names become one blank. In SQL a null operand makes the whole of a ||
// chain null, so without this a missing first name would also wipe out the last name in
// DriverName.
const char* const EmployeeName = "ifnull(nullif(trim(%1.%2), ''), ' ')";

QString name(const char* table, const char* column) {
    return QString::fromLatin1(EmployeeName).arg(QLatin1String(table), QLatin1String(column));
}

// Reads the stops straight from the routing data, with no work table involved. The joins to route
// and employees are LEFT joins so that a run without a route or driver still lists its stops.
db::Sql stopQuery(const std::vector<ReportRun>& runs, bool oneRun) {
    QString sql = QStringLiteral(
        "SELECT STOP.STOPID, STOP.STOPTYPE, STOP.ADDR1, STOP.DESCRIPTION, STOP.INT_STOPID, STOP.COMMENT, "
        "STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.TIME_AT_STOP, "
        "STOP_RIDEKIND.LOAD_TIME, RUN.DESCRIPTION AS RUNDESC, STOP.SCHOOL, RUN.STARTTIME, "
        "STOP_RIDEKIND.RIDEKIND, ");
    // "Last, First" of the route's driver and aide; one blank when the route names none.
    for (const auto& [table, column] : {std::pair{"DRIVER", "EMPNAME"}, std::pair{"AIDE", "AID_EMPNAME"}}) {
        // The test on EMPNUM separates a missing employee from one with missing names: no employee
        // gives a blank, while a last name of Smith without a first name gives "Smith, ".
        sql += QStringLiteral(
                   "CASE WHEN %1.EMPNUM IS NULL THEN ' ' ELSE trim(ifnull(%1.LASTNAME, '')) || ', ' || "
                   "trim(ifnull(%1.FIRSTNAME, '')) END AS %2")
                   .arg(QLatin1String(table), QLatin1String(column));
        // The first column needs a comma before the next one; the last is followed by FROM and
        // takes a blank only.
        sql += QLatin1String(column) == QLatin1String("EMPNAME") ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    sql += QStringLiteral(
        "FROM RUN INNER JOIN STOP_RIDEKIND ON RUN.RUN = STOP_RIDEKIND.RUN INNER JOIN STOP ON "
        "STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
        "LEFT JOIN EMPLOYEE AS DRIVER ON DRIVER.EMPNUM = ROUTE.EMPNUM LEFT JOIN EMPLOYEE AS AIDE ON "
        "AIDE.EMPNUM = ROUTE.AID_EMPNUM WHERE upper(STOP.STOPTYPE) IN ('REGULAR', 'SCHOOL', 'GARAGE') AND ");
    sql += runCondition(QStringLiteral("STOP_RIDEKIND.RUN"), runs);
    // With several runs the run id follows the start time, so two runs that start at the same time
    // are not mixed. The ID settles stops that share a sequence number.
    sql += oneRun ? QStringLiteral(" ORDER BY STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID")
                  : QStringLiteral(
                        " ORDER BY RUN.STARTTIME, STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID");
    return db::Sql(sql, runIds(runs));
}

// One row for each run found, with the names of the driver and aide both apart and joined. A run
// without a route keeps its row and gets blanks for the names.
db::Sql runHeaderQuery(const std::vector<ReportRun>& runs) {
    QString sql = QStringLiteral(
        "SELECT RUN.RUN AS RUNID, RUN.DESCRIPTION, RUN.LEGCLAN, RUN.STARTTIME, RUN.ENDTIME, RUN.TOTAL_TIME, "
        "RUN.TOTAL_MILES, RUN.TOTAL_STUDENTS, RUN.TOTAL_STOPS, RUN.FLEETKIND, RUN.BELLTIME, RUN.PICKUP, "
        "ROUTE.ROUTENAME, ROUTE.VEHICLE, ");
    sql += name("DRIVER", "LASTNAME") + QStringLiteral(" AS DriverLast, ") + name("DRIVER", "FIRSTNAME") +
           QStringLiteral(" AS DriverFirst, ") + name("DRIVER", "FIRSTNAME") + QStringLiteral(" || ' ' || ") +
           name("DRIVER", "LASTNAME") + QStringLiteral(" AS DriverName, ") + name("AIDE", "LASTNAME") +
           QStringLiteral(" AS AidLast, ") + name("AIDE", "FIRSTNAME") + QStringLiteral(" AS AidFirst, ") +
           name("AIDE", "FIRSTNAME") + QStringLiteral(" || ' ' || ") + name("AIDE", "LASTNAME") +
           QStringLiteral(" AS AidName ");
    sql += QStringLiteral(
        "FROM RUN LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID LEFT JOIN EMPLOYEE AS DRIVER ON "
        "DRIVER.EMPNUM = ROUTE.EMPNUM LEFT JOIN EMPLOYEE AS AIDE ON AIDE.EMPNUM = ROUTE.AID_EMPNUM WHERE ");
    sql += runCondition(QStringLiteral("RUN.RUN"), runs);
    // In the order of the selection.
    if (runs.size() > 1) {
        // Maps each id to its position: for runs B, A the clause is CASE RUN.RUN WHEN ? THEN 0
        // WHEN ? THEN 1 END, so B comes first whatever its id.
        sql += QStringLiteral(" ORDER BY CASE RUN.RUN");
        for (size_t i = 0; i < runs.size(); ++i)
            sql += QStringLiteral(" WHEN ? THEN %1").arg(i);
        sql += QStringLiteral(" END");
    }
    // The ids are bound once for the IN list and, with more than one run, a second time for the
    // CASE. Three runs need six values, one run needs one, and the IN values come first as they do
    // in the text.
    QVariantList parameters = runIds(runs);
    if (runs.size() > 1)
        parameters += runIds(runs);
    return db::Sql(sql, parameters);
}

db::Sql layoutQuery(const FixedReport& report, const FixedReportScope& scope,
                    const std::vector<ReportRun>& runs) {
    const bool oneRun = static_cast<bool>(scope.openRun);
    switch (report.source) {
        case FixedSource::RunsWithSchool: {
            db::Sql sql = scope.selection ? scope.selection().runsWithSchool : db::Sql();
            // The substitute returns no row but still has the columns of RUN.
            if (sql.text.trimmed().isEmpty())  // no selection: the headings alone
                return db::Sql("SELECT RUN.* FROM RUN WHERE 1 = 0");
            return sql;
        }
        case FixedSource::StopQuery:
            return stopQuery(runs, oneRun);
        case FixedSource::WorkTables:
            // There is no condition on the run, so the work tables must hold the rows of this
            // report alone when the layout runs.
            return db::Sql(
                oneRun ? "Select Temp_RunStops.* from Temp_RunStops Order By Temp_RunStops.RunSeq"
                       : "Select Temp_RunStops.* from Temp_RunStops Order By TEMP_RUNSTOPS.STARTTIME, "
                         "Temp_RunStops.Run asc, Temp_RunStops.RunSeq asc");
        // The time at the stop leads the sort, so stops of different runs are interleaved instead
        // of grouped by run.
        case FixedSource::WorkTablesByTime:
            return db::Sql(
                "Select Temp_RunStops.* from Temp_RunStops Order By TEMP_RUNSTOPS.TIME_AT_STOP, "
                "TEMP_RUNSTOPS.STARTTIME, Temp_RunStops.Run asc, Temp_RunStops.RunSeq asc");
        case FixedSource::RunHeader:
            return runHeaderQuery(runs);
    }
    return {};
}

void writeLayout(const QString& folder, const QString& file, const QByteArray& text) {
    if (text.isEmpty())
        return;
    sys::writeFileAtomically(QDir(folder).filePath(file), text);
}

}  // namespace

std::span<const FixedReport> runListReports() {
    return RunListTable;
}

std::span<const FixedReport> singleRunReports() {
    return SingleRunTable;
}

// Only the searched name is trimmed: " Run Report - 1 Line " is found, "run report - 1 line" is
// not. The result points into the table passed in and is valid as long as that table; callers must
// expect nullptr.
const FixedReport* findFixedReport(std::span<const FixedReport> table, const QString& name) {
    const QString chosen = name.trimmed();
    for (const FixedReport& report : table) {
        if (chosen == QLatin1String(report.name))  // exactly, case included
            return &report;
    }
    return nullptr;
}

// The static directory object keeps the files for the life of the program and removes the folder
// when it is destroyed at exit. The returned path ends in a slash, so callers append a file name
// directly.
QString fixedLayoutFolder() {
    static QTemporaryDir folder;
    static bool written = false;
    if (!written) {
        if (!folder.isValid())
            throw Error(ErrFileNotFound, QStringLiteral("No folder for the report layouts could be made."));
        // Of the standard layouts only the frames are needed here, since the fixed layouts include
        // them from the same folder.
        for (const StandardLayoutFile& file : standardLayoutFiles()) {
            if (file.name.startsWith(QLatin1String("RunFrame")))
                writeLayout(folder.path(), file.name, file.text);
        }
        // Every fixed layout, those of the student and stop lists too.
        for (const StandardLayoutFile& file : fixedLayoutFiles())
            writeLayout(folder.path(), file.name, file.text);
        // Set only after both loops, so if a write throws, the next call writes the whole set
        // again.
        written = true;
    }
    return folder.path() + QLatin1Char('/');
}

report::Document runFixedReport(AppContext& ctx, const FixedReport& report, const FixedReportScope& scope,
                                const QString& title, StatusWindow* status) {
    const bool oneRun = static_cast<bool>(scope.openRun);
    std::vector<ReportRun> runs;
    // RunsWithSchool hands the selection's own query to the layout, so there are no runs to
    // collect or prepare.
    if (report.source != FixedSource::RunsWithSchool) {
        if (status) {
            status->setStatusText(QStringLiteral("Selecting Stops Assigned to Run..."));
            // Both bars go back to zero before they are shown, so the end state of an earlier
            // report does not flash up.
            status->setOverallProgress(0);
            status->setStepProgress(0);
            status->setBarsVisible(true, true);
        }
        runs = reportRuns(ctx, scope);
        if (report.preparation != FixedPreparation::None)
            prepare(ctx, report.preparation, runs, !oneRun, status);
        else if (status && !oneRun) {
            // The stop query walks the runs: the bar follows them.
            for (size_t n = 1; n <= runs.size(); ++n)
                status->setOverallProgress(double(n) / double(runs.size()) * 100.0);
        }
    }

    const QString folder = fixedLayoutFolder();
    // Declared before the layout, which is given its address: locals are destroyed in reverse
    // order, so the library outlives the report that refers to it.
    report::LayoutLibrary library(folder);
    std::unique_ptr<report::Report> layout =
        report::Report::load(folder + QString::fromLatin1(report.layout));
    layout->addScriptObject(QStringLiteral("Layouts"), &library);
    useInstallation(ctx, *layout);
    layout->setSql(layoutQuery(report, scope, runs));
    // The named controls are optional; a layout that lacks one is run without that value.
    if (report::ControlObject* district = layout->control(QStringLiteral("DistName")))
        district->setText(lookups::GetDistrictName(ctx));
    if (report.source != FixedSource::StopQuery) {
        if (report::ControlObject* comment = layout->control(QStringLiteral("UserComment")))
            comment->setText(title);  // as typed
    }
    // A row without this text leaves the control as the layout designed it. For a check box only
    // "1" means checked; any other control gets the text itself, such as "Short" or "Detail".
    if (report.studentDetail) {
        if (report::ControlObject* detail = layout->control(QStringLiteral("StudentDetail")))
            detail->setValue(detail->design().kind == report::ControlKind::CheckBox
                                 ? QVariant(QByteArray(report.studentDetail) == "1")
                                 : QVariant(QString::fromLatin1(report.studentDetail)));
    }
    report::Document pages = layout->run();
    // The pages are titled with the report's listed name; the title typed by the user goes only
    // into the UserComment control.
    pages.title = QString::fromLatin1(report.name);
    return pages;
}

}  // namespace zv::reports
