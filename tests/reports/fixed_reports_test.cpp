// The fixed run reports of the "Run Reports" and "Run / Stops Reports" windows on the demo district:
// every row of both tables, their pages looked at, and the faults mended in them.

#include <gtest/gtest.h>

#include "platform/system/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>

#include "platform/system/error.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/page_painter.h"
#include "reportengine/viewer/export_panel.h"
#include "reports/choosers/fixed_report_chooser.h"
#include "reports/choosers/prep_status_panel.h"
#include "reports/choosers/run_reports.h"
#include "tests/reports/report_context.h"
#include "tests/reports/report_pages.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

using reports::FixedReport;

// Counts the check marks in a document by their strokes, which are told from other lines by their
// width of 25 alone. Four such strokes give 2. A layout that drew a rule or a frame in this width
// would be counted too.
int ticks(const report::Document& doc) {
    int n = 0;
    for (const report::Page& page : doc.pages) {
        for (const report::Item& item : page.items) {
            if (const auto* l = std::get_if<report::LineItem>(&item); l && l->width == 25)
                ++n;
        }
    }
    return n / 2;  // a tick is two strokes
}

// Sets up three runs with students, a direction line for each of their stop entries, a selection
// of the three and the first of them as the open run. The two scopes read selection and openRun
// through this object at the time a report runs, so a test changes what is printed by assigning to
// these members. The demo district must have at least one run with students, since the first is
// used unchecked.
struct Desk : ReportContext {
    Desk() : ReportContext(300) {
        // The fixed order makes selected.front() the same run in each test, and the progress test
        // counts on there being three.
        for (const db::Row& r :
             routing().rows("SELECT RUN FROM RUN WHERE TOTAL_STUDENTS > 0 ORDER BY RUN LIMIT 3"))
            selected << r.text("RUN");
        // The driver instruction reports need direction lines; the phrase "Turn right onto" is
        // what their test looks for.
        for (const QString& run : selected) {
            const db::Rows stops =
                routing().rows(db::Sql("SELECT STOP_RIDEKIND.INT_STOPID, STOP.ADDR1 FROM STOP_RIDEKIND JOIN "
                                       "STOP ON STOP.INT_STOPID = "
                                       "STOP_RIDEKIND.INT_STOPID WHERE RUN = ? ORDER BY RUNSEQ",
                                       {run}));
            for (const db::Row& s : stops)
                addTurn(run, s.value("INT_STOPID"), "Turn right onto " + s.text("ADDR1"));
        }
        // This has to follow the loop that fills selected, because the condition is built from the
        // list as it stands.
        selection = selectionOf(selected);
        const db::Row open =
            *routing().firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {selected.front()}));
        openRun = reports::OpenRun{open.text("RUN"), open.flag("PICKUP"), open.integer("TOTAL_STOPS"),
                                   open.integer("TOTAL_STUDENTS")};
    }
    // Adds a direction line at a stop. The run needs no row in RUN: one test adds a line for
    // ZOTHER, which has none.
    void addTurn(const QString& run, const QVariant& stop, const QString& text) {
        routing().execute(
            db::Sql("INSERT INTO RUNDIR (RUN, INT_STOPID, LineType, LineText1, ShortText, ShortDist) "
                    "VALUES (?, ?, 'Direction', ?, ?, '0.4 mi')",
                    {run, stop, text, text}));
    }
    // Builds both queries of a selection on one condition, so the plain and the school form find
    // the same runs. The condition names RUN.RUN in full, which suits the joined query as well as
    // the simple one.
    reports::RunSelection selectionOf(const QStringList& runs) {
        const QString in = reports::runListCondition("RUN.RUN", runs);
        // The school form of the run search's selection, with the route's driver and aide named.
        const QString name =
            "CASE WHEN %1.EMPNUM IS NULL THEN ' ' ELSE trim(%1.LASTNAME) || ', ' || trim(%1.FIRSTNAME) END";
        // The name expression is used twice, for the driver and the aide, each with its own alias
        // of EMPLOYEE. arg() replaces each %1 in it. It gives "Ruiz, Dana" for an employee and one
        // space where there is none. The RIGHT JOIN keeps runs that are on no route.
        return {
            db::Sql("SELECT RUN.* FROM RUN WHERE " + in),
            db::Sql("SELECT RUN.*, ROUTE.ROUTEID, ROUTE.VEHICLE, " + name.arg("EMPLOYEE") + " AS EMPNAME, " +
                    name.arg("EMPLOYEE_1") +
                    " AS AIDNAME FROM ROUTE RIGHT JOIN RUN ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID LEFT JOIN "
                    "EMPLOYEE ON ROUTE.EMPNUM = EMPLOYEE.EMPNUM LEFT JOIN EMPLOYEE AS EMPLOYEE_1 ON "
                    "ROUTE.AID_EMPNUM = EMPLOYEE_1.EMPNUM WHERE " +
                    in)};
    }
    // The lambda holds this, not a copy of the selection: a scope made earlier follows later
    // changes, and it must not be used after the Desk is gone. The open-run half stays empty.
    reports::FixedReportScope listScope() {
        return {[this] { return selection; }, {}};
    }
    // The counterpart for the single-run reports: it gives the open run and leaves the selection
    // half empty.
    reports::FixedReportScope runScope() {
        return {{}, [this] { return openRun; }};
    }
    // Runs a report by the name in its table. A name that is not found throws, so a misspelt one
    // fails the test with the name in the message instead of dereferencing null. No status window
    // is passed; tests that watch progress call runFixedReport themselves.
    report::Document run(std::span<const FixedReport> table, const QString& name,
                         const reports::FixedReportScope& scope, const QString& title = "Fall") {
        const FixedReport* report = reports::findFixedReport(table, name);
        if (!report)
            throw Error(1, "no report " + name);
        return reports::runFixedReport(ctx, *report, scope, title);
    }
    QStringList selected;
    reports::RunSelection selection;
    std::optional<reports::OpenRun> openRun;
};

