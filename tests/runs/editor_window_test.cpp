// The run editor on the demo district: opening, validation refusals, saving, the time calculation and the
// actions on the run as a whole, with real widgets and real database files.

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/rules/time_of_day.h"
#include "tests/runs/editor_fixture.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using zv::runs::RunEditorWindow;

namespace {

// Opens an editor and deletes it at the end of the scope. Declare it after the fixture, so that it
// goes before the context and state it was opened on. The window is null when the run could not be
// opened; deleting null does nothing, but find needs a window.
struct Editor {
    explicit Editor(test::RunProgramFixture& f, const QString& run = test::RunProgramFixture::firstRun())
        : window(RunEditorWindow::open(f.ctx, f.state, run)) {}
    ~Editor() { delete window; }
    template <class T>
    T* find(const char* name) const {
        return ui::find<T>(window, QString::fromLatin1(name));
    }
    QString text(const char* name) const { return find<QLineEdit>(name)->text(); }
    RunEditorWindow* window;
};

// A Null result converts to 0, so a MAX over no rows also reads as 0.
qint64 count(test::RunProgramFixture& f, const QString& sql, const QVariantList& params = {}) {
    return f.value(sql, params).toLongLong();
}

// The demo run's own figures, so that the tests follow the demo district as it is made.
qint64 listedStops(test::RunProgramFixture& f) {
    // Directional entries have a row in the table but not in the editor's stop list, so they are
    // left out to match rowCount().
    return count(f,
                 "SELECT COUNT(*) FROM STOP_RIDEKIND SR JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID WHERE "
                 "SR.RUN = 'E001-A01' AND STOP.STOPTYPE <> 'DIRECTIONAL'");
}
// RUNSEQ counts from 1. Only for a stop that has a time, because the parsed value is dereferenced
// straight away.
int stopTime(test::RunProgramFixture& f, int seq) {
    return runs::secondsOfDay(*text::timeFromIso(
        f.value("SELECT TIME_AT_STOP FROM STOP_RIDEKIND WHERE RUN = 'E001-A01' AND RUNSEQ = ?", {seq})
            .toString()));
}
// A column name cannot be bound as a parameter, so it is put into the text; callers pass literals.
int runTime(test::RunProgramFixture& f, const char* column) {
    return runs::secondsOfDay(*text::timeFromIso(
        f.value(QStringLiteral("SELECT %1 FROM RUN WHERE RUN = 'E001-A01'").arg(QString::fromLatin1(column)))
            .toString()));
}
// The form in the editor's boxes, such as "12:00:00 AM".
QString shown(int seconds) {
    return text::timeText(runs::timeOfDay(seconds));
}
// The form in the database, such as "08:00:00"; the two forms cannot be compared with each other.
QString stored(int seconds) {
    return text::isoTime(runs::timeOfDay(seconds));
}
int lastSeq(test::RunProgramFixture& f) {
    return static_cast<int>(count(f, "SELECT MAX(RUNSEQ) FROM STOP_RIDEKIND WHERE RUN = 'E001-A01'"));
}

}  // namespace

TEST(EditorWindow, OpensAnExistingRunWithItsStopsTotalsAndMark) {
    test::RunProgramFixture f;
    Editor e(f);
    ASSERT_NE(e.window, nullptr);
    EXPECT_EQ(e.window->objectName(), "frmRun");
    EXPECT_EQ(e.text("RunID"), "E001-A01");
    EXPECT_TRUE(e.find<QLineEdit>("RunID")->isReadOnly());
    EXPECT_EQ(e.text("SchoolDesc").trimmed().isEmpty(), false);
    EXPECT_EQ(e.text("FleetkindDesc"), "Full-size Bus");
    auto* stops = e.find<ui::MultiColumnList>("StopList");
    EXPECT_EQ(stops->rowCount(), listedStops(f));
    EXPECT_EQ(stops->columnCount(), 17);
    // List rows count from 0 and RUNSEQ from 1, so row 0 is stop 1.
    EXPECT_EQ(stops->cell(0, 2), text::shortTimeText(runs::timeOfDay(stopTime(f, 1))));
    EXPECT_EQ(e.text("TotalStops"), QString::number(listedStops(f)));
    EXPECT_EQ(e.find<QLineEdit>("EndTime")->isEnabled(), true);  // "End Time" anchors this run
    EXPECT_EQ(e.find<QLineEdit>("StartTime")->isEnabled(), false);
    EXPECT_FALSE(e.find<QLabel>("MapitText")->isHidden());  // the demo runs await a trace
    EXPECT_TRUE(f.messages.shown().empty());                // no run check for a run to be traced
    EXPECT_EQ(e.window->refreshIntervalMs(), 5000);
    // The special-needs counts carry their caption.
    const QList<QLabel*> labels = e.window->findChildren<QLabel*>();
    // A label is tied to its box as its buddy, which is how the caption is found without a name of
    // its own.
    const auto needs = std::find_if(labels.begin(), labels.end(),
                                    [&](QLabel* l) { return l->buddy() == e.find<QWidget>("SpNeedsList"); });
    ASSERT_NE(needs, labels.end());
    // The ampersand marks the shortcut key and is no part of the caption.
    EXPECT_EQ((*needs)->text().remove(u'&'), "Special Needs Statistics:");
}

