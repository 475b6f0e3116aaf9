// The run editor when a trace goes wrong, with the real map and batch programs on the demo district: the
// map not running, Legmill meeting a garbled report, Legmill dying before it answers, a Legmill that hangs
// and is killed. Each time the editor says so or can be cancelled, the run stays as it was, and it is then
// solved after all.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/system/credentials.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/search/run_program.h"
#include "runs/stops/work_with_stops_window.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"

namespace zv::runs {
namespace {

template <class T>
T* find(QWidget* w, const char* name) {
    return ui::find<T>(w, QString::fromLatin1(name));
}

class JourneyFailedTrace : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Mapdesk", "Legmill", "Scratchsweep"}) {
            ASSERT_TRUE(QFileInfo::exists(test::builtProgram(QString::fromLatin1(program))))
                << program << " must be built with the tests";
        }
        demo = test::TempInstallation::demo();
        demo->select();
        ctx.endProcess = [](int) { ADD_FAILURE() << "the program ended"; };
        {
            auto users =
                db::Connection::open(demo->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
            qputenv(sys::SignOnProofVariable,
                    signOn(*users, demo->userId(), demo->password()).value_or(QString()).toUtf8());
        }
        ASSERT_EQ(prepareProgram(ctx, legdeskStartOptions(), {demo->userId()}), StartResult::Ready);
        qunsetenv(sys::SignOnProofVariable);
        run = ctx.zivavid
                  ->scalar(
                      "SELECT SR.RUN FROM STOP_RIDEKIND SR JOIN STOP USING (INT_STOPID) WHERE "
                      "TRIM(COALESCE(SR.RUN, '')) <> '' GROUP BY SR.RUN HAVING MIN(COALESCE(STOP.XPOS, 0) "
                      "<> 0) = 1 AND COUNT(*) >= 4 ORDER BY SR.RUN LIMIT 1")
                  .toString();
        ASSERT_FALSE(run.isEmpty());
        prog = ctx.paths.progPath;
        editor = RunEditorWindow::open(ctx, state, run);
        ASSERT_TRUE(editor);
    }
    void TearDown() override {
        delete editor.data();
        map.reset();
    }

    void startMap() {
        map.emplace(demo->configDir());
        ASSERT_TRUE(map->ready());
    }

    // A Legmill in the program folder, which the map starts in place of the installed one.
    void standInLegmill(const QByteArray& body) {
        const QString path = prog + QStringLiteral("Legmill");
        sys::writeFileAtomically(path, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The stops window: the last stop moves up one place and "OK" with "Solve Run" hands the run over.
    void moveAndSolve() {
        QTest::mouseClick(find<QPushButton>(editor, "AddStops"), Qt::LeftButton);
        QPointer<WorkWithStopsWindow> stops = editor->findChild<WorkWithStopsWindow*>();
        ASSERT_TRUE(stops);
        auto* list = find<ui::MultiColumnList>(stops, "StopList");
        const int last = list->rowCount() - 2;  // the school stop stays last
        for (int r = 0; r < list->rowCount(); ++r) {
            list->setSelected(r, r == last);
        }
        list->setCurrentRow(last);
        QTest::mouseClick(find<QPushButton>(stops, "MoveUp"), Qt::LeftButton);
        find<ui::CheckBox>(stops, "SolveRun")->setTickedByCode(true);
        QTest::mouseClick(find<QPushButton>(stops, "ExitAddRun"), Qt::LeftButton);
        // The window closes once the map has answered, or stays usable when it could not.
        ASSERT_TRUE(test::eventually([&] { return !stops || stops->isEnabled(); }));
    }

    // What the run is made of in the database: its stops in order with their times, and its directions.
    QStringList runState() {
        QStringList rows;
        ctx.zivavid->forEach(
            db::Sql("SELECT INT_STOPID, TIME_AT_STOP, CUM_MILES FROM STOP_RIDEKIND WHERE RUN = ? "
                    "ORDER BY RUNSEQ, ID",
                    {run}),
            [&](const db::Row& r) {
                rows << r.text("INT_STOPID") + '@' + r.text("TIME_AT_STOP") + '/' + r.text("CUM_MILES");
            });
        rows << ctx.zivavid->scalar(db::Sql("SELECT COUNT(*) FROM RUNDIR WHERE RUN = ?", {run})).toString();
        return rows;
    }
    bool regenerate() {
        return ctx.zivavid->scalar(db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {run})).toBool();
    }
    bool solvedAgain() {
        standInLegmill("exec \"" + test::programFolder().toUtf8() + "/Legmill\" \"$@\"\n");
        moveAndSolve();
        return test::eventually([&] { return editor->isEnabled() && !regenerate(); }, 90000);
    }

    std::unique_ptr<test::TempInstallation> demo;
    AppContext ctx;
    RunProgramState state;
    test::ScriptedMessages messages;
    QPointer<RunEditorWindow> editor;
    QString run, prog;
    std::optional<test::MapdeskProcess> map;
};

TEST_F(JourneyFailedTrace, TheMapNotRunningIsSaidAndTheRunIsSolvedOnceItRuns) {
    moveAndSolve();
    ASSERT_TRUE(messages.sawText("your mapping software is not running"));
    EXPECT_TRUE(editor->isEnabled());
    const QStringList kept = runState();
    QPointer<WorkWithStopsWindow> stops = editor->findChild<WorkWithStopsWindow*>();
    ASSERT_TRUE(stops) << "the stops window stays open";
    stops->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runState(), kept);
    EXPECT_TRUE(regenerate()) << "the run is still to be traced";
    startMap();
    EXPECT_TRUE(solvedAgain())
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or("")).toStdString();
}