TEST(FixedReports, EveryReportOfBothWindowsRunsOnTheDemoDistrict) {
    Desk desk;
    struct Window {
        const char* name;
        std::span<const FixedReport> table;
        reports::FixedReportScope scope;
    };
    const Window windows[] = {{"list", reports::runListReports(), desk.listScope()},
                              {"run", reports::singleRunReports(), desk.runScope()}};
    // The loop below takes whatever the tables hold, so a lost row would go unnoticed without
    // these counts.
    EXPECT_EQ(windows[0].table.size(), 14u);
    EXPECT_EQ(windows[1].table.size(), 10u);
    for (const Window& window : windows) {
        int i = 0;
        for (const FixedReport& report : window.table) {
            // Counted before anything can skip the row, so the picture numbers stay those of the
            // table rows even when a report fails.
            ++i;
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(window.name, report.name).toStdString());
            report::Document pages;
            // A report that throws is noted as a failure and the loop goes on to the next, so one
            // run of the test shows all that throw. The ASSERT on the page count, in contrast,
            // ends the test.
            try {
                pages = reports::runFixedReport(desk.ctx, report, window.scope, "Fall Title");
            } catch (const Error& e) {
                ADD_FAILURE() << e.description().toStdString();
                continue;
            }
            ASSERT_GT(pages.pageCount(), 0);
            const QString first = allText(pages, 0);
            // The RunStops.rpx layout is let off the title check. Wrapping the name in a
            // QByteArray compares the characters; two char pointers would compare addresses.
            EXPECT_TRUE(first.contains("Fall Title") || QByteArray(report.layout) == "RunStops.rpx");
            EXPECT_TRUE(allText(pages, 0).contains(QString::number(pages.pageCount())));  // page n of m
            EXPECT_TRUE(allText(pages).contains(desk.selected.front()));
            // Both helpers return lists of texts. Comparing their sum with an empty list makes a
            // failure print the entries themselves.
            EXPECT_EQ(faults(pages) + cutTexts(pages), QStringList());
            // chopped(4) takes off ".rpx". A layout RunStops.rpx in the third row of the first
            // table would be saved as list-03-RunStops.
            savePictures(pages, QStringLiteral("%1-%2-%3")
                                    .arg(window.name)
                                    .arg(i, 2, 10, QChar('0'))
                                    .arg(QString::fromLatin1(report.layout).chopped(4)));
        }
    }
}

