// The group solve against a map that answers on the link: the sweep, one run at a time, the results that
// Legmill leaves in RunDone.txt, and every way the solve stops or skips a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/maplink/map_link_name.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/files.h"
#include "platform/ui/find.h"
#include "runs/groups/group_solve.h"
#include "runs/groups/group_solve_window.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/map_wait_window.h"
#include "runs/handoff/run_work_files.h"
#include "tests/runs/groups_fixture.h"

namespace zv::runs {
namespace {

using maplink::MapCall;
using maplink::MapReply;
using maplink::MapRequest;

// The test plays both outside programs: the map is a link server in this process, and Legmill is a
// RunDone.txt written by hand. The order of the members matters, since they are destroyed from the
// last to the first: the window goes before the map and the context it was given, and the map
// before the request list that its handler fills.
class GroupSolve : public ::testing::Test {
protected:
    test::GroupsFixture f;
    test::RecordingPrograms programs;
    std::vector<MapRequest> requests;
    std::unique_ptr<maplink::MapLinkServer> map;
    std::unique_ptr<GroupSolveWindow> window;

    // Each request is recorded before it is answered, so a test that has seen the answer also
    // finds the request.
    void startMap() {
        map = std::make_unique<maplink::MapLinkServer>([this](const std::shared_ptr<MapCall>& call) {
            requests.push_back(call->request());
            call->reply(MapReply::okay());
        });
        map->listen(maplink::mapLinkName());
    }
    // The test looks for the sweep and the result itself: the window's own timer stays out of the way.
    void open(const QStringList& runs) {
        window = std::make_unique<GroupSolveWindow>(f.ctx, runs, GroupSolveOptions{.pollMs = 60000});
    }
    void solve() {
        QTest::mouseClick(ui::find<QPushButton>(window.get(), "ChangeIt"), Qt::LeftButton);
        answered();
    }
    // Until the map has answered the hand-off in progress, if there is one.
    void answered() {
        // The window and the map share this thread, so the wait has to run the event loop for
        // either to get on. A failed ASSERT leaves just this helper, and the calling test
        // continues.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->handingOver(); }, 5000));
        settle();
    }
    void settle() {
        QCoreApplication::processEvents();
        // processEvents alone does not carry out deleteLater when called from outside an event
        // loop. Sending those events here removes closed windows before a test looks for them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Plays one result of Legmill: the file is written, the window looks for it once, and the
    // hand-off of the next run, if that sets one off, is waited out.
    void legmillWrites(const QByteArray& firstLine) {
        sys::writeFileAtomically(f.progFile("RunDone.txt"), firstLine);
        window->poll();
        settle();
        answered();
    }
    // The list holds one fixed word for each SolveRun request, so its size is what counts. Which
    // run was meant is read from the last line of Runs.txt.
    QStringList solvedRuns() const {
        QStringList out;
        for (const MapRequest& r : requests) {
            if (r.script == "SolveRun") {
                out << "SolveRun";
            }
        }
        return out;
    }
    // A missing file and an empty one both give no lines. Skipping empty parts drops the piece
    // after the final line end, which would otherwise count as a line.
    QStringList fileLines(const QString& name) {
        const auto content = sys::readFile(f.progFile(name));
        return content ? QString::fromUtf8(*content).split("\r\n", Qt::SkipEmptyParts) : QStringList{};
    }
    // The wait windows are windows of their own, so that they stay live.
    static std::vector<MapWaitWindow*> waitWindows() {
        std::vector<MapWaitWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A closed wait window can remain among the top-level widgets until its deletion is
            // carried out, so only visible ones count.
            if (auto* wait = qobject_cast<MapWaitWindow*>(w); wait != nullptr && wait->isVisible()) {
                out.push_back(wait);
            }
        }
        return out;
    }
    // Qt promises no order for its top-level widgets, so the answer is definite only while a
    // single wait window is visible.
    MapWaitWindow* waitWindow() {
        const auto all = waitWindows();
        return all.empty() ? nullptr : all.back();
    }
};

TEST_F(GroupSolve, SweepsOnceThenHandsEachRunOverAfterThePreviousCameBack) {
    startMap();
    f.ctx.zivavid->execute("UPDATE RUN SET FLEETKIND = '', OVERFILL = 3 WHERE RUN = 'E001-P01'");
    // Listed as running before the solve starts, so that the sweep seems to go on until the test
    // clears the list.
    programs.running << "Scratchsweep";
    open({"E001-A01", "E001-P01", "E002-A01"});
    QSignalSpy ended(window.get(), &GroupSolveWindow::solveEnded);
    solve();
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "Scratchsweep");
    // The sweep gets all runs at once, one line each. A line has the same eight fields as a run's
    // record, with the overfill still 0 in the sixth even for E001-P01, which has 3 on file.
    EXPECT_EQ(fileLines("Runs.txt"),
              QStringList({"E001-A01|||||0||", "E001-P01|||||0||", "E002-A01|||||0||"}));
    window->poll();
    EXPECT_TRUE(requests.empty()) << "nothing is handed over while the sweep runs";

