// The map's window in process: what requests put on show, the find-address tool and its
// clipboard text, the boundary tool, and Save and Cancel of a run opened by StartRun.

#include "mapdesk/window/map_window.h"
#include "mapdesk/requests/map_desk.h"
#include "mapdesk/window/legend_style.h"
#include "mapdesk/window/map_canvas.h"
#include "platform/maplink/map_request.h"
#include "platform/system/files.h"
#include "tests/mapdesk/support/mapdesk_fixture.h"
#include "tests/support/seams.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <map>

using namespace zv;
using namespace zv::mapdesk;
using maplink::MapArgument;

namespace {

class MapWindowTest : public ::testing::Test {
protected:
    // Settings come first, so that they are in the shared state when the window loads the streets.
    // The window is shown because Qt reports a child widget as not visible while its window is
    // hidden, and several tests ask isVisible.
    MapWindowTest() {
        state.settings = loadMapSettings(install.config());
        window.loadStreets();
        window.show();
    }

    // The ASSERT returns from this helper alone: a refused request marks the test as failed, but
    // the test runs on after the call.
    void answer(const QString& script, std::vector<MapArgument> arguments) {
        const maplink::MapReply reply = desk.answerText(maplink::buildMapRequest(script, arguments));
        ASSERT_TRUE(reply.ok()) << script.toStdString() << ": " << reply.line().toStdString();
    }
    // The order of the seven arguments is part of the request. `legend` is a bare file name, and
    // the program folder is put in front of it here.
    void showPoints(const QString& layer, const QString& legend, const QString& sql) {
        answer(QStringLiteral("Show.ShowPoints"),
               {MapArgument::ofText(layer), MapArgument::ofFlag(true),
                MapArgument::ofText(install.prog() + legend), MapArgument::ofText(sql),
                MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                MapArgument::ofText(install.connectionText()), MapArgument::ofFlag(true)});
    }
    // Runs.txt is one line of eight fields parted by bars, so the query in the second field must
    // hold no bar itself. The run named in the first field is the one the query selects, and its
    // stops come in RUNSEQ order.
    void writeRun() {
        const QString sql = QStringLiteral(
            "SELECT STOP.*, STOP_RIDEKIND.RIDEKIND, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.NUM_STUDENTS, "
            "STOP_RIDEKIND.LOAD_TIME "
            "FROM STOP JOIN STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID WHERE RUN = 'R1' "
            "ORDER BY RUNSEQ");
        sys::writeFileAtomically(install.prog() + QStringLiteral("Runs.txt"),
                                 QStringList{"R1", sql, install.prog(), "a", "b", "60", "MS Access Zivavid",
                                             install.data() + "Zivavid.mdb"}
                                     .join(u'|')
                                     .toUtf8());
    }
    // Call writeRun first. Runs.txt stays in place afterwards, so a run can be opened again with
    // no new file. The third argument is NO here, where the SolveRun request below sends YES.
    void startRun() {
        answer(QStringLiteral("StartRun"),
               {MapArgument::ofText(install.prog()), MapArgument::ofText(QStringLiteral("1")),
                MapArgument::ofText(QStringLiteral("NO")), MapArgument::ofText(QStringLiteral("seconds"))});
    }
    // Does nothing unless the environment variable names a folder. Whether the picture could be
    // written is not checked, so it does not decide a test.
    void saveScreenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("ZIVAVID_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            window.grab().save(QDir(folder).filePath(name));
        }
    }

    // The order of these members matters: the window holds on to the state, and the desk to both,
    // so each is built after what it uses and destroyed before it. The installation must exist
    // before the constructor body reads its config path.
    test::MapdeskInstallation install;
    test::RecordingPrograms programs;
    test::ChosenFiles chosen;
    test::ScriptedMessages messages;
    MapState state;
    MapWindow window{state};
    MapDesk desk{state, window};
};

}  // namespace