// Keeps the status texts and the values of the overall bar in the order they arrive, and ignores
// the step bar and the showing and hiding of the bars.
struct RecordingStatus final : reports::StatusWindow {
    void setStatusText(const QString& text, const QColor&) override { texts << text; }
    void setOverallProgress(double percent) override { overall.push_back(percent); }
    void setStepProgress(double) override {}
    void setBarsVisible(bool, bool) override {}
    QStringList texts;
    std::vector<double> overall;
};

TEST(FixedReports, EachRowPreparesOnlyWhatItsLayoutReads) {
    Desk desk;
    const auto table = reports::runListReports();
    // Queries the work tables anew at each call, so the same count can be taken before and after a
    // report.
    auto count = [&](const char* sql) { return desk.work().scalar(sql).toInt(); };
    RecordingStatus status;
    reports::runFixedReport(desk.ctx, *reports::findFixedReport(table, "Run / Student List Report"),
                            desk.listScope(), "", &status);
    EXPECT_EQ(status.texts.value(0), "Selecting Stops Assigned to Run...");
    // The overall bar over the three runs of the selection.
    std::vector<double> marks;
    // Zeros are left out so that setting the bar back does not count as a step.
    for (double p : status.overall) {
        if (p > 0)
            marks.push_back(p);
    }
    ASSERT_EQ(marks.size(), 3u);
    // Each finished run moves the bar by a third: 100/3 is 33.3 and 200/3 is 66.7. The last value
    // is compared exactly, as the bar has to end full.
    EXPECT_NEAR(marks[0], 33.3, 0.1);
    EXPECT_NEAR(marks[1], 66.7, 0.1);
    EXPECT_EQ(marks[2], 100.0);
    // The count is kept as the baseline for the stops-only report below.
    const int students = count("SELECT COUNT(*) FROM TEMP_STUSTOP");
    ASSERT_GT(students, 0);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RUN) FROM TEMP_RUNSTOPS"), 3);
    EXPECT_GT(count("SELECT COUNT(*) FROM TEMP_RUNSTOPS WHERE PICKUP > 0"), 0);

    // The stops-only rows refill the stops and leave the students and the counts alone.
    desk.selection = desk.selectionOf({desk.selected.front()});
    // The selection was narrowed to one run so that a refill can be seen: the distinct runs in the
    // stop table go from 3 to 1, while the student table keeps the rows of all three.
    desk.run(table, "Run / Stop Short List Report", desk.listScope());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TEMP_STUSTOP"), students);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RUN) FROM TEMP_RUNSTOPS"), 1);
    // Student rows are still there from the report before, so a count above zero here would mean
    // that this report had run the counting step too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TEMP_RUNSTOPS WHERE PICKUP > 0 OR UNLOAD > 0"), 0);
    // The run lists prepare nothing.
    const int stops = count("SELECT COUNT(*) FROM TEMP_RUNSTOPS");
    // A second recorder, because the first already holds the texts of the earlier report.
    RecordingStatus quiet;
    reports::runFixedReport(desk.ctx, *reports::findFixedReport(table, "Run Report - 2 Line"),
                            desk.listScope(), "", &quiet);
    EXPECT_TRUE(quiet.texts.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TEMP_RUNSTOPS"), stops);
}

