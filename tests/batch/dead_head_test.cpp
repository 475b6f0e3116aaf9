// Idlemiles' steps: the run end points, the travel matrix from the map's result files, the map request
// without blocking the window, and the dead head of every route.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "batch/deadhead/dead_head_map_window.h"
#include "batch/deadhead/dead_head_steps.h"
#include "batch/deadhead/run_end_points.h"
#include "batch/deadhead/travel_matrix.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/files.h"
#include "runs/groups/calc_dead_head_window.h"
#include "tests/batch/batch_desk.h"
#include "tests/support/programs.h"
#include "tests/support/queries.h"

namespace zv::test {
namespace {

// Gives the tests a desk of their own, a way to put the map's files in place, and short texts of
// the end points and the matrix to compare before and after a step.
class DeadHeadTest : public ::testing::Test {
protected:
    // The windows under test share the label name StatMsg, so one helper reads the status of each
    // of them.
    QString status(QWidget& w) { return w.findChild<QLabel*>("StatMsg")->text(); }
    void writeProgramFile(const QString& name, const QByteArray& content) {
        sys::writeFileAtomically(sys::joinPath(desk.ctx.paths.progPath, name), content);
    }
    // The inner select sorts the ids, so the list can be compared as plain text.
    QString endPoints() {
        return desk
            .value(
                "SELECT group_concat(INT_STOPID) FROM (SELECT INT_STOPID FROM STOP WHERE RUNENDPOINT = 1 "
                "ORDER BY INT_STOPID)")
            .toString();
    }
    // Gives "first,last", such as "16,1". A NULL in either column makes the whole text empty, so
    // "0,0" also shows that both were set.
    QString firstAndLast(const QString& run) {
        return desk.value("SELECT FirstStop || ',' || LastStop FROM RUN WHERE RUN = ?", {run}).toString();
    }
    // A fingerprint of the matrix: the number of rows, then the sum of both ids over all rows.
    // Pairs 1,16 and 1,7 give "2:25", and coalesce makes an empty table "0:0". Times and miles are
    // not in it, so tests that care about them read them separately.
    QString matrix() {
        return test::value(
                   *desk.ctx.deadHead,
                   "SELECT COUNT(*) || ':' || coalesce(SUM(DEST_INT_STOPID + ENDPOINT_INT_STOPID), 0) FROM "
                   "DEADHEAD_CROSS")
            .toString();
    }
    BatchDesk desk{QStringLiteral("Idlemiles")};
};

TEST_F(DeadHeadTest, EndPointsAreEachRunsFirstAndLastStop) {
    auto& db = desk.routing();
    // Stop 3 carries a mark left from before, and stop 5 is a destination the step must leave
    // alone. EMPTY has no stop rows, ONE has a single one that does not start at sequence 0, and
    // GHOST has its only real stop, 6, between two ids that are in no STOP row.
    db.executeScript(QStringLiteral(R"(
        UPDATE STOP SET RUNENDPOINT = 1 WHERE INT_STOPID = 3;
        UPDATE STOP SET DESTINATION_STOP = 1 WHERE INT_STOPID = 5;
        INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('EMPTY', 'no stops'), ('ONE', 'one stop'), ('GHOST', 'lost');
        INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ) VALUES (28, 'AM', 'ONE', 3),
            (99999, 'AM', 'GHOST', 0), (6, 'AM', 'GHOST', 1), (99998, 'AM', 'GHOST', 2);
    )"));
    batch::IdentifyEndPointsWindow window(desk.ctx);
    desk.click(&window, "Identify");

    // A run without stops gets 0 in both columns.
    EXPECT_EQ(firstAndLast("EMPTY"), "0,0");
    // With one stop, the same stop is first and last.
    EXPECT_EQ(firstAndLast("ONE"), "28,28");
    EXPECT_EQ(firstAndLast("GHOST"), "6,6") << "stop rows without a stop are passed over";
    EXPECT_EQ(firstAndLast("E001-A01"), "16,1");
    EXPECT_EQ(endPoints(), "1,2,6,7,16,28") << "3 was an end point and is none now";
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP WHERE DESTINATION_STOP = 1"), 6)
        << "4 schools, the garage, 5";
    EXPECT_EQ(status(window), "Run Starting and Ending Stops identified.  Identified  12 for  7 runs.");
    // After a finished step the window's close timer is running.
    EXPECT_TRUE(window.closeTimer().isActive());
}

// One pair of file contents that must be refused. nullopt stands for a file that is not there,
// which is told apart from one that is there but empty.
struct MatrixCase {
    const char* name;
    std::optional<QByteArray> seconds, miles;
    const char* problem;  // a part of the message
};

TEST(TravelMatrixFiles, AnythingButTwoMatchingFilesIsRefusedWithWhatIsWrong) {
    const QByteArray head = "DEST,ORIG,SECONDS\r\n";
    const QByteArray mhead = "DEST,ORIG,MILES\r\n";
    const MatrixCase cases[] = {
        {"no time file", std::nullopt, mhead, "DeadResS.txt is missing"},
        {"no miles file", head, std::nullopt, "DeadResS_Miles.txt is missing"},
        {"empty", "", mhead, "is empty"},
        {"short miles file", head + "1,2,60\r\n3,4,60\r\n", mhead + "1,2,0.5\r\n", "3 lines and"},
        {"two fields", head + "1,60\r\n", mhead + "1,2,0.5\r\n",
         "Line 2 of DeadResS.txt does not hold three"},
        {"blank line", head + "\r\n", mhead + "1,2,0.5\r\n", "Line 2 of DeadResS.txt"},
        {"key no number", head + "x,2,60\r\n", mhead + "x,2,0.5\r\n", "does not begin with a stop id"},
        {"pairs out of step", head + "1,2,60\r\n", mhead + "1,3,0.5\r\n", "Line 2 of DeadResS_Miles.txt"},
    };
    for (const MatrixCase& c : cases) {
        const auto parsed = batch::parseTravelMatrix(c.seconds, c.miles);
        const auto* problem = std::get_if<batch::TravelMatrixProblem>(&parsed);
        ASSERT_NE(problem, nullptr) << c.name;
        EXPECT_TRUE(problem->text.contains(QString::fromUtf8(c.problem)))
            << c.name << ": " << qPrintable(problem->text);
    }
    // A stop id that no 32-bit id column can take, or a time or distance beyond what the single-precision
    // columns hold, leaves its row out; the lines after it still count.
    const auto good = batch::parseTravelMatrix(
        head +
            "12,NONE FOUND,0\r\n12,345,90\r\n1e300,345,60\r\n12,99999999999,60\r\n12,346,1e400\r\n"
            "12,347,60\r\n12,348,-1e300\r\n 7 ,345,0",
        mhead +
            "12,NONE FOUND,0\r\n12,345,0.75\r\n1e300,345,1\r\n12,99999999999,1\r\n12,346,1\r\n"
            "12,347,1e39\r\n12,348,1\r\n7,345,0.25");
    // Of the eight pairs, three stay: the one not found, 12,345 and 7,345. Five fall out: two for
    // their ids, 1e400 and -1e300 for the time, and 1e39 for the miles, since single precision
    // ends near 3.4e38.
    const auto& m = std::get<batch::TravelMatrix>(good);
    ASSERT_EQ(m.rows.size(), 3u);
    EXPECT_EQ(m.notFound, 1);
    EXPECT_EQ(m.rows[0].dest, 12);
    // NONE FOUND in place of the end point is kept as a row with -3 as its end point, minutes and
    // miles. The 0 in the file is not taken over, as it would read like a real time.
    EXPECT_EQ(m.rows[0].endpoint, -3);
    EXPECT_EQ(m.rows[0].minutes, -3);
    EXPECT_EQ(m.rows[0].miles, -3);
    // The file holds seconds and the matrix minutes: 90 / 60 = 1.5.
    EXPECT_DOUBLE_EQ(m.rows[1].minutes, 1.5);
    EXPECT_DOUBLE_EQ(m.rows[1].miles, 0.75);
    // " 7 " in one file and "7" in the other are the same stop, and the last line counts without a
    // line end.
    EXPECT_EQ(m.rows[2].dest, 7);
    EXPECT_EQ(m.rows[2].minutes, 0);
    // Two files with only their headers are a valid matrix of no rows, not a problem.
    EXPECT_EQ(std::get<batch::TravelMatrix>(batch::parseTravelMatrix(head, mhead)).rows.size(), 0u);
}

TEST_F(DeadHeadTest, TheMatrixIsReplacedWholeOrNotAtAll) {
    const QString before = matrix();
    batch::BuildTravelMatrixWindow window(desk.ctx);
    writeProgramFile("DeadResSDone.txt", "Done\r\n");
    writeProgramFile("DeadResSDone_Miles.txt", "Done\r\n");
    writeProgramFile("DeadResS.txt", "DEST,ORIG,SECONDS\r\n1,16,60\r\n1,7,120\r\n");
    // The name is in small letters here and still has to be found. This file has one pair and the
    // time file two, so the build is refused.
    writeProgramFile("deadress_miles.txt", "DEST,ORIG,MILES\r\n1,16,0.5\r\n");
    desk.click(&window, "Build_DeadCross");
    EXPECT_EQ(matrix(), before);
    EXPECT_TRUE(desk.messages.sawText("do not match"));

    writeProgramFile("deadress_miles.txt", "DEST,ORIG,MILES\r\n1,16,0.5\r\n1,7,1\r\n");
    writeProgramFile("DeadResS.txt", "DEST,ORIG,SECONDS\r\n1,16,60\r\n1,7,120\r\n9,NONE FOUND,0\r\n");
    writeProgramFile("deadress_miles.txt", "DEST,ORIG,MILES\r\n1,16,0.5\r\n1,7,1\r\n9,NONE FOUND,0\r\n");
    desk.click(&window, "Build_DeadCross");
    // Three rows, with the one not found stored under end point -3: (1 + 16) + (1 + 7) + (9 - 3) =
    // 31.
    EXPECT_EQ(matrix(), "3:31");
    EXPECT_EQ(
        status(window),
        "Dead Head Cross Reference Table Built!   3 references created.  NOTE:  1 stops NOT found on your "
        "street network - no dead head time / miles could be calculated for them!");
    // 120 seconds are 2 minutes; only one row has end point 7.
    EXPECT_DOUBLE_EQ(test::value(*desk.ctx.deadHead,
                                 "SELECT TRAVEL_MINUTES FROM DEADHEAD_CROSS WHERE ENDPOINT_INT_STOPID = 7")
                         .toDouble(),
                     2.0);

    // A database error stops the build: it is logged and shown, the matrix stays, the program goes on.
    const QString built = matrix();
    // A temp trigger belongs to this connection and is not stored in the database file. It makes
    // the first insert fail, when the old rows may already be deleted, so the matrix can stay the
    // same only if the deletion is undone too.
    desk.ctx.deadHead->execute(
        "CREATE TEMP TRIGGER full_disk BEFORE INSERT ON DEADHEAD_CROSS BEGIN SELECT RAISE(ABORT, 'database "
        "or disk is full'); END");
    desk.click(&window, "Build_DeadCross");
    EXPECT_EQ(matrix(), built);
    EXPECT_TRUE(desk.messages.sawText("database or disk is full"));
    EXPECT_EQ(desk.endedWith, -1) << "the program stays open";
    EXPECT_EQ(status(window), "The Dead Head Cross Reference Table was not changed.");
    desk.ctx.deadHead->execute("DROP TRIGGER temp.full_disk");
    // The same files build again once the trigger is gone, so the failed build left nothing behind
    // that blocks the next one.
    desk.click(&window, "Build_DeadCross");
    EXPECT_EQ(matrix(), built);
    EXPECT_TRUE(status(window).startsWith("Dead Head Cross Reference Table Built!"));
}

// A million pairs with garbled lines: lines the lenient reader still reads are stored, a line it cannot read
// refuses the whole, naming the line, and leaves the matrix as it was.
TEST_F(DeadHeadTest, AMillionPairsWithGarbledLinesAreBuiltWholeOrRefusedWhole) {
    // Both done flags are written once and stay for every build below; only the two result files
    // change.
    batch::BuildTravelMatrixWindow window(desk.ctx);
    writeProgramFile("DeadResSDone.txt", "Done\r\n");
    writeProgramFile("DeadResSDone_Miles.txt", "Done\r\n");
    constexpr int pairs = 1000000;
    // The header is item 0, so item n holds pair n - 1 and is line n + 1 of the file.
    QList<QByteArray> seconds{"DEST,ORIG,SECONDS"}, miles{"DEST,ORIG,MILES"};
    for (int i = 0; i < pairs; ++i) {
        // Each end point occurs once, so a row can be found by its end point alone. Pair 9 begins
        // "10,9,", which is why item 10 is replaced by a line with the same two ids: another pair
        // would refuse the whole file.
        const QByteArray pair = QByteArray::number(1 + i % 300) + ',' + QByteArray::number(i) + ',';
        seconds << pair + "120";
        miles << pair + "0.5";
    }
    seconds[10] = "10,9,abc";       // no number: 0 minutes
    seconds[20] = "20,19, 90 sec";  // the number the field begins with
    miles[30] = "30,29,1e400";      // beyond the column: the row is left out
    // Captures the lists by reference, so each call writes them as they are at that moment,
    // spoiled or restored.
    const auto write = [&] {
        writeProgramFile("DeadResS.txt", seconds.join("\r\n") + "\r\n");
        writeProgramFile("DeadResS_Miles.txt", miles.join("\r\n") + "\r\n");
    };
    write();
    desk.click(&window, "Build_DeadCross");
    ASSERT_TRUE(status(window).startsWith("Dead Head Cross Reference Table Built!"))
        << qPrintable(status(window));
    // Only the pair with 1e400 miles is missing; the two garbled times are stored.
    EXPECT_EQ(test::value(*desk.ctx.deadHead, "SELECT COUNT(*) FROM DEADHEAD_CROSS").toInt(), pairs - 1);
    // End point 9 had "abc" and gets 0 minutes; end point 19 had " 90 sec" and gets 90 / 60 = 1.5.
    EXPECT_EQ(test::value(*desk.ctx.deadHead,
                          "SELECT TRAVEL_MINUTES || '/' || (SELECT TRAVEL_MINUTES FROM DEADHEAD_CROSS WHERE "
                          "ENDPOINT_INT_STOPID = 19) FROM DEADHEAD_CROSS WHERE ENDPOINT_INT_STOPID = 9")
                  .toString(),
              "0.0/1.5");
    const QString built = matrix();

    const std::pair<const char*, std::function<void()>> garbled[] = {
        {"Line 700001 of DeadResS.txt does not hold three fields", [&] { seconds[700000] = "1;699999;120"; }},
        {"Line 999999 of DeadResS_Miles.txt is not the pair", [&] { miles[999998] = "1,5,0.5"; }},
        {"Line 500001 of DeadResS.txt does not begin with a stop id",
         [&] { seconds[500000] = ",499999,120"; }},
    };
    for (const auto& [problem, spoil] : garbled) {
        // Kept so that the lists can be restored below; each round then has just one spoiled line,
        // and its message can come from no other.
        const auto keptSeconds = seconds;
        const auto keptMiles = miles;
        spoil();
        write();
        // Without this, a message of an earlier round could satisfy the check.
        desk.messages.clear();
        desk.click(&window, "Build_DeadCross");
        EXPECT_TRUE(desk.messages.sawText(problem)) << problem;
        EXPECT_EQ(matrix(), built) << problem;
        seconds = keptSeconds;
        miles = keptMiles;
    }
}

// The map writes both files a destination at a time and its done flags last: files without both flags
// are the map still at work, or a map that stopped half-way, and never a whole matrix.
TEST_F(DeadHeadTest, ResultsTheMapHasNotFinishedAreNotBuilt) {
    // Each row is destination, end point, minutes and miles. The matrix starts as "2:25", which
    // differs from the "1:17" that the files below would build.
    batch::storeTravelMatrix(*desk.ctx.deadHead, {{1, 16, 1.0, 0.5}, {1, 7, 2.0, 1.0}});
    const QString before = matrix();
    batch::BuildTravelMatrixWindow window(desk.ctx);
    writeProgramFile("DeadResS.txt", "DEST,ORIG,SECONDS\r\n1,16,60\r\n");
    writeProgramFile("DeadResS_Miles.txt", "DEST,ORIG,MILES\r\n1,16,0.5\r\n");
    // Each round tries to build first and writes its flag afterwards: the first try has no flag,
    // the second only the miles flag. After the loop both are there.
    for (const char* flag : {"DeadResSDone_Miles.txt", "DeadResSDone.txt"}) {
        desk.click(&window, "Build_DeadCross");
        EXPECT_EQ(matrix(), before) << "before " << flag;
        EXPECT_TRUE(desk.messages.sawText("has not finished its result files")) << "before " << flag;
        EXPECT_TRUE(status(window).contains("was not changed")) << qPrintable(status(window));
        desk.messages.clear();
        writeProgramFile(flag, "Done\r\n");
    }
    desk.click(&window, "Build_DeadCross");
    // The one pair 1,16 has replaced both rows stored at the start.
    EXPECT_EQ(matrix(), "1:17");
    EXPECT_TRUE(desk.messages.shown().empty());
}

TEST_F(DeadHeadTest, ResetSetsEveryRunNotCalculatedToMinusTwoBeforeTheCalculation) {
    // LOOSE is on no route, so the calculation does not reach it, and its 5 can only change
    // through the reset.
    desk.routing().execute(
        "INSERT INTO RUN (RUN, DESCRIPTION, DEADHEAD_BEFORE_TIME) VALUES ('LOOSE', 'x', 5)");
    desk.routing().execute("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 1");
    // A travel matrix from every garage and school to every run end point.
    batch::identifyRunEndPoints(desk.routing());
    // Five destinations by four end points make 20 rows. A stop to itself, as 1 to 1 and 2 to 2,
    // takes no time and no miles.
    std::vector<batch::TravelRow> rows;
    for (const qint64 dest : {1, 2, 3, 4, 28}) {
        for (const qint64 end : {1, 2, 7, 16}) {
            rows.push_back({dest, end, dest == end ? 0.0 : 1.5, dest == end ? 0.0 : 0.5});
        }
    }
    batch::storeTravelMatrix(*desk.ctx.deadHead, rows);
    runs::CalcDeadHeadWindow window(desk.ctx);
    window.findChild<QCheckBox*>("chkReset")->setChecked(true);
    desk.click(&window, "Calculate");
    EXPECT_EQ(desk.value("SELECT DEADHEAD_BEFORE_TIME FROM RUN WHERE RUN = 'LOOSE'").toInt(), -2);
    // A reset that came after the calculation would have left -2 here as well.
    EXPECT_GT(desk.value("SELECT DEADHEAD_BEFORE_TIME FROM RUN WHERE RUN = 'E001-A01'").toDouble(), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM ROUTE WHERE DEADERROR <> 0"), 0);
    EXPECT_EQ(desk.value("SELECT NEEDDEADHEADBUILD FROM SYSTEM").toInt(), 0);
    EXPECT_EQ(status(window),
              "Dead Head Time calculated for 2.  0 Routes had 1 or more runs where the dead head "
              "time could not be calculated.");
    EXPECT_TRUE(window.closeTimer().isActive());
}

// Adds the request window to the desk. The map is not running at first: a test that needs it calls
// desk.startMap(). The window belongs to this class and the desk to its base, so the window is
// destroyed first.
class DeadHeadMapTest : public DeadHeadTest {
protected:
    void SetUp() override {
        window = std::make_unique<batch::DeadHeadMapWindow>(desk.ctx);
        window->show();
    }
    // Map, then the event loop until the requests are answered (the window stays live meanwhile).
    void map() {
        desk.click(window.get(), "Calculate");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(eventually([&] { return !window->sending(); }, 10000));
    }
    std::unique_ptr<batch::DeadHeadMapWindow> window;
};

TEST_F(DeadHeadMapTest, TheLayersAndAssignDeadAreSentAndBothFlagsAwaited) {
    writeProgramFile("DeadResSDone.txt", "Done\r\n");  // a stale flag of an earlier request
    desk.startMap();
    map();
    // Two layers, then the AssignDead script that works on them; text(n) reads an argument counted
    // from 0.
    ASSERT_EQ(desk.requests.size(), 3u);
    EXPECT_EQ(desk.requests[0].text(0), "Stops_Dest");
    EXPECT_EQ(desk.requests[0].text(5), "DATABASE='" + desk.ctx.paths.dataPath + "'");
    EXPECT_EQ(desk.requests[1].text(3), "Select STOP.* FROM STOP WHERE STOP.RUNENDPOINT=TRUE");
    EXPECT_EQ(desk.requests[2].script, "AssignDead");
    EXPECT_EQ(desk.requests[2].text(0), desk.ctx.paths.progPath);
    // The old flag has to go before the watch begins, or it would pass for the end of this
    // request.
    EXPECT_FALSE(sys::fileExists(sys::joinPath(desk.ctx.paths.progPath, "DeadResSDone.txt")));
    ASSERT_TRUE(window->watching());

    // The desk answers requests but writes no result files, so the test writes them. This header
    // is 17 characters and a CRLF, the 19 shown in the status.
    writeProgramFile("DeadResS.txt", "DEST,ORIG,SECONDS\r\n");
    // Calls the timer's handler directly, so the test does not depend on when the timer fires.
    window->Timer2_Timer();
    EXPECT_EQ(status(*window),
              "Building Dead Head Map Results File.  Current size of Dead Head Map results file:  19");
    writeProgramFile("DeadResSDone.txt", "Done\r\n");
    window->Timer2_Timer();
    EXPECT_TRUE(window->watching()) << "the time file's flag alone is not the end";
    writeProgramFile("DeadResSDone_Miles.txt", "Done\r\n");
    window->Timer2_Timer();
    EXPECT_FALSE(window->watching());
    EXPECT_EQ(status(*window), "Dead Head Map Results File Complete!");
}

TEST_F(DeadHeadMapTest, AStaleFlagThatCannotBeRemovedStopsTheRequestBeforeAnythingIsSent) {
    // A folder of that name cannot be removed as a file.
    ASSERT_TRUE(QDir(desk.ctx.paths.progPath).mkpath("DeadResSDone.txt/held"));
    // The map is running, so the missing requests below come from the flag and not from a missing
    // map.
    desk.startMap();
    map();
    EXPECT_TRUE(desk.requests.empty());
    EXPECT_TRUE(desk.messages.sawText("cannot be removed"));
    EXPECT_FALSE(window->watching());
}

TEST_F(DeadHeadMapTest, NoMapIsToldAndAnotherTryWorks) {
    // No map has been started, so the attempt ends at once with one message.
    map();
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "ArcView Not Running");
    EXPECT_TRUE(window->findChild<QPushButton*>("Calculate")->isEnabled());
    desk.startMap();
    map();
    // Just the three of the second try; the first left none behind.
    EXPECT_EQ(desk.requests.size(), 3u);
    EXPECT_TRUE(window->watching());
}

TEST_F(DeadHeadMapTest, CloseWorksWhileTheMapIsToAnswerAndDuringTheWatch) {
    desk.startMap();
    // Without an answer the window stays in its sending state, which is what the close button is
    // tried in.
    desk.answer = [](const std::shared_ptr<maplink::MapCall>&) {};  // a map that never answers
    desk.click(window.get(), "Calculate");
    ASSERT_TRUE(window->sending());
    desk.click(window.get(), "Closeit");
    EXPECT_FALSE(window->sending());
    EXPECT_FALSE(window->isVisible());

    // With no answer function set, the desk answers by itself again, so map() can finish.
    desk.answer = nullptr;
    // Closing only hid the window: the same object is shown again and can send a new request.
    window->show();
    map();
    ASSERT_TRUE(window->watching());
    desk.click(window.get(), "Closeit");
    EXPECT_FALSE(window->watching());
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace zv::test
