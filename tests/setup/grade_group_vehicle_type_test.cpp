// The grade-group and vehicle-type programs beyond the table of cases: their number and file
// fields, the trip types of a grade group, and the special-needs capacities of a vehicle type.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"

#include "setup/agetier/agetier_trip_types_window.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_tables.h"
#include "setup/fleetkind/capacity_edit_window.h"
#include "setup/fleetkind/capacity_list_window.h"
#include "tests/setup/code_table_desk.h"

namespace zv::test {
namespace {

// One typed text and its outcome. The stored value is not looked at when refused is true.
struct NumberCase {
    const char* typed;
    bool refused;
    double stored;
};

// GoogleTest finds this by its name and the argument's namespace, and prints the typed text for a
// failing case in place of the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"' << c.typed << '"';
}

class DistanceToStop : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DistanceToStop, IsRefusedUnlessItIsANumber) {
    CodeTableDesk desk;
    desk.openList(setup::agetierTable());
    desk.clickList("Add");
    desk.type("Agetier", "MID");
    desk.type("txtDIST_TOSTOP", GetParam().typed);
    desk.clickEditor("OK");
    const qint64 rows = desk.count("SELECT COUNT(*) FROM AGETIER");
    // A refusal has to leave three things: no row, the window with the box marked, and the text
    // exactly as typed, so that the user can correct it.
    if (GetParam().refused) {
        EXPECT_EQ(rows, 0);
        ASSERT_NE(desk.editor(), nullptr) << "the window stays";
        EXPECT_TRUE(desk.marked("txtDIST_TOSTOP"));
        EXPECT_EQ(desk.editor()->findChild<QLineEdit*>("txtDIST_TOSTOP")->text(), GetParam().typed);
        EXPECT_EQ(desk.messages.shown().back().title, "Invalid Number");
    } else {
        EXPECT_EQ(rows, 1);
        EXPECT_DOUBLE_EQ(desk.value("SELECT DIST_TOSTOP FROM AGETIER").toDouble(), GetParam().stored);
    }
    EXPECT_EQ(desk.endedWith, -1);
}

// A distance must be a number from end to end. "12a" fails on its tail and 1e400 is beyond a
// double, while blanks around 0.25 are accepted. Unlike the seat numbers below, an empty box is
// refused.
INSTANTIATE_TEST_SUITE_P(Texts, DistanceToStop,
                         ::testing::Values(NumberCase{"", true, 0}, NumberCase{"abc", true, 0},
                                           NumberCase{"12a", true, 0}, NumberCase{"1200", false, 1200},
                                           NumberCase{" 0.25 ", false, 0.25}, NumberCase{"1e400", true, 0}));

// Seat numbers follow a looser rule than distances: text that does not begin with a number counts
// as 0, and only a number with something after it is refused.
class SeatNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SeatNumbers, BlankOrWordsSaveZeroAndTrailingTextIsRefused) {
    CodeTableDesk desk;
    desk.openList(setup::fleetkindTable());
    desk.clickList("Add");
    desk.type("Fleetkind", "BUS");
    desk.type("Medium", GetParam().typed);
    desk.clickEditor("OK");
    const qint64 rows = desk.count("SELECT COUNT(*) FROM FLEETKIND");
    if (GetParam().refused) {
        EXPECT_EQ(rows, 0);
        ASSERT_NE(desk.editor(), nullptr);
        EXPECT_TRUE(desk.marked("Medium"));
    } else {
        ASSERT_EQ(rows, 1);
        // Compared as doubles. The largest 64-bit integer has no exact double and rounds to
        // 9223372036854775808, as the expected literal does, so the two are equal.
        EXPECT_EQ(desk.value("SELECT MEDIUM FROM FLEETKIND").toDouble(), GetParam().stored);
        // The description was never typed, and an empty one is stored as a single blank.
        EXPECT_EQ(desk.value("SELECT VTYPDESC FROM FLEETKIND").toString(), " ");
        // Opened again and saved unchanged, the number stays as stored.
        desk.selectByMouse(0);
        desk.clickList("Edit");
        desk.clickEditor("OK");
        EXPECT_EQ(desk.value("SELECT MEDIUM FROM FLEETKIND").toDouble(), GetParam().stored);
    }
}