TEST(FixedReports, AStoredTimeWithoutAFormatPrintsAsATime) {
    Desk desk;
    const auto table = reports::runListReports();
    const QString stored =
        desk.routing()
            .scalar(db::Sql("SELECT STARTTIME FROM RUN WHERE RUN = ?", {desk.selected.front()}))
            .toString();
    const std::optional<QTime> start = text::parseTime(stored);
    // Stops here when the stored text is not a time, since start is dereferenced below.
    ASSERT_TRUE(start) << stored.toStdString();
    const QString pages = allText(desk.run(table, "Run Report - 3 Line", desk.listScope()));
    EXPECT_TRUE(pages.contains(text::timeText(*start))) << "e.g. 7:00:00 AM";
    // The raw stored text must not appear anywhere, which shows that the time was converted and
    // not printed beside its stored form.
    EXPECT_FALSE(pages.contains(stored)) << stored.toStdString();
}

TEST(FixedReports, TheStudentLinesFollowTheRowsModeWhateverRanBefore) {
    Desk desk;
    const auto table = reports::runListReports();
    const auto scope = desk.listScope();
    // "Gaurdian:" is in the detailed student lines only.
    const QString detail = allText(desk.run(table, "Run / Stop / Student Short List Report 2", scope));
    const QString phone = allText(desk.run(table, "Run / Stop / Student Short List Report 3", scope));
    // The short list runs after the two detailed ones on purpose: a mode left over from them would
    // bring "Gaurdian:" into it.
    const QString shortList = allText(desk.run(table, "Run / Stop / Student Short List Report", scope));
    // The word is matched as the layout prints it, letter for letter, so the spelling here has to
    // stay in step with the layout.
    EXPECT_TRUE(detail.contains("Gaurdian:"));
    EXPECT_TRUE(phone.contains("Gaurdian:"));
    EXPECT_FALSE(shortList.contains("Gaurdian:"));
    const QString student = desk.work().scalar("SELECT trim(StudName) FROM TEMP_STUSTOP LIMIT 1").toString();
    // contains() is true for an empty string, so an empty name would make the checks that use it
    // pass without proving anything.
    ASSERT_FALSE(student.isEmpty());
    EXPECT_TRUE(shortList.contains(student));

    // Again the detailed form comes first, so that the short one would show anything it left
    // behind.
    const QString rptDetail = allText(desk.run(table, "Run / Student List Report 2", scope));
    const QString rptShort = allText(desk.run(table, "Run / Student List Report", scope));
    EXPECT_TRUE(rptDetail.contains("Addr Date Range: "));
    EXPECT_FALSE(rptShort.contains("Addr Date Range: "));

    // The two driver instruction reports differ in their student lines alone.
    const QString drvDetail =
        allText(desk.run(table, "Run/Stop/Student Driver Instruction Report - Detailed", scope));
    const QString drv = allText(desk.run(table, "Run/Stop/Student Driver Instruction Report", scope));
    EXPECT_TRUE(drvDetail.contains("Emergency Phone:"));
    EXPECT_FALSE(drv.contains("Emergency Phone:"));
    EXPECT_TRUE(drv.contains("Driver Instructions for Run: " + desk.selected.front()));
    EXPECT_TRUE(drv.contains(student));
}

