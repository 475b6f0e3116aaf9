// Merging two runs of the demo district and reading the run activity log afterwards; the merge's refusals;
// and the log inquiry's criteria.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/system/error.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/find.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "runs/groups/merge_runs.h"
#include "runs/groups/merge_runs_window.h"
#include "runs/groups/run_log_inquiry.h"
#include "runs/groups/run_log_inquiry_window.h"
#include "tests/runs/groups_fixture.h"

namespace zv::runs {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own demo
// installation and an empty run log.
class MergeAndLog : public ::testing::Test {
protected:
    test::GroupsFixture f;

    // The numbers come back as text, but the database has sorted them, so "9" precedes "10". A run
    // without stops gives an empty list.
    QStringList seqs(const QString& run) {
        QStringList out;
        for (const db::Row& r : f.ctx.zivavid->rows(
                 db::Sql("SELECT RUNSEQ FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ", {run}))) {
            out << r.text("RUNSEQ");
        }
        return out;
    }
    // The values are bound in column order, so the date goes before the code although the
    // parameters come the other way round.
    void addLog(const QString& run, int code, const QString& when) {
        f.ctx.zivavid->execute(
            db::Sql("INSERT INTO RUNLOG (RUNID, STOPID, LOGDATE, ACTIVITYCODE, DESCRIPTION) "
                    "VALUES (?, 'S1', ?, ?, 'test')",
                    {run, when, code}));
    }
};

TEST_F(MergeAndLog, MergedStopsFollowTheReceivingRunsLastStopAndTheLogListsThem) {
    // The figures below rest on this: nine stops to move give nine log lines and the new sequences
    // 10 to 18.
    ASSERT_EQ(seqs("E001-P01").size(), 9);
    const QString startBefore = f.runValue("E001-A01", "STARTTIME");
    {
        // The window lives only in this block, so the results are read after it has gone.
        MergeRunWindow w(f.ctx, "E001-A01");
        EXPECT_GT(w.runCombo().rowCount(), 0);
        w.runCombo().setText("E001-P01");
        QTest::mouseClick(ui::find<QPushButton>(&w, "Merge"), Qt::LeftButton);
        EXPECT_EQ(w.statusText(), "All stops of run: E001-P01 merged to run: E001-A01.");
    }
    // The receiving run's own nine stops keep 1 to 9, and the moved stop n becomes 9 + n.
    EXPECT_EQ(seqs("E001-A01"), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                             "13", "14", "15", "16", "17", "18"}));
    EXPECT_TRUE(seqs("E001-P01").isEmpty());
    EXPECT_EQ(f.runValue("E001-A01", "STARTTIME"), startBefore);  // times wait for a recalculation

    RunLogInquiryWindow log(f.ctx);
    EXPECT_EQ(log.logList().rowCount(), 9);  // the whole log on opening
    EXPECT_EQ(log.logList().columnCount(), 6);
    // The beginning of the id is enough to find E001-A01. All nine lines stay in the list, so each
    // of them carries code 5.
    log.runId().setText("E001-A");
    log.activityCode().setText("5");
    QTest::mouseClick(ui::find<QPushButton>(&log, "Search"), Qt::LeftButton);
    ASSERT_EQ(log.logList().rowCount(), 9);
    QStringList descriptions;
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(log.logList().cell(r, 0), "E001-A01");
        descriptions << log.logList().cell(r, 3);
    }
    // The old sequence 1 becomes 10 because the receiving run's highest was 9. Looking through all
    // descriptions keeps the check independent of the order of lines that share one time.
    EXPECT_TRUE(
        descriptions.contains("Stop Merged From run: E001-P01 with the sequence of: 1 to new run: E001-A01 "
                              "with a new sequence of: 10"));
    EXPECT_EQ(log.logList().cell(0, 2), "9/2/2025 7:05:00 AM");
}

TEST_F(MergeAndLog, AnEmptyReceivingRunNumbersFromOne) {
    f.ctx.zivavid->execute("INSERT INTO RUN (RUN) VALUES ('EMPTY')");
    // Without a stop the highest sequence counts as 0, so the sixteen moved stops become 1 to 16.
    const MergeOutcome out = mergeRuns(*f.ctx.zivavid, "EMPTY", "E002-A01", "ADMIN", f.clock.now());
    EXPECT_EQ(out.kind, MergeOutcome::Kind::Merged);
    EXPECT_EQ(out.moved, 16);
    EXPECT_EQ(seqs("EMPTY").first(), "1");
    EXPECT_EQ(seqs("EMPTY").last(), "16");
}

TEST_F(MergeAndLog, NoChosenRunOrOneWithoutStopsChangesNothing) {
    f.ctx.zivavid->execute("INSERT INTO RUN (RUN) VALUES ('EMPTY')");
    MergeRunWindow w(f.ctx, "E001-A01");
    // The empty combo shows its prompt in its own box, where the user reads it.
    EXPECT_TRUE(w.runCombo().text().isEmpty());
    EXPECT_EQ(w.runCombo().lineEdit()->placeholderText(),
              "Please select a run to merge with the original run");
    QTest::mouseClick(ui::find<QPushButton>(&w, "Merge"), Qt::LeftButton);
    EXPECT_TRUE(f.messages.sawText("Please select a run to merge"));
    // The same window is used again after the first refusal, which must leave it ready for another
    // choice.
    w.runCombo().setText("EMPTY");
    QTest::mouseClick(ui::find<QPushButton>(&w, "Merge"), Qt::LeftButton);
    EXPECT_TRUE(f.messages.sawText("EMPTY has no stops"));
    EXPECT_EQ(seqs("E001-A01").size(), 9);
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT COUNT(*) FROM RUNLOG").toInt(), 0);
}