TEST_F(MapWindowTest, ShowsTheLayersWithTheirLegendAndTheWarnings) {
    sys::writeFileAtomically(install.prog() + QStringLiteral("students.avl"),
                             "symbol=square\ncolor=#00aa00\nsize=nine\n");
    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"),
               QStringLiteral("SELECT * FROM SelStu"));
    showPoints(QStringLiteral("Stops"), QStringLiteral("stops.avl"), QStringLiteral("SELECT * FROM STOP"));
    // The file was written as students.avl and is asked for in capitals, so the lookup has to
    // ignore case even where the file system does not.
    const LegendStyle students =
        loadLegendStyle(install.prog() + QStringLiteral("STUDENTS.AVL"), QStringLiteral("Students"));
    EXPECT_EQ(students.symbol, Symbol::Square);
    EXPECT_EQ(students.color, QColor(0x00, 0xaa, 0x00));
    EXPECT_EQ(students.size, 8);  // "nine" is no size: the default stands
    // With no legend file to read, the symbol follows from the layer's name.
    EXPECT_EQ(loadLegendStyle(QStringLiteral("/nowhere/school.avl"), QStringLiteral("Schools")).symbol,
              Symbol::Star);

    ASSERT_EQ(state.layers.all().size(), 2u);
    // The layer shown last stands in front: Students came first, then Stops.
    EXPECT_EQ(state.layers.all().front().name, QStringLiteral("Stops"));
    // The request names the layer in small letters and still finds Students, which moves to the
    // front.
    answer(QStringLiteral("ShuffleTOC"), {MapArgument::ofText(QStringLiteral("students"))});
    EXPECT_EQ(state.layers.all().front().name, QStringLiteral("Students"));
    // Rows without a position are kept, not drawn.
    EXPECT_EQ(state.layers.find(QStringLiteral("Students"))->rows.size(), 4u);
    // Places run parallel to the rows, one optional entry for each, so the third row keeps its
    // index although it has no position.
    EXPECT_FALSE(state.layers.find(QStringLiteral("Students"))->places[2]);
    // Nor is a position that is no finite number a place: zooming to its layer would lose the map.
    showPoints(
        QStringLiteral("Far"), QStringLiteral("stops.avl"),
        QStringLiteral("SELECT 9e999 AS XPOS, 5 AS YPOS UNION ALL SELECT 5, -9e999 UNION ALL SELECT 5, 5"));
    const auto& far = state.layers.find(QStringLiteral("Far"))->places;
    // 9e999 is beyond the largest double, about 1.8e308. The first row thus has an infinite x, the
    // second an infinite negative y, and only the third, at 5, 5, is a place.
    ASSERT_EQ(far.size(), 3u);
    EXPECT_FALSE(far[0]);
    EXPECT_FALSE(far[1]);
    EXPECT_TRUE(far[2]);

    // A layer is listed by its name as sent, whatever that holds.
    showPoints(QStringLiteral("Odd %2"), QStringLiteral("stops.avl"), QStringLiteral("SELECT * FROM STOP"));
    auto* layerList = window.findChild<QListView*>(QStringLiteral("layerList"));
    ASSERT_NE(layerList, nullptr);
    // An entry reads as the name and the number of rows. Were the name filled in before the count
    // by chained arg() calls, its own %2 would be replaced too, giving "Odd 4 (4)".
    EXPECT_EQ(layerList->model()->index(0, 0).data().toString(), QStringLiteral("Odd %2 (4)"));

    // No rows: an empty layer, not the old one.
    showPoints(QStringLiteral("Stops"), QStringLiteral("stops.avl"),
               QStringLiteral("SELECT * FROM STOP WHERE 0"));
    EXPECT_TRUE(state.layers.find(QStringLiteral("Stops"))->rows.empty());

    answer(QStringLiteral("Error_RunTooLong"),
           {MapArgument::ofText(QStringLiteral("42.5")), MapArgument::ofText(QStringLiteral("30"))});
    auto* banner = window.findChild<QLabel*>(QStringLiteral("warningBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().contains(QStringLiteral("42.5")));
    EXPECT_TRUE(banner->text().contains(QStringLiteral("Stops - Too Long Ride Time")));
    EXPECT_TRUE(messages.shown().empty());  // nothing blocks
    saveScreenshot(QStringLiteral("mapdesk_layers.png"));
}

TEST_F(MapWindowTest, FindAddressPutsTheAddressAndPositionOnTheClipboard) {
    answer(QStringLiteral("FindAddr_Open"), {});
    EXPECT_EQ(window.canvas()->tool(), MapCanvas::Tool::Pick);
    // South of Main St is its right side when driving east: the even numbers, 100 to 200.
    const QPoint click = window.canvas()->widgetPointOf({2000, 1000}).toPoint() + QPoint(0, 3);
    QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, click);
    const QString text = QGuiApplication::clipboard()->text();
    // The text is address, x and y, each followed by a bar, so splitting it gives a fourth, empty
    // part.
    const QStringList parts = text.split(u'|');
    ASSERT_EQ(parts.size(), 4) << text.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("150 MAIN ST"));
    // The click falls on a whole pixel, hence the tolerance in feet. 150 is the middle of the
    // range 100 to 200.
    EXPECT_NEAR(parts[1].toDouble(), 2000, 10);
    EXPECT_LT(parts[2].toDouble(), 1000);
    EXPECT_EQ(parts[3], QString());

    // A crossing typed in small letters gives the exact position of the corner, with no offset to
    // a side of the street.
    window.findTypedAddress(QStringLiteral("main st & oak ave"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("MAIN ST & OAK AVE|3000|1000|"));

    // A miss says why: a name too far from any street's, or no street at all.
    window.findTypedAddress(QStringLiteral("150 Mxxn St"));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("No match for 150 Mxxn St (the nearest scores 48)"));
    window.findTypedAddress(QStringLiteral("150 Nowhere Rd"));
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("No match for 150 Nowhere Rd"));
    // What was typed is shown as typed, even where it looks like a placeholder of the message.
    window.findTypedAddress(QStringLiteral("150 Mxxn St #%2"));
    // The score is still 48, so the added "#%2" does not count against the street's name.
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("No match for 150 Mxxn St #%2 (the nearest scores 48)"));
}