TEST(EditorWindow, ARunDeletedMeanwhileIsReportedAndNotOpened) {
    test::RunProgramFixture f;
    // A caller must be ready for null: the user has been told, and there is no window.
    EXPECT_EQ(RunEditorWindow::open(f.ctx, f.state, "NO-SUCH-RUN"), nullptr);
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].title, "Run Not Found");
}

TEST(EditorWindow, NullHeaderValuesAndDistrictSettingsOpenWithDefaults) {
    struct Case {
        const char* name;
        const char* district;  // run on the routing file before opening
        int intervalMs;
    };
    // The setting is in seconds and the interval in milliseconds: 100 gives 100000, more than 16
    // bits hold. A 0 is raised to 1000, while Null or a missing row gives 5000.
    const Case cases[] = {
        {"refresh above 32 s", "UPDATE DISTRICT SET RUNREFRESHTIME = 100", 100000},
        {"refresh 0", "UPDATE DISTRICT SET RUNREFRESHTIME = 0", 1000},
        {"refresh Null", "UPDATE DISTRICT SET RUNREFRESHTIME = NULL, RunCost = NULL", 5000},
        {"no district row", "DELETE FROM DISTRICT", 5000},
    };
    for (const Case& c : cases) {
        test::RunProgramFixture f;
        // Both changes go in before the editor opens, because the test is about what opening makes
        // of them.
        f.routing().execute(db::Sql(c.district));
        f.routing().execute(
            "UPDATE RUN SET TIMETOUSE = NULL, STARTTIME = NULL, ENDTIME = NULL, CAPACITY = NULL "
            "WHERE RUN = 'E001-A01'");
        Editor e(f);
        ASSERT_NE(e.window, nullptr) << c.name;
        EXPECT_EQ(e.window->refreshIntervalMs(), c.intervalMs) << c.name;
        EXPECT_EQ(e.find<QComboBox>("TimeToUse")->currentText(), "Start Time") << c.name;
        // A Null start time shows as midnight.
        EXPECT_EQ(e.text("StartTime"), "12:00:00 AM") << c.name;
    }
}

TEST(EditorWindow, ANewRunOpensEmptyAndItsFirstSaveAddsOneRowAndLocksTheId) {
    test::RunProgramFixture f;
    Editor e(f, QString());
    ASSERT_NE(e.window, nullptr);
    EXPECT_TRUE(e.window->holdsNewRun());
    EXPECT_FALSE(e.find<QLineEdit>("RunID")->isReadOnly());
    EXPECT_EQ(e.text("BellTime"), "12:00:00 AM");
    EXPECT_FALSE(e.window->mapEnabled());
    // The blanks around the id are cut off before it is stored, as the queries for NEW-1 show.
    e.find<QLineEdit>("RunID")->setText("  NEW-1 ");
    e.find<QLineEdit>("RunDesc")->setText("A new run");
    e.find<QLineEdit>("OverFill")->setText("");  // blank is 0
    const qint64 before = count(f, "SELECT COUNT(*) FROM RUN");
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUN"), before + 1);
    EXPECT_EQ(f.value("SELECT CREATEDBY FROM RUN WHERE RUN = 'NEW-1'").toString(), f.ctx.userId);
    EXPECT_EQ(count(f, "SELECT OVERFILL FROM RUN WHERE RUN = 'NEW-1'"), 0);
    EXPECT_EQ(count(f, "SELECT ACTIVE FROM RUN WHERE RUN = 'NEW-1'"), 1);
    // From here on the id is fixed, so a later save cannot move to another run.
    EXPECT_TRUE(e.find<QLineEdit>("RunID")->isReadOnly());
    EXPECT_TRUE(e.window->isSaved());
    EXPECT_TRUE(f.state.runListNeedsRefresh);
    EXPECT_EQ(e.window->statusLine().text(), "Run NEW-1 saved.");
    e.find<QLineEdit>("RunDesc")->setText("Renamed");
    ASSERT_TRUE(e.window->OK_Click());
    // The second save updates the same row: still one more than at the start.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUN"), before + 1);
    EXPECT_EQ(f.value("SELECT DESCRIPTION FROM RUN WHERE RUN = 'NEW-1'").toString(), "Renamed");
}

