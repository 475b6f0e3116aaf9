// The route program from the sign-on to a solved run, on the demo district. The sign-on window signs the
// user on and starts the menu with its proof; the menu's "Routes" starts Route with the user id and that
// proof, and the built Route opens its search on it while a forged proof sends the user back to the sign-on.
// Then, as that Route: routes are found, one is opened, a free run is added and another removed, the
// warnings are seen, and a run's stops are changed and solved through the real map and batch programs;
// the run's new times and the route's dead head are found in the files. Meanwhile a second Route and a
// Legdesk on the same installation save over and over, and no one meets a locked database.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/system/credentials.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "routes/editor/route_editor_window.h"
#include "routes/runs/route_runs_window.h"
#include "routes/search/route_search_window.h"
#include "runs/editor/run_editor_window.h"
#include "runs/search/run_program.h"
#include "runs/stops/work_with_stops_window.h"
#include "signon/main_menu_window.h"
#include "signon/sign_on_window.h"
#include "tests/routes/route_desk.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"
#include "tests/support/seams.h"
#include "tests/support/widget_driving.h"

namespace zv {
namespace {

template <class T>
T* find(QWidget* w, const char* name) {
    return ui::find<T>(w, QString::fromLatin1(name));
}

QString environmentValue(const QStringList& environment, const char* name) {
    const QString prefix = QString::fromLatin1(name) + QLatin1Char('=');
    for (const QString& entry : environment) {
        if (entry.startsWith(prefix)) {
            return entry.mid(prefix.size());
        }
    }
    return {};
}

TEST(JourneyRoute, SignedOnThroughTheMenuToARunSolvedFromTheRouteProgram) {
    for (const char* program : {"Route", "Mapdesk", "Legmill", "Scratchsweep"}) {
        ASSERT_TRUE(QFileInfo::exists(test::builtProgram(QString::fromLatin1(program))))
            << program << " must be built with the tests";
    }
    auto demo = test::TempInstallation::demo(2000);
    demo->select();
    test::ScriptedMessages messages;

    // The sign-on program, sent here by Route: a good pair starts the menu with the proof.
    QStringList menuArguments, menuEnvironment;
    {
        test::RecordingPrograms programs;
        AppContext signgate;
        signgate.endProcess = [](int) { ADD_FAILURE() << "Signgate ended"; };
        ASSERT_EQ(prepareProgram(signgate,
                                 {.programName = "Signgate",
                                  .title = "Sign On",
                                  .startupModule = "SigngateStartup",
                                  .databases = Databases{.security = true},
                                  .errorHandler = false},
                                 {"ROUTE"}),
                  StartResult::Ready);
        signon::SignOnWindow window(signgate, "ROUTE");
        test::type(&window, "txtUserId", demo->userId());
        test::type(&window, "txtPassword", demo->password());
        test::click(&window, "cmdOK");
        ASSERT_EQ(programs.started.size(), 1u);
        EXPECT_EQ(programs.started[0].program, "Hubmenu");
        menuArguments = programs.started[0].arguments;
        menuEnvironment = programs.started[0].environment;
    }
    const QString proof = environmentValue(menuEnvironment, sys::SignOnProofVariable);
    ASSERT_FALSE(proof.isEmpty());

    // The menu, started so, opens "Routes": Route gets the user id and the proof.
    QStringList routeArguments, routeEnvironment;
    {
        qputenv(sys::SignOnProofVariable, proof.toUtf8());
        AppContext hubmenu;
        hubmenu.endProcess = [](int) { ADD_FAILURE() << "Hubmenu ended"; };
        ASSERT_EQ(prepareProgram(hubmenu,
                                 {.programName = "Hubmenu",
                                  .title = "Main Menu",
                                  .startupModule = "HubmenuStartup",
                                  .databases = Databases::all(),
                                  .takesUserId = true,
                                  .signOnTag = "HUBMENU"},
                                 menuArguments),
                  StartResult::Ready);
        signon::MainMenuWindow menu(hubmenu);
        test::RecordingPrograms programs;
        QAction* routes = menu.findChild<QAction*>("mnuRoute");
        ASSERT_NE(routes, nullptr);
        routes->trigger();
        ASSERT_EQ(programs.started.size(), 1u);
        EXPECT_EQ(programs.started[0].program, "Route");
        routeArguments = programs.started[0].arguments;
        routeEnvironment = programs.started[0].environment;
        qunsetenv(sys::SignOnProofVariable);
    }
    ASSERT_EQ(routeArguments, QStringList{demo->userId()});

    // The built Route: its search window opens for the signed-on user; a forged proof goes to the sign-on.
    const QString prog = demo->folder(install::Folder::Program);
    const QString signOnStarts = test::installRecorder(prog, "Signgate");
    const auto opened = test::runProgram("Route", routeArguments, demo->configDir(),
                                         routeEnvironment + QStringList{"ZIVAVID_REPORT_FIRST_WINDOW=1"});
    ASSERT_TRUE(opened.finished) << opened.output.toStdString();
    EXPECT_TRUE(opened.output.contains("first-window")) << opened.output.toStdString();
    const auto forged =
        test::runProgram("Route", routeArguments, demo->configDir(),
                         {"ZIVAVID_SIGNON=99999999999:" + QString(88, 'A'), "ZIVAVID_REPORT_FIRST_WINDOW=1"});
    ASSERT_TRUE(forged.finished);
    EXPECT_FALSE(forged.output.contains("first-window")) << forged.output.toStdString();
    EXPECT_EQ(test::recordedStarts(signOnStarts, 1).trimmed(), "ROUTE");
    QFile::remove(prog + "Signgate");

    // Route as it runs for the user, a second Route and a Legdesk, each with connections of its own.
    qputenv(sys::SignOnProofVariable, proof.toUtf8());
    AppContext ctx, second, legdesk;
    for (AppContext* c : {&ctx, &second, &legdesk}) {
        c->endProcess = [](int) { ADD_FAILURE() << "a program ended"; };
    }
    ASSERT_EQ(prepareProgram(ctx, routes::routeStartOptions(), routeArguments), StartResult::Ready);
    ASSERT_EQ(prepareProgram(second, routes::routeStartOptions(), routeArguments), StartResult::Ready);
    ASSERT_EQ(prepareProgram(legdesk, runs::legdeskStartOptions(), routeArguments), StartResult::Ready);
    qunsetenv(sys::SignOnProofVariable);
    auto value = [&](const QString& sql, const QVariantList& params = {}) {
        return ctx.zivavid->scalar(db::Sql(sql, params));
    };
    ctx.zivavid->execute("UPDATE RUN SET INT_ROUTEID = NULL WHERE RUN = 'E002-P06'");  // a free run
    test::RouteDesk::fillTravel(*ctx.zivavid, *ctx.deadHead);
    ctx.zivavid->execute(
        "UPDATE RUN SET DEADHEAD_BEFORE_TIME = -2, DEADHEAD_AFTER_TIME = -2, "
        "DEADHEAD_MILES_BEFORE = NULL, DEADHEAD_MILES_AFTER = NULL WHERE INT_ROUTEID = 1");

    test::MapdeskProcess map(demo->configDir());
    ASSERT_TRUE(map.ready());

    routes::RouteSearchWindow search(ctx);
    search.show();
    test::click(&search, "cmdSearch");
    auto* routeList = find<ui::MultiColumnList>(&search, "RouteList");
    ASSERT_EQ(routeList->rowCount(), 12);
    test::clickRow(routeList, routeList->findRow("R001"));
    test::click(&search, "Edit");
    QPointer<routes::RouteEditorWindow> editor = search.editor();
    ASSERT_TRUE(editor);
    auto* routeRuns = find<ui::MultiColumnList>(editor, "Route_RunList");
    ASSERT_EQ(routeRuns->rowCount(), 5);

    // Add the free run and remove another.
    test::click(editor, "AddRuns");
    QPointer<routes::RouteRunsWindow> runsWindow = editor->runsWindow();
    ASSERT_TRUE(runsWindow);
    test::click(runsWindow, "Search");
    auto* found = find<ui::MultiColumnList>(runsWindow, "RunList");
    ASSERT_EQ(found->rowCount(), 1);
    test::clickRow(found, 0);
    test::click(runsWindow, "AddRun");
    EXPECT_EQ(value("SELECT INT_ROUTEID FROM RUN WHERE RUN = 'E002-P06'").toInt(), 1);
    auto* onRoute = find<ui::MultiColumnList>(runsWindow, "Route_RunList");
    ASSERT_EQ(onRoute->rowCount(), 6);
    test::clickRow(onRoute, onRoute->findRow("E001-P01"));
    test::click(runsWindow, "DelRun");
    EXPECT_TRUE(value("SELECT INT_ROUTEID FROM RUN WHERE RUN = 'E001-P01'").isNull());
    // The warnings tab lists what the route's checks recorded.
    EXPECT_EQ(find<ui::MultiColumnList>(runsWindow, "WarningList")->rowCount(),
              value("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1").toInt());
    test::click(runsWindow, "ExitAddRun");
    EXPECT_EQ(routeRuns->rowCount(), 5);
    EXPECT_EQ(routeRuns->findRow("E002-P06") >= 0, true);

    // Edit the first run's stops and solve it on the map from the route program.
    const QString run = routeRuns->cell(0, 0);
    editor->Route_RunList_Click(0);
    test::click(editor, "EditRun");
    QPointer<runs::RunEditorWindow> runEditor = editor->findChild<runs::RunEditorWindow*>();
    if (!runEditor) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<runs::RunEditorWindow*>(w); e != nullptr && e->isVisible()) {
                runEditor = e;
            }
        }
    }
    ASSERT_TRUE(runEditor);
    EXPECT_TRUE(find<QPushButton>(runEditor, "MapIt")->isHidden());
    const QString startBefore = value("SELECT STARTTIME FROM RUN WHERE RUN = ?", {run}).toString();
    ctx.zivavid->execute(db::Sql("UPDATE STOP_RIDEKIND SET TIME_AT_STOP = NULL WHERE RUN = ?", {run}));
    test::click(runEditor, "AddStops");
    QPointer<runs::WorkWithStopsWindow> stops = runEditor->findChild<runs::WorkWithStopsWindow*>();
    ASSERT_TRUE(stops);
    auto* stopList = find<ui::MultiColumnList>(stops, "StopList");
    ASSERT_GE(stopList->rowCount(), 3);
    const QString moved = stopList->cell(2, 0);
    stopList->setCurrentRow(2);
    for (int r = 0; r < stopList->rowCount(); ++r) {
        stopList->setSelected(r, r == 2);
    }
    test::click(stops, "MoveUp");
    ASSERT_EQ(stopList->cell(1, 0), moved);
    auto* solve = find<ui::CheckBox>(stops, "SolveRun");
    ASSERT_TRUE(solve->isEnabled());
    solve->setTickedByCode(true);
    messages.clear();
    test::click(stops, "ExitAddRun");

    // While the map and Legmill work, the second Route saves a route and Legdesk a run, again and again.
    routes::RouteProgramState secondState;
    std::unique_ptr<routes::RouteEditorWindow> otherRoute(
        routes::RouteEditorWindow::open(second, secondState, "R002"));
    ASSERT_TRUE(otherRoute);
    otherRoute->setAttribute(Qt::WA_DeleteOnClose, false);
    runs::RunProgramState legdeskState;
    std::unique_ptr<runs::RunEditorWindow> otherRun(
        runs::RunEditorWindow::open(legdesk, legdeskState, "E002-A03"));
    ASSERT_TRUE(otherRun);
    otherRun->setAttribute(Qt::WA_DeleteOnClose, false);
    int saves = 0;
    ASSERT_TRUE(test::eventually(
        [&] {
            ++saves;
            find<QLineEdit>(otherRoute.get(), "RouteDesc")
                ->setText(QStringLiteral("Saved %1 times").arg(saves));
            EXPECT_TRUE(otherRoute->OK_Click()) << "route save " << saves;
            find<QLineEdit>(otherRun.get(), "RunDesc")->setText(QStringLiteral("Saved %1 times").arg(saves));
            EXPECT_TRUE(otherRun->OK_Click()) << "run save " << saves;
            return runEditor && runEditor->isEnabled() &&
                   !value("SELECT REGENERATE FROM RUN WHERE RUN = ?", {run}).toBool() &&
                   value("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = 1 AND DEADHEAD_BEFORE_TIME = -2")
                           .toInt() == 0;
        },
        90000))
        << QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(QByteArray())).toStdString();
    EXPECT_TRUE(QString::fromUtf8(sys::readFile(prog + "RunDone.txt").value_or(QByteArray()))
                    .contains(",Run Saved."));

    // The run's stops are timed again, in the new order; the route's dead head has its minutes and miles.
    const db::Rows timed =
        ctx.zivavid->rows(db::Sql("SELECT STOP.STOPID, SR.TIME_AT_STOP FROM STOP_RIDEKIND SR JOIN STOP ON "
                                  "STOP.INT_STOPID = SR.INT_STOPID "
                                  "WHERE SR.RUN = ? AND STOP.STOPTYPE <> 'DIRECTIONAL' ORDER BY SR.RUNSEQ",
                                  {run}));
    ASSERT_GE(timed.size(), 3u);
    EXPECT_EQ(timed[1].text("STOPID").trimmed(), moved.trimmed());
    for (const db::Row& r : timed) {
        EXPECT_FALSE(r.isNull("TIME_AT_STOP")) << r.text("STOPID").toStdString();
    }
    EXPECT_FALSE(value("SELECT STARTTIME FROM RUN WHERE RUN = ?", {run}).isNull())
        << startBefore.toStdString();
    EXPECT_EQ(
        value("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = 1 AND DEADHEAD_MILES_BEFORE IS NULL").toInt(), 0);
    EXPECT_GT(value("SELECT DEADHEAD_BEFORE_STARTTIME FROM RUN WHERE RUN = ?", {run}).toString(), QString());
    EXPECT_EQ(value("SELECT ROUTENAME FROM ROUTE WHERE ROUTEID = 'R002'").toString(),
              QStringLiteral("Saved %1 times").arg(saves));
    for (const auto& m : messages.shown()) {
        ADD_FAILURE() << "message: " << m.title.toStdString() << ": " << m.text.toStdString();
    }
    runEditor->close();
    map.stop();
}

}  // namespace
}  // namespace zv