TEST_F(MapWindowTest, TheBoundaryToolTestsTheStudentsAndStartsTheViewer) {
    answer(QStringLiteral("Boundry.Setup"), {MapArgument::ofText(install.prog())});
    auto* tool = window.findChild<QAction*>(QStringLiteral("boundaryAnalysis"));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"),
               QStringLiteral("SELECT * FROM SelStu"));
    sys::writeFileAtomically(install.prog() + QStringLiteral("BndryDone.txt"), "Done\r\n");  // stale
    // The answer has to be ready before the trigger, which runs the whole analysis, file choice
    // included, before it returns.
    chosen.answer(install.gis() + QStringLiteral("elem.shp"));
    tool->trigger();
    // One line for each pair of student and area: 17 lies in two areas and gets two lines.
    EXPECT_EQ(install.readProgFile(QStringLiteral("BndryRes.txt")),
              QStringLiteral("17,LINC\r\n17,WASH\r\n18,LINC\r\n20,WASH\r\n"));
    EXPECT_EQ(install.readProgFile(QStringLiteral("BndryDone.txt")), QStringLiteral("Done\r\n"));
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, QStringLiteral("Perimetry"));
    // No path is passed on the command line; the results are in the program folder.
    EXPECT_TRUE(programs.started[0].arguments.isEmpty());
    saveScreenshot(QStringLiteral("mapdesk_boundaries.png"));
}

