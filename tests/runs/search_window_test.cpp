// The run search window on the demo district: Find Now, Reset, Delete, Edit and the return from the editor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/search/run_program.h"
#include "runs/search/run_search_window.h"
#include "tests/runs/editor_fixture.h"

using namespace zv;
using zv::runs::RunSearchWindow;

namespace {

// Lets the tests name a widget by a plain literal; the template argument is the widget class
// expected under that name.
template <class T>
T* find(QWidget* w, const char* name) {
    return ui::find<T>(w, QString::fromLatin1(name));
}

}  // namespace

TEST(SearchWindow, FindNowListsTheRunsAndKeepsTheSelection) {
    test::RunProgramFixture f;
    RunSearchWindow w(f.ctx);
    // The expected count comes from the database, so the test does not depend on how many runs the
    // demo data holds.
    const qint64 all = f.value("SELECT COUNT(*) FROM RUN").toLongLong();
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    EXPECT_EQ(list->rowCount(), all);
    EXPECT_EQ(find<QLineEdit>(&w, "TotSel")->text(), QString::number(all));
    EXPECT_EQ(list->cell(0, 0), "E001-A01");
    EXPECT_EQ(list->cellBackground(0, 0), QColor(Qt::red));  // to be traced
    EXPECT_EQ(f.ctx.runSelectionSql.text,
              w.state().runSelectionSchool.text.isEmpty() ? "" : f.ctx.runSelectionSql.text);
    EXPECT_TRUE(find<QPushButton>(&w, "TimeLine")->isEnabled());  // needs no right of its own

    // Typed in lower case on purpose: the search has to find the runs that start with E00.
    find<QLineEdit>(&w, "RunId")->setText("e00");
    w.cmdSearch_Click();
    EXPECT_EQ(list->rowCount(), f.value("SELECT COUNT(*) FROM RUN WHERE RUN LIKE 'E00%'").toLongLong());
    find<QLineEdit>(&w, "RunId")->setText("NOTHING");
    // Taken after the successful search and before the empty one, so it holds the selection that
    // must survive.
    const QString kept = f.ctx.runSelectionSql.render();
    w.cmdSearch_Click();
    EXPECT_EQ(find<QLineEdit>(&w, "TotSel")->text(), "0");
    EXPECT_EQ(f.ctx.runSelectionSql.render(), kept);  // nothing found keeps the earlier selection
}

TEST(SearchWindow, ARouteWithoutADriverShowsOneBlankAndALetterDriverIsRefused) {
    test::RunProgramFixture f;
    // An employee number of 0 stands for a route without a driver, and the list has to show a
    // blank for it, not a 0.
    f.routing().execute("UPDATE ROUTE SET EMPNUM = 0");
    RunSearchWindow w(f.ctx);
    find<ui::CheckBox>(&w, "UseRoute")->setTickedByCode(true);
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    ASSERT_GT(list->rowCount(), 0);
    EXPECT_EQ(list->cell(0, 10), " ");  // "Driver"
    find<ui::MultiColumnCombo>(&w, "cmbEmployee")->setText("SMITH");
    w.cmdSearch_Click();
    ASSERT_EQ(f.messages.shown().size(), 1u);
    // The rows of the earlier search are still there, so the refusal came before the list was
    // cleared.
    EXPECT_GT(list->rowCount(), 0);  // no search ran
    // Unticking both disables the driver box and empties it, so SMITH cannot linger in a box the
    // user can no longer edit.
    find<ui::CheckBox>(&w, "UseRoute")->setTickedByCode(false);
    EXPECT_FALSE(find<ui::MultiColumnCombo>(&w, "cmbEmployee")->isEnabled());
    EXPECT_TRUE(find<ui::MultiColumnCombo>(&w, "cmbEmployee")->text().isEmpty());
}

TEST(SearchWindow, TheStopBoxesExcludeEachOther) {
    test::RunProgramFixture f;
    RunSearchWindow w(f.ctx);
    auto* kinds = find<ui::CheckBox>(&w, "Search_Stops_Ridekind");
    auto* schools = find<ui::CheckBox>(&w, "SearchStops");
    kinds->setTickedByCode(true);
    schools->setTickedByCode(true);
    EXPECT_FALSE(kinds->isTicked());
    kinds->setTickedByCode(true);
    EXPECT_FALSE(schools->isTicked());
    // Excluding works one way: ticking a box unticks the other, but unticking it does not tick the
    // other, so both may be off.
    kinds->setTickedByCode(false);
    EXPECT_FALSE(schools->isTicked());
}

TEST(SearchWindow, DeleteRefusesARunWithStopsAndRemovesOneWithout) {
    test::RunProgramFixture f;
    // Inserted before the search so that the list will hold a run that has no stops.
    f.routing().execute("INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('EMPTY-1', 'No stops')");
    RunSearchWindow w(f.ctx);
    w.Delete_Click();
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].title, "No Run Selected");
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    list->setCurrentRow(list->findRow("E001-A01"));
    w.Delete_Click();
    EXPECT_TRUE(f.messages.sawText("Oops, this run has stops assigned to it."));
    // Checks the table as well as the message, since a refusal must leave the row in place.
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM RUN WHERE RUN = 'E001-A01'").toInt(), 1);
    // Counted after the refused deletion, so the drop by one below belongs to EMPTY-1 alone.
    const int rows = list->rowCount();
    list->setCurrentRow(list->findRow("EMPTY-1"));
    w.Delete_Click();
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM RUN WHERE RUN = 'EMPTY-1'").toInt(), 0);
    EXPECT_EQ(list->rowCount(), rows - 1);
}