// "1.5" is refused like "12a", since the column takes whole numbers and ".5" is left over after
// the 1. Negative numbers pass.
INSTANTIATE_TEST_SUITE_P(Texts, SeatNumbers,
                         ::testing::Values(NumberCase{"", false, 0}, NumberCase{"abc", false, 0},
                                           NumberCase{"-2", false, -2}, NumberCase{"48", false, 48},
                                           NumberCase{"12a", true, 0}, NumberCase{"1.5", true, 0},
                                           // beyond the column's range: the nearest it holds, not a wrap
                                           NumberCase{"99999999999999999999", false, 9223372036854775807.0},
                                           NumberCase{"-1e30", false, -9223372036854775808.0}));

TEST(GradeGroupFiles, BrowseFillsTheBoxAndClearStoresOneBlank) {
    CodeTableDesk desk;
    ChosenFiles files;
    // Only the walk file is set. The district file is then chosen, the walk file cleared and the
    // closed-street file left alone, so each of the three columns takes a different path through
    // one save.
    desk.db().execute(
        "INSERT INTO AGETIER (AGETIER, DESCRIPTION, GIS_WALKBNDRYFILENAME, DIST_TOSTOP) "
        "VALUES ('ELEM', 'Elementary', '/old/walk.shp', 900)");
    desk.openList(setup::agetierTable());
    desk.selectByMouse(0);
    desk.clickList("Edit");
    // The answer has to be in place before the click, because the button asks for the file at
    // once.
    files.answer("/maps/bound.shp");
    desk.clickEditor("Boundry_Browse");
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked.front().title, "Grade Group Boundry File Selection");
    EXPECT_EQ(files.asked.front().initialDir, desk.folder());
    files.answer("");  // Cancel keeps the box
    desk.clickEditor("Closed_Browse");
    desk.clickEditor("Clear_Walk");
    desk.clickEditor("OK");
    EXPECT_EQ(desk.value("SELECT GIS_DISTRICTBNDRYFILENAME FROM AGETIER").toString(), "/maps/bound.shp");
    EXPECT_EQ(desk.value("SELECT GIS_WALKBNDRYFILENAME FROM AGETIER").toString(), " ");
    // The cancelled choice left this box empty, and an empty file box is stored as one blank, just
    // like a cleared one.
    EXPECT_EQ(desk.value("SELECT GIS_CLOSEDSTREETFILENAME FROM AGETIER").toString(), " ");
    EXPECT_EQ(desk.value("SELECT DIST_TOSTOP FROM AGETIER").toDouble(), 900);
}

class GradeGroupTripTypes : public ::testing::Test {
protected:
    // Sets up one inactive trip type, a group without trip types (ELEM) and one with a single pair
    // (HIGH). It only inserts, so a test that calls it again must empty the three tables first.
    void SetUp() override {
        desk.db().execute(
            "INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION, ACTIVE) VALUES ('AM', 'Morning', 1), "
            "('PM', 'Afternoon', 1), ('OLD', 'Retired', 0)");
        desk.db().execute(
            "INSERT INTO AGETIER (AGETIER, DESCRIPTION) VALUES ('ELEM', 'Elementary'), "
            "('HIGH', 'High School')");
        desk.db().execute(
            "INSERT INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT) "
            "VALUES ('HIGH', 'PM', 1, 0)");
    }
    // Opens the trip types of a listed group through its editor, so openList() must have been
    // called before. Returns null when there is no editor or the window did not open.
    setup::AgetierTripTypesWindow* openFor(const QString& code) {
        desk.selectByMouse(desk.rowOf(code));
        desk.clickList("Edit");
        desk.clickEditor("Ridekind");
        return desk.editor() ? desk.editor()->findChild<setup::AgetierTripTypesWindow*>() : nullptr;
    }
    void pick(QWidget* window, const char* list, const QString& code) {
        auto* view = window->findChild<ui::MultiColumnList*>(list);
        view->setCurrentRow(view->findRow(code, 0));
    }
    // Both flags as two digits, DEFAULT first: "10" is an ordinary default, "01" a special-needs
    // default, and "none" means that the pair has no row. DEFAULT is an SQL keyword and must stay
    // quoted.
    QString flags(const QString& agetier, const QString& ridekind) {
        const auto r = desk.db().firstRow(db::Sql(
            "SELECT \"DEFAULT\", SPECNEEDS_DEFAULT FROM AGETIER_RIDEKIND WHERE AGETIER = ? AND RIDEKIND = ?",
            {agetier, ridekind}));
        return r ? QStringLiteral("%1%2").arg(r->integer("DEFAULT")).arg(r->integer("SPECNEEDS_DEFAULT"))
                 : QStringLiteral("none");
    }
    CodeTableDesk desk;
};

