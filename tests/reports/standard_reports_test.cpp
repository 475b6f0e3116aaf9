// The standard reports of the catalogue, each prepared by the processor and run from the layouts the
// installation wrote into RouteRpts, on the demo district.

#include <gtest/gtest.h>

#include "platform/system/error.h"
#include "reportengine/layout_file.h"
#include "reports/processor/custom_report.h"
#include "reports/students/student_report_processor.h"
#include "tests/reports/report_context.h"
#include "tests/reports/report_pages.h"

namespace zv::test {
namespace {

using reports::CatalogueEntry;

struct Demo : ReportContext {
    Demo() : ReportContext(300) {
        const db::Rows runs =
            routing().rows("SELECT RUN FROM RUN WHERE TOTAL_STUDENTS > 0 ORDER BY RUN LIMIT 3");
        for (const db::Row& r : runs)
            selected << r.text("RUN");
        // Untraced runs have no directions: a few lines for each selected run, one stop turn each.
        for (const QString& run : selected) {
            const db::Rows stops = routing().rows(db::Sql(
                "SELECT STOP_RIDEKIND.INT_STOPID, STOP.STOPID, STOP.ADDR1 FROM STOP_RIDEKIND JOIN STOP ON "
                "STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID WHERE RUN = ? ORDER BY RUNSEQ",
                {run}));
            auto line = [&](const QString& type, const QString& text, const QVariant& stop,
                            const QString& skip) {
                routing().execute(
                    db::Sql("INSERT INTO RUNDIR (RUN, INT_STOPID, LineType, LineText1, LineText2, "
                            "ShortText, ShortDist) VALUES (?, ?, ?, ?, ?, ?, '0.4 mi')",
                            {run, stop, type, "  " + text, skip, text}));
            };
            line("Start", "Start at the garage", QVariant(), " ");
            for (const db::Row& s : stops) {
                line("Direction", "Turn right onto " + s.text("ADDR1"), s.value("INT_STOPID"), " ");
                line("Detail", "Continue 0.4 mi", s.value("INT_STOPID"), "SKIP");
                line("Stop", "Stop " + s.text("STOPID") + " at " + s.text("ADDR1"), s.value("INT_STOPID"),
                     " ");
            }
            line("Total", "Total 4.2 mi", QVariant(), " ");
        }
        const QString in = reports::runListCondition("RUN.RUN", selected);
        selection.runs =
            db::Sql("SELECT RUN.*, RUN.TOTAL_MILES AS TOTAL_MILES_WITH_DEADHEAD FROM RUN WHERE " + in);
        selection.runsWithSchool = db::Sql(
            "SELECT RUN.*, ROUTE.ROUTEID, ROUTE.VEHICLE, SCHOOL.CAMPUSKIND FROM SCHOOL RIGHT JOIN (ROUTE "
            "RIGHT JOIN "
            "RUN ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID) ON SCHOOL.SCHOOL = RUN.SCHOOL WHERE " +
            in);
        const db::Row open =
            *routing().firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {selected.front()}));
        openRun = reports::OpenRun{open.text("RUN"), open.flag("PICKUP"), open.integer("TOTAL_STOPS"),
                                   open.integer("TOTAL_STUDENTS")};
    }
    reports::RunReportProcessor processor(bool needLoop) {
        reports::RunReportProcessor p(ctx);
        p.NeedLoop = needLoop;
        p.selection = [this] { return selection; };
        p.openRun = [this] { return openRun; };
        return p;
    }
    QStringList selected;
    reports::RunSelection selection;
    std::optional<reports::OpenRun> openRun;
};

