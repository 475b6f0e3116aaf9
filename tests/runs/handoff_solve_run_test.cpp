// "OK" with "Solve Run": the requests the map gets, the files it finds, and the wait that ends on
// RunDone.txt or on Cancel; the map not running, a busy run and a refused save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/maplink/map_link.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/map_wait_window.h"
#include "runs/handoff/run_work_files.h"
#include "runs/stops/work_with_stops_window.h"
#include "tests/runs/stops_fixture.h"

namespace zv::runs {
namespace {

// The wait window is a window of its own, so that it stays live while the editor is disabled.
MapWaitWindow* openWaitWindow() {
    // Searching the application's top-level windows is needed because a search below the stops
    // window would miss it. Null means no wait window is open, and the tests use that to see that
    // a wait has ended.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* wait = qobject_cast<MapWaitWindow*>(w); wait != nullptr && w->objectName() == "MAPWAIT") {
            return wait;
        }
    }
    return nullptr;
}

using maplink::MapCall;
using maplink::MapReply;
using maplink::MapRequest;

// Plays the map inside the test's own process and records what it is asked. The usual order is
// startMap(), changeTheRun(), solve(); without the first, nothing listens and the map counts as
// not running. Tests that need a silent map put their own server in the map member. Client and
// server share one event loop, so waits must keep it turning, as QTest::qWaitFor does, or no
// request would arrive.
class SolveRunFromStops : public ::testing::Test {
protected:
    test::StopsFixture f;
    // Becomes null once the window is destroyed, so tests read it as "closed". It does not own the
    // window.
    QPointer<WorkWithStopsWindow> window;
    std::vector<MapRequest> requests;
    QStringList texts;
    std::unique_ptr<maplink::MapLinkServer> map;

    void startMap() {
        map = std::make_unique<maplink::MapLinkServer>([this](const std::shared_ptr<MapCall>& call) {
            // Recorded before the reply, because the reply is what lets the sender go on to its
            // next request.
            requests.push_back(call->request());
            call->reply(MapReply::okay());
        });
        QObject::connect(map.get(), &maplink::MapLinkServer::requestReceived,
                         [this](const QString& text) { texts << text; });
        map->listen(maplink::mapLinkName());
    }
    void TearDown() override {
        // Some tests leave the window open. It was given f.ctx and f.editor, so it has to go
        // before the fixture's members are destroyed.
        if (window) {
            delete window.data();
        }
    }
    // Objects released with deleteLater() live on until their delete event is handled. Sending
    // those events now makes the null checks on the window, the waiter and the wait window
    // dependable.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    template <class T>
    T* control(const char* name) {
        // Looks inside the stops window, so it is meant for the time that window is open.
        return ui::find<T>(window.data(), QString::fromUtf8(name));
    }
    void click(const char* name) {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
        settle();
    }
    // Opens the window on a run of two stops and adds a third, so that "OK" has something to hand on.
    void changeTheRun(const QString& tag = {}) {
        // The tag keeps stop ids apart when a test calls this more than once: tags "1" and "2"
        // give ZA1 and ZA2. The first two stops take places 0 and 1 before the window opens and
        // reads the run.
        f.putOnRun(f.rowOf(f.addStop("ZA" + tag, "REGULAR", {"AM"})), 0);
        f.putOnRun(f.rowOf(f.addStop("ZB" + tag, "REGULAR", {"AM"})), 1);
        // Left off the run on purpose, so that the search below can find it and AddStop makes the
        // change.
        f.addStop("ZC" + tag, "REGULAR", {"AM"});
        window = openWorkWithStops(f.ctx, f.editor, {}, nullptr);
        ui::find<QLineEdit>(window.data(), "txtStopID")->setText("ZC" + tag);
        click("Search");
        auto* found = control<ui::MultiColumnList>("lstStop");
        // A fatal check in a helper leaves only the helper; the calling test still goes on.
        ASSERT_EQ(found->rowCount(), 1);
        found->setSelected(0, true);
        click("AddStop");
        // Forgets the calls made while setting up, so tests can compare the list with just what
        // "OK" causes.
        f.editor.calls.clear();
    }
    // Null before the map has accepted a run and again after the wait has ended.
    MapResultWaiter* waiter() { return f.editor.editorWindow()->findChild<MapResultWaiter*>(); }
    MapWaitWindow* waitWindow() { return openWaitWindow(); }
    // "OK" with "Solve Run": the window closes, or stays usable, once the map has answered.
    void solve() {
        click("ExitAddRun");
        // The window is disabled while the map is asked, so "gone or enabled" covers both success
        // and refusal. The null test must come first, as the window may vanish between two looks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window || window->isEnabled(); }, 5000));
        settle();
    }
};