TEST_F(GradeGroupTripTypes, TripTypesAreOnlyForASavedGroup) {
    desk.openList(setup::agetierTable());
    desk.clickList("Add");
    // A group being added has no row yet that a pair could belong to, so the button is disabled.
    EXPECT_FALSE(desk.editor()->findChild<QWidget*>("Ridekind")->isEnabled());
}

TEST_F(GradeGroupTripTypes, AddSwitchAndRemoveWriteAtOnce) {
    desk.openList(setup::agetierTable());
    // No OK is clicked in this test. Each change is read from the database right after its button,
    // which is what shows that the window writes at once.
    auto* window = openFor("ELEM");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>("Agetier")->text(), "ELEM");
    EXPECT_EQ(window->findChild<ui::MultiColumnList*>("RidekindList")->rowCount(), 2) << "active ones only";
    EXPECT_EQ(window->findChild<ui::MultiColumnList*>("SelRidekindList")->rowCount(), 0);

    pick(window, "RidekindList", "PM");
    desk.click(window, "Add");
    desk.click(window, "Add");  // there already: nothing happens, nothing is said
    EXPECT_EQ(flags("ELEM", "PM"), "10");
    pick(window, "SelRidekindList", "PM");
    // The switch swaps the two flags, so "10" becomes "01". A pair is never left with both or
    // neither by it here.
    desk.click(window, "Toggle");
    EXPECT_EQ(flags("ELEM", "PM"), "01");
    // Only AM is missing at this point, so it is the one pair added. PM would read "10" again if
    // its row were rewritten.
    desk.click(window, "AddAll");
    EXPECT_EQ(flags("ELEM", "AM"), "10");
    EXPECT_EQ(flags("ELEM", "PM"), "01") << "a pair that was there keeps its flags";
    auto* assigned = window->findChild<ui::MultiColumnList*>("SelRidekindList");
    ASSERT_EQ(assigned->rowCount(), 2);
    EXPECT_EQ(assigned->cell(0, 0), "AM") << "defaults first";
    pick(window, "SelRidekindList", "AM");
    desk.click(window, "Remove");
    EXPECT_EQ(flags("ELEM", "AM"), "none");
    // Cleared so that the message read next must come from this click. The removal left nothing
    // selected, which is why the switch has nothing to work on.
    desk.messages.clear();
    desk.click(window, "Toggle");
    EXPECT_EQ(desk.messages.shown().back().title, "No Trip Type Selected - Can't Switch Defaults");
    // The answer is given ahead of the click, since the removal of all pairs asks before it goes
    // on.
    desk.messages.answer(sys::Answer::Yes);
    desk.click(window, "RemoveAll");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM AGETIER_RIDEKIND WHERE AGETIER = 'ELEM'"), 0);
    EXPECT_EQ(flags("HIGH", "PM"), "10") << "another group's rows stay";
}