TEST(StandardReports, EveryRunReportRunsOnTheDemoDistrict) {
    Demo demo;
    struct Scope {
        const char* group;
        bool needLoop;
    };
    int reportsRun = 0;
    for (const Scope& scope : {Scope{"RUNSEARCH", true}, Scope{"RUNS", false}, Scope{"RUNDIR", false}}) {
        const std::vector<CatalogueEntry> entries = reports::catalogueEntries(demo.ctx, scope.group);
        ASSERT_FALSE(entries.empty()) << scope.group;
        for (const CatalogueEntry& entry : entries) {
            SCOPED_TRACE((entry.alias + " in " + scope.group).toStdString());
            reports::RunReportProcessor prep = demo.processor(scope.needLoop);
            reports::CustomReport rpt;
            try {
                rpt = reports::runCustomReport(demo.ctx, entry, prep, "Fall " + entry.alias);
            } catch (const Error& e) {
                FAIL() << e.description().toStdString();
            }
            ++reportsRun;
            ASSERT_GT(rpt.pages.pageCount(), 0);
            const QStringList first = texts(rpt.pages, 0);
            EXPECT_TRUE(first.contains("Fall " + entry.alias));                   // the title
            EXPECT_TRUE(first.contains(QString::number(rpt.pages.pageCount())));  // page n of m
            // Every report shows one of the selected (or the open) run's codes.
            const QStringList all = texts(rpt.pages);
            EXPECT_TRUE(std::any_of(demo.selected.begin(), demo.selected.end(),
                                    [&](const QString& run) { return all.join('\n').contains(run); }));
            EXPECT_EQ(faults(rpt.pages) + cutTexts(rpt.pages), QStringList());
            savePictures(rpt.pages, QStringLiteral("%1-%2").arg(scope.group, entry.alias));
        }
    }
    EXPECT_EQ(reportsRun, 12 + 5 + 3);
}

TEST(StandardReports, DriverInstructionsShowOnlyTheRunsOwnStudentsAndDirections) {
    Demo demo;
    // Another run shares the open run's first stop: its students and turns stay off this report.
    const qint64 stop =
        demo.routing()
            .scalar(db::Sql("SELECT INT_STOPID FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ LIMIT 1",
                            {demo.openRun->runId}))
            .toLongLong();
    demo.routing().execute(
        db::Sql("INSERT INTO RUNDIR (RUN, INT_STOPID, LineType, LineText1) VALUES "
                "('ZOTHER', ?, 'Direction', 'Turn left onto Elsewhere Road')",
                {stop}));
    reports::RunReportProcessor prep = demo.processor(false);
    for (const CatalogueEntry& entry : reports::catalogueEntries(demo.ctx, "RUNS")) {
        if (entry.alias != "RunStopStudentDriver")
            continue;
        const reports::CustomReport rpt = reports::runCustomReport(demo.ctx, entry, prep, "Driver");
        const QString all = texts(rpt.pages).join('\n');
        EXPECT_FALSE(all.contains("Elsewhere Road"));
        EXPECT_TRUE(all.contains("Turn right onto"));
        const QString student = demo.work().scalar("SELECT StudName FROM TEMP_STUSTOP LIMIT 1").toString();
        ASSERT_FALSE(student.isEmpty());
        EXPECT_TRUE(all.contains(student));
        return;
    }
    FAIL() << "no driver instruction report in RUNS";
}

TEST(StandardReports, AnEmptySelectionPrintsTheHeadingsOnly) {
    Demo demo;
    // An earlier report leaves its rows in the work tables.
    reports::RunReportProcessor first = demo.processor(true);
    first.RptAlias = "RunStopStudent";
    first.Process_Reports();
    ASSERT_GT(demo.work().scalar("SELECT COUNT(*) FROM TEMP_RUNSTOPS").toInt(), 0);

    const reports::RunSelection found = demo.selection;
    const reports::RunSelection none{db::Sql(found.runs.text + " AND 1 = 0"),
                                     db::Sql(found.runsWithSchool.text + " AND 1 = 0")};
    for (const reports::RunSelection& selection : {none, reports::RunSelection{}}) {
        demo.selection = selection;
        for (const CatalogueEntry& entry : reports::catalogueEntries(demo.ctx, "RUNSEARCH")) {
            SCOPED_TRACE(entry.alias.toStdString());
            reports::RunReportProcessor prep = demo.processor(true);
            const reports::CustomReport rpt = reports::runCustomReport(demo.ctx, entry, prep, "Nothing");
            ASSERT_EQ(rpt.pages.pageCount(), 1);
            const QStringList all = texts(rpt.pages);
            EXPECT_TRUE(all.contains("Nothing"));
            for (const QString& run : demo.selected)
                EXPECT_FALSE(all.join('\n').contains(run));
        }
        EXPECT_EQ(demo.work().scalar("SELECT COUNT(*) FROM TEMP_RUNSTOPS").toInt(), 0);
        EXPECT_EQ(demo.work().scalar("SELECT COUNT(*) FROM TEMP_STUSTOP").toInt(), 0);
    }
}

