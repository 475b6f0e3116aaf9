// The group solve as Legdesk reaches it, with the real map and batch programs on the demo district: three
// runs selected in the run search go to Mapdesk one after the other, one of which cannot be traced (a stop
// without a position). Legmill saves the other two, the failing one is logged and left whole, and the
// search shows which runs are traced.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/system/credentials.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "runs/groups/group_solve.h"
#include "runs/groups/group_solve_window.h"
#include "runs/search/run_program.h"
#include "runs/search/run_search_window.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"

namespace zv::runs {
namespace {

// Drives the run search and the group solve window by clicks against a started Mapdesk process,
// then reads the outcome from the database, the cell colours of the list and log.txt. The order of
// the setup matters: the installation is selected and the program prepared before the map starts,
// and the failing run is recorded before the solve is clicked, so that it can be compared once the
// window has gone. A fourth run is never selected and shows that the solve keeps to the selection.
TEST(JourneyGroupSolve, SelectedRunsAreSolvedInTurnAndOneThatCannotBeTracedIsLeftWhole) {
    for (const char* program : {"Mapdesk", "Legmill", "Scratchsweep"}) {
        // A program that was not built ends the test here by name, not as a timeout much further
        // down.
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
    // Unset before the map starts, since child processes inherit the environment by default.
    qunsetenv(sys::SignOnProofVariable);

    test::MapdeskProcess map(demo->configDir());
    ASSERT_TRUE(map.ready());

    RunSearchWindow search(ctx);
    ui::find<QLineEdit>(&search, QStringLiteral("RunId"))->setText("");
    search.cmdSearch_Click();
    auto* list = ui::find<ui::MultiColumnList>(&search, QStringLiteral("RunList"));
    // Four rows are the least that will do: the failing run, two to solve and one to leave alone.
    ASSERT_GE(list->rowCount(), 4);
    // One regular stop of the failing run loses its position, so the map cannot trace that run; the runs
    // solved beside it do not pass that stop (a school's morning and afternoon runs share their stops).
    const QString failing = list->text(1);
    const qint64 lost =
        ctx.zivavid
            ->scalar({"SELECT SR.INT_STOPID FROM STOP_RIDEKIND SR JOIN STOP S USING (INT_STOPID) "
                      "WHERE SR.RUN = ? AND S.STOPTYPE = 'REGULAR' ORDER BY SR.RUNSEQ LIMIT 1",
                      {failing}})
            .toLongLong();
    ctx.zivavid->execute({"UPDATE STOP SET XPOS = NULL, YPOS = NULL WHERE INT_STOPID = ?", {lost}});
    QStringList solved;
    QString untouched;
    // Stops as soon as two runs to solve and one to leave alone are found. With rows A, failing,
    // B, C where B passes the lost stop, A is solved, B becomes the untouched run and C is the
    // second solved one. If B does not pass it, A and B are solved and C is untouched.
    for (int row = 0; row < list->rowCount() && (solved.size() < 2 || untouched.isEmpty()); ++row) {
        const QString run = list->text(row);
        const bool passes =
            ctx.zivavid
                ->scalar({"SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = ? AND INT_STOPID = ?", {run, lost}})
                .toInt() > 0;
        if (run == failing) {
            continue;
        }
        if (solved.size() < 2 && !passes) {
            solved << run;
        } else if (untouched.isEmpty()) {
            untouched = run;
        }
    }
    ASSERT_EQ(solved.size(), 2);
    ASSERT_FALSE(untouched.isEmpty());
    for (const QString& run : QStringList{solved[0], failing, solved[1]}) {
        const int row = list->findRow(run);
        list->setSelected(row, true);
        // Red must be there beforehand, or its absence after the solve would prove nothing.
        ASSERT_EQ(list->cellBackground(row, 0), QColor(Qt::red)) << "the demo run is to be traced";
    }
    auto failingRun = [&] {
        QStringList rows;
        // Stop 57 in place 3 at 07:45:00 with 4.2 miles reads "57#3@07:45:00/4.2", so a change in
        // any of the four columns shows. ID settles equal RUNSEQ values, which keeps two readings
        // comparable.
        ctx.zivavid->forEach(db::Sql("SELECT INT_STOPID, RUNSEQ, TIME_AT_STOP, CUM_MILES FROM STOP_RIDEKIND "
                                     "WHERE RUN = ? ORDER BY RUNSEQ, ID",
                                     {failing}),
                             [&](const db::Row& r) {
                                 rows << r.text("INT_STOPID") + '#' + r.text("RUNSEQ") + '@' +
                                             r.text("TIME_AT_STOP") + '/' + r.text("CUM_MILES");
                             });
        for (const char* table : {"RUNDIR", "RUNWARNING"}) {
            // SQL cannot bind a table name as a parameter, so it goes into the text from the fixed
            // list above, while the run is bound.
            rows << ctx.zivavid
                        ->scalar(db::Sql(
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RUN = ?").arg(QLatin1String(table)),
                            {failing}))
                        .toString();
        }
        return rows;
    };
    const QStringList failingBefore = failingRun();

    QTest::mouseClick(ui::find<QPushButton>(&search, QStringLiteral("GroupSolve")), Qt::LeftButton);
    QPointer<GroupSolveWindow> solve = search.groupSolveWindow();
    ASSERT_TRUE(solve);
    QTest::mouseClick(ui::find<QPushButton>(solve.data(), QStringLiteral("ChangeIt")), Qt::LeftButton);
    const QString prog = ctx.paths.progPath;
    // The QPointer turns null when the window is destroyed, which is the sign that the group is
    // through. All three runs share the 180 seconds.
    ASSERT_TRUE(test::eventually([&] { return !solve; }, 180000))
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or("")).toStdString();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();

    for (const QString& run : solved) {
        EXPECT_FALSE(ctx.zivavid->scalar(db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {run})).toBool())
            << run.toStdString();
        EXPECT_GT(ctx.zivavid->scalar(db::Sql("SELECT COUNT(*) FROM RUNDIR WHERE RUN = ?", {run})).toInt(),
                  0);
        // Looked up anew, because a repeated search may put the run in another row.
        const int row = list->findRow(run);
        ASSERT_GE(row, 0);
        EXPECT_NE(list->cellBackground(row, 0), QColor(Qt::red)) << "the search ran again after the solve";
    }
    EXPECT_EQ(failingRun(), failingBefore) << "nothing of the failing run was written";
    EXPECT_TRUE(ctx.zivavid->scalar(db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {failing})).toBool());
    EXPECT_EQ(list->cellBackground(list->findRow(failing), 0), QColor(Qt::red)) << "still to be traced";
    EXPECT_TRUE(
        ctx.zivavid->scalar(db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {untouched})).toBool());
    const QString log = QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(""));
    // An exact count, so a repeated entry fails the test as much as a missing one.
    EXPECT_EQ(log.count("In Group_Run_Solve, in Timer2"), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(notSavedRunLogLine(failing))) << log.toStdString();
    // The failing run is included: its .dbf file must be gone too, although nothing was saved.
    for (const QString& run : solved + QStringList{failing}) {
        EXPECT_FALSE(QFile::exists(prog + run + ".dbf")) << "no run is left busy";
    }
    map.stop();
}

}  // namespace
}  // namespace zv::runs