// Another desktop deletes the grade group or the trip type while the window is open: the add
// writes no pair that names nothing, and says why.
TEST_F(GradeGroupTripTypes, AnAddAfterAnotherDesktopDeletedTheGroupOrTheTripTypeWritesNothing) {
    // What the other desktop deletes, the button pressed afterwards, and the title of the refusal
    // that must follow.
    struct Case {
        const char* deletes;
        const char* button;
        const char* title;
    };
    for (const Case& c :
         {Case{"DELETE FROM RIDEKIND WHERE RIDEKIND = 'PM'", "Add", "Trip Type Not Found"},
          Case{"DELETE FROM AGETIER WHERE TRIM(AGETIER) = 'ELEM'", "Add", "Grade Group Not Found"},
          Case{"DELETE FROM AGETIER WHERE TRIM(AGETIER) = 'ELEM'", "AddAll", "Grade Group Not Found"}}) {
        SCOPED_TRACE(std::string(c.deletes) + " then " + c.button);
        // All cases share one desk, so the rows of the previous pass are cleared before they are
        // inserted again.
        for (const char* table : {"AGETIER_RIDEKIND", "AGETIER", "RIDEKIND"}) {
            desk.db().execute(QStringLiteral("DELETE FROM %1").arg(table));
        }
        SetUp();  // the rows again
        // An old group whose code is stored with a blank is still there.
        desk.db().execute("UPDATE AGETIER SET AGETIER = 'ELEM ' WHERE AGETIER = 'ELEM'");
        desk.openList(setup::agetierTable());
        auto* window = openFor("ELEM ");
        ASSERT_NE(window, nullptr);
        // A first add while everything still exists. It proves that a group stored as 'ELEM ' is
        // found, and that its pair is written under 'ELEM' without the blank, which is where
        // flags() looks.
        pick(window, "RidekindList", "AM");
        desk.click(window, "Add");
        EXPECT_EQ(flags("ELEM", "AM"), "10");
        // Picked before the delete: the list on screen keeps showing PM, so the click below works
        // from a stale selection. The statements that delete the group use TRIM because its code
        // now ends in a blank.
        pick(window, "RidekindList", "PM");
        desk.db().execute(c.deletes);
        desk.messages.clear();
        desk.click(window, c.button);
        ASSERT_FALSE(desk.messages.shown().empty());
        EXPECT_EQ(desk.messages.shown().back().title, c.title);
        EXPECT_EQ(
            desk.count("SELECT COUNT(*) FROM AGETIER_RIDEKIND WHERE AGETIER = 'ELEM' AND RIDEKIND = 'PM'"),
            0);
        // Closes the editor, and its trip-type window with it, so that the next pass opens its
        // own.
        desk.clickEditor("Exit_Run");
    }
}

TEST_F(GradeGroupTripTypes, TheWindowClosesWithTheEditorAndIsReadAfreshForAnotherGroup) {
    auto& list = desk.openList(setup::agetierTable());
    // A QPointer turns null when its window is destroyed, so the check after closing can accept a
    // deleted window as well as a hidden one. A plain pointer would dangle there.
    QPointer<setup::AgetierTripTypesWindow> first = openFor("ELEM");
    ASSERT_TRUE(first);
    desk.clickEditor("Exit_Run");
    // Lets pending close and delete events run before the window is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(!first || !first->isVisible()) << "closed with its editor";
    auto* second = openFor("HIGH");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->agetier(), "HIGH");
    EXPECT_EQ(second->findChild<ui::MultiColumnList*>("SelRidekindList")->rowCount(), 1);
    // AM goes to HIGH and not to ELEM, so the second window does not still work for the group
    // shown first.
    pick(second, "RidekindList", "AM");
    desk.click(second, "Add");
    EXPECT_EQ(flags("HIGH", "AM"), "10");
    EXPECT_EQ(flags("ELEM", "AM"), "none");
    desk.clickEditor("Exit_Run");
    // The group's delete takes its trip types with it.
    desk.selectByMouse(desk.rowOf("HIGH"));
    desk.clickList("Delete");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM AGETIER_RIDEKIND WHERE AGETIER = 'HIGH'"), 0);
    // Only ELEM is left of the two groups.
    EXPECT_EQ(list.rowCount(), 1);
}

