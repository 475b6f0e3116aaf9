/*
 * Tests what hangs on a school: its school stop, its grade groups and the trip types of each
 * group. The windows open one from another, editor to grade groups to trip types, so the tests
 * walk through them in that order. Add and Remove write to the database at once, while the fields
 * of the editor wait for OK, so a school not yet saved can already have grade group rows. The last
 * test breaks a write in the middle through a database trigger and checks that nothing of it
 * stays.
 */
#include <gtest/gtest.h>

#include "places/schools/school_editor.h"
#include "places/schools/school_grade_groups_window.h"
#include "places/schools/school_store.h"
#include "platform/ui/controls.h"
#include "tests/places/school_desk.h"
#include "tests/places/whole_columns.h"
#include "tests/support/widget_driving.h"

using namespace zv;

TEST(SchoolStop, CreatedOnceAtTheStoredPositionWithANumberNoStopHas) {
    test::SchoolDesk desk;
    // The school stop has to go first, or the button would only report that one already exists.
    desk.routing().execute(db::Sql("DELETE FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'"));
    // SQLite keeps the highest number given out for the table in sqlite_sequence, and deleting
    // rows does not lower it, so seq + 1 is what the next insert gets.
    const qint64 next = desk.value("SELECT seq + 1 FROM sqlite_sequence WHERE name = 'STOP'").toLongLong();
    // A typed stop number already holds the number the new stop would get, and the next one too.
    desk.routing().execute(
        db::Sql("UPDATE STOP SET STOPID = ? WHERE INT_STOPID = 1", {QString::number(next)}));
    desk.routing().execute(
        db::Sql("UPDATE STOP SET STOPID = ? WHERE INT_STOPID = 3", {QString::number(next + 1)}));
    desk.editSchool("E002");
    places::SchoolEditor* editor = desk.editor();
    desk.type(editor, "txtSchool", "OTHER");  // an unsaved edit of the code does not name the stop
    desk.type(editor, "txtADDR2", "Door B");  // unsaved address edits go into the stop
    desk.click(editor, "cmdCreateStop");
    ASSERT_EQ(desk.count("SELECT COUNT(*) FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'"), 1);
    // If next is 50, stops 1 and 3 hold "50" and "51", so the new stop must skip both and take
    // "52".
    EXPECT_EQ(desk.value("SELECT STOPID FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'").toString(),
              QString::number(next + 2));
    EXPECT_EQ(desk.value("SELECT ADDR2 FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'").toString(),
              "Door B");
    // The position comes from the stored row of the school, unlike the address, which follows the
    // editor.
    EXPECT_EQ(desk.value("SELECT XPOS FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'").toDouble(),
              desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = 'E002'").toDouble());
    // Two trip types are active in the demo data; the stop gets a row for each, with the load time
    // of the district.
    EXPECT_EQ(
        desk.count(
            "SELECT COUNT(*) FROM STOP_RIDEKIND R JOIN STOP S ON S.INT_STOPID = R.INT_STOPID WHERE "
            "S.SCHOOL = 'E002' AND S.STOPTYPE = 'SCHOOL' AND R.LOAD_TIME = (SELECT LOAD_TIME FROM DISTRICT)"),
        2);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP WHERE SCHOOL = 'OTHER'"), 0);

    desk.click(editor, "cmdCreateStop");
    EXPECT_TRUE(desk.messages.sawText("A school stop for  E002 already exists."));

    // An inactive school stop does not count; a lower-case type does.
    desk.routing().execute(db::Sql("UPDATE STOP SET ACTIVE = 0 WHERE SCHOOL = 'E002'"));
    // The only school stop is now inactive, so the check for an existing stop passes and the
    // refusal must come from the position. A YPOS of 0 counts as not found, even though XPOS is
    // still set.
    desk.routing().execute(db::Sql("UPDATE SCHOOL SET YPOS = 0 WHERE SCHOOL = 'E002'"));
    desk.messages.clear();
    desk.click(editor, "cmdCreateStop");
    EXPECT_TRUE(desk.messages.sawText("because the school has not been found on the map"));
    // This one is the inactive stop from before; the refused click added none.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'"), 1);
}

TEST(SchoolStop, ANewSchoolHasNoStopButtonUntilSaved) {
    test::SchoolDesk desk;
    desk.click(&desk.search(), "cmdNew");
    // The stop takes its code and position from the stored school, and a new school has no row
    // yet.
    EXPECT_FALSE(desk.editor()->findChild<QPushButton*>("cmdCreateStop")->isEnabled());
}

TEST(SchoolGradeGroups, AddRemoveAndTheirGuards) {
    test::SchoolDesk desk;
    desk.editSchool("E002");
    desk.click(desk.editor(), "Agetiers");
    QWidget* w = desk.window("frmSchool_Agetier");
    ASSERT_NE(w, nullptr);
    auto* assigned = w->findChild<ui::MultiColumnList*>("SelAgetierList");
    EXPECT_EQ(assigned->rowCount(), 1);

    desk.click(w, "Add");  // nothing remembered
    EXPECT_TRUE(desk.messages.sawText("Oops, you did not select a Grade Group to add."));
    desk.select(w, "cmbAGETIER", {"MIDDLE"});
    desk.click(w, "Add");
    desk.click(w, "Add");  // a second Add of the same code is silent
    // ELEM was there from the start, so the two clicks on Add brought in MIDDLE once.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'E002'"), 2);
    // A click that leaves no row selected forgets the code last clicked, in either list.
    auto* existing = w->findChild<ui::MultiColumnList*>("cmbAGETIER");
    test::clickBelowRows(existing);
    desk.messages.clear();
    desk.click(w, "Add");
    EXPECT_TRUE(desk.messages.sawText("Oops, you did not select a Grade Group to add."));

    desk.messages.clear();
    desk.select(w, "SelAgetierList", {"ELEM"});
    // ELEM is refused because trip type rows still refer to it; they have to be removed first.
    desk.click(w, "Remove");
    EXPECT_TRUE(desk.messages.sawText("Sorry, this Grade Group has Trip Types defined."));
    // A refused Remove keeps the remembered code; only the click below the rows clears it.
    EXPECT_EQ(qobject_cast<places::SchoolGradeGroupsWindow*>(w)->rememberedAssigned(), "ELEM");
    test::clickBelowRows(assigned);
    EXPECT_EQ(qobject_cast<places::SchoolGradeGroupsWindow*>(w)->rememberedAssigned(), "");
    // One group with trip types is enough to refuse the whole RemoveAll: MIDDLE has none and is
    // still there for the next step.
    desk.click(w, "RemoveAll");
    EXPECT_TRUE(desk.messages.sawText("Sorry, at least one of these Grade Groups have Trip Types defined."));

    desk.select(w, "SelAgetierList", {"MIDDLE"});
    desk.click(w, "Remove");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'E002' AND AGETIER = 'MIDDLE'"),
              0);
    // Removing a group leaves no row selected, so a second click cannot take the next group by
    // accident.
    EXPECT_EQ(assigned->selectedCount(), 0);
    desk.messages.clear();
    desk.click(w, "Remove");
    EXPECT_TRUE(desk.messages.sawText("Please Select a Grade Group to Remove and try again"));

    desk.click(w, "AddAll");
    // ELEM is still assigned, so AddAll has to fill in the other two groups without adding ELEM
    // twice.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'E002'"), 3);
}