TEST(EditorWindow, ARefusedHeaderMarksOneFieldShowsOneMessageAndWritesNothing) {
    struct Case {
        const char* name;
        const char* control;  // the field to type into
        const char* text;
        const char* title;
        const char* marked;
    };
    // Ids are compared without regard to case: e001-a01 conflicts with the stored E001-A01.
    const Case cases[] = {
        {"blank id", "RunID", "   ", "Blank RunID", "RunID"},
        {"number sign", "RunID", "A#1", "Illegal Character in the RUNID", "RunID"},
        {"double quote", "RunID", "A\"1", "Illegal Character in the RUNID", "RunID"},
        {"id names the done file", "RunID", "rundone", "Illegal Character in the RUNID", "RunID"},
        {"id names the record template", "RunID", "RunsOrg", "Illegal Character in the RUNID", "RunID"},
        {"id holds a bar", "RunID", "A|B", "Illegal Character in the RUNID", "RunID"},
        {"id holds .txt", "RunID", "a.TXT", "Illegal Character in the RUNID", "RunID"},
        {"id in use", "RunID", "e001-a01", "Conflicting RunID", "RunID"},
        {"unknown family", "cmbLegclan", "NOPE", "Invalid Run Family ID", "cmbLegclan"},
        {"unknown vehicle type", "cmbFLEETKIND", "NOPE", "Invalid Vehicle Type", "cmbFLEETKIND"},
        {"bell time", "BellTime", "8.50", "Invalid Bell Time", "BellTime"},
        {"overfill not whole", "OverFill", "2.5", "Invalid Vehicle Capacity Overfill", "OverFill"},
        {"overfill text", "OverFill", "x", "Invalid Vehicle Capacity Overfill", "OverFill"},
    };
    for (const Case& c : cases) {
        test::RunProgramFixture f;
        Editor e(f, QString());
        e.window->show();
        // A blank id is refused too, and only one message is shown, so the other cases need a good
        // id to get as far as their own field.
        if (QString::fromLatin1(c.control) != "RunID") {
            e.find<QLineEdit>("RunID")->setText("FRESH");
        }
        QWidget* field = ui::find<QWidget>(e.window, QString::fromLatin1(c.control));
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            // setEditText types a value that is not in the list; picking one could not give an
            // unknown code.
            combo->setEditText(QString::fromUtf8(c.text));
        } else {
            // The controls in the cases that are no combo boxes are line edits, so the cast holds.
            static_cast<QLineEdit*>(field)->setText(QString::fromUtf8(c.text));
        }
        const qint64 runs = count(f, "SELECT COUNT(*) FROM RUN");
        EXPECT_FALSE(e.window->OK_Click()) << c.name;
        ASSERT_EQ(f.messages.shown().size(), 1u) << c.name;
        EXPECT_EQ(f.messages.shown()[0].title, QString::fromLatin1(c.title)) << c.name;
        QWidget* marked = ui::find<QWidget>(e.window, QString::fromLatin1(c.marked));
        EXPECT_EQ(marked->palette().color(QPalette::Base), QColor(Qt::red)) << c.name;
        QWidget* focus = e.window->focusWidget();
        // A compound control may give the focus to a child, so either counts.
        EXPECT_TRUE(focus == marked || marked->isAncestorOf(focus)) << c.name;
        EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUN"), runs) << c.name;
        EXPECT_FALSE(f.state.runListNeedsRefresh) << c.name;
    }
}

// A save whitens the boxes it checks, but the time box that the time choice disables still looks
// disabled, so that nobody types into a dead box.
TEST(EditorWindow, ASaveLeavesTheDisabledTimeBoxLookingDisabled) {
    test::RunProgramFixture f;
    Editor e(f);
    auto* start = e.find<QLineEdit>("StartTime");
    ASSERT_FALSE(start->isEnabled());  // "End Time" anchors this run
    const QColor disabled = start->palette().color(QPalette::Disabled, QPalette::Base);
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->palette().color(QPalette::Disabled, QPalette::Base), disabled);
    // A palette holds colours per state: the save whitens the active one and leaves the disabled
    // one, which is the one on show.
    EXPECT_EQ(start->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
}

TEST(EditorWindow, ActiveIsStoredAsTheBoxShowsOnEverySave) {
    test::RunProgramFixture f;
    // The word is a marker and no date, so it shows whether a save touched the column.
    f.routing().execute("UPDATE RUN SET STATUSCHGDT = 'old' WHERE RUN = 'E001-A01'");
    Editor e(f);
    auto* active = e.find<ui::CheckBox>("Active");
    // The box has not changed, so this save leaves the marker alone.
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_EQ(f.value("SELECT STATUSCHGDT FROM RUN WHERE RUN = 'E001-A01'").toString(), "old");
    active->setChecked(false);
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_EQ(count(f, "SELECT ACTIVE FROM RUN WHERE RUN = 'E001-A01'"), 0);
    EXPECT_NE(f.value("SELECT STATUSCHGDT FROM RUN WHERE RUN = 'E001-A01'").toString(), "old");
    // The marker is set again so that the change back to active is seen by itself.
    f.routing().execute("UPDATE RUN SET STATUSCHGDT = 'old' WHERE RUN = 'E001-A01'");
    active->setChecked(true);
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_EQ(count(f, "SELECT ACTIVE FROM RUN WHERE RUN = 'E001-A01'"), 1);  // not left inactive
    EXPECT_NE(f.value("SELECT STATUSCHGDT FROM RUN WHERE RUN = 'E001-A01'").toString(), "old");
}