class VehicleTypeCapacities : public ::testing::Test {
protected:
    // Two active special needs to choose from. The tests add their own vehicle types, because each
    // needs a different starting state.
    void SetUp() override {
        desk.db().execute(
            "INSERT INTO CAREFLAG (CAREFLAG_CODE, DESCRIPTION, ACTIVE) VALUES ('WHEEL', 'Wheelchair', "
            "1), ('AIDE', 'Needs an aide', 1)");
    }
    // Looks the window up anew at each call and returns null when there is no editor or its
    // capacities are not open. That also makes it the test for whether the button opened anything.
    setup::CapacityListWindow* capacities() {
        auto* e = desk.editor();
        return e ? e->findChild<setup::CapacityListWindow*>() : nullptr;
    }
    // New capacity in the open capacity list.
    void addCapacity(const QString& careflag, const QString& capacity) {
        // Needs an open capacity list. After a refusal the capacity editor is still open, and the
        // caller has to close it before adding another.
        auto* list = capacities();
        ASSERT_NE(list, nullptr);
        desk.click(list, "Add");
        auto* editor = list->editor();
        ASSERT_NE(editor, nullptr);
        editor->findChild<ui::MultiColumnCombo*>("lstCAREFLAG")->setText(careflag);
        editor->findChild<QLineEdit*>("Capacity")->setText(capacity);
        desk.click(editor, "OK");
    }
    qint64 capacityRows(const QString& fleetkind) {
        return desk.count("SELECT COUNT(*) FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ?", {fleetkind});
    }
    CodeTableDesk desk;
};

TEST_F(VehicleTypeCapacities, AnUnsavedTypeMustPassItsChecksAndItsRowsFollowTheSavedCode) {
    desk.db().execute("INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('BUS', 'Big Bus')");
    desk.openList(setup::fleetkindTable());
    desk.clickList("Add");
    // Lower case on purpose: "bus" counts as the stored 'BUS', so the code check ignores case.
    desk.type("Fleetkind", "bus");
    desk.clickEditor("SpecNeed");
    EXPECT_EQ(desk.messages.shown().back().title, "Conflicting Vehicle Type");
    EXPECT_EQ(capacities(), nullptr) << "another type's capacities are not opened";
    desk.type("Fleetkind", "VAN");
    desk.clickEditor("SpecNeed");
    ASSERT_NE(capacities(), nullptr);
    // The vehicle type is not saved yet, but its capacity is already written under the code in the
    // box, VAN. These are the rows that have to follow when the code changes.
    addCapacity("WHEEL", "2");
    EXPECT_EQ(capacityRows("VAN"), 1);
    // The code changes after the capacity was written. The save moves the row from VAN to LFT, so
    // none is left under a code that no vehicle type has.
    desk.type("Fleetkind", "LFT");
    desk.clickEditor("OK");
    EXPECT_EQ(capacityRows("VAN"), 0);
    EXPECT_EQ(capacityRows("LFT"), 1);
    EXPECT_EQ(desk.value("SELECT CAPACITY FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = 'LFT'").toInt(), 2);
}

TEST_F(VehicleTypeCapacities, AnAbandonedTypeTakesItsRowsAndItsWindowsWithIt) {
    desk.openList(setup::fleetkindTable());
    desk.clickList("Add");
    desk.type("Fleetkind", "VAN");
    desk.clickEditor("SpecNeed");
    addCapacity("AIDE", "1");
    QPointer<setup::CapacityListWindow> list = capacities();
    // Shows that the row really was written, so that the 0 after closing means it was taken away.
    EXPECT_EQ(capacityRows("VAN"), 1);
    desk.clickEditor("Exit_Run");
    QApplication::processEvents();
    EXPECT_EQ(capacityRows("VAN"), 0);
    EXPECT_TRUE(!list || !list->isVisible());
}