    programs.running.clear();
    window->poll();
    answered();
    ASSERT_EQ(requests.size(), 2u);
    // Every hand-off takes two requests: the closed streets first, then the solve. A single blank
    // travels where another run would send the name of its closed street file.
    EXPECT_EQ(requests[0].script, "CloseStreets");
    EXPECT_EQ(requests[0].text(1), " ");
    EXPECT_EQ(requests[1].script, "SolveRun");
    EXPECT_EQ(fileLines("RunsOld.txt").size(), 3u) << "the sweep lines made way for the run's record";
    EXPECT_EQ(fileLines("Runs.txt").last().split('|').first(), "E001-A01");
    ASSERT_NE(waitWindow(), nullptr);
    EXPECT_EQ(f.ctx.work->firstRow("SELECT * FROM StartEnd")->text("RUN"), "E001-A01");

    window->poll();
    EXPECT_EQ(solvedRuns().size(), 1) << "no second run before the first came back";
    // The run's Legmill (or its sweep) still holds the program folder: the next run waits for it. A Legmill
    // of another installation does not hold this folder and is not waited for.
    programs.running << "Legmill";
    // Held in an optional so that the test can release the folder with reset and take it again
    // with emplace, as a Legmill that ends and starts would.
    auto legmill = std::make_optional<FolderWorkLock>(f.ctx.paths.progPath);
    ASSERT_TRUE(legmill->held());
    // The result is there, but the folder is still locked, so the count of SolveRun requests must
    // stay at 1 until the lock goes and the window looks again.
    legmillWrites("9,Run Saved.\r\n");
    EXPECT_EQ(solvedRuns().size(), 1);
    legmill.reset();
    window->poll();
    answered();
    EXPECT_EQ(solvedRuns().size(), 2);
    const QStringList record = fileLines("Runs.txt").last().split('|');
    ASSERT_EQ(record.size(), 8);
    EXPECT_EQ(record[0], "E001-P01");
    EXPECT_EQ(record[5], "3") << "no vehicle type: the overfill alone";
    legmill.emplace(f.ctx.paths.progPath);  // RunDone.txt is there, but Legmill has still to sweep
    legmillWrites("16,Run Saved.\r\n");
    EXPECT_EQ(solvedRuns().size(), 2);
    legmill.reset();
    window->poll();
    answered();
    EXPECT_EQ(solvedRuns().size(), 3);
    // A line without a leading number is a result too. It counts as not saved and, this being the
    // last run, ends the solve.
    legmillWrites("Run Not Saved.\r\n");
    ASSERT_EQ(ended.size(), 1);
    // True means that the list was worked through to its end, even though one run was not saved.
    EXPECT_TRUE(ended[0][0].toBool());
    EXPECT_EQ(window->savedRuns(), 2);
    EXPECT_EQ(window->notSavedRuns(), 1);
    EXPECT_EQ(waitWindow(), nullptr);
    const QString log = QString::fromUtf8(*sys::readFile(f.progFile("log.txt")));
    // The log shows 16, the number in the second saved line, and neither the sum 9 + 16 = 25 nor
    // the count of two saved runs.
    EXPECT_TRUE(log.contains("TotSavedRuns: 16 ")) << log.toStdString();
}

TEST_F(GroupSolve, TheTimerHandsNoFurtherRunOverWhileTheMapIsStillToAnswer) {
    // A busy map answers late: meanwhile the window's own timer goes on in the hand-off's wait.
    map = std::make_unique<maplink::MapLinkServer>([this](const std::shared_ptr<MapCall>& call) {
        requests.push_back(call->request());
        // With an answer after 200 ms and a timer of 10 ms, the window's timer can fire some
        // twenty times within one wait. Capturing the call keeps it alive until the answer, and
        // giving the map as context drops the timer if the map goes first.
        QTimer::singleShot(200, map.get(), [call] { call->reply(MapReply::okay()); });
    });
    map->listen(maplink::mapLinkName());
    window = std::make_unique<GroupSolveWindow>(f.ctx, QStringList{"E001-A01", "E001-P01"},
                                                GroupSolveOptions{.pollMs = 10});
    solve();
    EXPECT_EQ(solvedRuns().size(), 1);
    EXPECT_TRUE(f.messages.shown().empty()) << f.messages.shown().front().text.toStdString();
    ASSERT_TRUE(window->solving());
    ASSERT_NE(window->waiter(), nullptr) << "the first run is awaited";

    legmillWrites("9,Run Saved.\r\n");
    EXPECT_EQ(solvedRuns().size(), 2);
    legmillWrites("5,Run Saved.\r\n");
    EXPECT_FALSE(window->solving());
    EXPECT_EQ(window->savedRuns(), 2);
    EXPECT_TRUE(f.messages.shown().empty()) << f.messages.shown().front().text.toStdString();
}

TEST_F(GroupSolve, CancelWhileTheMapIsStillToAnswerEndsTheSolve) {
    // Cancel is pressed during the hand-off's own wait for the map's answer.
    map = std::make_unique<maplink::MapLinkServer>([this](const std::shared_ptr<MapCall>& call) {
        requests.push_back(call->request());
        // The click comes at 50 ms and the answer at 200 ms, so Cancel arrives while the hand-off
        // is still waiting.
        QTimer::singleShot(50, window.get(), [this] {
            QTest::mouseClick(ui::find<QPushButton>(window.get(), "CloseIt"), Qt::LeftButton);
        });
        QTimer::singleShot(200, map.get(), [call] { call->reply(MapReply::okay()); });
    });
    map->listen(maplink::mapLinkName());
    window = std::make_unique<GroupSolveWindow>(f.ctx, QStringList{"E001-A01", "E001-P01"},
                                                GroupSolveOptions{.pollMs = 10});
    solve();
    settle();
    EXPECT_FALSE(window->solving());
    EXPECT_EQ(window->waiter(), nullptr) << "nobody waits for a result any more";
    EXPECT_EQ(waitWindow(), nullptr);
    // A result that turns up after Cancel must be ignored: no run is handed over and none is
    // counted as saved.
    legmillWrites("9,Run Saved.\r\n");
    EXPECT_EQ(solvedRuns().size(), 0) << "the cancelled run is not handed on when the map answers late";
    EXPECT_EQ(window->savedRuns(), 0);
}

TEST_F(GroupSolve, ABlankFirstLineKeepsWaitingAndUnknownTextCountsAsNotSaved) {
    startMap();
    open({"E001-A01", "E002-A01"});
    solve();
    legmillWrites("\r\n");
    EXPECT_EQ(solvedRuns().size(), 1);
    ASSERT_NE(waitWindow(), nullptr);
    legmillWrites("Something else\r\n");
    EXPECT_EQ(solvedRuns().size(), 2);
    EXPECT_EQ(window->notSavedRuns(), 1);
    EXPECT_EQ(waitWindows().size(), 1u) << "the first wait window was closed";
}

TEST_F(GroupSolve, VanishedRunsAndIdsThatCannotTravelAreSkippedAndEveryListedRunIsSwept) {
    startMap();
    QStringList runs;
    // Nineteen runs are listed: seventeen without a RUN row, one with an id that cannot travel,
    // and one good run. The sweep takes 18, all but the bad id, because a missing row is noticed
    // only at the hand-off. Skipped are 17 + 1 = 18, which leaves one to solve.
    for (int i = 0; i < 17; ++i) {
        runs << QStringLiteral("GONE%1").arg(i);
    }
    // The bar separates the fields of a record, so an id containing one would shift all the fields
    // behind it.
    runs << "BAD|ID"
         << "E002-A01";
    programs.running << "Scratchsweep";
    open(runs);
    solve();
    const QStringList sweep = fileLines("Runs.txt");
    EXPECT_EQ(sweep.size(), 18) << "all but the refused id, past fifteen";
    EXPECT_FALSE(sweep.join("\n").contains("BAD"));
    programs.running.clear();
    window->poll();
    answered();
    EXPECT_TRUE(f.messages.sawText("BAD|ID"));
    EXPECT_EQ(solvedRuns().size(), 1);
    EXPECT_EQ(window->skippedRuns(), 18);
    EXPECT_EQ(fileLines("Runs.txt").last().split('|').first(), "E002-A01");
}

TEST_F(GroupSolve, TheMapNotRunningStopsTheSolveWithTheStandardMessage) {
    // No map is started here, so nothing listens on the link.
    open({"E001-A01", "E002-A01"});
    QSignalSpy ended(window.get(), &GroupSolveWindow::solveEnded);
    solve();
    settle();
    EXPECT_TRUE(f.messages.sawText("your mapping software is not running"));
    EXPECT_EQ(f.messages.shown().back().title, "Mapping Software Not Running");
    // One message for two runs: the first failure ends the whole solve instead of being repeated
    // for the next run.
    EXPECT_EQ(f.messages.shown().size(), 1u);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended[0][0].toBool());
    EXPECT_FALSE(window->solving());
    EXPECT_EQ(waitWindow(), nullptr);
}

