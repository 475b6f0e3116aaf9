// The report processor: which alias prepares what, the queries it hands the layouts, and the refusals.

#include <gtest/gtest.h>

#include "platform/system/error.h"
#include "reports/processor/run_report_processor.h"
#include "tests/reports/report_context.h"

namespace zv::test {
namespace {

using reports::RunReportProcessor;

struct Processor : ReportContext {
    Processor() {
        const db::Rows rows =
            routing().rows("SELECT RUN FROM RUN WHERE TOTAL_STUDENTS > 0 ORDER BY RUN LIMIT 2");
        for (const db::Row& r : rows)
            runs << r.text("RUN");
        selection.runs = db::Sql("SELECT RUN.* FROM RUN WHERE " + reports::runListCondition("RUN.RUN", runs));
        selection.runsWithSchool = selection.runs;
    }
    RunReportProcessor make(const QString& alias, bool needLoop) {
        RunReportProcessor p(ctx);
        p.RptAlias = alias;
        p.NeedLoop = needLoop;
        p.selection = [this] { return selection; };
        p.openRun = [this] { return open; };
        return p;
    }
    int count(const char* table) {
        return work().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    QStringList runs;
    reports::RunSelection selection;
    std::optional<reports::OpenRun> open;
};

TEST(RunReportProcessor, EachAliasPreparesItsTablesAndReturnsItsQuery) {
    Processor p;
    struct Case {
        const char* alias;
        bool needLoop;
        bool stops, students;  // what the alias fills
        const char* query;     // the start of the returned text
    };
    const Case cases[] = {
        {"RunStopStudent", true, true, true,
         "Select Temp_RunStops.* from Temp_RunStops ORDER BY Temp_RunStops.RUN ASC ,Temp_RunStops.RUNSEQ ASC "
         ",Temp_RunStops.RUNSEQ ASC"},
        {"RunStopList_Short1", true, true, false, "Select Temp_RunStops.* from Temp_RunStops ORDER BY"},
        {"RunStopStudentStartTime", true, true, true,
         "Select Temp_RunStops.* from Temp_RunStops Order By Temp_RunStops.ROUTEID, Temp_RunStops.StartTime"},
        {"SimpleRunStop", true, false, false, "SELECT STOP.STOPID"},
        {"RunStopStudentDriver", true, false, false, "SELECT STOP.STOPID"},
        {"VeryBriefDir", true, false, false, "SELECT RUNDIR.RUN AS RunID"},
        {"RunRpt", true, false, false, "SELECT RUN.* FROM RUN WHERE RUN.RUN IN"},
        {"RunSumRpt_School", false, false, false, "SELECT RUN.* FROM RUN WHERE"},
        {"runrpt", true, false, false, ""},  // an alias differing in case is unknown
        {"RunStopStudent", false, true, true,
         "Select Temp_RunStops.* from Temp_RunStops Order By Temp_RunStops.Run, Temp_RunStops.RunSeq"},
        {"RunStopStudent2", true, true, true,
         "Select Temp_RunStops.* from Temp_RunStops Order By Temp_RunStops.RunSeq"},
        {"RunStopStudentDriver", false, true, true, "SELECT RUN.RUN AS RUNID"},
    };
    p.open = reports::OpenRun{p.runs.front(), true, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + (c.needLoop ? " selection" : " open run"));
        p.work().execute("DELETE FROM TEMP_RUNSTOPS");
        p.work().execute("DELETE FROM TEMP_STUSTOP");
        RunReportProcessor prep = p.make(c.alias, c.needLoop);
        const QString sql = prep.Process_Reports();
        EXPECT_TRUE(sql.startsWith(QLatin1String(c.query)) || (sql.isEmpty() && !*c.query))
            << sql.toStdString();
        EXPECT_EQ(p.count("TEMP_RUNSTOPS") > 0, c.stops);
        EXPECT_EQ(p.count("TEMP_STUSTOP") > 0, c.students);
        if (!sql.isEmpty()) {
            db::Connection& source = sql.startsWith("Select Temp_RunStops") ? p.work() : p.routing();
            EXPECT_NO_THROW(source.rows(db::Sql(sql))) << "on its own database";
        }
    }
}

TEST(RunReportProcessor, OpenRunScopeNamesOneRunAndSelectionScopeAll) {
    Processor p;
    p.open = reports::OpenRun{p.runs.front(), true, 0, 0};
    RunReportProcessor all = p.make("RunStopStudent", true);
    all.Process_Reports();
    EXPECT_EQ(p.work().scalar("SELECT COUNT(DISTINCT Run) FROM TEMP_RUNSTOPS").toInt(), 2);
    // The stop counts are not added twice by a second report.
    const int total = p.work().scalar("SELECT SUM(totalstus) FROM TEMP_RUNSTOPS").toInt();
    all.Process_Reports();
    EXPECT_EQ(p.work().scalar("SELECT SUM(totalstus) FROM TEMP_RUNSTOPS").toInt(), total);
    RunReportProcessor one = p.make("RunStopStudent", false);
    one.Process_Reports();
    EXPECT_EQ(p.work().scalar("SELECT COUNT(DISTINCT Run) FROM TEMP_RUNSTOPS").toInt(), 1);
    EXPECT_EQ(p.work().scalar("SELECT MIN(Run) FROM TEMP_RUNSTOPS").toString(), p.runs.front());
}

TEST(RunReportProcessor, ReportsOfTheOpenRunAreRefusedWithoutOne) {
    Processor p;
    for (const char* alias : {"RunStopStudent2", "RunStopStudentDriver", "BriefDir", "SimpleRunStop"}) {
        RunReportProcessor prep = p.make(alias, QLatin1String(alias) == QLatin1String("RunStopStudent2"));
        if (QLatin1String(alias) != QLatin1String("RunStopStudent2"))
            prep.NeedLoop = false;
        try {
            prep.Process_Reports();
            ADD_FAILURE() << alias;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), reports::ErrNoOpenRun) << alias;
        }
    }
}