// Another desktop saves the same new code, with capacities of its own, while this unsaved type
// has capacities under it: whether this one is then abandoned or saved under another code, the
// saved type keeps every row it has.
TEST_F(VehicleTypeCapacities, AnUnsavedTypeLeavesTheRowsOfATypeSavedMeanwhileUnderItsCode) {
    // The two ways an unsaved type can let go of its code: it is abandoned, or it is saved under a
    // different one.
    for (const char* ending : {"Exit_Run", "OK under another code"}) {
        SCOPED_TRACE(ending);
        // Both passes use the same desk, so what the first one left has to go before the second
        // starts.
        desk.db().execute("DELETE FROM FLEETKIND_CAREFLAG");
        desk.db().execute("DELETE FROM trip.FLEETKIND");
        desk.openList(setup::fleetkindTable());
        desk.clickList("Add");
        desk.type("Fleetkind", "VAN");
        desk.clickEditor("SpecNeed");
        addCapacity("WHEEL", "2");
        // The other desktop's type and its AIDE capacity. VAN now holds rows of two owners, WHEEL
        // from this window and AIDE from theirs, so removing or moving everything under VAN would
        // take theirs along.
        desk.db().execute("INSERT INTO trip.FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('VAN', 'Their van')");
        desk.db().execute(
            "INSERT INTO FLEETKIND_CAREFLAG (FLEETKIND, CAREFLAG_CODE, CAPACITY) VALUES ('VAN', 'AIDE', 1)");
        if (QString(ending) == "Exit_Run") {
            desk.clickEditor("Exit_Run");
        } else {
            // The first OK is refused because VAN has been saved by now. The editor stays open, so
            // another code can be typed and saved.
            desk.clickEditor("OK");
            EXPECT_EQ(desk.messages.shown().back().title, "Conflicting Vehicle Type");
            desk.type("Fleetkind", "LFT");
            desk.clickEditor("OK");
            EXPECT_EQ(desk.count("SELECT COUNT(*) FROM trip.FLEETKIND WHERE FLEETKIND = 'LFT'"), 1);
        }
        QApplication::processEvents();
        // AIDE is the row that belongs to the saved type. It must neither be deleted on Exit nor
        // move to LFT.
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = 'VAN' AND "
                             "CAREFLAG_CODE = 'AIDE'"),
                  1);
    }
}

// Another desktop deletes the saved type while its capacities are open: a new capacity is not
// written, where it would wait for the next type of that code.
TEST_F(VehicleTypeCapacities, ACapacityOfATypeDeletedMeanwhileIsNotWritten) {
    // An old type whose code is stored with a blank is still there.
    desk.db().execute("INSERT INTO trip.FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('BUS ', 'Big Bus')");
    desk.openList(setup::fleetkindTable());
    desk.selectByMouse(0);
    desk.clickList("Edit");
    desk.clickEditor("SpecNeed");
    // Adding works while the type exists, although its code is stored as 'BUS '. The row is found
    // under 'BUS', without the blank.
    addCapacity("AIDE", "1");
    EXPECT_EQ(capacityRows("BUS"), 1);
    // Both the type and its capacities go while the capacity list stays open, so the list still
    // shows a row that no longer exists.
    desk.db().execute("DELETE FROM trip.FLEETKIND");
    desk.db().execute("DELETE FROM FLEETKIND_CAREFLAG");
    desk.messages.clear();
    // The capacity editor still opens, as the helper asserts. The refusal comes when the new
    // capacity is confirmed.
    addCapacity("WHEEL", "2");
    ASSERT_FALSE(desk.messages.shown().empty());
    EXPECT_EQ(desk.messages.shown().back().title, "Vehicle Type Not Found");
    EXPECT_EQ(capacityRows("BUS"), 0);
}

TEST_F(VehicleTypeCapacities, TheCapacityEditorRefusesWhatTheTypeCannotTake) {
    desk.db().execute("INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('BUS', 'Big Bus')");
    desk.db().execute(
        "INSERT INTO FLEETKIND_CAREFLAG (FLEETKIND, CAREFLAG_CODE, CAPACITY) VALUES ('BUS', 'WHEEL', 4)");
    desk.openList(setup::fleetkindTable());
    desk.selectByMouse(0);
    desk.clickList("Edit");
    desk.clickEditor("SpecNeed");
    ASSERT_NE(capacities(), nullptr);
    // The box shows the number of capacity rows, not the 4 seats of the one row.
    EXPECT_EQ(capacities()->findChild<QLineEdit*>("TotSel")->text(), "1");
    // One case for each refusal: no code, an unknown code, a code that is already there in another
    // case of letters, and a number with text after it.
    for (const auto& [code, capacity, title] :
         {std::tuple{"", "1", "Blank Special Need"}, std::tuple{"NONE", "1", "Non Existing Special Need"},
          std::tuple{"wheel", "1", "Duplicate Special Need"}, std::tuple{"AIDE", "3x", "Invalid Capacity"}}) {
        addCapacity(code, capacity);
        EXPECT_EQ(desk.messages.shown().back().title, title);
        auto* editor = capacities()->editor();
        ASSERT_NE(editor, nullptr) << "the editor stays";
        // The refused editor has to be closed here, or the next addCapacity() would meet it still
        // open.
        desk.click(editor, "Exit_Run");
    }
    EXPECT_EQ(capacityRows("BUS"), 1);
    // The same rule as for seat numbers: "words" has no number in front and is saved as 0, while
    // "3x" above was refused.
    addCapacity("AIDE", "words");
    EXPECT_EQ(desk.value("SELECT CAPACITY FROM FLEETKIND_CAREFLAG WHERE CAREFLAG_CODE = 'AIDE'").toInt(), 0);
    EXPECT_EQ(capacities()->rowCount(), 2);
}