TEST(FixedReports, TheSpecialNeedsBoxShowsTheStudentsFlag) {
    Desk desk;
    // The run is named before its rows exist. That works because the scope reads openRun, and the
    // preparation the tables, when the report runs.
    desk.openRun = reports::OpenRun{"ZSPEC", true, 1, 2};
    const QString school =
        desk.routing().scalar("SELECT SCHOOL FROM SCHOOL ORDER BY SCHOOL LIMIT 1").toString();
    desk.addRidekind("ZP", 0);
    desk.addRun("ZSPEC", true, school);
    const qint64 stop = desk.addStop("ZS1");
    desk.addEntry("ZSPEC", stop, "ZP", 1);
    // The second stop belongs to the students' own school, which is what gives each student a
    // second row there.
    desk.addEntry("ZSPEC", desk.addStop("ZS9", "SCHOOL", school), "ZP", 2);
    // The last argument sets the special needs flag; the two students differ in their names and in
    // this flag.
    desk.addStudent("Needing", school, stop, "ZP", true);
    desk.addStudent("Plain", school, stop, "ZP", false);
    const auto table = reports::singleRunReports();
    for (const char* name : {"Run / Student List Report 2", "Run / Stop / Student Short List Report 2"}) {
        SCOPED_TRACE(name);
        const report::Document pages = desk.run(table, name, desk.runScope());
        EXPECT_TRUE(allText(pages).contains("Needing"));
        // Each of the needing student's rows (at the stop and at the school) ticks the box; no other.
        const int rows =
            desk.work().scalar("SELECT COUNT(*) FROM TEMP_STUSTOP WHERE StudName LIKE '%Needing%'").toInt();
        // Without this check a report with no students would pass, with 0 ticks for 0 rows.
        EXPECT_GT(rows, 0);
        // With one row at the stop and one at the school, four strokes make the two ticks
        // expected. A tick for the student without the flag would push the number above the rows.
        EXPECT_EQ(ticks(pages), rows);
    }
}

TEST(FixedReports, DriverInstructionsOfASharedStopShowOnlyTheRowsRun) {
    Desk desk;
    // Takes the first stop on the open run's way, which certainly has a direction line of that run
    // from the fixture.
    const QVariant stop = desk.routing().scalar(db::Sql(
        "SELECT INT_STOPID FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ LIMIT 1", {desk.openRun->runId}));
    // The line shares the stop but not the run, so a report that matched direction lines by stop
    // alone would print it.
    desk.addTurn("ZOTHER", stop, "Turn left onto Elsewhere Road");
    // Another run's child at the same stop, already in the work tables' run.
    const report::Document pages =
        desk.run(reports::singleRunReports(), "Run/Stop/Student Driver Instruction Report", desk.runScope());
    // Hands one existing student row to the other run and leaves its stop as it was. The document
    // made above is already complete and does not change.
    desk.work().execute(
        db::Sql("UPDATE TEMP_STUSTOP SET RUN = 'ZOTHER', StudName = 'Otherrun Child' WHERE "
                "rowid = (SELECT min(rowid) FROM TEMP_STUSTOP)"));
    const QString before = allText(pages);
    EXPECT_FALSE(before.contains("Elsewhere Road"));
    // Proves that direction lines are printed at all; otherwise the missing "Elsewhere Road" would
    // mean little.
    EXPECT_TRUE(before.contains("Turn right onto"));
    // Run the layout again over the changed tables, without preparing.
    const FixedReport* drv =
        reports::findFixedReport(reports::singleRunReports(), "Run/Stop/Student Driver Instruction Report");
    // The table row is const, so a copy is changed. Without a preparation the altered student row
    // stays; a normal run would refill the table and wipe it out.
    FixedReport again = *drv;
    again.preparation = reports::FixedPreparation::None;
    const QString after = allText(reports::runFixedReport(desk.ctx, again, desk.runScope(), "x"));
    EXPECT_FALSE(after.contains("Otherrun Child"));
}

