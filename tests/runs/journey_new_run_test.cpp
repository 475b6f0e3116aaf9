// A new run from start to finish on the demo district, with the real map and batch programs: Legdesk's
// start-up signs on, the run search opens the editor on a new run, the header is saved, the stops window
// puts stops on it and orders them, "OK" with "Solve Run" hands it to Mapdesk, which traces it and starts
// Legmill; Legmill saves the trace, and the editor takes it over and shows its times, miles, directions
// and warnings. The work files are swept afterwards. Meanwhile a second copy of Legdesk on the same
// installation saves another run over and over, and no one meets a locked database.
#include <gtest/gtest.h>

#include <QComboBox>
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
#include "runs/editor/run_editor_window.h"
#include "runs/search/run_program.h"
#include "runs/search/run_search_window.h"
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

QVariant value(AppContext& ctx, const QString& sql, const QVariantList& params = {}) {
    return ctx.zivavid->scalar(db::Sql(sql, params));
}

TEST(JourneyNewRun, CreatedOrderedSolvedAndTakenOverThroughTheRealMapAndLegmill) {
    for (const char* program : {"Mapdesk", "Legmill", "Scratchsweep"}) {
        ASSERT_TRUE(QFileInfo::exists(test::builtProgram(QString::fromLatin1(program))))
            << program << " must be built with the tests";
    }
    auto demo = test::TempInstallation::demo();
    demo->select();
    test::ScriptedMessages messages;

    // Sign on as Legdesk does: the proof of the sign-on program, the user id on the command line.
    AppContext ctx;
    ctx.endProcess = [](int) { ADD_FAILURE() << "the program ended"; };
    {
        auto users = db::Connection::open(demo->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
        qputenv(sys::SignOnProofVariable,
                signOn(*users, demo->userId(), demo->password()).value_or(QString()).toUtf8());
    }
    ASSERT_EQ(prepareProgram(ctx, legdeskStartOptions(), {demo->userId()}), StartResult::Ready);
    // A second copy of Legdesk on the same installation, with connections of its own.
    AppContext other;
    other.endProcess = [](int) { ADD_FAILURE() << "the second copy ended"; };
    ASSERT_EQ(prepareProgram(other, legdeskStartOptions(), {demo->userId()}), StartResult::Ready);
    qunsetenv(sys::SignOnProofVariable);
    RunProgramState otherState;

    // Three located regular stops of another run become free to be placed on the new one.
    const QString donor =
        value(ctx,
              "SELECT SR.RUN FROM STOP_RIDEKIND SR JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID "
              "JOIN RUN ON RUN.RUN = SR.RUN WHERE RUN.SCHOOL = 'E001' AND SR.RIDEKIND = 'AM' AND "
              "STOP.STOPTYPE = 'REGULAR' AND COALESCE(STOP.XPOS, 0) <> 0 GROUP BY SR.RUN "
              "HAVING COUNT(*) >= 4 ORDER BY SR.RUN LIMIT 1")
            .toString();
    ASSERT_FALSE(donor.isEmpty());
    const db::Rows freed = ctx.zivavid->rows(db::Sql(
        "SELECT SR.ID, SR.INT_STOPID, STOP.STOPID FROM STOP_RIDEKIND SR JOIN STOP ON STOP.INT_STOPID = "
        "SR.INT_STOPID WHERE SR.RUN = ? AND STOP.STOPTYPE = 'REGULAR' AND COALESCE(STOP.XPOS, 0) <> 0 "
        "ORDER BY SR.RUNSEQ LIMIT 3",
        {donor}));
    ASSERT_EQ(freed.size(), 3u);
    QStringList freedStops;
    for (const db::Row& r : freed) {
        ctx.zivavid->execute(
            db::Sql("UPDATE STOP_RIDEKIND SET RUN = NULL, RUNSEQ = 0 WHERE ID = ?", {r.value("ID")}));
        freedStops << r.text("STOPID").trimmed();
    }

    test::MapdeskProcess map(demo->configDir());
    ASSERT_TRUE(map.ready());

    // The run search's "New" opens the editor on an empty run; its header is saved first.
    RunSearchWindow search(ctx);
    QTest::mouseClick(find<QPushButton>(&search, "cmdNew"), Qt::LeftButton);
    QPointer<RunEditorWindow> editor = search.editor();
    ASSERT_TRUE(editor);
    const QString run = QStringLiteral("J-100");
    find<QLineEdit>(editor, "RunID")->setText(run);
    find<QLineEdit>(editor, "RunDesc")->setText("Journey run");
    find<ui::MultiColumnCombo>(editor, "cmbSchool")->setText("E001");
    find<ui::MultiColumnCombo>(editor, "cmbRidekind")->setText("AM");
    find<ui::MultiColumnCombo>(editor, "cmbFLEETKIND")->setText("FUL");
    find<ui::TimeEdit>(editor, "BellTime")->setText("8:50:00 AM");
    find<QComboBox>(editor, "TimeToUse")->setCurrentText("End Time");
    find<ui::TimeEdit>(editor, "EndTime")->setText("8:40:00 AM");
    QTest::mouseClick(find<QPushButton>(editor, "OK"), Qt::LeftButton);
    ASSERT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    ASSERT_EQ(value(ctx, "SELECT COUNT(*) FROM RUN WHERE RUN = ?", {run}).toInt(), 1);

    // "Work with Stops in Run": the free stops and the school's stop go on, the last stop moves up.
    auto* addStops = find<QPushButton>(editor, "AddStops");
    ASSERT_TRUE(addStops->isEnabled());
    QTest::mouseClick(addStops, Qt::LeftButton);
    QPointer<WorkWithStopsWindow> stops = editor->findChild<WorkWithStopsWindow*>();
    ASSERT_TRUE(stops);
    auto* found = find<ui::MultiColumnList>(stops, "lstStop");
    auto* onRun = find<ui::MultiColumnList>(stops, "StopList");
    auto* kinds = find<ui::MultiColumnList>(stops, "lstRidekind");
    for (int r = 0; r < kinds->rowCount(); ++r) {
        kinds->setSelected(r, kinds->cell(r, 0).trimmed() == "AM");
    }
    find<ui::CheckBox>(stops, "chkGeocode")->setTickedByCode(true);
    QTest::mouseClick(find<QPushButton>(stops, "Search"), Qt::LeftButton);
    // One stop a click, so that each gets a place of its own.
    for (const QString& stop : freedStops) {
        const int row = found->findRow(stop);
        ASSERT_GE(row, 0) << "a freed stop is found on no run: " << stop.toStdString();
        for (int r = 0; r < found->rowCount(); ++r) {
            found->setSelected(r, r == row);
        }
        QTest::mouseClick(find<QPushButton>(stops, "AddStop"), Qt::LeftButton);
    }
    ASSERT_EQ(onRun->rowCount(), 3);

    find<QPushButton>(stops, "cmdReset")->click();
    find<ui::CheckBox>(stops, "chkSchool")->setTickedByCode(true);
    auto* schools = find<ui::MultiColumnList>(stops, "lstSchool");
    for (int r = 0; r < schools->rowCount(); ++r) {
        schools->setSelected(r, schools->cell(r, 0).trimmed() == "E001");
    }
    QTest::mouseClick(find<QPushButton>(stops, "Search"), Qt::LeftButton);
    ASSERT_GE(found->rowCount(), 1);
    for (int r = 0; r < found->rowCount(); ++r) {
        found->setSelected(r, r == 0);
    }
    QTest::mouseClick(find<QPushButton>(stops, "AddStop"), Qt::LeftButton);
    ASSERT_EQ(onRun->rowCount(), 4);
    const QString movedStop = onRun->cell(2, 0);
    onRun->setCurrentRow(2);
    for (int r = 0; r < onRun->rowCount(); ++r) {
        onRun->setSelected(r, r == 2);
    }
    QTest::mouseClick(find<QPushButton>(stops, "MoveUp"), Qt::LeftButton);
    ASSERT_EQ(onRun->cell(1, 0), movedStop);
    QStringList order;
    for (int r = 0; r < onRun->rowCount(); ++r) {
        order << onRun->cell(r, 0).trimmed();
    }
    ASSERT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();

    // OK with "Solve Run": the map traces the run, Legmill saves it, the editor takes it over.
    auto* solve = find<ui::CheckBox>(stops, "SolveRun");
    ASSERT_TRUE(solve->isEnabled());
    solve->setTickedByCode(true);
    QTest::mouseClick(find<QPushButton>(stops, "ExitAddRun"), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return !stops || stops->isEnabled(); }));
    ASSERT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    // While the map and Legmill work on the run, the second copy saves another run again and again.
    const QString otherRun =
        value(ctx, "SELECT MIN(RUN) FROM RUN WHERE RUN <> ? AND RUN <> ?", {run, donor}).toString();
    std::unique_ptr<RunEditorWindow> otherEditor(RunEditorWindow::open(other, otherState, otherRun));
    ASSERT_TRUE(otherEditor);
    int otherSaves = 0;
    const QString prog = ctx.paths.progPath;
    ASSERT_TRUE(test::eventually(
        [&] {
            find<QLineEdit>(otherEditor.get(), "RunDesc")
                ->setText(QStringLiteral("Saved %1 times").arg(++otherSaves));
            EXPECT_TRUE(otherEditor->OK_Click()) << "save " << otherSaves << " of the second copy";
            return editor && !value(ctx, "SELECT REGENERATE FROM RUN WHERE RUN = ?", {run}).toBool() &&
                   editor->isEnabled() && find<QLineEdit>(editor, "TotalStops")->text() == "4";
        },
        90000))
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(QByteArray())).toStdString();
    const QString done = QString::fromUtf8(sys::readFile(prog + "RunDone.txt").value_or(QByteArray()));
    EXPECT_TRUE(done.contains(",Run Saved.")) << done.toStdString();

    // The database: the stops in the order given, each with a time; the run's times and miles; directions.
    const db::Rows saved = ctx.zivavid->rows(db::Sql(
        "SELECT STOP.STOPID, SR.TIME_AT_STOP, SR.CUM_MILES FROM STOP_RIDEKIND SR JOIN STOP ON "
        "STOP.INT_STOPID "
        "= SR.INT_STOPID WHERE SR.RUN = ? AND STOP.STOPTYPE <> 'DIRECTIONAL' ORDER BY SR.RUNSEQ, SR.ID",
        {run}));
    ASSERT_EQ(saved.size(), 4u);
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].text("STOPID").trimmed(), order[static_cast<int>(i)]);
        EXPECT_FALSE(saved[i].isNull("TIME_AT_STOP")) << "stop " << i;
        if (i > 0) {
            EXPECT_LE(saved[i - 1].text("TIME_AT_STOP"), saved[i].text("TIME_AT_STOP")) << "stop " << i;
            EXPECT_GE(saved[i - 1].real("CUM_MILES"), saved[i].real("CUM_MILES")) << "stop " << i;
        }
    }
    EXPECT_EQ(saved.back().text("STOPID").trimmed(), order.back());
    EXPECT_EQ(value(ctx, "SELECT ENDTIME FROM RUN WHERE RUN = ?", {run}).toString(), "08:40:00");
    EXPECT_GT(value(ctx, "SELECT TOTAL_MILES FROM RUN WHERE RUN = ?", {run}).toDouble(), 0.0);
    EXPECT_GT(value(ctx, "SELECT TOTAL_TIME FROM RUN WHERE RUN = ?", {run}).toDouble(), 0.0);
    EXPECT_FALSE(value(ctx, "SELECT STARTTIME FROM RUN WHERE RUN = ?", {run}).isNull());
    const int directions = value(ctx, "SELECT COUNT(*) FROM RUNDIR WHERE RUN = ?", {run}).toInt();
    EXPECT_GT(directions, 0);
    const int warnings = value(ctx, "SELECT COUNT(*) FROM RUNWARNING WHERE RUN = ?", {run}).toInt();
    EXPECT_GT(value(ctx, "SELECT COUNT(*) FROM RUNLOG WHERE RUNID = ?", {run}).toInt(), 0)
        << "the stops put on the run are logged";

    // The editor shows what was saved.
    EXPECT_EQ(find<ui::MultiColumnList>(editor, "StopList")->rowCount(), 4);
    EXPECT_GT(find<QLineEdit>(editor, "TotalDistance")->text().toDouble(), 0.0);
    EXPECT_EQ(find<ui::TimeEdit>(editor, "EndTime")->text(), "8:40:00 AM");
    EXPECT_GE(find<ui::MultiColumnList>(editor, "DirList")->rowCount(), directions > 0 ? 1 : 0);
    EXPECT_EQ(find<ui::MultiColumnList>(editor, "WarningList")->rowCount(), warnings);

    EXPECT_EQ(value(ctx, "SELECT DESCRIPTION FROM RUN WHERE RUN = ?", {otherRun}).toString(),
              QStringLiteral("Saved %1 times").arg(otherSaves));
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();

    // The sweep removed the run's work files.
    EXPECT_TRUE(test::eventually(
        [&] {
            return !QFile::exists(prog + run + ".dbf") && !QFile::exists(prog + run + ".txt") &&
                   !QFile::exists(prog + run + "time.txt");
        },
        30000))
        << QDir(prog).entryList().join(' ').toStdString();
    const auto log = [&] {
        return QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(QByteArray()));
    };
    EXPECT_TRUE(test::eventually([&] { return log().contains("Scratchsweep is complete"); }, 30000))
        << log().toStdString();

    map.stop();
    delete editor.data();
}

}  // namespace
}  // namespace zv::runs