TEST_F(VehicleTypeCapacities, EditOfARowRemovedElsewhereSaysSoAndRefreshes) {
    desk.db().execute("INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('BUS', 'Big Bus')");
    desk.db().execute(
        "INSERT INTO FLEETKIND_CAREFLAG (FLEETKIND, CAREFLAG_CODE, CAPACITY) VALUES ('BUS', 'WHEEL', 4)");
    desk.openList(setup::fleetkindTable());
    desk.selectByMouse(0);
    desk.clickList("Edit");
    desk.clickEditor("SpecNeed");
    auto* list = capacities();
    ASSERT_NE(list, nullptr);
    // The row is selected while it still exists and deleted behind the list afterwards, so the
    // click on Edit acts on a row that is gone.
    list->findChild<ui::MultiColumnList*>("ItemList")->setCurrentRow(0);
    desk.db().execute("DELETE FROM FLEETKIND_CAREFLAG");
    desk.click(list, "Edit");
    EXPECT_EQ(desk.messages.shown().back().title, "Special Need Not Found");
    // No editor opens for the lost row, and the list is read again, which leaves it empty.
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(list->rowCount(), 0);
}

TEST_F(VehicleTypeCapacities, TheDeleteOfATypeTakesItsCapacitiesInOneTransaction) {
    desk.db().execute(
        "INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('BUS', 'Big Bus'), ('VAN', 'Van')");
    desk.db().execute(
        "INSERT INTO FLEETKIND_CAREFLAG (FLEETKIND, CAREFLAG_CODE, CAPACITY) VALUES ('BUS', 'WHEEL', "
        "4), ('VAN', 'WHEEL', 1)");
    // A write of the trip file that fails after the capacities went: nothing of the delete stays.
    desk.db().execute(
        "CREATE TRIGGER trip.refuse_van BEFORE DELETE ON FLEETKIND WHEN old.FLEETKIND = 'VAN' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    desk.openList(setup::fleetkindTable());
    // The trigger applies to VAN alone, so this delete goes through and shows that type and
    // capacities normally leave together.
    desk.selectByMouse(desk.rowOf("BUS"));
    desk.clickList("Delete");
    EXPECT_EQ(capacityRows("BUS"), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM FLEETKIND WHERE FLEETKIND = 'BUS'"), 0);
    // Looked up by code, because the list has changed since BUS was deleted.
    desk.selectByMouse(desk.rowOf("VAN"));
    desk.clickList("Delete");
    EXPECT_NE(desk.endedWith, -1) << "the failed write is reported and the program ends";
    // The shut-down closed the connections; the files tell what stayed.
    auto routing = db::Connection::open(desk.folder() + "zivavid.mdb");
    // The capacities are deleted before the type, so a row found here means that their delete was
    // rolled back. Without one transaction around both, VAN would remain with no capacities.
    EXPECT_EQ(routing->scalar("SELECT COUNT(*) FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = 'VAN'").toInt(), 1)
        << "the capacities came back with the failed delete";
    EXPECT_EQ(routing->scalar("SELECT COUNT(*) FROM FLEETKIND WHERE FLEETKIND = 'VAN'").toInt(), 1);
}

}  // namespace
}  // namespace zv::test