TEST_F(GroupSolve, EitherCancelAbandonsTheSolve) {
    startMap();
    for (const char* which : {"CloseIt", "MAPWAIT"}) {
        SCOPED_TRACE(which);
        // Emptied on each pass so that the count of one SolveRun at the end belongs to this pass
        // alone.
        requests.clear();
        open({"E001-A01", "E002-A01"});
        solve();
        ASSERT_TRUE(window->solving());
        if (QString(which) == "CloseIt") {
            QTest::mouseClick(ui::find<QPushButton>(window.get(), "CloseIt"), Qt::LeftButton);
        } else {
            QTest::mouseClick(ui::find<QPushButton>(waitWindow(), "Cancel"), Qt::LeftButton);
        }
        settle();
        EXPECT_FALSE(window->solving());
        EXPECT_EQ(waitWindow(), nullptr);
        // The result of the abandoned run still arrives, as Legmill knows nothing of the Cancel.
        legmillWrites("9,Run Saved.\r\n");
        EXPECT_EQ(solvedRuns().size(), 1) << "nothing more is handed over";
    }
}

TEST_F(GroupSolve, AWaitPastItsBoundStopsTheSolveWithAMessage) {
    startMap();
    // The third value is the bound in seconds: 120, which the message gives as 2 minutes.
    window = std::make_unique<GroupSolveWindow>(f.ctx, QStringList{"E001-A01", "E002-A01"},
                                                GroupSolveOptions{2000, 60, 120});
    solve();
    // The clock is moved by hand, in milliseconds. At 119 seconds the solve goes on, and two more
    // make 121, past the bound of 120.
    f.clock.advance(119 * 1000);
    window->poll();
    EXPECT_TRUE(window->solving());
    f.clock.advance(2 * 1000);
    window->poll();
    settle();
    EXPECT_FALSE(window->solving());
    EXPECT_TRUE(f.messages.sawText("has not finished run E001-A01 within 2 minutes"));
    EXPECT_EQ(solvedRuns().size(), 1);
    EXPECT_EQ(waitWindow(), nullptr);
}