TEST_F(SolveRunFromStops, HandsTheRunToTheMapAndTakesTheTraceOverFromRunDone) {
    startMap();
    // A result from an earlier trace. Left in place, the first poll would take its 9 stops for the
    // new run's result.
    sys::writeFileAtomically(f.progFile("RunDone.txt"), "9,Run Saved.\r\n");
    sys::writeFileAtomically(f.progFile("Runs.txt"), "OLD\r\n");
    changeTheRun();
    solve();
    EXPECT_FALSE(window) << "OK closes the window";

    // CloseStreets goes out first and SolveRun follows its answer. The count is fatal because both
    // entries are indexed below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].script, "CloseStreets");
    EXPECT_TRUE(requests[0].flag(0));
    EXPECT_EQ(requests[0].text(1), " ") << "the closed-street text as the editor shows it";
    EXPECT_EQ(requests[0].text(2), f.ctx.paths.progPath + "closedstreets.avl");
    EXPECT_EQ(requests[1].script, "SolveRun");
    EXPECT_EQ(requests[1].text(0), f.ctx.paths.progPath);
    EXPECT_EQ(requests[1].text(1), "1");
    EXPECT_EQ(requests[1].text(2), "YES");
    EXPECT_EQ(requests[1].text(3), "seconds");

    EXPECT_FALSE(QFile::exists(f.progFile("RunDone.txt"))) << "the old result is gone before the map starts";
    EXPECT_EQ(*sys::readFile(f.progFile("RunsOld.txt")), QByteArray("OLD\r\n"));
    // Without SkipEmptyParts the final line end would leave an empty last entry, and last() would
    // not be the record.
    const QStringList lines =
        QString::fromUtf8(*sys::readFile(f.progFile("Runs.txt"))).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QStringList record = lines.last().split('|');
    ASSERT_EQ(record.size(), 8);
    EXPECT_EQ(record[0], "T1");
    EXPECT_EQ(record[5], "42");
    const auto startEnd = f.ctx.work->firstRow("SELECT * FROM StartEnd");
    EXPECT_EQ(startEnd->text("RUN"), "T1");
    EXPECT_EQ(startEnd->text("STARTOREND"), "Start");
    EXPECT_EQ(startEnd->text("CALCTIME"), "07:00:00");
    EXPECT_EQ(startEnd->integer("VEHCAPACITY"), 42);
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT NEEDDEADHEADBUILD FROM SYSTEM").toInt(), 1);
    // Comparing the whole list checks the order as well: the run is saved before its values are
    // read, and the editor starts waiting last.
    EXPECT_EQ(f.editor.calls, (QStringList{"markForTracingAndSave", "handOffValues", "waiting"}));

    ASSERT_NE(waiter(), nullptr);
    ASSERT_NE(waitWindow(), nullptr);
    EXPECT_EQ(waitWindow()->windowTitle(), "Waiting for Map Results");
    EXPECT_EQ(waitWindow()->lastForm(), "RUN");
    // No RunDone.txt exists at this point, so the poll must leave the wait running.
    waiter()->poll();
    EXPECT_FALSE(f.editor.calls.contains("takeOverTracedRun")) << "no result yet";
    sys::writeFileAtomically(f.progFile("RunDone.txt"), "3,Run Saved.\r\n");
    waiter()->poll();
    // The waiter and its window are removed by deferred deletion, so the null checks below need
    // this step.
    settle();
    EXPECT_EQ(f.editor.calls.last(), "takeOverTracedRun");
    EXPECT_EQ(waiter(), nullptr);
    EXPECT_EQ(waitWindow(), nullptr);
    const QString log = QString::fromUtf8(*sys::readFile(f.progFile("log.txt")));
    EXPECT_TRUE(log.contains("In Legdesk, in Timer1 Rundone.txt found")) << log.toStdString();
    EXPECT_TRUE(log.contains("In Legdesk, in Timer1 code will now continue... "));
}