TEST_F(MergeAndLog, AReceivingRunAnotherDesktopDeletedMeanwhileTakesNoStop) {
    f.ctx.zivavid->execute("INSERT INTO RUN (RUN) VALUES ('GONE')");
    // The run still exists when the window opens and is deleted before the click, so a check made
    // at opening would miss it. The merge itself has to look again.
    MergeRunWindow w(f.ctx, "GONE");
    f.ctx.zivavid->execute("DELETE FROM RUN WHERE RUN = 'GONE'");
    w.runCombo().setText("E001-P01");
    QTest::mouseClick(ui::find<QPushButton>(&w, "Merge"), Qt::LeftButton);
    EXPECT_TRUE(f.messages.sawText("the run GONE is no longer on record"));
    EXPECT_TRUE(seqs("GONE").isEmpty());
    // A merge without that check would have put these nine stops under an id that has no RUN row.
    EXPECT_EQ(seqs("E001-P01").size(), 9);
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT COUNT(*) FROM RUNLOG").toInt(), 0);
}

TEST_F(MergeAndLog, AFailureHalfWayLeavesBothRunsAsTheyWere) {
    // The first two log lines see counts of 0 and 1 and pass, and the third sees 2 and fails.
    // RAISE(ABORT) undoes just the failing statement, so whatever earlier statements wrote
    // disappears only if the whole merge is rolled back.
    f.ctx.zivavid->execute(
        "CREATE TRIGGER FULL_DISK BEFORE INSERT ON RUNLOG WHEN (SELECT COUNT(*) FROM RUNLOG) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(mergeRuns(*f.ctx.zivavid, "E001-A01", "E001-P01", "ADMIN", f.clock.now()), Error);
    EXPECT_EQ(seqs("E001-A01").size(), 9);
    EXPECT_EQ(seqs("E001-P01").size(), 9);
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT COUNT(*) FROM RUNLOG").toInt(), 0);
}

TEST_F(MergeAndLog, MergingARunIntoItselfRenumbersItAfterItsHighestStop) {
    // Here the run is both source and receiver. Its highest sequence is 9, so 1 to 9 become 10 to
    // 18 and no old number is left to clash with a new one.
    mergeRuns(*f.ctx.zivavid, "E001-A01", "E001-A01", "ADMIN", f.clock.now());
    EXPECT_EQ(seqs("E001-A01").first(), "10");
    EXPECT_EQ(seqs("E001-A01").last(), "18");
}

TEST_F(MergeAndLog, TheRunIdFindsByItsBeginningAndDatesByTheirDay) {
    addLog("12", 1, "2025-09-02 07:00:00");
    addLog("120", 2, "2025-09-02 23:59:00");
    addLog("12B", 3, "2025-09-03 08:00:00");
    addLog("012", 1, "2025-09-02 10:00:00");
    addLog("1_2", 1, "2025-09-02 10:00:00");
    const auto ids = [&](const RunLogCriteria& c) {
        QStringList out;
        for (const RunLogLine& l : findRunLog(*f.ctx.zivavid, c)) {
            out << l.runId;
        }
        return out;
    };
    // "12" must begin the id, which leaves out "012". The newest line comes first: 12B from the
    // 3rd, then 120 at 23:59, then 12 at 07:00.
    EXPECT_EQ(ids({"12", std::nullopt, std::nullopt, std::nullopt}), QStringList({"12B", "120", "12"}));
    // The underscore is taken literally. As a LIKE wildcard it would also have found 12, 120 and
    // 12B.
    EXPECT_EQ(ids({"1_", std::nullopt, std::nullopt, std::nullopt}), QStringList({"1_2"}));
    const QDate day(2025, 9, 2);
    // The same day as both limits covers that whole day, including 23:59. Only 12B, logged on the
    // next day, drops out of the five.
    EXPECT_EQ(ids({"", std::nullopt, day, day}).size(), 4);
    EXPECT_EQ(ids({"", 1, std::nullopt, std::nullopt}).size(), 3);
}

TEST_F(MergeAndLog, AnActivityCodeThatIsNotANumberIsRefusedAndTheListKept) {
    addLog("12", 1, "2025-09-02 07:00:00");
    addLog("13", 2, "2025-09-02 07:00:00");
    RunLogInquiryWindow log(f.ctx);
    ASSERT_EQ(log.logList().rowCount(), 2);
    log.activityCode().setText("two");
    QTest::mouseClick(ui::find<QPushButton>(&log, "Search"), Qt::LeftButton);
    EXPECT_TRUE(f.messages.sawText("two"));
    EXPECT_EQ(log.logList().rowCount(), 2);
    log.activityCode().setText("2");
    // The description follows the typed code before Search is pressed.
    EXPECT_EQ(log.activityDescription(), "Sequence Changed");
    QTest::mouseClick(ui::find<QPushButton>(&log, "Search"), Qt::LeftButton);
    EXPECT_EQ(log.logList().rowCount(), 1);
    log.activityCode().setText("");  // erased: every code again
    QTest::mouseClick(ui::find<QPushButton>(&log, "Search"), Qt::LeftButton);
    EXPECT_EQ(log.logList().rowCount(), 2);
    log.runId().setText("99");  // nothing found: no rows and no headings
    QTest::mouseClick(ui::find<QPushButton>(&log, "Search"), Qt::LeftButton);
    EXPECT_EQ(log.logList().rowCount(), 0);
    EXPECT_EQ(log.logList().columnCount(), 0);
}

}  // namespace
}  // namespace zv::runs
