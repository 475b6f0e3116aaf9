// Ridertally: every stop trip type gets the count of the student trips on it, in one transaction.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "batch/recount/passenger_recount.h"
#include "batch/recount/passenger_recount_window.h"
#include "platform/system/texts.h"
#include "tests/batch/batch_desk.h"

namespace zv::test {
namespace {

class PassengerRecountTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<batch::PassengerRecountWindow>(desk.ctx);
        window->show();
    }
    QString status() { return window->findChild<QLabel*>("lblStatus")->text(); }
    // Rows whose count is not the number of trips on their stop and trip type.
    qint64 wrongCounts() {
        return desk.count(
            "SELECT COUNT(*) FROM STOP_RIDEKIND AS SR LEFT JOIN QRY_NUMPASSENGERS AS Q ON Q.INT_STOPID = "
            "SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND WHERE SR.NUM_STUDENTS IS NOT "
            "coalesce(Q.NUMPASSENGERS, 0)");
    }
    BatchDesk desk;
    std::unique_ptr<batch::PassengerRecountWindow> window;
};

TEST_F(PassengerRecountTest, AfterABulkDeletionEveryStopGetsTheCountOfItsTrips) {
    auto& db = desk.routing();
    // Counts gone stale in every way: too high, with an old date, with no date at all.
    db.execute("DELETE FROM STU_ADDR_RIDEKIND WHERE rowid % 3 = 0");
    db.execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = NUM_STUDENTS + 5, CHANGEDDT = '2020-01-01 08:00:00'");
    db.execute("UPDATE STOP_RIDEKIND SET CHANGEDDT = NULL WHERE ID % 2 = 0");
    // Codes compare without regard to case: a trip whose trip type is written in small letters still
    // counts on its stop's row.
    db.execute("UPDATE STU_ADDR_RIDEKIND SET RIDEKIND = lower(RIDEKIND) WHERE rowid % 3 = 1");
    // A trip on a stop that has no row of its trip type changes nothing.
    const qint64 rows = desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND");
    db.execute(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) SELECT INT_STUID, "
        "ADDRESSID, 'NOSUCHKIND', INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STOPID > 0 LIMIT 1");
    ASSERT_GT(wrongCounts(), 0);

    desk.click(window.get(), "cmdUpdateNumStus");

    EXPECT_EQ(wrongCounts(), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND"), rows);
    const QString stamp = text::isoStamp(desk.clock.now());
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE CHANGEDBY = 'Halvex' AND CHANGEDDT = ?",
                         {stamp}),
              desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE NUM_STUDENTS > 0"));
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE NUM_STUDENTS = 0 AND CHANGEDDT IS NULL"),
              desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE NUM_STUDENTS = 0 AND ID % 2 = 0"))
        << "rows that no trip names get 0 and keep their audit columns";
    EXPECT_EQ(status(), "Update complete.");
    EXPECT_TRUE(window->findChild<QPushButton*>("cmdUpdateNumStus")->isEnabled());
}

TEST_F(PassengerRecountTest, OfTwoRowsOfOneStopAndTripTypeTheFirstGetsTheCount) {
    auto& db = desk.routing();
    const auto first = desk.value(
                               "SELECT MIN(SR.ID) FROM STOP_RIDEKIND SR JOIN QRY_NUMPASSENGERS Q ON "
                               "Q.INT_STOPID = SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND")
                           .toLongLong();
    db.execute(
        db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, NUM_STUDENTS) SELECT INT_STOPID, "
                "' ' || RIDEKIND || ' ', 7 FROM STOP_RIDEKIND WHERE ID = ?",
                {first}));
    const qint64 copy = desk.value("SELECT MAX(ID) FROM STOP_RIDEKIND").toLongLong();
    const auto result = batch::recountPassengers(db, QStringLiteral("2025-09-02 07:05:00"));
    EXPECT_GT(desk.value("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE ID = ?", {first}).toInt(), 0);
    EXPECT_EQ(desk.value("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE ID = ?", {copy}).toInt(), 0);
    EXPECT_EQ(result.queryRows, desk.count("SELECT COUNT(*) FROM QRY_NUMPASSENGERS"));
    EXPECT_EQ(result.matched, result.queryRows);
}

TEST_F(PassengerRecountTest, AFailureLeavesEveryCountAsItWasAndTheWindowOpen) {
    auto& db = desk.routing();
    db.execute("DELETE FROM STU_ADDR_RIDEKIND WHERE rowid % 2 = 0");
    const QString before = desk.counts();
    // The disk fills up during the reset, after every matched row was written.
    db.execute(
        "CREATE TEMP TRIGGER full_disk BEFORE UPDATE OF NUM_STUDENTS ON STOP_RIDEKIND WHEN NEW.NUM_STUDENTS "
        "= 0 "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");

    desk.click(window.get(), "cmdUpdateNumStus");

    EXPECT_EQ(desk.counts(), before);
    EXPECT_TRUE(desk.messages.sawText("database or disk is full"));
    EXPECT_EQ(desk.endedWith, -1) << "the program stays open";
    EXPECT_TRUE(window->isVisible());

    db.execute("DROP TRIGGER temp.full_disk");
    desk.click(window.get(), "cmdUpdateNumStus");
    EXPECT_EQ(status(), "Update complete.");
    EXPECT_EQ(wrongCounts(), 0);
}

}  // namespace
}  // namespace zv::test