TEST_F(SolveRunFromStops, RunNotSavedAndCancelGiveTheEditorBack) {
    startMap();
    // Both ways to end a wait without a saved run must leave the editor in the same state, so one
    // loop checks them alike.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Run Not Saved.");
        // Clears a marker the round before may have left, so that the second hand-off does not
        // meet it. In the first round there is nothing to remove, which does no harm.
        QFile::remove(f.progFile("T1.dbf"));
        changeTheRun(cancel ? "2" : "1");
        solve();
        ASSERT_NE(waiter(), nullptr);
        if (cancel) {
            // Cancel needs neither a result file nor a poll; the click alone ends the wait.
            QTest::mouseClick(ui::find<QPushButton>(waitWindow(), "Cancel"), Qt::LeftButton);
        } else {
            sys::writeFileAtomically(f.progFile("RunDone.txt"), "Run Not Saved.\r\n");
            waiter()->poll();
        }
        settle();
        EXPECT_EQ(f.editor.calls.last(), "giveBackAfterTrace");
        EXPECT_EQ(waiter(), nullptr);
        EXPECT_EQ(waitWindow(), nullptr);
        // Takes the stops off T1 again, so the next round can fill places 0 and 1 with its own.
        f.ctx.zivavid->execute("UPDATE STOP_RIDEKIND SET RUN = NULL WHERE RUN = 'T1'");
    }
}

TEST_F(SolveRunFromStops, TheMapNotRunningIsSaidPlainlyAndTheWindowStaysOpen) {
    // startMap() has not been called yet, so the request finds nobody listening.
    changeTheRun();
    solve();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isEnabled());
    // The change has to survive the failure, because the second solve() below works on this same
    // window without making a new one.
    EXPECT_TRUE(window->stopsChanged());
    ASSERT_FALSE(f.messages.shown().empty());
    EXPECT_EQ(f.messages.shown().back().title, "Mapping Software Not Running");
    EXPECT_EQ(f.messages.shown().back().text, mapNotRunningText());
    EXPECT_EQ(f.editor.calls.last(), "giveBackAfterTrace");
    // The wait window closes by itself here, unlike after a busy run, where it stays until Cancel.
    EXPECT_EQ(waitWindow(), nullptr);
    EXPECT_EQ(f.endedWith, -1) << "the program goes on";
    // With the map started, OK again hands the run over.
    startMap();
    solve();
    EXPECT_FALSE(window);
    EXPECT_EQ(requests.back().script, "SolveRun");
}

TEST_F(SolveRunFromStops, ABusyRunIsRefusedAfterCloseStreetsAndNothingIsWritten) {
    startMap();
    sys::writeFileAtomically(f.progFile("T1.dbf"), "x");
    // The marker file is written first and then locked. The lock lives to the end of the test, so
    // the run is still busy when Cancel is clicked.
    const RunWorkLock legmillAtWork(f.ctx.paths.progPath, "T1");
    // Put there to be found again: a refused hand-off must not clear a result that may belong to
    // the trace still going on.
    sys::writeFileAtomically(f.progFile("RunDone.txt"), "Run Not Saved.\r\n");
    changeTheRun();
    solve();
    EXPECT_FALSE(window);
    // The busy check comes between the two requests, so the map hears of the closed streets but is
    // not asked to solve.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].script, "CloseStreets");
    EXPECT_EQ(f.messages.shown().back().title, "Can't Work with MAP - Still Processing Last MAP Session.");
    EXPECT_TRUE(QFile::exists(f.progFile("RunDone.txt")));
    EXPECT_FALSE(QFile::exists(f.progFile("Runs.txt")));
    ASSERT_NE(waitWindow(), nullptr) << "the wait window stays until Cancel";
    // The refusal leaves the wait window up, and the editor gets control back only through this
    // click.
    QTest::mouseClick(ui::find<QPushButton>(waitWindow(), "Cancel"), Qt::LeftButton);
    settle();
    EXPECT_EQ(waitWindow(), nullptr);
    EXPECT_EQ(f.editor.calls.last(), "giveBackAfterTrace");
    EXPECT_TRUE(QFile::exists(f.progFile("T1.dbf"))) << "the Cancel leaves a Legmill's files alone";
}