TEST_F(GroupSolve, ABusyRunIsSkippedWithItsMessageAndTheNextFollows) {
    startMap();
    sys::writeFileAtomically(f.progFile("E001-A01.dbf"), "busy");
    // Held until the test ends, so the run's work file belongs to a Legmill that is still busy
    // when the solve reaches the run.
    const RunWorkLock legmillAtWork(f.ctx.paths.progPath, "E001-A01");
    open({"E001-A01", "E002-A01"});
    solve();
    EXPECT_TRUE(f.messages.sawText("has not finished processing and removing"));
    // The busy run is noticed after its CloseStreets and before its SolveRun. The next run follows
    // at once, without waiting for a result, which makes three requests in all.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].script, "CloseStreets") << "also for the busy run";
    EXPECT_EQ(requests[1].script, "CloseStreets");
    EXPECT_EQ(requests[2].script, "SolveRun");
    EXPECT_EQ(fileLines("Runs.txt").last().split('|').first(), "E002-A01");
}

TEST_F(GroupSolve, AClosedStreetFileWithQuotesArrivesWholeAndAFailedFileStepStops) {
    startMap();
    // The name contains the bar that is refused in a run id. It can travel because it goes over
    // the link as an argument of its own and not as a field of the record.
    f.ctx.zivavid->execute(
        "UPDATE RUN SET GIS_CLOSEDSTREETFILENAME = 'works \"north\" | 2.avl' WHERE RUN = 'E001-A01'");
    // Without this file the run's record cannot be prepared. That step comes after CloseStreets,
    // which is why exactly one request reaches the map, and E002-A01 is not tried.
    QFile::remove(f.progFile("RunsOrg.txt"));
    open({"E001-A01", "E002-A01"});
    QSignalSpy ended(window.get(), &GroupSolveWindow::solveEnded);
    solve();
    settle();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].script, "CloseStreets");
    EXPECT_EQ(requests[0].text(1), "works \"north\" | 2.avl");
    EXPECT_TRUE(f.messages.sawText("RunsOrg.txt"));
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(window->solving());
    EXPECT_TRUE(solvedRuns().isEmpty()) << "no SolveRun without its record";
}