TEST(StandardReports, ALayoutNameOutsideTheReportFolderIsRefused) {
    Demo demo;
    CatalogueEntry entry{"Odd", "", "../x.rpx", " ", " ", " ", "RunRpt"};
    reports::RunReportProcessor prep = demo.processor(true);
    EXPECT_THROW(reports::runCustomReport(demo.ctx, entry, prep, "x"), Error);
    entry.format = "NoSuchLayout.rpx";
    EXPECT_THROW(reports::runCustomReport(demo.ctx, entry, prep, "x"), Error);
    for (const char* name : {"RunRpt.rpx", "My Report.RPX"})
        EXPECT_TRUE(report::isPlainLayoutName(name)) << name;
    for (const char* name : {"../x.rpx", "/etc/x.rpx", "sub/x.rpx", "..\\x.rpx", "C:x.rpx", "..", " "})
        EXPECT_FALSE(report::isPlainLayoutName(name)) << name;
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// The student reports, prepared by the student program's processor on a search of the demo district's
// students that ride: the lists read the search, the transportation reports their trips.
TEST(StandardReports, StudentReportsRunOnTheDemoDistrict) {
    Demo demo;
    const db::Sql selection(
        "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
        "MAIN_ADDR, STUDENT.CITY AS MAIN_CITY, STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, "
        "STUDENT.GRADE, STUDENT.PARENT, STUDENT.GENDER, "
        "STUDENT.SPECIAL_NEEDS, STUDENT.HOME_STOP, STUDENT.LEAVE_UNATTENDED, STUDENT.BIRTHDATE, "
        "STUDENT.PHONE, "
        "STUDENT.EMAIL, trim(STUDENT.LASTNAME) || ', ' || trim(STUDENT.FIRSTNAME) AS STUNAME FROM STUDENT "
        "INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = STUDENT.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' "
        "AND STUDENT.INT_STUID IN (SELECT INT_STUID FROM STU_ADDR_RIDEKIND JOIN STOP_RIDEKIND ON "
        "STOP_RIDEKIND.INT_STOPID = STU_ADDR_RIDEKIND.INT_STOPID AND STOP_RIDEKIND.RIDEKIND = "
        "STU_ADDR_RIDEKIND.RIDEKIND ORDER BY INT_STUID LIMIT 14) ORDER BY STUDENT.LASTNAME");
    const db::Row rider = *demo.routing().firstRow(
        db::Sql("SELECT STUDENT.STUID, STOP_RIDEKIND.RUN FROM (" + selection.text +
                ") AS STUDENT JOIN STU_ADDR_RIDEKIND ON STU_ADDR_RIDEKIND.INT_STUID = STUDENT.INT_STUID JOIN "
                "STOP_RIDEKIND ON STOP_RIDEKIND.INT_STOPID = STU_ADDR_RIDEKIND.INT_STOPID AND "
                "STOP_RIDEKIND.RIDEKIND = STU_ADDR_RIDEKIND.RIDEKIND"));
    const reports::StudentReportSorts byName{
        {"Last Name", "First Name", ""}, {"Ascending", "Ascending", ""}, {}};
    int ran = 0;
    for (const CatalogueEntry& entry : reports::catalogueEntries(demo.ctx, "STUDENTSEARCH")) {
        SCOPED_TRACE(entry.alias.toStdString());
        reports::StudentReportProcessor processor(demo.ctx);
        processor.selection = [&] { return selection; };
        processor.sorts = [&] { return byName; };
        const reports::CustomReport rpt = reports::runCustomReport(
            demo.ctx, entry,
            [&](const QString& alias, reports::StatusWindow* status) {
                processor.RptAlias = alias;
                return processor.Process_Reports(status);
            },
            "Students");
        ++ran;
        const QString all = allText(rpt.pages);
        EXPECT_TRUE(all.contains(rider.text("STUID")));
        if (entry.alias.startsWith("StuTrans") || entry.alias == "StudentTrans1") {
            EXPECT_TRUE(all.contains(rider.text("RUN"))) << "the trips";
        }
        EXPECT_EQ(faults(rpt.pages) + cutTexts(rpt.pages), QStringList());
        savePictures(rpt.pages, "STUDENTSEARCH-" + entry.alias);
    }
    EXPECT_EQ(ran, 6);
}

}  // namespace
}  // namespace zv::test