TEST(FixedReports, AnEmptySelectionEmptiesTheWorkTablesAndPrintsTheHeadings) {
    Desk desk;
    const auto table = reports::runListReports();
    // Fills the work tables first, so that finding them empty later shows that they were emptied.
    desk.run(table, "Run / Student List Report", desk.listScope());
    ASSERT_GT(desk.work().scalar("SELECT COUNT(*) FROM TEMP_RUNSTOPS").toInt(), 0);
    // A copy, because desk.selection is overwritten in the loop while the queries are built from
    // the original.
    const reports::RunSelection found = desk.selection;
    // Two ways of being empty: queries that run and find nothing, and a selection without any SQL.
    // The added condition can simply be appended because both queries end in their WHERE clause.
    for (const reports::RunSelection& none :
         {reports::RunSelection{db::Sql(found.runs.text + " AND 1 = 0"),
                                db::Sql(found.runsWithSchool.text + " AND 1 = 0")},
          reports::RunSelection{}}) {
        desk.selection = none;
        for (const FixedReport& report : table) {
            SCOPED_TRACE(report.name);
            const report::Document pages =
                reports::runFixedReport(desk.ctx, report, desk.listScope(), "Nothing");
            ASSERT_EQ(pages.pageCount(), 1);
            const QString all = allText(pages);
            EXPECT_TRUE(all.contains("Page"));
            for (const QString& run : desk.selected)
                EXPECT_FALSE(all.contains(run));
            // What a page without rows must show depends on the source of the report: the column
            // heads for runs with their school, the title for the others. For the stop query
            // neither is checked.
            if (report.source == reports::FixedSource::RunsWithSchool) {
                EXPECT_TRUE(all.contains("Run ID"));  // the column heads
            } else if (report.source != reports::FixedSource::StopQuery) {
                EXPECT_TRUE(all.contains("Nothing"));
            }
        }
        EXPECT_EQ(desk.work().scalar("SELECT COUNT(*) FROM TEMP_RUNSTOPS").toInt(), 0);
        EXPECT_EQ(desk.work().scalar("SELECT COUNT(*) FROM TEMP_STUSTOP").toInt(), 0);
    }
}

TEST(FixedReports, BlankAndWideTotalsAreRead) {
    Desk desk;
    // Covers both blank forms, NULL and an empty string, in the run that is then printed. The open
    // run was read by the fixture before this, so its totals are still the old ones.
    desk.routing().execute(db::Sql("UPDATE RUN SET TOTAL_STUDENTS = NULL, TOTAL_STOPS = '' WHERE RUN = ?",
                                   {desk.selected.front()}));
    const report::Document pages =
        desk.run(reports::runListReports(), "Run / Student List Report", desk.listScope());
    EXPECT_TRUE(allText(pages).contains(desk.selected.front()));
    // Both totals are above 65535, so they would not fit into 16 bits.
    desk.openRun->totalStops = 70000;
    desk.openRun->totalPassengers = 100000;
    EXPECT_TRUE(allText(desk.run(reports::singleRunReports(), "Run / Student List Report", desk.runScope()))
                    .contains(desk.selected.front()));
}

TEST(FixedReports, TheWindowsChooseByListOrMenuAndRefuseWithoutAnOpenRun) {
    Desk desk;
    ScriptedMessages messages;
    reports::FixedReportChooser* list =
        reports::showRunListReportChooser(desk.ctx, nullptr, [&] { return desk.selection; });
    EXPECT_EQ(list->windowTitle(), "Run Reports");
    EXPECT_EQ(list->reportList()->rowCount(), 14);
    EXPECT_EQ(list->reportList()->currentIndex(), -1);
    // Unlike the custom chooser, which asks for a report in a message, this window ignores Print
    // silently when nothing is chosen.
    EXPECT_FALSE(list->print());  // nothing chosen: nothing happens
    EXPECT_TRUE(messages.shown().empty());
    // The menu's "Run / Stop / StudentShortListReport" chooses row 9.
    QAction* entry = nullptr;
    // Each entry of the menu bar has to own a menu, since menu() is used unchecked. The menu texts
    // are written differently from the report names, so the entry is found by its own text and the
    // row it selects is then checked by name.
    for (QAction* menu : list->menus()->actions()) {
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == "Run / Stop / StudentShortListReport")
                entry = a;
        }
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(list->reportList()->rowCell(0), "Run / Stop / Student Short List Report");
    EXPECT_TRUE(list->print());
    // After a plain print the status text is hidden again; an export leaves its result standing
    // there.
    EXPECT_TRUE(list->status()->text()->isHidden());
    list->close();

    // The lambda refers to this variable, which stays empty, so the run counts as not open at
    // Print.
    std::optional<reports::OpenRun> open;  // the editor has closed
    reports::FixedReportChooser* single =
        reports::showSingleRunReportChooser(desk.ctx, nullptr, [&] { return open; });
    EXPECT_EQ(single->windowTitle(), "Run / Stops Reports");
    EXPECT_EQ(single->reportList()->rowCount(), 10);
    single->chooseReport("Run / Student List Report");
    EXPECT_FALSE(single->print());
    EXPECT_TRUE(messages.sawText("Open a run in the run editor first"));
    EXPECT_TRUE(single->isVisible());
    single->close();
}