TEST(EditorWindow, CalculateTimesWorksBackFromTheEndAndWarnsStopsAfterTheBell) {
    test::RunProgramFixture f;
    // Read before the editor retimes anything, since these helpers read the database afresh each
    // time.
    const int start = stopTime(f, 1), end = runTime(f, "ENDTIME");
    const int fifth = stopTime(f, 5), sixth = stopTime(f, 6);
    Editor e(f);
    // A new end time two minutes later: every stop moves by two minutes.
    e.find<ui::TimeEdit>("EndTime")->setText(shown(end + 120));
    // Stop 1 moves to start + 120 and is still 60 seconds before this bell; stops later than start
    // + 180 are late.
    e.find<ui::TimeEdit>("BellTime")->setText(shown(start + 180));
    e.window->CalcTimes_Click();
    EXPECT_EQ(e.text("StartTime"), shown(start + 120));
    EXPECT_EQ(stopTime(f, 1), start + 120);
    // A pick-up run: the stops after the bell are warned, with the pick-up message once.
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].title, "Stop Times Later than Bell Time.");
    // Counted rather than fixed, so the test follows the demo data; the warning list and the table
    // must agree.
    const qint64 late =
        count(f, "SELECT COUNT(*) FROM RUNWARNING WHERE RUN = 'E001-A01' AND WarningType = 'LATE BELL'");
    EXPECT_GT(late, 0);
    EXPECT_EQ(e.find<ui::MultiColumnList>("WarningList")->rowCount(), late);
    EXPECT_EQ(e.find<ui::Tabs>("RunTab")->caption(3), " * Warnings *");
    // A stop whose time the user locked keeps it.
    f.routing().execute("UPDATE STOP_RIDEKIND SET UPDATE_TIME = 0 WHERE RUN = 'E001-A01' AND RUNSEQ = 5");
    // UPDATE_TIME 0 on stop 5 is the lock. With the old end time back, stop 6 returns to its first
    // time, but stop 5 stays where the first calculation put it, 120 seconds later. The bell now
    // lies 600 seconds after the end, so the earlier warnings must be gone too.
    e.find<ui::TimeEdit>("BellTime")->setText(shown(end + 600));
    e.find<ui::TimeEdit>("EndTime")->setText(shown(end));
    e.window->CalcTimes_Click();
    EXPECT_EQ(stopTime(f, 5), fifth + 120);
    EXPECT_EQ(stopTime(f, 6), sixth);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNWARNING WHERE RUN = 'E001-A01'"), 0);
    EXPECT_EQ(e.find<ui::Tabs>("RunTab")->caption(3), "No Warnings");
}

TEST(EditorWindow, AStopWithoutArrivalTimeIsNotBellWarned) {
    test::RunProgramFixture f;
    const int last = lastSeq(f);
    // The last stop is about to lose its time, so the one before it sets the limit.
    const int beforeLast = stopTime(f, last - 1);
    f.routing().execute(db::Sql(
        "UPDATE STOP_RIDEKIND SET TIME_AT_STOP = NULL WHERE RUN = 'E001-A01' AND RUNSEQ = ?", {last}));
    Editor e(f);
    // One second past the last known time: nothing is late, so the Null time is not taken for a
    // late one.
    e.find<ui::TimeEdit>("BellTime")->setText(shown(beforeLast + 1));
    EXPECT_TRUE(e.window->Check_Run_LateBellTime().isEmpty());
    e.find<ui::TimeEdit>("BellTime")->setText(shown(beforeLast - 1));
    const QString late = e.window->Check_Run_LateBellTime();
    EXPECT_TRUE(late.contains("       *** StopID: ")) << late.toStdString();
    // The check returns its text and leaves showing it to the caller.
    EXPECT_TRUE(f.messages.shown().empty());
}

TEST(EditorWindow, AnUnsavedRunNeitherRetimesNorStripsTheRunItsIdNames) {
    test::RunProgramFixture f;
    Editor e(f, QString());
    // The typed id belongs to a stored run, but this window has not saved it. An action that went
    // by the id alone would change that other run.
    e.find<QLineEdit>("RunID")->setText("E002-A01");
    // group_concat folds the times of all stops into one text, so a change to a single stop shows.
    const QString before =
        f.value("SELECT group_concat(TIME_AT_STOP) FROM STOP_RIDEKIND WHERE RUN = 'E002-A01'").toString();
    e.window->CalcTimes_Click();
    e.window->Remove_Click();
    EXPECT_EQ(
        f.value("SELECT group_concat(TIME_AT_STOP) FROM STOP_RIDEKIND WHERE RUN = 'E002-A01'").toString(),
        before);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNLOG"), 0);
    EXPECT_TRUE(f.messages.shown().empty());
}