TEST(SchoolGradeGroups, AnUnsavedSchoolsRowsFollowTheSavedCodeOrGo) {
    test::SchoolDesk desk;
    desk.click(&desk.search(), "cmdNew");
    places::SchoolEditor* editor = desk.editor();
    desk.click(editor, "Agetiers");  // a blank code is refused first
    EXPECT_TRUE(desk.messages.sawText("Please enter the school code."));
    desk.type(editor, "txtSchool", "E001");
    desk.click(editor, "Agetiers");  // and another school's code
    EXPECT_TRUE(desk.messages.sawText("not unique"));
    // The code is checked before the window opens, so the grade groups of E001 cannot be changed
    // through an unsaved school.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'E001'"), 1);

    desk.type(editor, "txtSchool", "N1");
    desk.click(editor, "Agetiers");
    QWidget* w = desk.window("frmSchool_Agetier");
    ASSERT_NE(w, nullptr);
    desk.click(w, "AddAll");
    desk.click(w, "Exit");
    // The rows are stored under N1 although no school with that code has been saved.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'N1'"), 3);

    desk.type(editor, "txtSchool", "N2");
    desk.type(editor, "txtSchoolName", "New School");
    desk.type(editor, "txtADDR1", "1 Elm St");
    // Declines the offer to look the school up on the map, which this test does not need.
    desk.messages.answer(sys::Answer::No);
    desk.click(editor, "cmdOK");
    // Saving under N2 must carry over all three rows written under N1; otherwise they would be
    // left naming a school that does not exist.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'N2'"), 3);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'N1'"), 0);
    editor->close();

    // Abandoned: the rows go with it.
    desk.click(&desk.search(), "cmdNew");
    editor = desk.editor();
    desk.type(editor, "txtSchool", "N3");
    desk.click(editor, "Agetiers");
    desk.click(desk.window("frmSchool_Agetier"), "AddAll");
    desk.click(desk.window("frmSchool_Agetier"), "Exit");
    desk.click(editor, "cmdEXIT");
    // Leaving without a save has to delete the rows, since no school N3 will ever own them.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'N3'"), 0);
}