TEST(FixedReports, EachWindowsFormatOptionsProposeItsOwnNames) {
    Desk desk;
    using F = report::ExportFormat;
    struct Case {
        bool singleRun;
        F format;
        const char* name;
    };
    // The single-run window proposes small-letter extensions for four of its options.
    const Case cases[] = {
        {false, F::Excel, "QORReport.XLSX"}, {false, F::Rtf, "QORReport.RTF"},
        {false, F::Html, "QORReport.HTM"},   {false, F::Pdf, "QORReport.PDF"},
        {false, F::Text, "QORReport.TXT"},   {false, F::Tiff, "QORReport.TIF"},
        {true, F::Excel, "QORReport.XLSX"},  {true, F::Rtf, "QORReport.rtf"},
        {true, F::Html, "QORReport.htm"},    {true, F::Pdf, "QORReport.pdf"},
        {true, F::Text, "QORReport.txt"},    {true, F::Tiff, "QORReport.TIF"},
    };
    // A new window for each case, so that no proposal carries over from the case before.
    for (const Case& c : cases) {
        reports::FixedReportChooser* chooser =
            c.singleRun
                ? reports::showSingleRunReportChooser(desk.ctx, nullptr, [&] { return desk.openRun; })
                : reports::showRunListReportChooser(desk.ctx, nullptr, [&] { return desk.selection; });
        report::ExportPanel* panel = chooser->exportPanel();
        panel->exportBox()->click();
        // Turning export on proposes the RTF name in capitals in both windows. In the single-run
        // window a click on the RTF option then changes it to QORReport.rtf, so the first proposal
        // and the option have separate names.
        EXPECT_EQ(panel->fileName(), desk.ctx.paths.progPath.trimmed() + "QORReport.RTF");
        panel->option(c.format)->click();
        // Prints whether the case was the single-run window, as the file names alone do not always
        // tell the two apart.
        EXPECT_EQ(panel->fileName(), desk.ctx.paths.progPath.trimmed() + c.name) << c.singleRun;
        chooser->close();
    }
}

TEST(FixedReports, ExportWritesTheFileOrLeavesTheOldOneAndSaysSo) {
    Desk desk;
    ScriptedMessages messages;
    reports::FixedReportChooser* chooser =
        reports::showSingleRunReportChooser(desk.ctx, nullptr, [&] { return desk.openRun; });
    chooser->chooseReport("Run / Stop Short List Report");
    report::ExportPanel* panel = chooser->exportPanel();
    panel->setExporting(true);
    panel->chooseFormat(report::ExportFormat::Text);
    ASSERT_TRUE(chooser->print());
    EXPECT_EQ(chooser->status()->text()->text(), "Report Exported to File!");
    // The name is taken from the panel, so this reads whatever file the panel proposed for the
    // text format.
    QFile written(panel->fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(desk.selected.front()));

    // A target in a folder that does not exist: a message, and no "Exported".
    const QString target = panel->fileName() + ".missing/x.txt";
    // Typing into the name box sets the target directly, without a file dialog. The folder is the
    // exported file's name with ".missing" added, which nothing has created.
    panel->nameBox()->setText(target);
    EXPECT_FALSE(chooser->print());
    EXPECT_TRUE(messages.sawText("could not be written"));
    // The status still held the success text of the first export, so this fails if the second one
    // leaves it untouched.
    EXPECT_NE(chooser->status()->text()->text(), "Report Exported to File!");
    chooser->close();
}

}  // namespace
}  // namespace zv::test