TEST(EditorWindow, RemoveAllStopsAsksThenStripsTheRunInOneGo) {
    test::RunProgramFixture f;
    // A warning and a direction line are added so that their removal can be seen.
    f.routing().execute(
        "INSERT INTO RUNWARNING (RUN, WarningType, WarningText) VALUES ('E001-A01', 'X', 'y')");
    f.routing().execute(
        "INSERT INTO RUNDIR (RUN, LineType, LineText1) VALUES ('E001-A01', 'Start', 'Starting')");
    // Only the run's school and garage rows leave the table; its other rows stay there without the
    // run. If 2 of 10 rows are school or garage, the table shrinks by 2 and the run goes from 10
    // to 0.
    const qint64 schoolRows =
        count(f,
              "SELECT COUNT(*) FROM STOP_RIDEKIND SR JOIN STOP ON STOP.INT_STOPID = "
              "SR.INT_STOPID WHERE SR.RUN = 'E001-A01' AND STOP.STOPTYPE IN ('SCHOOL', 'GARAGE')");
    const qint64 allRows = count(f, "SELECT COUNT(*) FROM STOP_RIDEKIND");
    const qint64 onRun = count(f, "SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = 'E001-A01'");
    Editor e(f);
    // No comes first, to prove that nothing is touched before the answer.
    f.messages.answer(sys::Answer::No);
    e.window->Remove_Click();
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = 'E001-A01'"), onRun);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNLOG"), 0);
    f.messages.answer(sys::Answer::Yes);
    e.window->Remove_Click();
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = 'E001-A01'"), 0);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM STOP_RIDEKIND"), allRows - schoolRows);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNWARNING WHERE RUN = 'E001-A01'"), 0);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNDIR WHERE RUN = 'E001-A01'"), 0);
    // Exactly one log row for the whole action, and none after the No.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNLOG WHERE ACTIVITYCODE = 4 AND RUNID = 'E001-A01'"), 1);
    EXPECT_EQ(e.find<ui::MultiColumnList>("StopList")->rowCount(), 0);
    EXPECT_EQ(e.text("TotalStops"), "0");
    EXPECT_EQ(e.find<ui::Tabs>("RunTab")->caption(3), "No Warnings");
}

TEST(EditorWindow, AVehicleTypeNotOnRecordHasNoSeatsAndTheHandOffReloadsTheType) {
    test::RunProgramFixture f;
    f.routing().execute("UPDATE RUN SET FLEETKIND = 'GONE', INT_ROUTEID = NULL WHERE RUN = 'E002-A01'");
    {
        // Its values must not linger: the second editor has to report no vehicle, not the bus
        // loaded here.
        Editor full(f);  // a first run loads the full-size bus
        EXPECT_TRUE(full.window->vehicleValues().has_value());
    }
    Editor e(f, "E002-A01");
    EXPECT_FALSE(e.window->vehicleValues().has_value());
    EXPECT_EQ(e.text("FleetkindDesc"), "NOT FOUND");
    // An unknown type is handed over as no seats, while vehicleValues stays empty.
    EXPECT_EQ(e.window->handOffValues().capacity, 0);
    // Only the type changed: the hand-off reloads its values, with a blank level as "Medium".
    e.find<ui::MultiColumnCombo>("cmbFLEETKIND")->setText("MID");
    e.find<ui::MultiColumnCombo>("cmbCapacity")->setText("");
    e.find<QLineEdit>("OverFill")->setText("2");
    // 38 is what the demo's MID type gives with the level blank and an overfill of 2, so it
    // depends on the demo's figures.
    EXPECT_EQ(e.window->handOffValues().capacity, 38);
}