// A map that never answers, answers after Cancel, or dies, and a window closed during the wait: the solve
// ends, nothing more goes to the map, no run record is written and the program goes on.
TEST_F(GroupSolve, EveryWaitForTheMapEndsAndACancelledRunIsNeverHandedOn) {
    enum class Fault { NeverAnswers, CancelThenAnswer, Dies, WindowClosed };
    for (const Fault fault :
         {Fault::NeverAnswers, Fault::CancelThenAnswer, Fault::Dies, Fault::WindowClosed}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // The calls are kept unanswered here, so the test decides when, or whether, the map
        // replies.
        std::vector<std::shared_ptr<MapCall>> held;
        requests.clear();
        f.messages.clear();
        map = std::make_unique<maplink::MapLinkServer>([&](const std::shared_ptr<MapCall>& call) {
            requests.push_back(call->request());
            held.push_back(call);
        });
        map->listen(maplink::mapLinkName());
        // Only the map that never answers gets a short limit. With 60 seconds in the other cases,
        // the limit cannot be what ends a wait that is checked for 5 seconds.
        f.ctx.mapTimeoutMs = fault == Fault::NeverAnswers ? 200 : 60000;
        // Removed on each pass so that the two lines counted later were written by this pass.
        QFile::remove(f.progFile("Runs.txt"));
        open({"E001-A01", "E002-A01"});
        // solve() would not do here: it waits for the hand-off to end, which in three of the four
        // cases happens only through what the test does next.
        QTest::mouseClick(ui::find<QPushButton>(window.get(), "ChangeIt"), Qt::LeftButton);
        ASSERT_NE(waitWindow(), nullptr);
        EXPECT_TRUE(ui::find<QPushButton>(waitWindow(), "Cancel")->isEnabled());
        // Cancel, the map's end and the closing have to strike a hand-off that has already reached
        // the map. The short limit needs no such start and may run out by itself.
        if (fault != Fault::NeverAnswers) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !held.empty(); }, 5000));
        }
        switch (fault) {
            case Fault::NeverAnswers:
                break;
            case Fault::CancelThenAnswer:
                QTest::mouseClick(ui::find<QPushButton>(window.get(), "CloseIt"), Qt::LeftButton);
                // The late answer finds the run cancelled, and must not set off its SolveRun.
                held[0]->reply(MapReply::okay());
                break;
            case Fault::Dies:
                map.reset();
                break;
            case Fault::WindowClosed:
                window->close();
                break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->solving(); }, 5000));
        settle();
        window.reset();  // closing the window after the wait ends nothing else
        QCoreApplication::processEvents();
        // At most one, since the case with the short limit does not check that its request
        // arrived.
        EXPECT_LE(requests.size(), 1u) << "no SolveRun after the unanswered CloseStreets";
        EXPECT_EQ(fileLines("Runs.txt").size(), 2u) << "only the sweep's lines";
        EXPECT_EQ(waitWindow(), nullptr);
        // Giving up also has to close the link, so that the map is not left with an open call.
        // After the map's end there is no server to ask.
        if (map && !held.empty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return held[0]->linkClosed(); }, 5000));
        }
        QStringList told;
        for (const sys::Message& m : f.messages.shown()) {
            told << m.text;
        }
        // The user hears of a limit that ran out and of a map that went away. Cancelling and
        // closing are the user's own doing and end without a message.
        const QStringList expected = fault == Fault::NeverAnswers ? QStringList{mapTimeoutText()}
                                     : fault == Fault::Dies       ? QStringList{mapNotRunningText()}
                                                                  : QStringList{};
        EXPECT_EQ(told, expected);
    }
}

}  // namespace
}  // namespace zv::runs
