/*
 * Drives the stop editor as a user would, by typing, clicking and answering questions, and reads
 * the outcome back from the STOP and STOP_RIDEKIND tables. Each test builds its own StopsTestDesk,
 * opens the editor with newStop() or openStop() and saves with cmdOK. Answers must be queued
 * before the click that raises the questions, in the order they are asked. SQL sent through
 * desk.routing() goes around the editor and plays another writer who changes stops while it is
 * open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "places/stops/stop_editor.h"
#include "platform/ui/controls.h"
#include "tests/places/stops_desk.h"

using namespace zv;

namespace {

// Looks the stop up by its key, which stays the same when a save changes its number.
QString stopNumberOf(test::StopsTestDesk& desk, qint64 intStopId) {
    return desk.value("SELECT STOPID FROM STOP WHERE INT_STOPID = ?", {intStopId}).toString();
}

// Only fills the clipboard. The editor takes the text when its Clip button is clicked.
void paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace

// A new stop left without a number takes its key as number, or the next higher number that no
// stop has; it gets its school's default trip types. The number may hold a quote.
TEST(StopsEditor, ANewStopGetsAFreeNumberAndItsDefaultTripTypes) {
    test::StopsTestDesk desk;
    // With a highest key of 500, next is 501. The row inserted below takes key 501 and the number
    // "502", so the new stop gets key 502, finds "502" taken and ends up with "503".
    const qint64 next = desk.count("SELECT MAX(INT_STOPID) FROM STOP") + 1;
    // Someone typed the number the new stop's key would give.
    desk.routing().execute(
        db::Sql("INSERT INTO STOP (STOPID, ADDR1) VALUES (?, 'Elsewhere')", {QString::number(next + 1)}));

    desk.newStop();
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(desk.text(editor, "cmbSTOPTYPE"), "REGULAR");
    // A school with at least one default trip type is needed, or the comparison of trip types
    // below would hold with 0 on both sides. DEFAULT is an SQL keyword and therefore quoted.
    const QString school =
        desk.value("SELECT MIN(SCHOOL) FROM SCHOOL_AGETIER_RIDEKIND WHERE \"DEFAULT\" <> 0").toString();
    desk.type(editor, "txtADDR1", "12 Quarry Rd");
    desk.type(editor, "cmbSCHOOL", school);
    desk.messages.answer(sys::Answer::Yes);  // generate a number
    desk.messages.answer(sys::Answer::No);   // do not geocode
    desk.click(editor, "cmdOK");

    const qint64 id = editor->savedIntStopId();
    // An ASSERT, because the queries that follow look the new stop up by this key.
    ASSERT_EQ(id, next + 1);
    EXPECT_EQ(stopNumberOf(desk, id), QString::number(next + 2)) << "its own key was taken";
    EXPECT_EQ(desk.text(editor, "txtSTOPID"), QString::number(next + 2));
    // No description was typed, so the save used the address for it.
    EXPECT_EQ(desk.value("SELECT DESCRIPTION FROM STOP WHERE INT_STOPID = ?", {id}).toString(),
              "12 Quarry Rd");
    EXPECT_TRUE(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).isNull());
    // The school may list the same RIDEKIND in several rows, while the stop gets one row for each
    // distinct kind.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {id}),
              desk.count("SELECT COUNT(DISTINCT RIDEKIND) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND "
                         "\"DEFAULT\" <> 0",
                         {school}));
    EXPECT_TRUE(desk.messages.sawText("Would you like to locate the stop address on the map?"));
    EXPECT_TRUE(desk.value("SELECT STATUSCHGDT FROM STOP WHERE INT_STOPID = ?", {id}).isValid());

    // A typed number with a quote is stored, reopened and kept unique.
    desk.type(editor, "txtSTOPID", "O'HARA 1");
    desk.click(editor, "cmdOK");
    EXPECT_EQ(stopNumberOf(desk, id), "O'HARA 1");
    // The editor is closed first, so that the one asked for after openStop() is the reopened one
    // and its boxes were filled from the database.
    editor->close();
    desk.openStop("O'HARA 1");
    ASSERT_NE(desk.editor(), nullptr);
    EXPECT_EQ(desk.text(desk.editor(), "txtADDR1"), "12 Quarry Rd");
    EXPECT_EQ(desk.endedWith, -1);
}

// A bad entry marks its box, keeps the window and the typing, and writes nothing.
TEST(StopsEditor, ABadEntryMarksItsBoxAndWritesNothing) {
    // One bad entry: what is typed, the box that must be marked and the title of the message.
    struct Case {
        const char* name;
        QString number;
        QString address;
        const char* box;
        QString title;
    };
    test::StopsTestDesk desk;
    const QString taken = stopNumberOf(desk, desk.locatedStop());
    // In the last case a taken number such as "A7" is typed as " a7 ". It still counts as taken,
    // so the comparison ignores case and outer blanks.
    const Case cases[] = {
        {"no address", "NEW-1", "", "txtADDR1", "First Line of Address is Required"},
        {"blank address", "NEW-1", "   ", "txtADDR1", "First Line of Address is Required"},
        {"number taken", taken, "5 Elm St", "txtSTOPID", "Stop Number is not Unique"},
        {"number taken in another case and blanks", QStringLiteral(" %1 ").arg(taken.toLower()), "5 Elm St",
         "txtSTOPID", "Stop Number is not Unique"},
    };
    const qint64 stops = desk.count("SELECT COUNT(*) FROM STOP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk.newStop();
        places::StopEditor* editor = desk.editor();
        ASSERT_NE(editor, nullptr);
        desk.type(editor, "txtSTOPID", c.number);
        desk.type(editor, "txtADDR1", c.address);
        desk.messages.clear();
        desk.click(editor, "cmdOK");
        // An ASSERT, because front() on an empty list is undefined. Exactly one message also means
        // that one bad entry is not reported twice.
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown().front().title, c.title);
        EXPECT_TRUE(ui::isMarkedInvalid(editor->findChild<QWidget*>(c.box)));
        EXPECT_TRUE(editor->isVisible());
        // The box must still hold what was typed, outer blanks included, and not a tidied form of
        // it.
        EXPECT_EQ(desk.text(editor, "txtSTOPID"), c.number);
        EXPECT_EQ(desk.text(editor, "txtADDR1"), c.address);
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP"), stops);
        editor->close();
    }

    // Refusing a generated number writes nothing either.
    desk.newStop();
    desk.type(desk.editor(), "txtADDR1", "5 Elm St");
    // The number was left empty, so the save offers to generate one. After No the user is taken
    // back to the number box.
    desk.messages.answer(sys::Answer::No);
    desk.click(desk.editor(), "cmdOK");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP"), stops);
    EXPECT_EQ(QApplication::focusWidget(), desk.editor()->findChild<QWidget*>("txtSTOPID"));
}

// A save writes a position only from a fresh pick or a copy's source: a position the geocoder
// wrote after the stop was opened stays, and the window shows it.
TEST(StopsEditor, ASaveNeverPutsAnOldPositionBack) {
    test::StopsTestDesk desk;
    const qint64 id = desk.locatedStop();
    desk.openStop(stopNumberOf(desk, id));
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(desk.ticked(editor, "chkGEOCODED"));
    // The editor has already loaded the old position. If the save wrote all its fields back, it
    // would overwrite 11.5 and 22.5 with what it read at opening.
    desk.routing().execute(db::Sql(
        "UPDATE STOP SET XPOS = 11.5, YPOS = 22.5, CHANGEDBY = 'GEOCODER' WHERE INT_STOPID = ?", {id}));
    desk.type(editor, "txtDESCRIPTION", "Corner by the mill");
    desk.click(editor, "cmdOK");
    EXPECT_DOUBLE_EQ(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).toDouble(), 11.5);
    EXPECT_DOUBLE_EQ(desk.value("SELECT YPOS FROM STOP WHERE INT_STOPID = ?", {id}).toDouble(), 22.5);
    // The box shows the other writer's value, so the save has also refreshed the window from the
    // database.
    EXPECT_EQ(desk.text(editor, "Xpos"), "11.5");
    EXPECT_FALSE(desk.messages.sawText("Would you like to locate"));

    // A changed address without a pick clears the position in the save; No keeps asking.
    desk.type(editor, "txtADDR1", "1 New Rd");
    // The button is off while the typed address differs from the saved one, and on again once the
    // save has stored it.
    EXPECT_FALSE(editor->findChild<QWidget*>("cmdGeocode")->isEnabled());
    desk.messages.answer(sys::Answer::No);
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).isNull());
    EXPECT_FALSE(desk.ticked(editor, "chkGEOCODED"));
    EXPECT_TRUE(editor->findChild<QWidget*>("cmdGeocode")->isEnabled());
    desk.messages.clear();
    // Unlike the position written earlier, this one does not stay. The changed address was never
    // located, so the save asks again and, on No, clears 1 and 2 back to NULL.
    desk.routing().execute(db::Sql("UPDATE STOP SET XPOS = 1, YPOS = 2 WHERE INT_STOPID = ?", {id}));
    desk.messages.answer(sys::Answer::No);
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("Would you like to locate the stop address on the map?"));
    EXPECT_TRUE(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).isNull());
}

// Only "address|x|y|" with two numbers is a pick; the save that stores it forgets it, so an
// address typed later is asked about and not stored at the pick's position.
TEST(StopsEditor, APickIsStoredOnceAndAMalformedPasteChangesNothing) {
    test::StopsTestDesk desk;
    const qint64 id = desk.locatedStop();
    const QString address = desk.value("SELECT ADDR1 FROM STOP WHERE INT_STOPID = ?", {id}).toString();
    desk.openStop(stopNumberOf(desk, id));
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    // In turn: x is not a number, the closing bar is missing, y is blank, and there are no bars.
    // Each must leave the address as it was.
    for (const QString& bad : {QString("9 Pick St|abc|4.5|"), QString("9 Pick St|1.5|4.5"),
                               QString("9 Pick St|1.5| |"), QString("no bars at all")}) {
        SCOPED_TRACE(bad.toStdString());
        paste(bad);
        desk.click(editor, "Clip");
        EXPECT_EQ(desk.text(editor, "txtADDR1"), address);
    }
    // The address is unchanged and the stop has a position, so this save has no reason to ask
    // about locating it.
    desk.click(editor, "cmdOK");
    EXPECT_FALSE(desk.messages.sawText("Would you like to locate")) << "nothing was pasted";

    paste("9 Pick St|1234.5|6789.25|");
    desk.click(editor, "Clip");
    EXPECT_EQ(desk.text(editor, "txtADDR1"), "9 Pick St");
    desk.click(editor, "cmdOK");
    // The address did change this time, but the pick brought its own position, so there is nothing
    // to ask.
    EXPECT_FALSE(desk.messages.sawText("Would you like to locate"));
    EXPECT_DOUBLE_EQ(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(desk.value("SELECT YPOS FROM STOP WHERE INT_STOPID = ?", {id}).toDouble(), 6789.25);
    EXPECT_TRUE(desk.ticked(editor, "chkGEOCODED"));

    // If the editor still held the pick, this address would be stored at 1234.5, 6789.25 without a
    // question.
    desk.type(editor, "txtADDR1", "77 Later Ave");
    desk.messages.answer(sys::Answer::No);
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("Would you like to locate the stop address on the map?"));
    EXPECT_TRUE(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).isNull());
}

// ACTIVE is compared with the last saved state; STATUSCHGDT moves only on a real change.
TEST(StopsEditor, ActiveIsWrittenWhenItDiffersFromTheLastSave) {
    test::StopsTestDesk desk;
    const qint64 id = desk.locatedStop();
    const QVariant before = desk.value("SELECT STATUSCHGDT FROM STOP WHERE INT_STOPID = ?", {id});
    desk.openStop(stopNumberOf(desk, id));
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    // A save that leaves ACTIVE alone must not touch the stamp.
    desk.click(editor, "cmdOK");
    EXPECT_EQ(desk.value("SELECT STATUSCHGDT FROM STOP WHERE INT_STOPID = ?", {id}), before);

    auto* active = editor->findChild<QCheckBox*>("chkACTIVE");
    struct Step {
        bool active;
        int minutes;
    };
    QVariant stamp = before;
    // locatedStop() returns an active stop, so the steps are a change, a change back and no
    // change. The second step is the telling one: compared with the state at opening, true would
    // look unchanged and ACTIVE would stay 0.
    for (const Step step : {Step{false, 1}, Step{true, 2}, Step{true, 3}}) {
        // Moves the clock on by a minute, so that a stamp written in this step differs from the
        // last one and an unwanted write in the third step would show.
        desk.clock.advance(60'000);
        active->setChecked(step.active);
        desk.click(editor, "cmdOK");
        EXPECT_EQ(desk.count("SELECT ACTIVE FROM STOP WHERE INT_STOPID = ?", {id}), step.active ? 1 : 0);
        const QVariant now = desk.value("SELECT STATUSCHGDT FROM STOP WHERE INT_STOPID = ?", {id});
        if (step.minutes == 3) {
            EXPECT_EQ(now, stamp) << "no change, no new stamp";
        } else {
            EXPECT_NE(now, stamp);
        }
        stamp = now;
    }
}

// A copy keeps its source's position, gets its own number and defaults; the source is unchanged.
TEST(StopsEditor, ACopyKeepsItsSourcesPositionAndGetsItsOwnTripTypes) {
    test::StopsTestDesk desk;
    const qint64 source = desk.locatedStop();
    const double x = desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {source}).toDouble();
    const qint64 sourceKinds =
        desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {source});
    desk.openStop(stopNumberOf(desk, source), true);
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isNew());
    // The number is not copied, as it must be unique.
    EXPECT_EQ(desk.text(editor, "txtSTOPID"), "");
    desk.type(editor, "txtSTOPID", "COPY-1");
    desk.click(editor, "cmdOK");
    const qint64 copy = editor->savedIntStopId();
    // The save must have made a new row. With the source's key the checks below would compare the
    // source with itself.
    ASSERT_NE(copy, source);
    EXPECT_DOUBLE_EQ(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {copy}).toDouble(), x);
    EXPECT_GT(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {copy}), 0);
    // The copy's trip types start out without a run.
    EXPECT_EQ(
        desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RUN IS NOT NULL", {copy}), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {source}), sourceKinds);
    // The position taken over from the source counts as located, so the save does not ask.
    EXPECT_FALSE(desk.messages.sawText("Would you like to locate"));
}

// An emptied number takes the stop's own key; a stop deleted meanwhile is not written again.
TEST(StopsEditor, AnEmptiedNumberTakesTheKeyAndAVanishedStopIsNotWritten) {
    test::StopsTestDesk desk;
    const qint64 id = desk.locatedStop();
    desk.openStop(stopNumberOf(desk, id));
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    desk.type(editor, "txtSTOPID", "");
    desk.messages.answer(sys::Answer::Yes);
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("A stop number was not entered"));
    // The stop's own key becomes its number: a stop with key 42 is now number "42".
    EXPECT_EQ(stopNumberOf(desk, id), QString::number(id));

    // Counted before the delete, so stops - 1 at the end shows that the save did not insert the
    // stop again.
    const qint64 stops = desk.count("SELECT COUNT(*) FROM STOP");
    desk.routing().execute(db::Sql("DELETE FROM STOP WHERE INT_STOPID = ?", {id}));
    desk.type(editor, "txtDESCRIPTION", "Written after the delete");
    // Drops the messages of the first save, so the text looked for below must come from this
    // click.
    desk.messages.clear();
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("Nothing was saved."));
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP"), stops - 1);
    // The window stays open after the refused save, so the user's typing is not lost with it.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(desk.endedWith, -1);
}
