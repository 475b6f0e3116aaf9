// The group solve as Legdesk reaches it, with the real map and batch programs on the demo district: two
// runs selected in the run search go to Mapdesk one after the other, Legmill saves each, and the search
// shows them traced.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/system/credentials.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/groups/group_solve_window.h"
#include "runs/search/run_program.h"
#include "runs/search/run_search_window.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"

namespace zv::runs {
namespace {

TEST(JourneyGroupSolve, TwoSelectedRunsAreSolvedOneAfterTheOtherThroughTheRealMapAndLegmill) {
    for (const char* program : {"Mapdesk", "Legmill", "Scratchsweep"}) {
        ASSERT_TRUE(QFileInfo::exists(test::builtProgram(QString::fromLatin1(program))))
            << program << " must be built with the tests";
    }
    auto demo = test::TempInstallation::demo();
    demo->select();
    test::ScriptedMessages messages;
    AppContext ctx;
    ctx.endProcess = [](int) { ADD_FAILURE() << "the program ended"; };
    {
        auto users = db::Connection::open(demo->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
        qputenv(sys::SignOnProofVariable,
                signOn(*users, demo->userId(), demo->password()).value_or(QString()).toUtf8());
    }
    ASSERT_EQ(prepareProgram(ctx, legdeskStartOptions(), {demo->userId()}), StartResult::Ready);
    qunsetenv(sys::SignOnProofVariable);

    QProcess map;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), demo->configDir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZIVAVID_BIN_DIR"), test::programFolder());
    map.setProcessEnvironment(env);
    map.start(QDir(test::programFolder()).filePath(QStringLiteral("Mapdesk")), {});
    ASSERT_TRUE(map.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("Mapdesk ready") && map.waitForReadyRead(30000)) {
        out += map.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("Mapdesk ready"));

    RunSearchWindow search(ctx);
    ui::find<QLineEdit>(&search, QStringLiteral("RunId"))->setText("");
    search.cmdSearch_Click();
    auto* list = ui::find<ui::MultiColumnList>(&search, QStringLiteral("RunList"));
    ASSERT_GE(list->rowCount(), 3);
    list->setSelected(0, true);
    list->setSelected(2, true);
    const QStringList runs{list->text(0), list->text(2)};
    const QString untouched = list->text(1);
    for (const QString& run : runs) {
        ASSERT_EQ(list->cellBackground(list->findRow(run), 0), QColor(Qt::red))
            << "the demo run is to be traced";
    }
    QTest::mouseClick(ui::find<QPushButton>(&search, QStringLiteral("GroupSolve")), Qt::LeftButton);
    QPointer<GroupSolveWindow> solve = search.groupSolveWindow();
    ASSERT_TRUE(solve);
    QTest::mouseClick(ui::find<QPushButton>(solve.data(), QStringLiteral("ChangeIt")), Qt::LeftButton);
    const QString prog = ctx.paths.progPath;
    ASSERT_TRUE(test::eventually([&] { return !solve; }, 120000))
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or("")).toStdString();
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();

    for (const QString& run : runs) {
        EXPECT_FALSE(ctx.zivavid->scalar(db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {run})).toBool())
            << run.toStdString();
        EXPECT_GT(ctx.zivavid->scalar(db::Sql("SELECT COUNT(*) FROM RUNDIR WHERE RUN = ?", {run})).toInt(),
                  0);
        const int row = list->findRow(run);
        ASSERT_GE(row, 0);
        EXPECT_NE(list->cellBackground(row, 0), QColor(Qt::red)) << "the search ran again after the solve";
    }
    EXPECT_TRUE(
        ctx.zivavid->scalar(db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {untouched})).toBool());
    const QString log = QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(""));
    EXPECT_EQ(log.count("In Group_Run_Solve, in Timer2"), 2) << log.toStdString();
    map.terminate();
    map.waitForFinished(5000);
}

}  // namespace
}  // namespace zv::runs