TEST_F(SolveRunFromStops, ARefusedSaveKeepsTheRunMarkedAndHandsNothingOver) {
    startMap();
    f.editor.saveSucceeds = false;
    changeTheRun();
    // A plain click is enough, as the refused save stops everything before a request goes out and
    // there is no answer to wait for.
    click("ExitAddRun");
    EXPECT_TRUE(window) << "the window stays open";
    EXPECT_TRUE(requests.empty());
    // The mark is in the database although the save was refused, so it does not depend on the
    // save.
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT REGENERATE FROM RUN WHERE RUN = 'T1'").toInt(), 1);
    EXPECT_FALSE(QFile::exists(f.progFile("Runs.txt")));
}

TEST(HandoffWaiter, TheTakeOverDelayRunsOnTheClockAndTheWindowStaysAlive) {
    QTemporaryDir dir;
    // Not passed to the waiter, so it must act through the clock the program shares. It is in
    // place before the waiter is made.
    test::FakeClock clock;
    MapWaitOptions options;
    options.progPath = dir.path() + "/";
    options.takeOverDelaySeconds = 10;
    MapResultWaiter waiter(options);
    MapWaitWindow window(waiter, "RUN");
    // Stays empty until finished is emitted, so "not yet" and "done" can be told apart.
    std::optional<RunDone> result;
    QObject::connect(&waiter, &MapResultWaiter::finished, [&](const RunDone& d) { result = d; });
    waiter.start();
    sys::writeFileAtomically(options.progPath + "RunDone.txt", "5,Run Saved.\r\n");
    // This poll finds the result and starts the countdown; the take-over itself waits for a later
    // poll.
    waiter.poll();
    EXPECT_EQ(window.text(), "Processing Map Results...10 seconds remaining");
    EXPECT_FALSE(result);
    // Nine of the ten seconds have passed, so the next poll must still hold the result back.
    clock.advance(9000);
    waiter.poll();
    EXPECT_FALSE(result);
    // 9000 and 1000 milliseconds make exactly ten seconds, and that is already enough: the limit
    // itself counts as reached.
    clock.advance(1000);
    waiter.poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->stopsSaved, 5);
    EXPECT_FALSE(waiter.waiting());
}

TEST(HandoffShowPoints, SendsShowMapThenTheLayerWithTheSqlRenderedAndQuotesEscaped) {
    auto demo = test::TempInstallation::demo(150);
    demo->select();
    // Declared before the server, whose handlers refer to these lists, so they are destroyed after
    // it.
    std::vector<MapRequest> got;
    QStringList raw;
    maplink::MapLinkServer map([&](const std::shared_ptr<MapCall>& call) {
        got.push_back(call->request());
        call->reply(MapReply::okay());
    });
    // The raw text is kept beside the parsed request, because parsing undoes the doubled quotes
    // that the last check looks for.
    QObject::connect(&map, &maplink::MapLinkServer::requestReceived, [&](const QString& t) { raw << t; });
    map.listen(maplink::mapLinkName());
    maplink::MapLink link;
    // The value holds both kinds of quote, and each is doubled at its own stage. Rendering the SQL
    // turns O"Hara's% into 'O"Hara''s%', and packing that into the request gives 'O""Hara''s%'.
    const db::Sql sql("SELECT STOP.* FROM STOP WHERE STOP.ADDR1 LIKE ?", {QStringLiteral("O\"Hara's%")});
    std::optional<MapReply> reply;
    ShowPoints(link, "/srv/prog/", "/srv/data/", sql, "Stops", [&](const MapReply& r) { reply = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 5000));
    EXPECT_TRUE(reply->ok());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].script, "ShowMap");
    EXPECT_EQ(got[1].script, "Show.ShowPoints");
    // Fatal, since arguments up to index 6 are read below.
    ASSERT_EQ(got[1].arguments.size(), 7u);
    EXPECT_EQ(got[1].text(0), "Stops");
    EXPECT_TRUE(got[1].flag(1));
    EXPECT_EQ(got[1].text(2), "/srv/prog/stops.avl");
    EXPECT_EQ(got[1].text(3), "SELECT STOP.* FROM STOP WHERE STOP.ADDR1 LIKE 'O\"Hara''s%'");
    EXPECT_EQ(got[1].text(5), "DATABASE='/srv/data/Zivavid.mdb'");
    EXPECT_TRUE(got[1].flag(6));
    EXPECT_TRUE(raw[1].contains("'O\"\"Hara''s%'")) << "the quote is doubled in the request";
}

}  // namespace
}  // namespace zv::runs

