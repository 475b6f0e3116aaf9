// The work-with-stops window on a real demo installation: search, add, remove and order stops with
// the exact RUNSEQ values and log rows, and what "OK" and the title bar hand on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/controls.h"
#include "runs/stops/work_with_stops_window.h"
#include "tests/runs/stops_fixture.h"

namespace zv::runs {
namespace {

using test::StopsFixture;

// Tests fill the database through `f` first and call open() afterwards, since the run's stop list
// is read when the window opens. Controls are then driven by their object names, and results are
// checked both in the lists and in the tables.
class WorkWithStops : public ::testing::Test {
protected:
    StopsFixture f;
    // Turns null when the window object is destroyed, so `EXPECT_FALSE(window)` is how a test sees
    // that the window has really gone.
    QPointer<WorkWithStopsWindow> window;

    void open() { window = openWorkWithStops(f.ctx, f.editor, {}, nullptr); }
    // QPointer does not own the window, so one that a test left open is deleted here, while the
    // context and the editor it was opened with still exist.
    void TearDown() override {
        if (window) {
            delete window.data();
        }
    }
    // Needs an open window. The helpers below use the returned pointer at once, so a name passed
    // here has to match a control of exactly type T.
    template <class T>
    T* control(const char* name) {
        return ui::find<T>(window.data(), QString::fromUtf8(name));
    }
    // No event loop runs in a test, so a window that asks for its own deletion on a click would
    // linger. Sending the deferred deletes by hand lets `window` turn null before the next check.
    void click(const char* name) {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui::MultiColumnList& found() { return *control<ui::MultiColumnList>("lstStop"); }
    ui::MultiColumnList& runList() { return *control<ui::MultiColumnList>("StopList"); }
    // Only the stop id box is set. Ticks a test has changed stay in force for the search.
    void searchFor(const QString& stopIdStart) {
        control<QLineEdit>("txtStopID")->setText(stopIdStart);
        click("Search");
    }
    // Adds the first matching row to the selection, so two calls select two stops. Both trip types
    // are trimmed before comparing, which lets " " stand for a row without one. FAIL() leaves only
    // this helper: the test is marked as failed but runs on.
    void selectFound(const QString& stopId, const QString& ridekind = QStringLiteral("AM")) {
        for (int i = 0; i < found().rowCount(); ++i) {
            if (found().cell(i, 0) == stopId && found().cell(i, 3).trimmed() == ridekind.trimmed()) {
                found().setSelected(i, true);
                return;
            }
        }
        FAIL() << "not found " << stopId.toStdString();
    }
    void selectRun(int row) { runList().setSelected(row, true); }
    // Counts log rows of run T1 only. As the tests below use the codes, 1 is a stop added, 2 a
    // change of order and 3 a stop removed.
    int logCount(int code) {
        return f.ctx.zivavid
            ->scalar({"SELECT COUNT(*) FROM RUNLOG WHERE RUNID = 'T1' AND ACTIVITYCODE = ?", {code}})
            .toInt();
    }
    // Four stops ZA..ZD on the run at 0, 1, 2, 3.
    void fourOnRun() {
        // rowOf() turns the stop's id into the ID of its STOP_RIDEKIND row, because the run and
        // the RUNSEQ are kept per trip type and not on the stop itself.
        int seq = 0;
        for (const char* id : {"ZA", "ZB", "ZC", "ZD"}) {
            f.putOnRun(f.rowOf(f.addStop(QString::fromUtf8(id), "REGULAR", {"AM"})), seq++);
        }
    }
};

TEST_F(WorkWithStops, OpensOnTheEditorsRunWithItsStopList) {
    fourOnRun();
    // Both counts are changed before open(), as the list would not show them otherwise. RUNSEQ 1
    // is list row 1 here, because the four stops are numbered from 0 without gaps.
    f.ctx.zivavid->execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = NULL WHERE RUN = 'T1' AND RUNSEQ = 1");
    f.ctx.zivavid->execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 3 WHERE RUN = 'T1' AND RUNSEQ = 2");
    open();
    EXPECT_EQ(control<QLineEdit>("RunID")->text(), "T1");
    EXPECT_EQ(runList().columnCount(), 17);
    EXPECT_EQ(runList().rowCount(), 4);
    EXPECT_EQ(runList().cell(1, 3), " ") << "no count recorded: as the run editor shows it";
    EXPECT_EQ(runList().cell(2, 3), "3");
    EXPECT_EQ(control<QLineEdit>("StopsInRun")->text(), "4");
    EXPECT_TRUE(control<ui::CheckBox>("SolveRun")->isTicked());
    EXPECT_TRUE(control<ui::CheckBox>("chkActive")->isTicked());
    EXPECT_FALSE(control<ui::CheckBox>("chkInactive")->isEnabled());
}

TEST_F(WorkWithStops, ASearchThatFailsIsReportedAndTheWindowStays) {
    open();
    // With its table renamed the query has to fail. Renaming it back lets the second search show
    // that the window still works after the error.
    f.ctx.zivavid->execute("ALTER TABLE STOP RENAME TO STOP_AWAY");
    click("Search");
    f.ctx.zivavid->execute("ALTER TABLE STOP_AWAY RENAME TO STOP");
    ASSERT_FALSE(f.messages.shown().empty());
    EXPECT_TRUE(window) << "the window stays";
    click("Search");
    // Compared with the list and not with a fixed number, since an unfiltered search also brings
    // up the stops of the demo data.
    EXPECT_EQ(control<QLineEdit>("StopsFound")->text(), QString::number(found().rowCount()));
}

TEST_F(WorkWithStops, SearchListsOnlyTripTypeRowsOnNoRunAndTakesPercentLiterally) {
    // Two trip types mean two STOP_RIDEKIND rows, so this one stop fills two lines of the found
    // list. Only one of them gets the time, which is why findRow() looks for it in column 7 below.
    const qint64 zq1 = f.addStop("ZQ1", "REGULAR", {"AM", "PM"});
    f.ctx.zivavid->execute(
        {"UPDATE STOP_RIDEKIND SET TIME_AT_STOP = '22:40:00' WHERE ID = ?", {f.rowOf(zq1)}});
    f.putOnRun(f.rowOf(f.addStop("ZQ2", "REGULAR", {"AM"})), 0);
    f.addStop("Z%Q", "REGULAR", {"AM"});
    open();
    searchFor("ZQ");
    EXPECT_EQ(found().rowCount(), 2) << "ZQ1 twice, ZQ2 is on a run";
    EXPECT_EQ(found().columnCount(), 18);
    const int timed = found().findRow(QStringLiteral("10:40:00 PM"), 7);
    ASSERT_GE(timed, 0);
    EXPECT_GE(found().columnWidth(7), found().fontMetrics().horizontalAdvance(found().cell(timed, 7)))
        << "the stop time is shown whole";
    EXPECT_EQ(control<QLineEdit>("StopsFound")->text(), "2");
    // Taken as a LIKE wildcard, "Z%" would bring up the ZQ1 rows as well. Matched literally it
    // fits "Z%Q" alone.
    searchFor("Z%");
    ASSERT_EQ(found().rowCount(), 1) << "a typed % is no wildcard";
    EXPECT_EQ(found().cell(0, 0), "Z%Q");
    searchFor("NOSUCH");
    EXPECT_EQ(found().rowCount(), 0);
    // An empty result takes the columns away too, so code that reads the found list cannot count
    // on the 18 columns being there.
    EXPECT_EQ(found().columnCount(), 0);
    EXPECT_EQ(control<QLineEdit>("StopsFound")->text(), "0");
}

TEST_F(WorkWithStops, AHeadingClickSortsTheFoundListButNeverTheRunsOwn) {
    // The run order ZH9, ZH1 is the reverse of the order by id, so a sort of the run's list would
    // show at once in its first row.
    f.putOnRun(f.rowOf(f.addStop("ZH9", "REGULAR", {"AM"})), 0);
    f.putOnRun(f.rowOf(f.addStop("ZH1", "REGULAR", {"AM"})), 1);
    f.addStop("ZHB", "REGULAR", {"AM"});
    f.addStop("ZHA", "REGULAR", {"AM"});
    // The address puts ZHB ahead of ZHA, against their ids. Without it the first row could be the
    // same before and after the click on the heading.
    f.ctx.zivavid->execute("UPDATE STOP SET ADDR1 = '1 A St' WHERE STOPID = 'ZHB'");
    open();
    searchFor("ZH");
    ASSERT_EQ(found().cell(0, 0), "ZHB") << "by address as the query gives them";
    Q_EMIT found().header()->sectionClicked(0);
    EXPECT_EQ(found().cell(0, 0), "ZHA");
    Q_EMIT runList().header()->sectionClicked(0);
    EXPECT_EQ(runList().cell(0, 0), "ZH9") << "the run's list keeps the run order";
}

TEST_F(WorkWithStops, AddingTwoAtOnceGivesBothTheStopCount) {
    int seq = 0;
    for (const char* id : {"ZA", "ZB", "ZC"}) {
        f.putOnRun(f.rowOf(f.addStop(QString::fromUtf8(id), "REGULAR", {"AM"})), seq++);
    }
    f.addStop("ZN1", "REGULAR", {"AM"});
    f.addStop("ZN2", "REGULAR", {"AM"});
    open();
    searchFor("ZN");
    selectFound("ZN1");
    selectFound("ZN2");
    click("AddStop");
    // The run held three stops at 0 to 2, so the next value is 3. It is worked out once for the
    // click and not per stop: ZN2 also gets 3, not 4.
    EXPECT_EQ(f.runOrder(), (QStringList{"ZA:0", "ZB:1", "ZC:2", "ZN1:3", "ZN2:3"}));
    EXPECT_EQ(runList().rowCount(), 5);
    EXPECT_EQ(found().rowCount(), 0) << "the search runs again";
    EXPECT_EQ(logCount(1), 2);
    // Either log row will do, as both stops were added with the sequence 3 and carry the same
    // text.
    EXPECT_EQ(
        f.ctx.zivavid->scalar("SELECT DESCRIPTION FROM RUNLOG WHERE ACTIVITYCODE = 1 LIMIT 1").toString(),
        "Stop added to run: T1 with the sequence of: 3.  Stop Added in Add/Remove Stops Screen.");
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT \"USER\" FROM RUNLOG LIMIT 1").toString(), f.ctx.userId);
    EXPECT_TRUE(window->stopsChanged());
}

TEST_F(WorkWithStops, AStopOffTheMapDisablesSolveRunAndAStopWithoutTripTypeIsRefused) {
    // The two zeros are the stop's map position, which puts it off the map. That is what unticks
    // and disables Solve Run once the stop is added.
    f.addStop("ZX1", "REGULAR", {"AM"}, 0, 0);
    f.addStop("ZX2", "REGULAR", {});
    open();
    control<ui::CheckBox>("chkGeocode")->setTickedByCode(false);
    searchFor("ZX");
    selectFound("ZX1");
    selectFound("ZX2", " ");
    click("AddStop");
    EXPECT_TRUE(f.messages.sawText("does not have a trip type"));
    // The refusal concerns ZX2 alone. ZX1, selected in the same click, still goes on the run.
    EXPECT_EQ(f.runOrder(), QStringList{"ZX1:0"});
    auto* solve = control<ui::CheckBox>("SolveRun");
    EXPECT_FALSE(solve->isTicked());
    EXPECT_FALSE(solve->isEnabled());
    // The ticks are turned round by code so that Reset has something to restore. Solve Run is left
    // alone, because it has to stay unticked as long as it is disabled.
    control<ui::CheckBox>("chkActive")->setTickedByCode(false);
    control<ui::CheckBox>("chkInactive")->setTickedByCode(true);
    click("cmdReset");
    EXPECT_FALSE(solve->isTicked()) << "Reset checks Solve Run only while it is enabled";
    EXPECT_TRUE(control<ui::CheckBox>("chkActive")->isTicked());
    EXPECT_FALSE(control<ui::CheckBox>("chkInactive")->isTicked());
    EXPECT_FALSE(control<ui::CheckBox>("chkInactive")->isEnabled());
    EXPECT_TRUE(control<ui::CheckBox>("chkGeocode")->isTicked());
    EXPECT_TRUE(control<QLineEdit>("txtStopID")->text().isEmpty());
    EXPECT_EQ(found().rowCount(), 0);
}

TEST_F(WorkWithStops, SchoolStopsGetAndLoseARowOfTheirOwn) {
    const qint64 school = f.addStop("ZS", "SCHOOL", {}, 1000, 1000, "LINC");
    // Gives the school stop a row on another run beforehand. Adding it to T1 must neither take
    // over this row nor change it.
    f.ctx.zivavid->execute(
        {"INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ) VALUES (?, 'AM', 'OTHER', 4)",
         {school}});
    open();
    control<ui::CheckBox>("chkSchool")->setTickedByCode(true);
    searchFor("ZS");
    ASSERT_GE(found().rowCount(), 1);
    selectFound("ZS");
    click("AddStop");
    EXPECT_EQ(f.runOrder(), QStringList{"ZS:0"});
    // One row for OTHER and a new one for T1. A regular stop would have had its existing row moved
    // to the run instead.
    EXPECT_EQ(
        f.ctx.zivavid->scalar({"SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {school}}).toInt(),
        2);
    selectRun(0);
    click("DelStop");
    EXPECT_TRUE(f.runOrder().isEmpty());
    // With the T1 row deleted, the row for OTHER is the only one left for the scalar to return.
    EXPECT_EQ(
        f.ctx.zivavid->scalar({"SELECT RUN FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {school}}).toString(),
        "OTHER")
        << "its row on the other run stays";
}

TEST_F(WorkWithStops, RemoveRenumbersAndLeavesABlankRun) {
    fourOnRun();
    open();
    selectRun(1);
    click("DelStop");
    // The stops behind the gap close up: ZC goes from 2 to 1 and ZD from 3 to 2.
    EXPECT_EQ(f.runOrder(), (QStringList{"ZA:0", "ZC:1", "ZD:2"}));
    // A regular stop keeps its row when it leaves a run, with RUN set to a single blank. The
    // brackets make that visible, and a NULL would turn the whole expression into NULL and fail
    // the comparison.
    EXPECT_EQ(f.ctx.zivavid
                  ->scalar("SELECT '[' || RUN || ']' FROM STOP_RIDEKIND JOIN STOP USING (INT_STOPID) "
                           "WHERE STOPID = 'ZB'")
                  .toString(),
              "[ ]");
    EXPECT_EQ(logCount(3), 1);
    // The removed stop can be found and added again.
    searchFor("ZB");
    EXPECT_EQ(found().rowCount(), 1);
}

TEST_F(WorkWithStops, MovesWriteTheExactValuesAndEqualValuesKeepTheirIdOrder) {
    fourOnRun();
    open();
    selectRun(2);
    click("Move_To_Top");
    // From 0, 1, 2, 3 the moved ZC gets 1 and the others go up by two: ZA 0 to 2, ZB 1 to 3, ZD 3
    // to 5. The gap at 4 stays, as a move does not renumber the run.
    EXPECT_EQ(f.runOrder(), (QStringList{"ZC:1", "ZA:2", "ZB:3", "ZD:5"}));
    EXPECT_EQ(runList().currentRow(), 0);
    // Selections add up, so the old one is cleared before the next row is chosen. Otherwise the
    // button could act on more than one stop.
    runList().clearSelection();
    selectRun(1);
    click("Move_to_Bottom");
    // ZA leaves 2 and takes the last value, 5. The stops that stood behind it go down by one: ZB 3
    // to 2, ZD 5 to 4.
    EXPECT_EQ(f.runOrder(), (QStringList{"ZC:1", "ZB:2", "ZD:4", "ZA:5"}));
    EXPECT_EQ(runList().currentRow(), 3);
    runList().clearSelection();
    selectRun(3);
    click("MoveUp");
    // MoveUp swaps two neighbours' values: ZA takes 4 from ZD and ZD takes 5. The log gets one row
    // per click, three in all.
    EXPECT_EQ(f.runOrder(), (QStringList{"ZC:1", "ZB:2", "ZA:4", "ZD:5"}));
    EXPECT_EQ(logCount(2), 3);
}

// Another desktop changes the rows behind the window's lists: a click that would take a stop off the
// other run, or put stops on a run that is gone, writes nothing and says why.
TEST_F(WorkWithStops, AClickOnRowsAnotherDesktopChangedMeanwhileWritesNothing) {
    struct Case {
        const char* name;
        const char* button;
        const char* otherDesktop;  // done after the lists were filled
        const char* message;
    };
    // In the first three cases one stop turns up on T2, in the last the run itself goes. DelStop
    // and MoveUp are clicked with both run stops selected, so one stop that has moved away must
    // hold back the change to the other as well.
    const Case cases[] = {
        {"found stop put on another run", "AddStop",
         "UPDATE STOP_RIDEKIND SET RUN = 'T2', RUNSEQ = 0 WHERE INT_STOPID = "
         "(SELECT INT_STOPID FROM STOP WHERE STOPID = 'ZN1')",
         "stop ZN1 is now on run T2"},
        {"run's stop moved to another run", "DelStop",
         "UPDATE STOP_RIDEKIND SET RUN = 'T2', RUNSEQ = 0 WHERE INT_STOPID = "
         "(SELECT INT_STOPID FROM STOP WHERE STOPID = 'ZB')",
         "stop ZB is now on run T2"},
        {"run's stop moved to another run, then a move", "MoveUp",
         "UPDATE STOP_RIDEKIND SET RUN = 'T2', RUNSEQ = 0 WHERE INT_STOPID = "
         "(SELECT INT_STOPID FROM STOP WHERE STOPID = 'ZA')",
         "stop ZA is now on run T2"},
        {"run deleted", "AddStop",
         "UPDATE STOP_RIDEKIND SET RUN = ' ' WHERE RUN = 'T1'; DELETE FROM RUN WHERE RUN = 'T1'",
         "the run T1 is no longer on record"},
    };
    f.ctx.zivavid->execute("INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('T2', 'Other run')");
    f.putOnRun(f.rowOf(f.addStop("ZA", "REGULAR", {"AM"})), 0);
    f.putOnRun(f.rowOf(f.addStop("ZB", "REGULAR", {"AM"})), 1);
    f.addStop("ZN1", "REGULAR", {"AM"});
    // A picture of the whole table as one text, with parts such as "ZA:T1:0" or "ZN1::0". NULL and
    // blank runs both read as empty.
    const QString rows =
        "SELECT group_concat(STOPID || ':' || TRIM(COALESCE(RUN, '')) || ':' || RUNSEQ, ' ') "
        "FROM (SELECT * FROM STOP_RIDEKIND JOIN STOP USING (INT_STOPID) ORDER BY STOPID)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.ctx.zivavid->execute("DELETE FROM RUN WHERE RUN = 'T1'");
        f.ctx.zivavid->execute("INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('T1', 'Test run')");
        // There is no WHERE, so every row is reset: ZA and ZB return to T1 at 0 and 1, all others
        // are off any run at 0. Each case thus starts alike, whatever the one before it changed.
        f.ctx.zivavid->execute(
            "UPDATE STOP_RIDEKIND SET RUN = CASE (SELECT STOPID FROM STOP WHERE STOP.INT_STOPID = "
            "STOP_RIDEKIND.INT_STOPID) WHEN 'ZA' THEN 'T1' WHEN 'ZB' THEN 'T1' ELSE ' ' END, RUNSEQ = CASE "
            "(SELECT STOPID FROM STOP WHERE STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID) WHEN 'ZB' THEN 1 "
            "ELSE 0 END");
        f.ctx.zivavid->execute("DELETE FROM RUNLOG");
        f.messages.clear();
        open();
        searchFor("ZN");
        selectFound("ZN1");
        selectRun(0);
        selectRun(1);
        // The text is cut at each semicolon and run piece by piece, so a new case must not have a
        // semicolon inside a quoted value.
        for (const QString& statement : QString::fromUtf8(c.otherDesktop).split(u';')) {
            f.ctx.zivavid->execute(statement);
        }
        // Taken after the other desktop's change and before the click, so a difference can only
        // come from the click.
        const QString before = f.ctx.zivavid->scalar(rows).toString();
        click(c.button);
        EXPECT_EQ(f.ctx.zivavid->scalar(rows).toString(), before);
        EXPECT_EQ(f.ctx.zivavid->scalar("SELECT COUNT(*) FROM RUNLOG").toInt(), 0);
        EXPECT_TRUE(f.messages.sawText(QString::fromUtf8(c.message)));
        EXPECT_FALSE(window->stopsChanged());
        // Deleted by hand so that the next case opens a window with freshly filled lists.
        delete window.data();
    }
}

TEST_F(WorkWithStops, OkWithoutChangesTouchesNothing) {
    fourOnRun();
    open();
    click("ExitAddRun");
    EXPECT_FALSE(window);
    EXPECT_TRUE(f.editor.calls.isEmpty());
    EXPECT_EQ(f.ctx.zivavid->scalar("SELECT NEEDDEADHEADBUILD FROM SYSTEM").toInt(), 0);
}

TEST_F(WorkWithStops, OkWithoutSolveRunAndTheTitleBarMarkTheRunForTracing) {
    for (const bool titleBar : {false, true}) {
        SCOPED_TRACE(titleBar ? "title bar" : "OK");
        // Flag and recorded calls are cleared for each pass. Left over from "OK", they would let
        // the title bar pass without having done anything.
        f.ctx.zivavid->execute("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 0");
        f.editor.calls.clear();
        // The second pass needs a stop of its own, because the first one is on the run by then and
        // the search no longer lists it.
        f.addStop(titleBar ? "ZT2" : "ZT1", "REGULAR", {"AM"});
        open();
        control<ui::CheckBox>("SolveRun")->setTickedByCode(false);
        searchFor(titleBar ? "ZT2" : "ZT1");
        selectFound(titleBar ? "ZT2" : "ZT1");
        click("AddStop");
        if (titleBar) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            click("ExitAddRun");
        }
        EXPECT_FALSE(window);
        // The order counts in this comparison: the editor rebuilds its stop list before it marks
        // and saves the run.
        EXPECT_EQ(f.editor.calls, (QStringList{"rebuildStopList", "markForTracingAndSave"}));
        EXPECT_EQ(f.ctx.zivavid->scalar("SELECT NEEDDEADHEADBUILD FROM SYSTEM").toInt(), 1);
    }
}

// A run id with "|" would change the record the map reads (the map took "X" for the run and the rest
// for its query): OK with Solve Run says why it is not handed over and keeps the run marked instead.
TEST_F(WorkWithStops, OkWithSolveRunHandsNoRunWhoseIdCannotTravelToTheMap) {
    f.ctx.zivavid->execute("INSERT INTO RUN (RUN, DESCRIPTION) VALUES ('X|Y', 'Piped run')");
    // Set before open(), since the window takes its run from the editor.
    f.editor.id = "X|Y";
    f.addStop("ZV1", "REGULAR", {"AM"});
    open();
    ASSERT_TRUE(control<ui::CheckBox>("SolveRun")->isTicked());
    searchFor("ZV1");
    selectFound("ZV1");
    click("AddStop");
    click("ExitAddRun");
    EXPECT_TRUE(f.messages.sawText("cannot be handed to the map"));
    EXPECT_FALSE(f.messages.sawText("Mapping Software")) << "nothing was sent";
    EXPECT_FALSE(window);
    EXPECT_EQ(f.editor.calls, (QStringList{"rebuildStopList", "markForTracingAndSave"}));
}

TEST_F(WorkWithStops, TheEditorLeavingClosesTheWindowAsItsTitleBarDoes) {
    fourOnRun();
    open();
    selectRun(0);
    // The move is needed as a change to hand on. Without one, closing leaves the editor alone, as
    // OkWithoutChangesTouchesNothing shows.
    click("MoveDown");
    closeWorkWithStops(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(f.editor.calls, (QStringList{"rebuildStopList", "markForTracingAndSave"}));
    closeWorkWithStops(window);  // a closed window is no fault
}

}  // namespace
}  // namespace zv::runs
