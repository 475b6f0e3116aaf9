// The bell time change on the demo district: a school's bell moves and its runs, their stops and the
// dead head follow; a bad entry writes nothing; an unticked "Change Run Time" writes only the bell.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/system/error.h"
#include "platform/ui/find.h"
#include "runs/groups/bell_time_change_window.h"
#include "runs/groups/bell_time_store.h"
#include "runs/groups/calc_dead_head_window.h"
#include "tests/runs/groups_fixture.h"

namespace zv::runs {
namespace {

// Each test prepares the demo databases through f, opens the window, types new bells into its rows
// and clicks the button, then reads the stored rows back. Data a test needs in the grid must be
// written before open(), since the window keeps the groups it loaded then.
class BellTimeChange : public ::testing::Test {
protected:
    // Declared before window so that it is destroyed after it: members go in reverse order, and
    // the window is built on f.ctx.
    test::GroupsFixture f;
    std::unique_ptr<BellTimeChangeWindow> window;

    void open() { window = std::make_unique<BellTimeChangeWindow>(f.ctx, f.everyRunSelection()); }
    // Finds a row by the school in column 0 and the bell text in column 1, so tests don't depend
    // on the grid's order. Gives -1 when no row matches, and the bell must be spelled as the grid
    // shows it, with seconds.
    int rowOf(const QString& school, const QString& bell) {
        for (int r = 0; r < static_cast<int>(window->groups().size()); ++r) {
            if (window->cell(r, 0) == school && window->cell(r, 1) == bell) {
                return r;
            }
        }
        return -1;
    }
    // Clicks the real button, so the entries are checked and written just as for a user.
    void change() { QTest::mouseClick(ui::find<QPushButton>(window.get(), "ChangeBell"), Qt::LeftButton); }
};

TEST_F(BellTimeChange, RunStopAndDeadHeadTimesFollowTheSchoolsNewBell) {
    // Travel between the garage (28) and the ends of the runs, so that the dead head has legs to time.
    for (int stop : {1, 2, 7, 16}) {
        f.ctx.deadHead->execute(db::Sql(
            "INSERT INTO DEADHEAD_CROSS (DEST_INT_STOPID, ENDPOINT_INT_STOPID, TRAVEL_MINUTES, TRAVEL_MILES) "
            "VALUES (?, 28, 10, 3)",
            {stop}));
    }
    // Read before the change, so the check on the other school compares with the stored value and
    // not an assumed one.
    const QString e2ChangedBy = f.runValue("E002-A01", "CHANGEDBY");
    open();
    ASSERT_EQ(window->groups().size(), 4u);
    const int row = rowOf("E001", "8:50:00 AM");
    // Stops the test on -1, as row is used as a grid index from here on.
    ASSERT_GE(row, 0);
    EXPECT_EQ(window->cell(row, 2), "1");
    window->setNewBellText(row, "9:05 AM");
    // The spy has to exist before the click, or the signal would be missed.
    QSignalSpy changed(window.get(), &BellTimeChangeWindow::runsChanged);
    change();

    // Same span from the start time: 8:30:43-8:40:00 with the bell 8:50 -> 9:05 becomes 8:45:43-8:55:00.
    EXPECT_EQ(f.runValue("E001-A01", "BELLTIME"), "09:05:00");
    // The start was 19:17 before the old bell, and 9:05:00 less 19:17 is 8:45:43.
    EXPECT_EQ(f.runValue("E001-A01", "STARTTIME"), "08:45:43");
    EXPECT_EQ(f.runValue("E001-A01", "ENDTIME"), "08:55:00");
    EXPECT_EQ(f.runValue("E001-A01", "CHANGEDBY"), "BELL TIME CHANGE");
    const QStringList stops = f.stopTimes("E001-A01");
    // The run's start and end must agree with its first and last stop, so both are checked against
    // the stop rows.
    EXPECT_EQ(stops.first(), "08:45:43");
    EXPECT_EQ(stops.last(), "08:55:00");
    // The dead head leaves its 10 minutes of travel before the new start: 8:45:43 less 10 minutes
    // is 8:35:43.
    EXPECT_EQ(f.runValue("E001-A01", "DEADHEAD_BEFORE_STARTTIME"), "08:35:43");
    EXPECT_EQ(f.runValue("E001-A01", "DEADHEAD_BEFORE_TIME").toDouble(), 10.0);
    // The other school's runs are untouched.
    EXPECT_EQ(f.runValue("E002-A01", "STARTTIME"), "08:30:41");
    EXPECT_EQ(f.runValue("E002-A01", "CHANGEDBY"), e2ChangedBy);

    EXPECT_EQ(window->changedRuns(), 1);
    EXPECT_EQ(ui::find<QLabel>(window.get(), "StatMsg")->text(), "Bell Times Changed.  1 Runs changed.");
    // After the change the current bell column shows the text as it was typed, without the seconds
    // of the loaded form.
    EXPECT_EQ(window->cell(row, 1), "9:05 AM");
    EXPECT_EQ(changed.count(), 1);

    // The dead head of every route was calculated in its own window, which shows it and then closes.
    auto* deadHead = window->findChild<CalcDeadHeadWindow*>("frmCalcDeadHead");
    ASSERT_NE(deadHead, nullptr);
    EXPECT_TRUE(deadHead->isVisible());
    EXPECT_FALSE(ui::find<QCheckBox>(deadHead, "chkReset")->isChecked());
    EXPECT_TRUE(ui::find<QLabel>(deadHead, "StatMsg")->isVisible());
    // The window is still open because its timer is running and has not fired yet.
    EXPECT_TRUE(deadHead->closeTimer().isActive());
}

TEST_F(BellTimeChange, ABadEntryAnywhereWritesNothing) {
    open();
    // A valid entry in another row, which must not be written when the one below is refused.
    window->setNewBellText(rowOf("E001", "8:50:00 AM"), "9:05 AM");
    window->setNewBellText(rowOf("E002", "8:55:00 AM"), "9:7x");
    change();
    EXPECT_EQ(f.messages.shown().size(), 1u);
    EXPECT_TRUE(f.messages.sawText("9:7x"));
    EXPECT_EQ(f.runValue("E001-A01", "BELLTIME"), "08:50:00");
}

TEST_F(BellTimeChange, UntickedChangeRunTimeWritesOnlyTheBellAndTheAuditColumns) {
    open();
    ui::find<QCheckBox>(window.get(), "Change_Run_Time")->setChecked(false);
    // isHidden looks at the widget's own state, so it holds even though the test has not shown the
    // parent window.
    EXPECT_TRUE(ui::find<QWidget>(window.get(), "CalcMethod")->isHidden());
    window->setNewBellText(rowOf("E001", "8:50:00 AM"), "9:05 AM");
    const QStringList before = f.stopTimes("E001-A01");
    change();
    EXPECT_EQ(f.runValue("E001-A01", "BELLTIME"), "09:05:00");
    EXPECT_EQ(f.runValue("E001-A01", "STARTTIME"), "08:30:43");
    EXPECT_EQ(f.runValue("E001-A01", "ENDTIME"), "08:40:00");
    EXPECT_EQ(f.runValue("E001-A01", "CHANGEDBY"), "BELL TIME CHANGE");
    EXPECT_EQ(f.stopTimes("E001-A01"), before);
    EXPECT_EQ(window->findChild<CalcDeadHeadWindow*>("frmCalcDeadHead"),
              nullptr);  // times kept: no dead head
}

TEST_F(BellTimeChange, ARunDeletedSinceTheWindowOpenedIsSkippedAndNotCounted) {
    // Same school and bell as E001-A01, so both runs fall into one row and its run count becomes
    // 2.
    f.ctx.zivavid->execute(
        "INSERT INTO RUN (RUN, SCHOOL, BELLTIME, STARTTIME, ENDTIME, PICKUP) VALUES ('E001-A02', 'E001', "
        "'08:50:00', '08:20:00', '08:40:00', 1)");  // a run without stops
    open();
    const int row = rowOf("E001", "8:50:00 AM");
    EXPECT_EQ(window->cell(row, 2), "2");
    // Deleted only after open(), so the window's group still names a run that is no longer in the
    // table.
    f.ctx.zivavid->execute("DELETE FROM RUN WHERE RUN = 'E001-A01'");
    window->setNewBellText(row, "9:00");
    change();
    EXPECT_EQ(window->changedRuns(), 1);
    // The bell moves from 8:50 to 9:00, so the start moves the same 10 minutes, from 8:20 to 8:30.
    EXPECT_EQ(f.runValue("E001-A02", "STARTTIME"), "08:30:00");
    EXPECT_EQ(f.runValue("E001-A02", "ENDTIME"), "08:40:00");  // no stops: the end stays, no midnight
}

TEST_F(BellTimeChange, ARunWhoseRowCannotBeSavedKeepsItsStopTimesToo) {
    // The trigger fails any update that sets this run's BELLTIME, which stands in for a locked
    // row.
    f.ctx.zivavid->execute(
        "CREATE TRIGGER LOCKED BEFORE UPDATE OF BELLTIME ON RUN WHEN OLD.RUN = 'E001-A01' "
        "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    const QStringList before = f.stopTimes("E001-A01");
    // Called directly, without the window, so the error reaches the test instead of the error
    // handler. The run row and its stop times must succeed or fail together.
    EXPECT_THROW(changeRunBell(*f.ctx.zivavid, "E001-A01", 9 * 3600, {}, f.clock.now()), Error);
    EXPECT_EQ(f.stopTimes("E001-A01"), before);
    EXPECT_EQ(f.runValue("E001-A01", "BELLTIME"), "08:50:00");
}

// Two schools change in one click, and the failure comes at the last run, when the earlier ones
// have had their turn. The whole change has to be undone, not just the failing run.
TEST_F(BellTimeChange, AFailureAnywhereLeavesEveryRunOfTheChangeAsItWas) {
    open();
    window->setNewBellText(rowOf("E001", "8:50:00 AM"), "9:05 AM");
    const int second = rowOf("E002", "8:55:00 AM");
    window->setNewBellText(second, "9:10 AM");
    // The last run of the change cannot be saved.
    f.ctx.zivavid->execute(db::Sql("CREATE TRIGGER LOCKED BEFORE UPDATE OF BELLTIME ON RUN WHEN OLD.RUN = '" +
                                   window->groups().at(static_cast<std::size_t>(second)).runs.last() +
                                   "' BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const QStringList before = f.stopTimes("E001-A01");
    change();
    // -1 means the program was not ended.
    EXPECT_NE(f.endedWith, -1);  // the error handler reported it and shut the program down
    // The shut-down closed the program's connections: read the file afresh.
    auto db = db::Connection::open(f.demo->path(install::DatabaseFile::Routing), db::OpenMode::ReadOnly);
    EXPECT_EQ(db->scalar(db::Sql("SELECT BELLTIME FROM RUN WHERE RUN = 'E001-A01'")).toString(), "08:50:00");
    QStringList after;
    // Read in stop order, so that the list can be compared with the one taken before the change.
    for (const db::Row& r : db->rows(
             db::Sql("SELECT TIME_AT_STOP FROM STOP_RIDEKIND WHERE RUN = 'E001-A01' ORDER BY RUNSEQ, ID"))) {
        after << r.text("TIME_AT_STOP");
    }
    EXPECT_EQ(after, before);
    // Counts over the whole table, so a leftover write to a run of either school would show.
    EXPECT_EQ(db->scalar(db::Sql("SELECT COUNT(*) FROM RUN WHERE CHANGEDBY = 'BELL TIME CHANGE'")).toInt(),
              0);
}

// Both buttons fill only the new bell column, 3. AddMin works from each row's current bell, 8:50
// less 10 minutes giving 8:40, while SetTimes copies the typed text as it is.
TEST_F(BellTimeChange, BulkButtonsFillTheSelectedRowsOnly) {
    open();
    const int e1 = rowOf("E001", "8:50:00 AM"), e2 = rowOf("E002", "8:55:00 AM");
    window->selectRows({e1});
    ui::find<QLineEdit>(window.get(), "MinChanged")->setText("-10");
    QTest::mouseClick(ui::find<QPushButton>(window.get(), "AddMin"), Qt::LeftButton);
    EXPECT_EQ(window->cell(e1, 3), "8:40:00 AM");
    EXPECT_EQ(window->cell(e2, 3), "");
    window->selectRows({e1, e2});
    ui::find<QLineEdit>(window.get(), "SetTime")->setText("9:00 AM");
    QTest::mouseClick(ui::find<QPushButton>(window.get(), "SetTimes"), Qt::LeftButton);
    EXPECT_EQ(window->cell(e1, 3), "9:00 AM");
    EXPECT_EQ(window->cell(e2, 3), "9:00 AM");
}

TEST_F(BellTimeChange, AnEmptySelectionShowsAnEmptyGrid) {
    // WHERE 0 is true for no row, so the window is built from a valid query with an empty result.
    window = std::make_unique<BellTimeChangeWindow>(f.ctx, db::Sql("SELECT RUN.* FROM RUN WHERE 0"));
    EXPECT_TRUE(window->groups().empty());
    // Changing with nothing to change must end quietly, with no run counted and the program still
    // running.
    change();
    EXPECT_EQ(window->changedRuns(), 0);
    EXPECT_EQ(f.endedWith, -1);
}

}  // namespace
}  // namespace zv::runs