TEST(EditorWindow, AClerkWithoutTheEditRightCanReadButNotChange) {
    test::RunProgramFixture f({"RTG210"});
    Editor e(f);
    ASSERT_NE(e.window, nullptr);
    EXPECT_EQ(e.find<ui::MultiColumnList>("StopList")->rowCount(), listedStops(f));
    for (const char* name : {"OK", "CalcTimes", "Remove", "StopEdit", "PrintStops", "GetStops", "AddStops"}) {
        EXPECT_FALSE(e.find<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(e.window->mapEnabled());
}

TEST(EditorWindow, RepeatedStartSectionsAreHiddenAndMarked) {
    test::RunProgramFixture f;
    auto add = [&](const char* stop, const char* type, const char* text) {
        f.routing().execute(
            db::Sql("INSERT INTO RUNDIR (RUN, STOPID, LineType, LineText1, ShortText) VALUES "
                    "('E001-A01', ?, ?, ?, ?)",
                    {QString::fromLatin1(stop), QString::fromLatin1(type), QString::fromLatin1(text),
                     QString::fromLatin1(text)}));
    };
    // Four stops of three lines make 12 rows. The second B follows a B, so its section, rows 7 to
    // 9, is marked SKIP and 9 rows remain. The last A has a B before it and therefore stays,
    // although A occurred earlier.
    for (const char* stop : {"A", "B", "B", "A"}) {
        add(stop, "Start", "Starting");
        add(stop, "Direction", "Turn right onto X");
        add(stop, "Stop", "Turn right into stop");
    }
    Editor e(f);
    EXPECT_EQ(e.find<ui::MultiColumnList>("DirList")->rowCount(), 9);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNDIR WHERE LineText2 = 'SKIP'"), 3);
    EXPECT_EQ(count(f, "SELECT MIN(ID) FROM RUNDIR WHERE LineText2 = 'SKIP'"), 7);
}

TEST(EditorWindow, ARunToCheckShowsTheMessagesOfItsChecksBeforeItOpens) {
    test::RunProgramFixture f;
    // A run marked to be traced is not checked on opening, so the mark is cleared first. LFT at
    // Low with no overfill is then too small for the run once 30 students are put on stop 3.
    f.routing().execute(
        "UPDATE RUN SET REGENERATE = 0, CAPACITY = 'Low', OVERFILL = 0, FLEETKIND = 'LFT', "
        "INT_ROUTEID = NULL WHERE RUN = 'E001-A01'");
    f.routing().execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 30 WHERE RUN = 'E001-A01' AND RUNSEQ = 3");
    Editor e(f);
    ASSERT_NE(e.window, nullptr);
    EXPECT_TRUE(f.messages.sawText("E001-A01"));
    EXPECT_GT(
        count(f, "SELECT COUNT(*) FROM RUNWARNING WHERE RUN = 'E001-A01' AND WarningType = 'PASSENGERS'"), 0);
    EXPECT_EQ(e.find<ui::Tabs>("RunTab")->caption(3), " * Warnings *");
    EXPECT_TRUE(e.find<QLabel>("MapitText")->isHidden());
}

TEST(EditorWindow, RetimingFromAStopSavesTheNewStartAndEnd) {
    test::RunProgramFixture f;
    const int start = stopTime(f, 1), third = stopTime(f, 3), end = runTime(f, "ENDTIME");
    Editor e(f);
    runs::RunEditorRole& role = *e.window;
    const qint64 thirdId = count(f, "SELECT ID FROM STOP_RIDEKIND WHERE RUN = 'E001-A01' AND RUNSEQ = 3");
    // 101 seconds is no whole minute, so a rounding to minutes would show. The start, the end and
    // the stop itself all move by the same amount.
    ASSERT_TRUE(role.retimeFromStop(thirdId, third + 101));
    EXPECT_EQ(f.value("SELECT STARTTIME FROM RUN WHERE RUN = 'E001-A01'").toString(), stored(start + 101));
    // The run was anchored by its end time; retiming switches it to the start.
    EXPECT_EQ(f.value("SELECT TIMETOUSE FROM RUN WHERE RUN = 'E001-A01'").toString(), "Start Time");
    EXPECT_EQ(f.value("SELECT ENDTIME FROM RUN WHERE RUN = 'E001-A01'").toString(), stored(end + 101));
    EXPECT_EQ(stopTime(f, 3), third + 101);
}

// The route program's build: no merge or map actions, every direction line listed and none marked, no
// moves to the ends of the run, and no time lock or recalculation in Edit Stop.
TEST(EditorWindow, TheRouteBuildLeavesOutWhatTheRouteProgramHasNot) {
    test::RunProgramFixture f;
    // The run program would mark the second B and list two lines; here all three are listed.
    for (const char* stop : {"A", "B", "B"}) {
        f.routing().execute(
            db::Sql("INSERT INTO RUNDIR (RUN, STOPID, LineType, LineText1, ShortText) VALUES "
                    "('E001-A01', ?, 'Start', 'Starting', 'Starting')",
                    {QString::fromLatin1(stop)}));
    }
    // Opened directly because Editor has no way to ask for the route build; it too is declared
    // after the fixture.
    std::unique_ptr<RunEditorWindow> editor(RunEditorWindow::open(
        f.ctx, f.state, test::RunProgramFixture::firstRun(), nullptr, {.routeBuild = true}));
    ASSERT_NE(editor, nullptr);
    editor->show();
    for (const char* button : {"Merge", "MapIt", "GetStops"}) {
        EXPECT_TRUE(ui::find<QPushButton>(editor.get(), button)->isHidden()) << button;
    }
    EXPECT_EQ(ui::find<ui::MultiColumnList>(editor.get(), "DirList")->rowCount(), 3);
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUNDIR WHERE LineText2 = 'SKIP'"), 0);

    ui::find<QPushButton>(editor.get(), "AddStops")->click();
    QWidget* stops = editor->findChild<QWidget*>("Add_Remove_Stops");
    ASSERT_NE(stops, nullptr);
    EXPECT_TRUE(ui::find<QPushButton>(stops, "Move_To_Top")->isHidden());
    EXPECT_TRUE(ui::find<QPushButton>(stops, "Move_to_Bottom")->isHidden());
    // Moving by one place is still offered.
    EXPECT_FALSE(ui::find<QPushButton>(stops, "MoveUp")->isHidden());

    // Edit Stop works on the chosen row, so the signal that a click on the list would send is
    // raised first.
    Q_EMIT ui::find<ui::MultiColumnList>(editor.get(), "StopList")->rowClicked(0);
    // Edit Stop is modal: the click returns only when the window closes. The checks therefore run
    // in the callback, which must close the window, and this flag proves that they did run.
    bool looked = false;
    EXPECT_TRUE(test::withModal([&] { ui::find<QPushButton>(editor.get(), "StopEdit")->click(); },
                                [&](QWidget& window) {
                                    EXPECT_TRUE(ui::find<QWidget>(&window, "AllowRecalc")->isHidden());
                                    EXPECT_TRUE(ui::find<QWidget>(&window, "CalcTimes")->isHidden());
                                    looked = true;
                                    window.close();
                                }));
    EXPECT_TRUE(looked);
}

TEST(EditorWindow, TheStopsWindowOpensOnTheSavedRunAndClosesWhenTheEditorIsLeft) {
    test::RunProgramFixture f;
    {
        Editor unsaved(f, QString());
        EXPECT_FALSE(unsaved.find<QPushButton>("AddStops")->isEnabled());
    }
    auto* editor = RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
    ASSERT_NE(editor, nullptr);
    editor->show();
    ui::find<QPushButton>(editor, "AddStops")->click();
    // Watches the window, which may be destroyed when the editor is left.
    QPointer<QWidget> stops = editor->findChild<QWidget*>("Add_Remove_Stops");
    ASSERT_FALSE(stops.isNull());
    EXPECT_TRUE(stops->isVisible());
    editor->Exit_Run_Click();
    // First the ordinary events, then the deferred deletions, so that a window released with
    // deleteLater is gone before the check.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stops.isNull() || !stops->isVisible());
}

TEST(EditorWindow, AStopOffTheMapTurnsItsRowRedAndTheMapButtonOff) {
    test::RunProgramFixture f;
    {
        // The same run with its stops placed, to show that the change below is what matters.
        Editor e(f);
        EXPECT_TRUE(e.window->mapEnabled());
        EXPECT_TRUE(e.find<QPushButton>("MapIt")->isEnabled());
        EXPECT_TRUE(e.find<QLabel>("StopNotFound")->isHidden());
    }
    // Takes stop 2 off the map with a 0 and a Null.
    f.routing().execute(
        "UPDATE STOP SET XPOS = 0, YPOS = NULL WHERE INT_STOPID = (SELECT INT_STOPID FROM "
        "STOP_RIDEKIND WHERE RUN = 'E001-A01' AND RUNSEQ = 2)");
    Editor e(f);
    EXPECT_FALSE(e.window->mapEnabled());
    EXPECT_FALSE(e.find<QPushButton>("MapIt")->isEnabled());
    EXPECT_FALSE(e.find<QLabel>("StopNotFound")->isHidden());
    auto* stops = e.find<ui::MultiColumnList>("StopList");
    // Row 1 is stop 2, and column 16 is the last of the 17, so the colour reaches the end of the
    // row.
    EXPECT_EQ(stops->cellBackground(1, 16), QColor(Qt::red));
    EXPECT_NE(stops->cellBackground(0, 0), QColor(Qt::red));
}

TEST(EditorWindow, WorkWithMapWithoutTheMapSaysSoAndGivesTheEditorBack) {
    test::RunProgramFixture f;
    Editor e(f);
    // The hand-off saves first, so this text must be in the database even though no map answers.
    e.find<QLineEdit>("RunDesc")->setText("Saved before the hand-off");
    e.find<QPushButton>("MapIt")->click();
    EXPECT_EQ(f.value("SELECT DESCRIPTION FROM RUN WHERE RUN = 'E001-A01'").toString(),
              "Saved before the hand-off");
    // The failure may be reported only through the event loop, so it has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.messages.shown().empty(); }, 5000));
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].title, "Mapping Software Not Running");
    EXPECT_TRUE(e.window->isEnabled());
}