namespace zv::runs {
namespace {

TEST_F(SolveRunFromStops, CancelWhileTheMapTracesEndsTheWaitForItsAnswer) {
    // Holding the call keeps it open without an answer after the handler has returned.
    std::shared_ptr<MapCall> held;
    map = std::make_unique<maplink::MapLinkServer>([&](const std::shared_ptr<MapCall>& call) {
        requests.push_back(call->request());
        // Only SolveRun is held back. CloseStreets gets its answer, or the hand-off would not come
        // this far.
        if (call->request().script == "SolveRun") {
            held = call;  // the map is still tracing
            // The click is put off to the next turn of the event loop, so the cancel does not run
            // inside the server's own handler.
            QTimer::singleShot(0, [this] {
                QTest::mouseClick(ui::find<QPushButton>(waitWindow(), "Cancel"), Qt::LeftButton);
            });
            return;
        }
        call->reply(MapReply::okay());
    });
    map->listen(maplink::mapLinkName());
    changeTheRun();
    solve();
    EXPECT_EQ(requests.back().script, "SolveRun");
    EXPECT_EQ(f.editor.calls.last(), "giveBackAfterTrace");
    // The editor was not told to wait, because that step follows the map's answer; nor was a
    // waiter made.
    EXPECT_FALSE(f.editor.calls.contains("waiting"));
    EXPECT_EQ(waiter(), nullptr);
    EXPECT_EQ(waitWindow(), nullptr);
    ASSERT_TRUE(held);
    // The server notices the closed link through its own events, so this needs a wait and not a
    // single look.
    EXPECT_TRUE(QTest::qWaitFor([&] { return held->linkClosed(); }, 5000))
        << "the link is closed, so the map drops its late answer";
}

// A map that never answers, or dies during the wait: the user is told, the window stays usable, and no
// hand-off file is written. A window closed during the wait drops the request: nothing follows it.
TEST_F(SolveRunFromStops, AMapThatNeverAnswersOrDiesOrAWindowClosedDuringTheWaitHandsNothingOn) {
    enum class Fault { NeverAnswers, Dies, WindowClosed };
    for (const Fault fault : {Fault::NeverAnswers, Fault::Dies, Fault::WindowClosed}) {
        SCOPED_TRACE(static_cast<int>(fault));
        std::vector<std::shared_ptr<MapCall>> held;
        // Each round counts its own requests and messages, so what the last one left is dropped.
        requests.clear();
        f.messages.clear();
        map = std::make_unique<maplink::MapLinkServer>([&](const std::shared_ptr<MapCall>& call) {
            requests.push_back(call->request());
            held.push_back(call);  // CloseStreets is never answered
        });
        map->listen(maplink::mapLinkName());
        // 200 milliseconds makes the silent map time out quickly. The other rounds get a minute,
        // far beyond the 5-second waits, so a timeout cannot be what ends them.
        f.ctx.mapTimeoutMs = fault == Fault::NeverAnswers ? 200 : 60000;
        QFile::remove(f.progFile("Runs.txt"));
        changeTheRun(QString::number(static_cast<int>(fault)));
        // click() and not solve(), which would wait for the end before the fault could be brought
        // about.
        click("ExitAddRun");
        ASSERT_NE(waitWindow(), nullptr);
        EXPECT_TRUE(ui::find<QPushButton>(waitWindow(), "Cancel")->isEnabled()) << "Cancel is live";
        // The request must have arrived before the map dies or the window closes, or the fault
        // would not fall within the wait. The silent map needs no such step, as its timeout ends
        // the wait.
        if (fault != Fault::NeverAnswers) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !held.empty(); }, 5000));
        }
        if (fault == Fault::Dies) {
            // Destroying the server drops the link while the call is still open.
            map.reset();
        } else if (fault == Fault::WindowClosed) {
            window->close();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window || window->isEnabled(); }, 5000));
        settle();
        EXPECT_EQ(f.editor.calls.last(), "giveBackAfterTrace");
        EXPECT_EQ(waitWindow(), nullptr);
        if (fault == Fault::WindowClosed) {
            EXPECT_FALSE(window);
            EXPECT_TRUE(f.messages.shown().empty());
            ASSERT_TRUE(QTest::qWaitFor([&] { return held[0]->linkClosed(); }, 5000));
            held[0]->reply(MapReply::okay());  // the late answer reaches nobody
            // Gives any reaction to the late answer a chance to run before the requests are
            // counted.
            QCoreApplication::processEvents();
            EXPECT_EQ(requests.size(), 1u) << "no SolveRun follows";
        } else {
            ASSERT_TRUE(window);
            ASSERT_FALSE(f.messages.shown().empty());
            // A lost link is reported as the map not running, a silent map as a timeout, so the
            // user can tell the two apart.
            EXPECT_EQ(f.messages.shown().back().text,
                      fault == Fault::Dies ? mapNotRunningText() : mapTimeoutText());
            // The window stays open after these two faults, and the next round opens its own.
            delete window.data();
        }
        EXPECT_FALSE(QFile::exists(f.progFile("Runs.txt")));
        // At most one and not exactly one, because the silent round does not wait for the request
        // to arrive. Two would mean SolveRun was sent without an answer to CloseStreets.
        EXPECT_LE(requests.size(), 1u);
        EXPECT_EQ(f.endedWith, -1);
        f.ctx.zivavid->execute("UPDATE STOP_RIDEKIND SET RUN = NULL WHERE RUN = 'T1'");
    }
}

}  // namespace
}  // namespace zv::runs