// Another desk saves a school under the same code, with grade groups of its own, while this
// unsaved school has grade groups under it: whether this one is then abandoned or saved under
// another code, the saved school keeps its rows.
TEST(SchoolGradeGroups, AnUnsavedSchoolLeavesTheRowsOfASchoolSavedMeanwhileUnderItsCode) {
    // The text is both the trace label and the switch between the two endings below.
    for (const char* ending : {"cmdEXIT", "cmdOK under another code"}) {
        SCOPED_TRACE(ending);
        test::SchoolDesk desk;
        desk.click(&desk.search(), "cmdNew");
        places::SchoolEditor* editor = desk.editor();
        desk.type(editor, "txtSchool", "N1");
        desk.click(editor, "Agetiers");
        QWidget* w = desk.window("frmSchool_Agetier");
        ASSERT_NE(w, nullptr);
        desk.select(w, "cmbAGETIER", {"ELEM"});
        desk.click(w, "Add");
        desk.click(w, "Exit");
        // From here on N1 belongs to a saved school. The ELEM row under it was written by this
        // desk, the HIGH row and its trip type by the other.
        desk.routing().execute(db::Sql("INSERT INTO SCHOOL (SCHOOL, SCHOOLNAME) VALUES ('N1', 'Theirs')"));
        desk.routing().execute(db::Sql("INSERT INTO SCHOOL_AGETIER (SCHOOL, AGETIER) VALUES ('N1', 'HIGH')"));
        // DEFAULT is an SQL keyword, so the column name has to be quoted.
        desk.routing().execute(
            db::Sql("INSERT INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\", "
                    "SPECNEEDS_DEFAULT) VALUES ('N1', 'HIGH', 'AM', 1, 0)"));
        if (QString(ending) == "cmdEXIT") {
            desk.click(editor, "cmdEXIT");
        } else {
            desk.type(editor, "txtSchoolName", "Ours");
            desk.type(editor, "txtADDR1", "1 Elm St");
            desk.click(editor, "cmdOK");
            // The refused save leaves the editor open with its fields, so only the code has to
            // change before the next OK.
            EXPECT_TRUE(desk.messages.sawText("not unique"));
            desk.type(editor, "txtSchool", "N2");
            desk.messages.answer(sys::Answer::No);
            desk.click(editor, "cmdOK");
            EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'N2'"), 1);
        }
        // Only HIGH is counted, as the row to protect; the test leaves open what becomes of the
        // ELEM row.
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'N1' AND AGETIER = 'HIGH'"),
                  1);
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'N1'"), 1);
    }
}

