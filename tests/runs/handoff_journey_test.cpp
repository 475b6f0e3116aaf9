// The hand-off with the real map program: the work-with-stops window hands a demo run to Mapdesk,
// which traces it on the demo streets, leaves the trace files and starts Legmill; a stand-in Legmill
// in the program folder records its start, and the result it would write ends the wait.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/maplink/map_link.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/run_work_files.h"
#include "runs/stops/work_with_stops_window.h"
#include "tests/runs/stops_fixture.h"
#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"

namespace zv::runs {
namespace {

// Runs the hand-off through separate processes that meet in the demo's program folder. Each test
// picks a run that can be traced, starts Mapdesk, moves a stop in the window so that there is a
// change to hand on, and clicks ExitAddRun. From there the test follows the work through the files
// that appear and the calls the editor records. Legmill is a small script in two tests and the
// built program in one; a script must be in place before the click, because the map starts it by
// itself.
TEST(HandoffJourney, TheRealMapTracesTheRunTheStopsWindowHandsOver) {
    const QString mapdesk = test::builtProgram(QStringLiteral("Mapdesk"));
    ASSERT_TRUE(QFileInfo::exists(mapdesk)) << "Mapdesk must be built with the tests";
    test::StopsFixture f;
    // A demo run whose stops all lie on the map.
    const QString run = f.ctx.zivavid
                            ->scalar(
                                "SELECT SR.RUN FROM STOP_RIDEKIND SR JOIN STOP USING (INT_STOPID) WHERE "
                                "TRIM(COALESCE(SR.RUN, "
                                "'')) <> '' GROUP BY SR.RUN HAVING MIN(COALESCE(STOP.XPOS, 0) <> 0 AND "
                                "COALESCE(STOP.YPOS, 0) "
                                "<> 0) = 1 AND COUNT(*) >= 3 ORDER BY SR.RUN LIMIT 1")
                            .toString();
    // The query's MIN runs over a 0-or-1 test of both coordinates, so one stop without a position
    // drops the whole run: 1, 1, 0 gives 0. If no run qualifies the text is empty, and the test
    // stops here.
    ASSERT_FALSE(run.isEmpty());
    f.editor.id = run;
    const QString legmill = f.ctx.paths.progPath + QStringLiteral("Legmill");
    // The script changes to its own folder first, so its mark lands in the program folder whatever
    // working directory the map starts it with.
    sys::writeFileAtomically(legmill,
                             "#!/bin/sh\ncd \"$(dirname \"$0\")\"\necho started > legmill_started.txt\n");
    // The execute bit lets the map start the script. setPermissions replaces the whole set, so
    // read and write have to be named again.
    QFile::setPermissions(legmill, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    test::MapdeskProcess map(f.demo->configDir());
    ASSERT_TRUE(map.ready());

    // A QPointer turns null when the window is destroyed, which the wait below relies on; a plain
    // pointer would be left dangling.
    QPointer<WorkWithStopsWindow> window = openWorkWithStops(f.ctx, f.editor, {}, nullptr);
    auto* list = ui::find<ui::MultiColumnList>(window.data(), QStringLiteral("StopList"));
    ASSERT_GE(list->rowCount(), 3);
    // Read before the move, since row 0 shows another stop afterwards. The id is looked for again
    // in the trace file.
    const QString first = list->cell(0, 0);
    list->setSelected(0, true);
    QTest::mouseClick(ui::find<QPushButton>(window.data(), QStringLiteral("MoveDown")), Qt::LeftButton);
    EXPECT_EQ(list->cell(1, 0), first);
    QTest::mouseClick(ui::find<QPushButton>(window.data(), QStringLiteral("ExitAddRun")), Qt::LeftButton);
    EXPECT_TRUE(test::eventually([&] { return !window; })) << "the window closes once the map has answered";
    // The text after the assertion is evaluated only on failure, so front() is not called on an
    // empty list.
    ASSERT_TRUE(f.messages.shown().empty()) << f.messages.shown().front().text.toStdString();

    const auto prog = [&](const QString& name) { return f.progFile(name); };
    // The script's mark is the last file to appear, so the trace files can be checked below
    // without a further wait.
    EXPECT_TRUE(test::eventually([&] { return QFile::exists(prog("legmill_started.txt")); }))
        << "the map starts Legmill once the trace files are there";
    EXPECT_TRUE(QFile::exists(prog(run + ".txt")));
    EXPECT_TRUE(QFile::exists(prog(run + "time.txt")));
    // A missing file becomes empty text and fails the size check, instead of an empty optional
    // being dereferenced.
    const QStringList stops = QString::fromUtf8(sys::readFile(prog(run + "stops.txt")).value_or(QByteArray()))
                                  .split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(stops.size(), 3);
    EXPECT_TRUE(stops[1].startsWith(first + ','))
        << "the moved stop is traced second: " << stops[1].toStdString();
    EXPECT_EQ(QString::fromUtf8(*sys::readFile(prog("RUNNAME.TXT"))).trimmed(), run + ".txt");

    // The waiter hangs below the editor's window and so outlives the stops window, which is gone
    // by now.
    auto* waiter = f.editor.editorWindow()->findChild<MapResultWaiter*>();
    ASSERT_NE(waiter, nullptr);
    // Polling by hand keeps the test off the timer. The script writes no result, so this look must
    // change nothing.
    waiter->poll();
    EXPECT_FALSE(f.editor.calls.contains("takeOverTracedRun"));
    // Three traced stops would give "3,Run Saved." here. The line end is needed, because a first
    // line without one is read as no result yet.
    sys::writeFileAtomically(prog("RunDone.txt"), QString::number(stops.size()).toUtf8() + ",Run Saved.\r\n");
    waiter->poll();
    EXPECT_EQ(f.editor.calls.last(), "takeOverTracedRun");
    map.stop();
}

// With the real Legmill beside the map, nothing is simulated: Legmill saves the traced run and writes
// RunDone.txt, and the window's wait takes it over.
TEST(HandoffJourney, MapAndLegmillSolveTheRunAndTheWaitTakesItOver) {
    const QString mapdesk = test::builtProgram(QStringLiteral("Mapdesk"));
    ASSERT_TRUE(QFileInfo::exists(mapdesk)) << "Mapdesk must be built with the tests";
    ASSERT_TRUE(QFileInfo::exists(test::builtProgram(QStringLiteral("Legmill"))))
        << "Legmill must be built with the tests";
    test::StopsFixture f;
    const QString run = f.ctx.zivavid
                            ->scalar(
                                "SELECT SR.RUN FROM STOP_RIDEKIND SR JOIN STOP USING (INT_STOPID) WHERE "
                                "TRIM(COALESCE(SR.RUN, "
                                "'')) <> '' GROUP BY SR.RUN HAVING MIN(COALESCE(STOP.XPOS, 0) <> 0 AND "
                                "COALESCE(STOP.YPOS, 0) "
                                "<> 0) = 1 AND COUNT(*) >= 3 ORDER BY SR.RUN LIMIT 1")
                            .toString();
    ASSERT_FALSE(run.isEmpty());
    f.editor.id = run;
    // With the old directions gone, rows found at the end can only have been written by this
    // trace.
    f.ctx.zivavid->execute({"DELETE FROM RUNDIR WHERE RUN = ?", {run}});

    test::MapdeskProcess map(f.demo->configDir());
    ASSERT_TRUE(map.ready());

    QPointer<WorkWithStopsWindow> window = openWorkWithStops(f.ctx, f.editor, {}, nullptr);
    auto* list = ui::find<ui::MultiColumnList>(window.data(), QStringLiteral("StopList"));
    const int stopsOnRun = list->rowCount();
    // The last stop moves up one place, for example from row 4 to row 3 on a run of five, which
    // changes the order that gets traced.
    list->setSelected(stopsOnRun - 1, true);
    QTest::mouseClick(ui::find<QPushButton>(window.data(), QStringLiteral("MoveUp")), Qt::LeftButton);
    QTest::mouseClick(ui::find<QPushButton>(window.data(), QStringLiteral("ExitAddRun")), Qt::LeftButton);
    ASSERT_TRUE(f.messages.shown().empty()) << f.messages.shown().front().text.toStdString();
    // Either outcome ends the wait, so a failed trace shows at once and not after the full minute.
    // The next check tells which of the two it was.
    EXPECT_TRUE(test::eventually(
        [&] {
            return f.editor.calls.contains("takeOverTracedRun") ||
                   f.editor.calls.contains("giveBackAfterTrace");
        },
        60000));
    // On failure the shared log is printed, since the cause lies in another process.
    EXPECT_EQ(f.editor.calls.last(), "takeOverTracedRun")
        << QString::fromUtf8(sys::readFile(f.progFile("log.txt")).value_or(QByteArray())).toStdString();
    // Taking the run over leaves RunDone.txt in place, so its text can still be read here.
    const QString done = QString::fromUtf8(sys::readFile(f.progFile("RunDone.txt")).value_or(QByteArray()));
    EXPECT_TRUE(done.contains(",Run Saved.")) << done.toStdString();
    EXPECT_GT(f.ctx.zivavid->scalar({"SELECT COUNT(*) FROM RUNDIR WHERE RUN = ?", {run}}).toInt(), 0)
        << "Legmill saved the run's directions";
    // The files the map and Legmill made are their owner's alone, whatever the caller's mask.
    constexpr auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (const char* made : {"RunDone.txt", "RUNNAME.TXT"}) {
        const QString file = f.progFile(QString::fromLatin1(made));
        // A file that is not there passes; this loop is about permissions alone.
        if (QFile::exists(file)) {
            // Owner read and write leave nothing after the mask, while a group read bit would
            // leave ReadGroup and fail.
            EXPECT_EQ(QFile::permissions(file) & others, 0) << made;
        }
    }
    map.stop();
}

// Between the map's start of Legmill and Legmill's own start-up, the run's marker stays locked: the map
// hands its lock on. A second hand-off of the run in that gap finds it busy and sweeps nothing.
TEST(HandoffJourney, ARunWhoseLegmillIsSlowToStartIsBusyForASecondHandOff) {
    test::StopsFixture f;
    const QString run =
        f.ctx.zivavid
            ->scalar(
                "SELECT SR.RUN FROM STOP_RIDEKIND SR JOIN STOP USING (INT_STOPID) WHERE "
                "TRIM(COALESCE(SR.RUN, '')) <> '' GROUP BY SR.RUN HAVING MIN(COALESCE(STOP.XPOS, 0) "
                "<> 0 AND COALESCE(STOP.YPOS, 0) <> 0) = 1 AND COUNT(*) >= 3 ORDER BY SR.RUN LIMIT 1")
            .toString();
    ASSERT_FALSE(run.isEmpty());
    f.editor.id = run;
    const auto prog = [&](const QString& name) { return f.progFile(name); };
    // A Legmill that is slow to start: it waits for the test's gate before it would begin.
    const QString legmill = prog(QStringLiteral("Legmill"));
    // The script marks its start and then looks for the gate file every 0.05 seconds. As long as
    // it loops it stays alive, and so does the lock it was given.
    sys::writeFileAtomically(legmill,
                             "#!/bin/sh\ncd \"$(dirname \"$0\")\"\necho started > legmill_started.txt\n"
                             "while [ ! -f gate ]; do sleep 0.05; done\n");
    QFile::setPermissions(legmill, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::MapdeskProcess map(f.demo->configDir());
    ASSERT_TRUE(map.ready());

    // Used twice, so both hand-offs take the same path. Moving the top stop each time gives the
    // second one a change to hand on as well.
    const auto handOver = [&] {
        QPointer<WorkWithStopsWindow> window = openWorkWithStops(f.ctx, f.editor, {}, nullptr);
        auto* list = ui::find<ui::MultiColumnList>(window.data(), QStringLiteral("StopList"));
        list->setSelected(0, true);
        QTest::mouseClick(ui::find<QPushButton>(window.data(), QStringLiteral("MoveDown")), Qt::LeftButton);
        QTest::mouseClick(ui::find<QPushButton>(window.data(), QStringLiteral("ExitAddRun")), Qt::LeftButton);
        return test::eventually([&] { return !window; });
    };
    ASSERT_TRUE(handOver());
    // The second attempt has to fall after the script's start; before that, the map itself could
    // still be the one holding the lock.
    ASSERT_TRUE(test::eventually([&] { return QFile::exists(prog("legmill_started.txt")); }));
    EXPECT_EQ(runWorkState(f.ctx.paths.progPath, run), RunWorkState::Working) << "the marker is held";
    // No message so far, so the one found below belongs to the second hand-off.
    ASSERT_TRUE(f.messages.shown().empty()) << f.messages.shown().front().text.toStdString();

    // The window closes after a refusal too, so success here does not mean the run was handed on.
    ASSERT_TRUE(handOver());
    ASSERT_FALSE(f.messages.shown().empty());
    EXPECT_EQ(f.messages.shown().back().title, busyRunTitle());
    // The marker and the three trace files are what a sweep would remove, so finding them all
    // shows the busy check came first.
    for (const QString& file : {run + ".dbf", run + ".txt", run + "time.txt", run + "stops.txt"}) {
        EXPECT_TRUE(QFile::exists(prog(file))) << file.toStdString() << " is still there for Legmill";
    }
    // The gate ends the loop and the script exits. The check is for "not Working" and not for
    // Free, because the script removes no files, and a marker without a holder counts as
    // abandoned.
    sys::writeFileAtomically(prog(QStringLiteral("gate")), "go");
    EXPECT_TRUE(test::eventually([&] {
        return runWorkState(f.ctx.paths.progPath, run) != RunWorkState::Working;
    })) << "the lock goes with the Legmill that held it";
    map.stop();
}

}  // namespace
}  // namespace zv::runs
