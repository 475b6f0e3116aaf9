// The "Reports" window: the group's reports by name, Print into the one viewer, and the refusals
// that keep the window open.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>

#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/choosers/prep_status_panel.h"
#include "reports/choosers/run_reports.h"
#include "tests/reports/report_context.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

// Holds what the tests of the window share: the first run that has students, a selection that
// finds just that run, and an open run that starts out empty. The windows get lambdas over these
// members instead of copies, so a test can change a member after the window is up and the next
// Print sees it. The struct must therefore outlive the window.
struct Desk : ReportContext {
    Desk() {
        run =
            routing().scalar("SELECT RUN FROM RUN WHERE TOTAL_STUDENTS > 0 ORDER BY RUN LIMIT 1").toString();
        // The second query, the one with the school columns, stays default-built.
        selection = {db::Sql("SELECT RUN.* FROM RUN WHERE RUN.RUN = ?", {run}), {}};
    }
    // The position in entries() is used as the row of the report list, which holds as long as the
    // window fills its list in the order of entries(). An unknown alias gives -1, the index of a
    // list with nothing chosen.
    int rowOf(reports::CustomReportChooser& chooser, const QString& alias) {
        for (size_t i = 0; i < chooser.entries().size(); ++i)
            if (chooser.entries()[i].alias == alias)
                return int(i);
        return -1;
    }
    QString run;
    reports::RunSelection selection;
    std::optional<reports::OpenRun> open;
};

TEST(CustomReportChooser, ListsTheGroupByNameAndPrintsIntoTheOneViewer) {
    Desk desk;
    ScriptedMessages messages;
    reports::CustomReportChooser* chooser =
        reports::showRunSearchReports(desk.ctx, nullptr, [&] { return desk.selection; });
    ASSERT_EQ(chooser->reportList()->rowCount(), 12);
    EXPECT_EQ(chooser->reportList()->cell(0, 0), "Brief Directions");  // by name
    EXPECT_EQ(chooser->windowTitle(), "Reports");

    // Print with nothing chosen is refused; the window stays.
    EXPECT_FALSE(chooser->print());
    EXPECT_TRUE(messages.sawText("Choose a report"));
    EXPECT_TRUE(chooser->isVisible());

    chooser->reportList()->setCurrentIndex(desk.rowOf(*chooser, "RunStopStudent"));
    chooser->titleBox()->setText("Morning");
    ASSERT_TRUE(chooser->print());
    report::ReportViewerWindow* viewer = reports::CustomReportChooser::viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // The work table is filled by the preparation, so rows here show that Print prepared the data
    // and did not just open a viewer.
    EXPECT_GT(desk.work().scalar("SELECT COUNT(*) FROM TEMP_STUSTOP").toInt(), 0);
    EXPECT_TRUE(chooser->status()->overall()->isHidden());

    // A second Print reuses the viewer.
    chooser->reportList()->setCurrentIndex(desk.rowOf(*chooser, "RunRpt"));
    ASSERT_TRUE(chooser->print());
    // viewer() is static, so equal pointers mean that both prints went into the same window
    // object.
    EXPECT_EQ(reports::CustomReportChooser::viewer(), viewer);
    chooser->close();
    // The viewer does not go away with the chooser, so it is closed by itself.
    viewer->close();
}

TEST(CustomReportChooser, ReportsOfTheOpenRunAreRefusedWhenNoRunIsOpen) {
    Desk desk;
    ScriptedMessages messages;
    reports::CustomReportChooser* chooser = reports::showOpenRunReports(
        desk.ctx, nullptr, "RUNS", [&] { return desk.open; }, [&] { return desk.selection; });
    EXPECT_EQ(chooser->reportList()->rowCount(), 5);
    chooser->reportList()->setCurrentIndex(desk.rowOf(*chooser, "RunStopStudent2"));
    EXPECT_FALSE(chooser->print());
    // The refusal comes from desk.open being empty; the selection passed beside it does hold a
    // run.
    EXPECT_TRUE(messages.sawText("Open a run in the run editor first"));
    EXPECT_TRUE(chooser->isVisible());

    // The run is read at Print: once it is open, the same window prints it.
    desk.open = reports::OpenRun{desk.run, true, 0, 0};
    // The totals of the open run are zero here, and that does not stop the print.
    EXPECT_TRUE(chooser->print());
    EXPECT_EQ(desk.work().scalar("SELECT COUNT(DISTINCT Run) FROM TEMP_RUNSTOPS").toString(), "1");
    chooser->close();
    // The print above is checked with EXPECT, which lets the test go on after a failure, so there
    // may be no viewer to close.
    if (auto* viewer = reports::CustomReportChooser::viewer())
        viewer->close();
}

TEST(CustomReportChooser, AMissingLayoutIsReportedAndTheWindowStays) {
    Desk desk;
    ScriptedMessages messages;
    // The layout goes before the window opens, yet the report can still be chosen: the loss shows
    // at Print.
    QFile::remove(desk.ctx.paths.reportPath + "/RunRpt.rpx");
    reports::CustomReportChooser* chooser =
        reports::showRunSearchReports(desk.ctx, nullptr, [&] { return desk.selection; });
    chooser->reportList()->setCurrentIndex(desk.rowOf(*chooser, "RunRpt"));
    EXPECT_FALSE(chooser->print());
    EXPECT_TRUE(messages.sawText("could not be made"));
    EXPECT_TRUE(chooser->isVisible());
    chooser->close();
}

TEST(CustomReportChooser, RunsAnotherProgramsPreparation) {
    Desk desk;
    ScriptedMessages messages;
    reports::ChooserSettings settings;
    settings.formTitle = "Student Search Reports";
    settings.group = "STUDENTSEARCH";
    auto* chooser = new reports::CustomReportChooser(desk.ctx, settings);
    QStringList asked;
    // The callback gets the alias of the chosen report and returns the SQL whose rows the report
    // prints. It writes to asked by reference, so asked has to live until the last Print.
    chooser->setPreparation([&](const QString& alias, reports::StatusWindow*) {
        asked << alias;
        return QStringLiteral(
            "SELECT STUDENT.*, STUDENT.ADDR1 AS MAIN_ADDR FROM STUDENT WHERE INT_STUID <= 3");
    });
    // A chooser built directly has to be loaded by hand, whereas the one from showRunSearchReports
    // comes back with its list filled.
    chooser->loadReports();
    ASSERT_EQ(chooser->reportList()->rowCount(), 6);
    chooser->reportList()->setCurrentIndex(desk.rowOf(*chooser, "Student1Line"));
    ASSERT_TRUE(chooser->print());
    // One entry means that the preparation was called once for the one Print.
    EXPECT_EQ(asked, QStringList{"Student1Line"});
    chooser->close();
    if (auto* viewer = reports::CustomReportChooser::viewer())
        viewer->close();
}

}  // namespace
}  // namespace zv::test