TEST(EditorWindow, WorkWithMapHandsNoRunWhoseIdCannotTravelToTheMap) {
    test::RunProgramFixture f;
    f.routing().execute("INSERT INTO RUN (RUN, DESCRIPTION, BELLTIME) VALUES ('X|Y', 'Piped', '08:00:00')");
    Editor e(f, "X|Y");
    // Drops whatever opening the run has shown, so that the count below is about the click alone.
    f.messages.clear();
    e.find<QPushButton>("MapIt")->click();
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_TRUE(f.messages.shown()[0].text.contains("cannot be handed to the map"))
        << f.messages.shown()[0].text.toStdString();
    EXPECT_TRUE(e.window->isEnabled());
}

TEST(EditorWindow, SavingARunDeletedMeanwhileIsNotReportedAsSaved) {
    test::RunProgramFixture f;
    f.routing().execute(
        "INSERT INTO RUN (RUN, DESCRIPTION, BELLTIME) VALUES ('GOING', 'to be deleted', '08:00:00')");
    Editor e(f, "GOING");
    // The delete goes past the editor, which still holds the run as a stored one.
    f.routing().execute("DELETE FROM RUN WHERE RUN = 'GOING'");
    EXPECT_FALSE(e.window->OK_Click());
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_EQ(f.messages.shown()[0].title, "Run Not Found");
    EXPECT_FALSE(f.state.runListNeedsRefresh);
    // The save must not bring the run back as a new row.
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM RUN WHERE RUN = 'GOING'"), 0);
}

