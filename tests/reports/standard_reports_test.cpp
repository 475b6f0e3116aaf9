// The standard reports of the catalogue, each prepared by the processor and run from the layouts the
// installation wrote into RouteRpts, on the demo district.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "platform/system/error.h"
#include "reportengine/page_painter.h"
#include "reports/processor/custom_report.h"
#include "tests/reports/report_context.h"

namespace zv::test {
namespace {

using reports::CatalogueEntry;

QStringList texts(const report::Document& doc, int page = -1) {
    QStringList all;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (page >= 0 && i != page)
            continue;
        for (const report::Item& item : doc.pages[size_t(i)].items) {
            if (const auto* t = std::get_if<report::TextItem>(&item))
                all << t->text;
        }
    }
    return all;
}

// Pictures of the first pages, for looking at; kept when ZIVAVID_REPORT_PICTURES names a folder.
void savePictures(const report::Document& doc, const QString& name) {
    const QString folder = qEnvironmentVariable("ZIVAVID_REPORT_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (int i = 0; i < std::min(doc.pageCount(), 2); ++i)
        report::renderPage(doc, i, 96).save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(i + 1));
}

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
    for (const char* name : {"RunRpt.rpx", " ", "My Report.RPX"})
        EXPECT_TRUE(reports::isPlainLayoutName(name)) << name;
    for (const char* name : {"../x.rpx", "/etc/x.rpx", "sub/x.rpx", "..\\x.rpx", "C:x.rpx", ".."})
        EXPECT_FALSE(reports::isPlainLayoutName(name)) << name;
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// The student reports read the student program's selection, or its work tables, which this test
// fills the way that program's preparation does.
TEST(StandardReports, StudentReportsRunOnTheDemoDistrict) {
    Demo demo;
    const QString selection =
        "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
        "MAIN_ADDR, "
        "STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, STUDENT.SPECIAL_NEEDS, "
        "STUDENT.PHONE, trim(STUDENT.LASTNAME) || ', ' || trim(STUDENT.FIRSTNAME) AS STUNAME FROM STUDENT "
        "WHERE STUDENT.INT_STUID <= 12 ORDER BY STUDENT.LASTNAME";
    demo.work().execute(
        "INSERT INTO TempSelStus (INT_STUID, StuID, LastName, FirstName, StuName, ADDR1, School, SchoolName, "
        "GRADE, "
        "Phone, SPECIAL_NEEDS) SELECT STUDENT.INT_STUID, STUID, LASTNAME, FIRSTNAME, LASTNAME || ', ' || "
        "FIRSTNAME, "
        "STUDENT.ADDR1, STUDENT.SCHOOL, SCHOOL.SCHOOLNAME, GRADE, STUDENT.PHONE, SPECIAL_NEEDS FROM STUDENT "
        "JOIN SCHOOL "
        "ON SCHOOL.SCHOOL = STUDENT.SCHOOL WHERE STUDENT.INT_STUID <= 12");
    for (const char* p : {"pu", "do"})
        demo.work().execute(QStringLiteral("INSERT INTO StuStopTimes_%1 (INT_STUID, %1Time, %1FREQUENCY, "
                                           "%1STOPID, %1STOPADDR1, %1RUN, %1VEHICLE, "
                                           "%1DRIVERRPTNAME) SELECT INT_STUID, '07:45:00', 'MTWThF', 'S' || "
                                           "INT_STUID, '12 Oak St', 'E001-A01', "
                                           "'102', 'ELLIE MILLER' FROM TempSelStus")
                                .arg(QLatin1String(p)));
    int ran = 0;
    for (const CatalogueEntry& entry : reports::catalogueEntries(demo.ctx, "STUDENTSEARCH")) {
        SCOPED_TRACE(entry.alias.toStdString());
        const bool work = entry.alias.startsWith("StuTrans");
        const reports::CustomReport rpt = reports::runCustomReport(
            demo.ctx, entry,
            [&](const QString&, reports::StatusWindow*) {
                return work ? QStringLiteral("SELECT TempSelStus.* FROM TempSelStus ORDER BY LastName")
                            : selection;
            },
            "Students");
        ++ran;
        const QString all = texts(rpt.pages).join('\n');
        const QString first =
            demo.routing().scalar("SELECT STUID FROM STUDENT WHERE INT_STUID = 1").toString();
        EXPECT_TRUE(all.contains(first));
        if (work) {
            EXPECT_TRUE(all.contains("ELLIE MILLER")) << "the trips";
        }
        savePictures(rpt.pages, "STUDENTSEARCH-" + entry.alias);
    }
    EXPECT_EQ(ran, 6);
}

}  // namespace
}  // namespace zv::test