TEST(SchoolTripTypes, AddSwitchAndRemove) {
    test::SchoolDesk desk;
    // With DIRECTIONAL switched on there are three active trip types, which the row counts below
    // rely on.
    desk.routing().execute(db::Sql("UPDATE RIDEKIND SET ACTIVE = 1 WHERE RIDEKIND = 'DIRECTIONAL'"));
    desk.routing().execute(db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002'"));
    desk.editSchool("E002");
    desk.click(desk.editor(), "Agetiers");
    QWidget* groups = desk.window("frmSchool_Agetier");
    desk.click(groups, "cmdRidekinds");
    EXPECT_TRUE(desk.messages.sawText(
        "Please Select a Grade Group for which you would like to add or modifiy Trip Types."));
    desk.select(groups, "SelAgetierList", {"ELEM"});
    desk.click(groups, "cmdRidekinds");
    QWidget* w = desk.window("frmSchoolAgetier_Ridekind");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(desk.text(w, "txtAgetier"), "ELEM");
    auto* assigned = w->findChild<ui::MultiColumnList*>("SELlstRIDEKIND");

    // PM is added alone first, so that AddAll meets a row already present and has to fill in only
    // AM and DIRECTIONAL.
    desk.select(w, "lstRIDEKIND", {"PM"});
    desk.click(w, "Add");
    desk.click(w, "AddAll");  // every active trip type, flags of those present kept
    ASSERT_EQ(assigned->rowCount(), 3);
    // The cells are the code, the regular default and the special needs default; a flag that is
    // off shows as one blank.
    EXPECT_EQ(assigned->rowCells(0), (QStringList{"AM", "Yes", " "}));

    desk.select(w, "SELlstRIDEKIND", {"AM"});
    desk.click(w, "Toggle");
    // Toggle moves the flag from the regular to the special needs default. AM drops from row 0 to
    // row 2 because the other two are still regular defaults and sort above it.
    EXPECT_EQ(assigned->rowCells(2), (QStringList{"AM", " ", "Yes"}));  // below the regular defaults
    desk.click(w, "Toggle");  // a remembered code is enough, and twice restores the row
    EXPECT_EQ(
        desk.value(
                "SELECT \"DEFAULT\" FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002' AND RIDEKIND = 'AM'")
            .toInt(),
        1);
    test::clickRow(assigned, assigned->findRow("AM"), false);
    test::clickBelowRows(assigned);  // no row selected: AM is forgotten
    EXPECT_EQ(assigned->selectedCount(), 0);
    desk.messages.clear();
    desk.click(w, "Toggle");
    EXPECT_TRUE(desk.messages.sawText("Oops, you did not select a Trip Type to Switch."));
    // Read from the table and not from the list: the refused Toggle must have left the stored flag
    // at 1.
    EXPECT_EQ(
        desk.value(
                "SELECT \"DEFAULT\" FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002' AND RIDEKIND = 'AM'")
            .toInt(),
        1);

    desk.messages.clear();
    desk.click(w, "Remove");  // no row selected after the rebuild
    EXPECT_TRUE(desk.messages.sawText("A Trip Type is not selected"));
    desk.select(w, "SELlstRIDEKIND", {"DIRECTIONAL"});
    desk.click(w, "Remove");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002'"), 2);
    desk.messages.answer(sys::Answer::No);
    desk.click(w, "RemoveAll");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002'"), 2);
    // The No was used up by the first RemoveAll; with no answer scripted, this one goes through.
    desk.click(w, "RemoveAll");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002'"), 0);
}

// Each list of the school windows, at the size its window opens with, shows its columns and the
// school names of the demo district whole: no column is pushed out of sight.
// Another desk deletes the grade group or the trip type, or takes the grade group off the school,
// while the windows are open: the add writes no row that names nothing, and says why.
TEST(SchoolTripTypes, AnAddAfterAnotherDeskRemovedWhatItNamesWritesNothing) {
    struct Case {
        const char* name;
        const char* meanwhile;
        // A leading "groups " sends the click to the grade groups window; without it the click
        // goes to the trip types window.
        const char* button;
        const char* title;
        const char* rows;  // what must not be there afterwards
    };
    const Case cases[] = {
        {"grade group deleted", "DELETE FROM AGETIER WHERE AGETIER = 'MIDDLE'", "groups Add",
         "Grade Group Not Found", "SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE AGETIER = 'MIDDLE'"},
        {"trip type deleted", "DELETE FROM RIDEKIND WHERE RIDEKIND = 'PM'", "Add", "Trip Type Not Found",
         "SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE RIDEKIND = 'PM'"},
        {"grade group taken off the school", "DELETE FROM SCHOOL_AGETIER WHERE SCHOOL = 'E002'", "Add",
         "Grade Group Not Assigned", "SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002'"},
        {"grade group taken off the school, Add All", "DELETE FROM SCHOOL_AGETIER WHERE SCHOOL = 'E002'",
         "AddAll", "Grade Group Not Assigned",
         "SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'E002'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolDesk desk;
        // Clears what refers to the items the cases delete, so the other desk leaves nothing
        // dangling and each final count is 0 unless the add itself writes a row. Trip type rows go
        // before the grade group rows they belong to.
        desk.routing().execute(db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND"));
        desk.routing().execute(db::Sql("DELETE FROM SCHOOL_AGETIER WHERE AGETIER = 'MIDDLE'"));
        desk.routing().execute(db::Sql("DELETE FROM STOP_RIDEKIND WHERE RIDEKIND = 'PM'"));
        desk.editSchool("E002");
        desk.click(desk.editor(), "Agetiers");
        QWidget* groups = desk.window("frmSchool_Agetier");
        ASSERT_NE(groups, nullptr);
        QWidget* target = groups;
        QString button = c.button;
        if (button.startsWith("groups ")) {
            desk.select(groups, "cmbAGETIER", {"MIDDLE"});
            // The prefix has 7 characters, so "groups Add" leaves "Add", the name of the button.
            button = button.mid(7);
        } else {
            desk.select(groups, "SelAgetierList", {"ELEM"});
            desk.click(groups, "cmdRidekinds");
            target = desk.window("frmSchoolAgetier_Ridekind");
            ASSERT_NE(target, nullptr);
            desk.select(target, "lstRIDEKIND", {"PM"});
        }
        // The choice has to be made before this write: the window then still holds a code that the
        // database no longer has.
        desk.routing().execute(db::Sql(c.meanwhile));
        desk.messages.clear();
        desk.click(target, button);
        // Stops the test here when no message came, because back() on an empty list is undefined.
        ASSERT_FALSE(desk.messages.shown().empty());
        EXPECT_EQ(desk.messages.shown().back().title, c.title);
        EXPECT_EQ(desk.count(c.rows), 0);
    }
}

TEST(SchoolWindows, ListsShowTheirColumnsWhole) {
    test::SchoolDesk desk;
    desk.editSchool("E002");
    test::expectColumnsWhole(&desk.search(), "lstSchool");
    desk.click(desk.editor(), "Agetiers");
    QWidget* groups = desk.window("frmSchool_Agetier");
    test::expectColumnsWhole(groups, "cmbAGETIER");
    test::expectColumnsWhole(groups, "SelAgetierList");
    // The trip types window opens for one selected grade group, so a row has to be chosen first.
    desk.select(groups, "SelAgetierList", {"ELEM"});
    desk.click(groups, "cmdRidekinds");
    QWidget* kinds = desk.window("frmSchoolAgetier_Ridekind");
    test::expectColumnsWhole(kinds, "lstRIDEKIND");
    test::expectColumnsWhole(kinds, "SELlstRIDEKIND");
}

// A failure half way leaves nothing behind: the stop goes with its trip types, a renamed school's
// dependants go with its row.
TEST(SchoolWrites, AFailureHalfWayWritesNothing) {
    struct Case {
        const char* name;
        // The timing, event and table of the trigger. Each is a late step of its action: the stop
        // exists before its trip types are inserted, so the failure comes when something has
        // already been written.
        const char* trigger;
        std::function<void(test::SchoolDesk&)> act;
        const char* unchanged;  // a count that must stay as it was
    };
    const Case cases[] = {
        {"school stop", "BEFORE INSERT ON STOP_RIDEKIND",
         [](test::SchoolDesk& d) {
             d.editSchool("E002");
             d.click(d.editor(), "cmdCreateStop");
         },
         "SELECT COUNT(*) FROM STOP"},
        {"renamed school", "BEFORE UPDATE ON RUN",
         [](test::SchoolDesk& d) {
             // An SQLite trigger fires once for each row touched, so without a run of H001 the
             // update of RUN would match nothing and the fault would never happen.
             d.routing().execute(db::Sql("INSERT INTO RUN (RUN, SCHOOL) VALUES ('H1AM', 'H001')"));
             // A school with students or stops cannot change its code, so both are moved away to
             // let the rename reach its writes.
             d.routing().execute(db::Sql("UPDATE STUDENT SET SCHOOL = 'E001' WHERE SCHOOL = 'H001'"));
             d.routing().execute(db::Sql("UPDATE STOP SET SCHOOL = 'E001' WHERE SCHOOL = 'H001'"));
             d.editSchool("H001");
             d.type(d.editor(), "txtSchool", "H002");
             d.click(d.editor(), "cmdOK");
         },
         "SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'H001'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolDesk desk;
        // Lets the stop case get past the check for an existing school stop. It runs before the
        // count is taken, so the deletion does not disturb the comparison.
        desk.routing().execute(db::Sql("DELETE FROM STOP WHERE SCHOOL = 'E002' AND STOPTYPE = 'SCHOOL'"));
        const QString routingFile = desk.routing().path();
        const qint64 before = desk.count(QString::fromUtf8(c.unchanged));
        // RAISE(ABORT) undoes only the statement that fired the trigger and leaves earlier ones of
        // the transaction in place. The count can therefore stay the same only if the writing code
        // rolls back the rest.
        desk.routing().executeScript(
            QStringLiteral("CREATE TRIGGER fault %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                .arg(c.trigger));
        c.act(desk);
        EXPECT_EQ(desk.endedWith, 1) << "the error handler ends the program";
        // A second connection sees only committed data, so it shows what really remained in the
        // file after the failure.
        auto db = db::Connection::open(routingFile, db::OpenMode::ReadOnly);
        EXPECT_EQ(db->scalar(db::Sql(QString::fromUtf8(c.unchanged))).toLongLong(), before);
        // The new code must not appear either: a rename that fails at RUN may not leave the school
        // row changed.
        EXPECT_EQ(db->scalar(db::Sql("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL IN ('H002')")).toInt(), 0);
    }
}