namespace zv::runs {
namespace {

TEST(HandoffStartRun, WritesTheSameFilesThenShowMapAndStartRunWithoutCloseStreets) {
    test::StopsFixture f;
    std::vector<MapRequest> got;
    maplink::MapLinkServer map([&](const std::shared_ptr<MapCall>& call) {
        got.push_back(call->request());
        call->reply(MapReply::okay());
    });
    map.listen(maplink::mapLinkName());
    // Filled by hand, as no stops window takes part; startRunOnMap() gets what it needs from this
    // value and the work database.
    SolveRunHandOff h;
    h.runId = "T1";
    h.hasStops = false;
    h.runCost = "miles";
    // The third argument ends up in UPDATEMAP, which the last check reads back as 1.
    h.startEnd = startEndValues("T1", 30, true, "Start Time", 7 * 3600, {}, "BUS", {}, true);
    h.progPath = f.ctx.paths.progPath;
    h.dataPath = f.ctx.paths.dataPath;
    maplink::MapLink link;
    std::optional<HandOffOutcome> outcome;
    startRunOnMap(link, *f.ctx.work, h, std::nullopt, [&](const HandOffOutcome& o) { outcome = o; });
    // The outcome arrives through the callback after both requests have been answered, so the
    // event loop has to run until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_EQ(outcome->result, HandOffResult::Sent);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].script, "ShowMap");
    EXPECT_EQ(got[1].script, "StartRun");
    // This run has no stops, and the map gets "0" and "NO" where the run with stops sent "1" and
    // "YES".
    EXPECT_EQ(got[1].text(1), "0");
    EXPECT_EQ(got[1].text(2), "NO");
    EXPECT_EQ(got[1].text(3), "miles");
    EXPECT_TRUE(QString::fromUtf8(*sys::readFile(f.progFile("Runs.txt"))).contains("T1|"));
    EXPECT_EQ(f.ctx.work->scalar("SELECT UPDATEMAP FROM StartEnd").toInt(), 1);
}

}  // namespace
}  // namespace zv::runs