TEST_F(MapWindowTest, StartRunShowsTheRunWithSaveAndCancel) {
    writeRun();
    startRun();
    // An ASSERT, since the lines below reach through the result.
    ASSERT_TRUE(window.openRun());
    EXPECT_TRUE(window.openRun()->interactive);
    EXPECT_TRUE(window.openRun()->files) << window.openRun()->problem.toStdString();
    auto* save = window.findChild<QPushButton*>(QStringLiteral("saveRun"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(install.progFileExists(QStringLiteral("R1.txt")));  // nothing before Save
    saveScreenshot(QStringLiteral("mapdesk_run.png"));

    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(install.progFileExists(QStringLiteral("R1.txt")));
    // RUNNAME.TXT names the file just written, without its folder.
    EXPECT_EQ(install.readProgFile(QStringLiteral("RUNNAME.TXT")), QStringLiteral("R1.txt\r\n"));
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, QStringLiteral("Legmill"));
    // With the button disabled, a second click cannot save the run and start Legmill again.
    EXPECT_FALSE(save->isEnabled());

    // Opened again; a run solved meanwhile leaves it open; closed without saving: not saved.
    startRun();
    answer(QStringLiteral("SolveRun"),
           {MapArgument::ofText(install.prog()), MapArgument::ofText(QStringLiteral("1")),
            MapArgument::ofText(QStringLiteral("YES")), MapArgument::ofText(QStringLiteral("seconds"))});
    // Solving starts Legmill without a click on Save: one start from the save above, one from this
    // request.
    EXPECT_EQ(programs.started.size(), 2u);
    // Checked before the window closes, so that the note read below can only come from closing it.
    EXPECT_FALSE(install.progFileExists(QStringLiteral("RunDone.txt")));
    EXPECT_TRUE(window.openRun()->interactive);
    window.close();
    EXPECT_EQ(install.readProgFile(QStringLiteral("RunDone.txt")), QStringLiteral("Run Not Saved.\r\n"));
    // Closing without saving starts no program.
    EXPECT_EQ(programs.started.size(), 2u);
}

TEST_F(MapWindowTest, TheRunPanelFillsItsWidthAndTheStatusLineCutsALongTextWithAnEllipsis) {
    // The run's stops reach the list's edge, also when the run comes again after the panel narrowed.
    writeRun();
    startRun();
    auto* stops = window.findChild<QTableView*>(QStringLiteral("runStops"));
    ASSERT_NE(stops, nullptr);
    // Layout changes arrive as posted events, so they are processed before measuring. The columns
    // must add up to exactly the visible width: less would leave a gap, more would need scrolling.
    const auto filled = [&] {
        QCoreApplication::processEvents();
        int used = 0;
        for (int column = 0; column < stops->model()->columnCount(); ++column) {
            used += stops->columnWidth(column);
        }
        return used == stops->viewport()->width();
    };
    EXPECT_TRUE(filled());
    window.resizeDocks({window.findChild<QDockWidget*>(QStringLiteral("runDock"))}, {200}, Qt::Horizontal);
    EXPECT_TRUE(filled());
    startRun();
    EXPECT_TRUE(filled()) << "shown again after a relayout";

    // A message longer than the status line ends in an ellipsis, whole in the tooltip; more of it
    // shows as the window widens, and all of a short one.
    const QString text = QStringLiteral("Streets not loaded: ") + QString(300, u'x') + QStringLiteral(" END");
    window.notice(text);
    const QString cut = window.statusBar()->currentMessage();
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // The ellipsis is a single character, so taking one off leaves what must be an unchanged
    // beginning of the message.
    EXPECT_TRUE(text.startsWith(cut.chopped(1)));
    EXPECT_LE(window.statusBar()->fontMetrics().horizontalAdvance(cut), window.statusBar()->width());
    EXPECT_EQ(window.statusBar()->toolTip(), text);
    window.resize(window.width() + 300, window.height());
    QCoreApplication::processEvents();
    // More text can appear only if the window cuts the whole message again, not the piece already
    // cut.
    EXPECT_GT(window.statusBar()->currentMessage().size(), cut.size());
    window.notice(QStringLiteral("Run Not Saved."));
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Run Not Saved."));
    // The tooltip of the long message must go, or it would describe a message no longer shown.
    EXPECT_EQ(window.statusBar()->toolTip(), QString());
}

TEST_F(MapWindowTest, TheLegendShowsTheSymbolTheMapDrawsAndStreetsAreNamedOnce) {
    sys::writeFileAtomically(install.prog() + QStringLiteral("students.avl"), "symbol=cross\n");
    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"),
               QStringLiteral("SELECT * FROM SelStu"));
    showPoints(QStringLiteral("Schools"), QStringLiteral("school.avl"),
               QStringLiteral("SELECT * FROM SCHOOL"));
    showPoints(QStringLiteral("Stops"), QStringLiteral("stops.avl"), QStringLiteral("SELECT * FROM STOP"));
    auto* list = window.findChild<QListView*>(QStringLiteral("layerList"));
    ASSERT_NE(list, nullptr);
    std::map<QString, Symbol> legend;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex item = list->model()->index(row, 0);
        const QString layer = item.data(Qt::UserRole).toString();
        if (!layer.isEmpty()) {
            legend[layer] = static_cast<Symbol>(item.data(MapWindow::LegendSymbolRole).toInt());
            // The legend and the canvas are asked separately, so a symbol changed in only one of
            // them shows up here.
            EXPECT_EQ(legend[layer], window.canvas()->layerStyle(layer).symbol) << layer.toStdString();
        }
    }
    // Comes before the lookups below, because operator[] on a map adds a missing key with a zero
    // value.
    EXPECT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[QStringLiteral("Schools")], Symbol::Star);
    EXPECT_EQ(legend[QStringLiteral("Students")], Symbol::Cross);
    EXPECT_EQ(legend[QStringLiteral("Stops")], Symbol::Square);

    // Close in, both streets are named once and apart; far out, neither.
    window.canvas()->centreOn({2500, 1500}, 2500);
    // Labels depend on the view, so they are asked for after each centreOn.
    const std::vector<StreetLabel> labels = window.canvas()->streetLabels();
    QStringList names;
    for (const StreetLabel& label : labels) {
        names << label.text;
    }
    // Sorted because the order in which names are placed does not matter here.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Main St"), QStringLiteral("Oak Ave")}));
    // Stops the test before the two labels are indexed, which the EXPECT on the names would not
    // do.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_FALSE(labelsOverlap(labels[0], labels[1]));
    window.canvas()->centreOn({2500, 1500}, 400000);
    EXPECT_TRUE(window.canvas()->streetLabels().empty());
    saveScreenshot(QStringLiteral("mapdesk_legend.png"));
}