TEST(SearchWindow, EditOpensTheEditorAndASaveRefreshesTheListOnReturn) {
    test::RunProgramFixture f;
    RunSearchWindow w(f.ctx);
    // The window has to be visible first, or the later check that Edit hides it would pass without
    // proving anything.
    w.show();
    w.Edit_Click();
    EXPECT_TRUE(f.messages.sawText("you did not select run to edit"));
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    // A descending sort set by the user makes it visible whether the refresh on return restores
    // the order or falls back to the result order.
    list->sortByColumn(0, Qt::DescendingOrder);
    list->setCurrentRow(list->findRow("E002-A01"));
    w.Edit_Click();
    ASSERT_NE(w.editor(), nullptr);
    EXPECT_FALSE(w.isVisible());
    find<QLineEdit>(w.editor(), "RunDesc")->setText("Renamed in the editor");
    ASSERT_TRUE(w.editor()->OK_Click());
    w.editor()->Exit_Run_Click();
    // Lets pending events run, so that work queued by closing the editor is done before the window
    // and its list are examined.
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    // Looked up again because the refresh may have moved the run to another row; the selection has
    // to follow the run, not the old row number.
    const int row = list->findRow("E002-A01");
    EXPECT_EQ(list->cell(row, 1), "Renamed in the editor");
    EXPECT_EQ(list->currentRow(), row);
    EXPECT_EQ(list->sortColumn(), 0);
    EXPECT_GT(list->cell(0, 0), list->cell(1, 0));
}

TEST(SearchWindow, AClerkWithoutRightsFindsNewAndDeleteDisabled) {
    test::RunProgramFixture f({"RTG220"});
    RunSearchWindow w(f.ctx);
    EXPECT_FALSE(find<QPushButton>(&w, "cmdNew")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(&w, "Delete")->isEnabled());
    w.cmdSearch_Click();
    // Reset empties the list and restores the form, but it must not enable a button the user has
    // no right to.
    w.cmdReset_Click();
    EXPECT_FALSE(find<QPushButton>(&w, "cmdNew")->isEnabled());
    EXPECT_EQ(find<ui::MultiColumnList>(&w, "RunList")->rowCount(), 0);
}

TEST(SearchWindow, ATimeRangeThatIsNotATimeIsRefusedAndATimeRangeFilters) {
    test::RunProgramFixture f;
    RunSearchWindow w(f.ctx);
    // This box takes text that is not a time, so the check happens when the search starts. Nothing
    // has been searched yet, hence the empty list after the refusal.
    find<ui::TimeEdit>(&w, "Start_BegTime")->setText("7:6x");
    w.cmdSearch_Click();
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].title, "Invalid Time");
    EXPECT_EQ(find<ui::MultiColumnList>(&w, "RunList")->rowCount(), 0);
    // The lower limit is inclusive: noon in the box becomes '12:00:00', and runs starting exactly
    // then are listed.
    find<ui::TimeEdit>(&w, "Start_BegTime")->setText("12:00 PM");
    w.cmdSearch_Click();
    EXPECT_EQ(find<ui::MultiColumnList>(&w, "RunList")->rowCount(),
              f.value("SELECT COUNT(*) FROM RUN WHERE STARTTIME >= '12:00:00'").toLongLong());
}

TEST(SearchWindow, ABlankOrUnknownUserIsSentToTheSignOnProgram) {
    auto demo = test::TempInstallation::demo();
    // Selects the demo installation for the whole loop; the pointer is kept so that it lives until
    // the last start.
    demo->select();
    for (const QString& id : {QStringLiteral("   "), QStringLiteral("NOBODY")}) {
        // Neither recorder is passed to prepareProgram, so both must exist before the call to
        // catch what it starts or shows. Making new ones for each user keeps the counts apart.
        test::RecordingPrograms programs;
        test::ScriptedMessages messages;
        AppContext ctx;
        EXPECT_EQ(prepareProgram(ctx, runs::legdeskStartOptions(), {id}), StartResult::SentToSignOn);
        ASSERT_EQ(programs.started.size(), 1u);
        EXPECT_EQ(programs.started[0].program, "Signgate");
        EXPECT_EQ(programs.started[0].arguments, QStringList{"LEGDESK"});
        // The user is handed over silently, without an error message first.
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(SearchWindow, LoadsWithoutADistrictRowAndAHeadingClickSortsTheList) {
    test::RunProgramFixture f;
    f.routing().execute("DELETE FROM DISTRICT");
    RunSearchWindow w(f.ctx);
    // With no district row to read the interval from, the window falls back to 5 seconds.
    EXPECT_EQ(w.state().runRefreshSeconds, 5);
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    ASSERT_GT(list->rowCount(), 1);
    EXPECT_EQ(list->sortColumn(), -1);  // rows as the database gives them
    list->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_GT(list->cell(0, 0), list->cell(1, 0));
    // A new search drops the heading sort, unlike the refresh after the editor, which keeps it.
    w.cmdSearch_Click();
    EXPECT_EQ(list->sortColumn(), -1);  // Find Now lists in result order again
}