TEST(RunReportProcessor, DirectionLevelsAndSkipLines) {
    Processor p;
    p.open = reports::OpenRun{p.runs.front(), true, 0, 0};
    struct Case {
        const char* alias;
        bool needLoop;
        const char* contains;
        bool skipDropped;
    };
    const Case cases[] = {{"VeryBriefDir", false, "RUNDIR.ShortText AS RptLine", true},
                          {"VeryBriefDir", true, "RUNDIR.ShortText AS RptLine", false},
                          {"BriefDir", false, "trim(RUNDIR.LineText1) AS RptLine", true},
                          {"BriefDir", true, "'Turn Back'", true},
                          {"DetailDir", true, "RUNDIR.LineText1 AS RptLine", true}};
    for (const Case& c : cases) {
        RunReportProcessor prep = p.make(c.alias, c.needLoop);
        const QString sql = prep.Process_Reports();
        EXPECT_TRUE(sql.contains(QString::fromLatin1(c.contains))) << sql.toStdString();
        EXPECT_EQ(sql.contains("'SKIP'"), c.skipDropped) << sql.toStdString();
        EXPECT_TRUE(sql.endsWith("ORDER BY RUNDIR.RUN, RUNDIR.ID"));
    }
}

TEST(RunReportProcessor, SortKeysAndSummaryOrdering) {
    Processor p;
    RunReportProcessor prep = p.make("RunSumRpt_Vehicle", true);
    EXPECT_EQ(prep.GetOrderSQL(), "ORDER BY RUN.RUN ASC ,STOP_RIDEKIND.RUNSEQ ASC ,STOP_RIDEKIND.RUNSEQ ASC");
    prep.RptSortBy1 = "DESC";
    EXPECT_EQ(prep.GetOrderSQL(),
              "ORDER BY RUN.RUN DESC ,STOP_RIDEKIND.RUNSEQ ASC ,STOP_RIDEKIND.RUNSEQ ASC");
    prep.RptSort2 = " ";
    prep.RptSort3 = "";
    EXPECT_EQ(prep.GetOrderSQL2(), "ORDER BY Temp_RunStops.RUN DESC");
    // A selection that carries its own ordering, outside quotes, loses it for the summary's.
    p.selection.runsWithSchool = db::Sql(
        "SELECT RUN.*, ROUTE.VEHICLE FROM RUN LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = "
        "RUN.INT_ROUTEID WHERE RUN.DESCRIPTION <> 'ORDER BY x' ORDER BY RUN.RUN");
    EXPECT_EQ(
        prep.Process_Reports(),
        "SELECT RUN.*, ROUTE.VEHICLE FROM RUN LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID WHERE "
        "RUN.DESCRIPTION <> 'ORDER BY x' ORDER BY ROUTE.VEHICLE");
    // Run codes enter the texts as literals, quotes doubled.
    EXPECT_EQ(reports::runListCondition("RUN.RUN", {" O'HARA ", "B"}), "RUN.RUN IN ('O''HARA', 'B')");
    EXPECT_EQ(reports::runListCondition("RUN.RUN", {}), "1 = 0");
}

}  // namespace
}  // namespace zv::test