TEST_F(JourneyFailedTrace, AGarbledReportIsNotSavedTheEditorSaysSoAndTheRunIsWhole) {
    startMap();
    // Legmill gets a trace report that is not one.
    standInLegmill(
        "f=$(head -n 1 RUNNAME.TXT | tr -d '\\r')\nprintf 'Total: 12 @@@\\n\\x01 for x\\n' > \"$f\"\n"
        "exec \"" +
        test::programFolder().toUtf8() + "/Legmill\" \"$@\"\n");
    moveAndSolve();
    ASSERT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    const QStringList handedOver = runState();
    ASSERT_TRUE(test::eventually([&] { return editor->isEnabled(); }, 90000));
    EXPECT_TRUE(
        QString::fromUtf8(sys::readFile(prog + "RunDone.txt").value_or("")).startsWith("Run Not Saved."));
    EXPECT_EQ(editor->statusLine().text(), "Run Not Saved.");
    EXPECT_TRUE(editor->statusLine().isShowing());
    EXPECT_EQ(runState(), handedOver) << "nothing of the garbled trace was saved";
    EXPECT_TRUE(regenerate());
    EXPECT_FALSE(QFile::exists(prog + run + ".dbf")) << "the run is not left busy";
    EXPECT_TRUE(solvedAgain())
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or("")).toStdString();
    EXPECT_NE(runState(), handedOver);
}

TEST_F(JourneyFailedTrace, ALegmillThatDiesBeforeItAnswersIsCancelledAndTheRunIsSolvedAgain) {
    startMap();
    standInLegmill("echo started > legmill_started.txt\nkill -9 $$\n");
    moveAndSolve();
    ASSERT_TRUE(test::eventually([&] { return QFile::exists(prog + "legmill_started.txt"); }, 60000));
    const QStringList handedOver = runState();
    auto* waiter = editor->findChild<MapResultWaiter*>();
    ASSERT_NE(waiter, nullptr);
    EXPECT_FALSE(editor->isEnabled()) << "the editor waits for the map";
    ASSERT_TRUE(QFile::exists(prog + run + ".dbf")) << "the map left the run's work files";
    waiter->cancel();  // the wait window's Cancel
    EXPECT_TRUE(test::eventually([&] { return editor->isEnabled(); }, 5000));
    EXPECT_EQ(runState(), handedOver);
    EXPECT_TRUE(regenerate());
    EXPECT_FALSE(QFile::exists(prog + run + ".dbf")) << "nobody works on them: the Cancel swept them";
    EXPECT_FALSE(QFile::exists(prog + run + "time.txt"));
    EXPECT_TRUE(solvedAgain())
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or("")).toStdString();
    EXPECT_FALSE(messages.sawText("has not finished processing"));
}

TEST_F(JourneyFailedTrace, ARunIsBusyWhileItsLegmillWorksAndIsSolvedOnceThatLegmillIsKilled) {
    startMap();
    // A Legmill that never ends by itself. It holds the run's marker as the real one does: the map
    // handed the marker's lock on with its start, and the process keeps it to the end.
    standInLegmill("exec sh -c 'echo \"$$ $$\" > legmill_pids.txt; exec sleep 600'\n");
    moveAndSolve();
    ASSERT_TRUE(test::eventually([&] { return QFile::exists(prog + "legmill_pids.txt"); }, 60000));
    ASSERT_TRUE(test::eventually(
        [&] { return sys::readFile(prog + "legmill_pids.txt").value_or("").contains(' '); }));
    const QStringList handedOver = runState();
    editor->findChild<MapResultWaiter*>()->cancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(test::eventually([&] { return editor->isEnabled(); }, 5000));
    EXPECT_TRUE(QFile::exists(prog + run + ".dbf")) << "a Cancel leaves the files of a Legmill at work";

    // Solving again is refused with the message that says why, and the wait window's Cancel gives the
    // editor back.
    moveAndSolve();
    EXPECT_TRUE(messages.sawText("has not finished processing"));
    if (auto* waiter = editor->findChild<MapResultWaiter*>()) {
        waiter->cancel();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(test::eventually([&] { return editor->isEnabled(); }, 5000));
    EXPECT_TRUE(QFile::exists(prog + run + ".dbf"));

    // Once that Legmill is gone, the next hand-off sweeps its files and the run is solved.
    for (const QByteArray& pid : sys::readFile(prog + "legmill_pids.txt").value_or("").trimmed().split(' ')) {
        QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-9"), QString::fromLatin1(pid)});
    }
    messages.clear();
    EXPECT_TRUE(solvedAgain())
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or("")).toStdString();
    EXPECT_FALSE(messages.sawText("has not finished processing"));
    EXPECT_NE(runState(), handedOver);
    EXPECT_TRUE(QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(""))
                    .contains("were left by a trace that did not finish; removed them."));
}

}  // namespace
}  // namespace zv::runs