// The take-over of a saved trace logs each of its steps, in the route program's build as in the run
// program's.
TEST(EditorWindow, TheTakeOverOfATraceLogsEachStep) {
    for (const bool routeBuild : {true, false}) {
        SCOPED_TRACE(routeBuild ? "route program" : "run program");
        test::RunProgramFixture f;
        const QString prog = f.ctx.paths.progPath;
        // Two lines, both with 3 in front: the total in the log is 3, so it is neither the sum 6
        // nor the number of lines.
        sys::writeFileAtomically(sys::joinPath(prog, "RunDone.txt"), "3,Run Saved.\r\n3,Run Saved.\r\n");
        // An older log would put its lines before the expected ones.
        QFile::remove(sys::joinPath(prog, "log.txt"));
        std::unique_ptr<RunEditorWindow> editor(RunEditorWindow::open(
            f.ctx, f.state, test::RunProgramFixture::firstRun(), nullptr, {.routeBuild = routeBuild}));
        ASSERT_NE(editor, nullptr);
        // Called directly, so that no map and no waiting are needed.
        editor->takeOverTracedRun();
        const QStringList lines =
            QString::fromUtf8(sys::readFile(sys::joinPath(prog, "log.txt")).value_or(""))
                .split("\r\n", Qt::SkipEmptyParts);
        const QString in = "In Legdesk, in Timer2 ";
        // Both builds log the name Legdesk and the same six steps in the same order.
        EXPECT_EQ(lines,
                  (QStringList{in + "about to do Command1_Click ",
                               in + "performed Command1_Click and about to see if Build_StopList should be "
                                    "run.  TotSavedRuns: 3",
                               in + "after Build_StopList", in + "after Build_WarnList",
                               in + "after Build_DirList", in + "after Build_CareflagList"}));
    }
}

// Another desktop changed the run's stops meanwhile and left it marked to be traced: a save of this
// window's header keeps the mark, and only this window's own take-over of a trace clears it.
TEST(EditorWindow, ASaveKeepsTheMarkToTraceThatAnotherDesktopSetMeanwhile) {
    test::RunProgramFixture f;
    const QString regenerate = "SELECT REGENERATE FROM RUN WHERE RUN = 'E001-A01'";
    f.routing().execute("UPDATE RUN SET REGENERATE = 0 WHERE RUN = 'E001-A01'");
    Editor e(f, "E001-A01");
    // Goes straight to the database, as another desktop would, after the editor has opened the run
    // with 0. A save that wrote back the value from the opening would lose the mark.
    f.routing().execute("UPDATE RUN SET REGENERATE = 1 WHERE RUN = 'E001-A01'");
    e.find<QLineEdit>("RunDesc")->setText("Changed here");
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_EQ(f.value("SELECT DESCRIPTION FROM RUN WHERE RUN = 'E001-A01'").toString(), "Changed here");
    EXPECT_EQ(count(f, regenerate), 1) << "the other desktop's mark stays";

    e.window->takeOverTracedRun();
    EXPECT_EQ(count(f, regenerate), 0) << "this window took the trace in";
    // The take-over must not leave the window clearing the mark on later saves, so a fresh mark
    // has to survive too.
    f.routing().execute("UPDATE RUN SET REGENERATE = 1 WHERE RUN = 'E001-A01'");
    ASSERT_TRUE(e.window->OK_Click());
    EXPECT_EQ(count(f, regenerate), 1) << "marked again after the take-over";
}
