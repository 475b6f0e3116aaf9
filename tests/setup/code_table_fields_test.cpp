// The further fields and checks of single code tables: time zones, school-type colours, the grade
// group of a grade, trip types and eligibility flags.

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/colours.h"
#include "platform/ui/multi_column_combo.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_tables.h"
#include "setup/codetables/color_dialog.h"
#include "setup/codetables/colour_swatch.h"
#include "tests/setup/code_table_desk.h"

namespace zv::test {
namespace {

// Answers the colour question without a dialog. It installs itself when built and puts the former
// chooser back when destroyed, so two of them must be nested or follow each other, never overlap.
class ScriptedColours final : public ui::ColourChooser {
public:
    explicit ScriptedColours(std::optional<QColor> answer)
        : m_answer(answer), m_previous(ui::setColourChooser(this)) {}
    ~ScriptedColours() override { ui::setColourChooser(m_previous); }
    std::optional<QColor> choose(const QColor& initial) override {
        // Keeps the colour that the dialog would have opened with, so a test can check it.
        asked.push_back(initial);
        return m_answer;
    }
    std::vector<QColor> asked;

private:
    // An empty answer stands for Cancel.
    std::optional<QColor> m_answer;
    ui::ColourChooser* m_previous;
};

QString lastTitle(const CodeTableDesk& d) {
    return d.messages.shown().empty() ? QString() : d.messages.shown().back().title;
}

TEST(TimeZones, ChecksRunStartEndNameThenRangeAsTimesOfDay) {
    CodeTableDesk d;
    d.openList(setup::clockbeltTable());
    d.clickList("Add");
    struct Step {
        const char* start;
        const char* end;
        const char* name;
        const char* title;
        QStringList marked;
    };
    // The steps leave later fields wrong too, which proves the order: with all three blank only
    // the start is reported. An end that is no time counts like a blank one, a name of blanks
    // counts as blank, and 10:00 PM to 2:00 AM is refused because a zone cannot run past midnight.
    const std::vector<Step> steps = {
        {"", "", "", "Invalid Start Time", {"StartTime"}},
        {"7:00 AM", "", "", "Invalid End Time", {"EndTime"}},
        {"7:00 AM", "nonsense", "Morning", "Invalid End Time", {"EndTime"}},
        {"7:00 AM", "8:00 AM", "   ", "Blank Time Zone", {"Clockbelt_Name"}},
        {"10:00 PM", "2:00 AM", "Late", "Invalid Time Range", {"StartTime", "EndTime"}},
    };
    for (const Step& s : steps) {
        d.messages.clear();
        // All three boxes are typed again in each step, as the refused window stays open with the
        // old texts.
        d.type("StartTime", s.start);
        d.type("EndTime", s.end);
        d.type("Clockbelt_Name", s.name);
        d.clickEditor("OK");
        EXPECT_EQ(lastTitle(d), s.title);
        for (const QString& name : s.marked) {
            EXPECT_TRUE(d.marked(name)) << s.title << " " << name.toStdString();
        }
        // The cursor goes to the first of the marked boxes, which for a bad range is the start.
        EXPECT_TRUE(d.editor()->findChild<QWidget*>(s.marked.first())->hasFocus()) << s.title;
    }
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CLOCKBELTS"), 0);
    // 9:00 AM sorts after 10:00 AM as text; as times it comes first. Equal times pass too.
    d.messages.clear();
    d.type("StartTime", "9:00 AM");
    d.type("EndTime", "10:00 AM");
    d.type("Clockbelt_Name", " Morning ");
    d.clickEditor("OK");
    EXPECT_TRUE(d.messages.shown().empty()) << lastTitle(d).toStdString();
    // Times are stored in 24-hour form with seconds and the name is trimmed. The colour nobody
    // chose is blue: 255 * 65536 = 16711680, with red in the low byte.
    EXPECT_EQ(d.value("SELECT STARTTIME || '-' || ENDTIME || '-' || BARCOLOR FROM CLOCKBELTS WHERE "
                      "CLOCKBELT_NAME = 'Morning'")
                  .toString(),
              "09:00:00-10:00:00-16711680");
    // The list turns the stored 09:00:00 back into a 12-hour time and keeps the seconds.
    EXPECT_EQ(d.list().findChild<QAbstractItemView*>("ItemList")->model()->index(0, 1).data().toString(),
              "9:00:00 AM");
}

TEST(TimeZones, ANameTakenByAnotherZoneIsRefusedOnAddAndRename) {
    CodeTableDesk d;
    // Both zones are seeded with the same hours, so the name is the only thing that can clash.
    d.seed(setup::clockbeltTable(), "Early");
    d.seed(setup::clockbeltTable(), "Late");
    d.openList(setup::clockbeltTable());
    d.selectByMouse(d.rowOf("Late"));
    d.clickList("Edit");
    EXPECT_TRUE(d.editor()->findChild<QWidget*>("Clockbelt_Name")->hasFocus());
    // Differs from Early only in case, and still counts as the same name.
    d.type("Clockbelt_Name", "early");
    d.clickEditor("OK");
    EXPECT_EQ(lastTitle(d), "Conflicting Time Zone");
    EXPECT_TRUE(
        d.messages.sawText("Oops, you have entered a Time Zone that is already being used by another Time "
                           "Zone.  Please change the Time Zone."));
    EXPECT_TRUE(d.marked("Clockbelt_Name"));
    // Renaming to its own name in another case is no clash.
    d.messages.clear();
    d.type("Clockbelt_Name", "LATE");
    d.clickEditor("OK");
    EXPECT_TRUE(d.messages.shown().empty());
    // The inner SELECT sorts the names, since group_concat alone promises no order. Early must be
    // unchanged.
    EXPECT_EQ(
        d.value("SELECT group_concat(CLOCKBELT_NAME) FROM (SELECT CLOCKBELT_NAME FROM CLOCKBELTS ORDER BY 1)")
            .toString(),
        "Early,LATE");
}

// The database folds the case of ASCII letters only: "Été" and "ÉTÉ" are two names there, so a
// rename of one to the other is a clash, refused like any other, not a failed write.
TEST(TimeZones, ARenameToANameThatDiffersInTheCaseOfAnAccentedLetterIsAClash) {
    CodeTableDesk d;
    d.seed(setup::clockbeltTable(), QStringLiteral("Été"));
    d.seed(setup::clockbeltTable(), QStringLiteral("ÉTÉ"));
    d.openList(setup::clockbeltTable());
    d.selectByMouse(d.rowOf(QStringLiteral("Été")));
    d.clickList("Edit");
    // Set, not typed: the test's key strokes cover ASCII only.
    const auto name = [&](const QString& text) {
        // Looks the box up anew on each call and replaces its whole text.
        d.editor()->findChild<QLineEdit*>("Clockbelt_Name")->setText(text);
    };
    name(QStringLiteral("ÉTÉ"));
    d.clickEditor("OK");
    EXPECT_EQ(d.endedWith, -1) << "the program goes on";
    EXPECT_EQ(lastTitle(d), "Conflicting Time Zone");
    // The refused rename must leave both zones in place.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CLOCKBELTS"), 2);
    // A name of its own in another case is still no clash.
    d.messages.clear();
    // To the database this is a third name: its first letter differs from that of both stored
    // names, and only the T is folded. So no row stands in the way.
    name(QStringLiteral("éTÉ"));
    d.clickEditor("OK");
    EXPECT_TRUE(d.messages.shown().empty());
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM CLOCKBELTS WHERE CLOCKBELT_NAME = 'éTÉ'"), 1);
}

TEST(SchoolTypes, TheColourIsBlueUnlessChosenAndACancelKeepsIt) {
    CodeTableDesk d;
    // One colour is missing and the other is 0, which is black. The two must not be mixed up.
    d.db().execute(
        "INSERT INTO CAMPUSKIND (CAMPUSKIND, DESCRIPTION, BARCOLOR) VALUES ('OLD', 'x', NULL), "
        "('BLACK', 'y', 0)");
    d.openList(setup::campuskindTable());
    auto* view = d.list().findChild<QAbstractItemView*>("ItemList");
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), "Bar Color");
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), "Status");
    const auto cell = [&](const QString& code) {
        // The colour is the cell's background, not its text, and column 2 is the one headed Bar
        // Color.
        return view->model()->index(d.rowOf(code), 2).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(cell("OLD"), QColor(0, 0, 255));
    EXPECT_EQ(cell("BLACK"), QColor(0, 0, 0));

    {
        // The block ends the life of this chooser before the next one is installed.
        ScriptedColours cancel(std::nullopt);
        d.clickList("Add");
        d.type("Campuskind", "ELEM");
        QTest::mouseDClick(d.editor()->findChild<QWidget*>("BarColor"), Qt::LeftButton);
        // Asserted, because front() on an empty list would be undefined.
        ASSERT_EQ(cancel.asked.size(), 1u);
        EXPECT_EQ(cancel.asked.front(), QColor(0, 0, 255));
        d.clickEditor("OK");
    }
    // Cancel kept the default, and the save writes it as a real value: 255 * 65536 = 16711680.
    EXPECT_EQ(d.value("SELECT BARCOLOR FROM CAMPUSKIND WHERE CAMPUSKIND = 'ELEM'").toLongLong(), 16711680);

    {
        ScriptedColours red(QColor(255, 0, 0));
        d.selectByMouse(d.rowOf("OLD"));
        d.clickList("Edit");
        auto* swatch = d.editor()->findChild<setup::ColourSwatch*>("BarColor");
        swatch->setFocus();
        // The space bar opens the chooser as a double click does, once the swatch has the focus.
        QTest::keyClick(swatch, Qt::Key_Space);
        // Pure red is 255, as red takes the low byte.
        EXPECT_EQ(swatch->stored(), 255);
        d.clickEditor("Exit_Run");
        // The column must still be NULL. Neither the red that was chosen nor the blue shown in
        // place of NULL may reach the row.
        EXPECT_TRUE(d.value("SELECT BARCOLOR FROM CAMPUSKIND WHERE CAMPUSKIND = 'OLD'").isNull())
            << "a colour chosen and then Exit writes nothing";
        d.selectByMouse(d.rowOf("OLD"));
        d.clickList("Edit");
        QTest::mouseDClick(d.editor()->findChild<QWidget*>("BarColor"), Qt::LeftButton);
        d.clickEditor("OK");
    }
    EXPECT_EQ(d.value("SELECT BARCOLOR FROM CAMPUSKIND WHERE CAMPUSKIND = 'OLD'").toLongLong(), 255);
    EXPECT_EQ(d.endedWith, -1);
}

TEST(ColourDialog, ACancelLeavesTheColourAndAChoiceStoresRedInTheLowByte) {
    setup::CColorDialog fresh;
    EXPECT_EQ(fresh.Color, 0);
    EXPECT_EQ(fresh.Flags, 3);
    EXPECT_EQ(fresh.hWndParent, 0);
    {
        ScriptedColours cancel(std::nullopt);
        fresh.Color = 16711680;
        // On Cancel the result is false and the colour set before the call stays.
        EXPECT_FALSE(fresh.Show());
        EXPECT_EQ(fresh.Color, 16711680);
    }
    ScriptedColours green(QColor(1, 2, 3));
    EXPECT_TRUE(fresh.Show());
    // Three different parts would show a swapped order: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(fresh.Color, 1 + 2 * 256 + 3 * 65536);
}

TEST(Grades, TheGradeGroupMustBeARowOfAgetierAndIsStoredTrimmed) {
    CodeTableDesk d;
    // One group is active and one is not, so the combo and the check on saving can be told apart:
    // the combo leaves OLDGRP out, but the save takes it.
    d.db().execute(
        "INSERT INTO AGETIER (AGETIER, DESCRIPTION, ACTIVE) VALUES ('K5', 'Kinder', 1), "
        "('OLDGRP', 'Retired', 0)");
    d.openList(setup::gradeTable());
    d.clickList("Add");
    auto* combo = d.editor()->findChild<QComboBox*>("cmbAgetier");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1) << "the combo offers the active groups only";
    d.type("Grade", "01");
    // No group has been picked yet, so the grade is refused for its group although its code is
    // fine.
    d.clickEditor("OK");
    EXPECT_EQ(lastTitle(d), "Invalid Grade Group ID");
    EXPECT_TRUE(d.marked("cmbAgetier"));
    EXPECT_TRUE(combo->hasFocus());

    // Picking a group shows its description and clears the mark, which a later key check leaves alone.
    combo->showPopup();
    // Item views take mouse events on their viewport, so the click goes there, at the middle of
    // the first entry.
    const QRect first = combo->view()->visualRect(combo->view()->model()->index(0, 0));
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(combo->currentText(), "K5");
    EXPECT_EQ(d.editor()->findChild<QLineEdit*>("AgetierDesc")->text(), "Kinder");
    d.messages.clear();
    // The group is valid now and the code is blank, so only the code's box may be marked.
    d.type("Grade", "");
    d.clickEditor("OK");
    EXPECT_EQ(lastTitle(d), "Blank Grade");
    EXPECT_TRUE(d.marked("Grade"));
    EXPECT_FALSE(d.marked("cmbAgetier"));

    // An inactive group typed by hand passes; it is stored without the blanks around it.
    d.messages.clear();
    d.type("Grade", "01");
    // Typed with blanks around it, the group must still be found in AGETIER and be stored without
    // them.
    d.type("cmbAgetier", " OLDGRP ");
    d.clickEditor("OK");
    EXPECT_TRUE(d.messages.shown().empty()) << lastTitle(d).toStdString();
    EXPECT_EQ(d.value("SELECT AGETIER FROM GRADE WHERE GRADE = '01'").toString(), "OLDGRP");

    // A stored group that has no row opens with NOT FOUND and cannot be saved.
    d.db().execute("UPDATE GRADE SET AGETIER = 'GONE'");
    d.selectByMouse(0);
    d.clickList("Edit");
    // The text only informs. The save makes its own check and refuses the group below.
    EXPECT_EQ(d.editor()->findChild<QLineEdit*>("AgetierDesc")->text(), "NOT FOUND");
    d.clickEditor("OK");
    EXPECT_EQ(lastTitle(d), "Invalid Grade Group ID");
    // Clearing the combo and leaving it empties the description.
    d.type("cmbAgetier", "");
    // The key goes to the line edit inside the combo, which is the part that has the text cursor.
    // Tab leaves the box, and the description follows.
    QTest::keyClick(d.editor()->findChild<QComboBox*>("cmbAgetier")->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(d.editor()->findChild<QLineEdit*>("AgetierDesc")->text(), "");
}

TEST(TripTypes, ANewTypeIsAPickupWithAuditAndAnUnknownCategoryIsKept) {
    CodeTableDesk d;
    d.openList(setup::ridekindTable());
    d.clickList("Add");
    EXPECT_TRUE(d.editor()->findChild<QRadioButton*>("Pickup")->isChecked());
    EXPECT_EQ(d.editor()->findChild<QLineEdit*>("Ridekind")->maxLength(), 20);
    d.type("Ridekind", "AM");
    d.clickEditor("OK");
    const auto row = [&](const char* columns) {
        // The caller passes any SQL expression over the row's columns. Joining with || gives NULL
        // as soon as one part is NULL, which reads here as an empty text.
        return d
            .value(
                QStringLiteral("SELECT %1 FROM RIDEKIND WHERE RIDEKIND = 'AM'").arg(QLatin1String(columns)))
            .toString();
    };
    // The four digits are category 0 for a pickup, two flags that are off, and active. DEFAULT is
    // an SQL keyword, so the column name needs its quotes.
    EXPECT_EQ(row("CATEGORY || \"DEFAULT\" || SPECNEEDS_DEFAULT || ACTIVE"), "0001");
    EXPECT_EQ(row("CREATEDBY || ' ' || CREATEDDT"), "USER 2025-09-02 07:05:00");
    // A new row has no last changer, and coalesce makes the NULL visible as a word.
    EXPECT_EQ(row("coalesce(CHANGEDBY, 'none')"), "none");

    // No radio button stands for 7, so the window opens with none of the four chosen.
    d.db().execute("UPDATE RIDEKIND SET CATEGORY = 7");
    // The clock counts in milliseconds, so this is one minute: 07:05 becomes 07:06.
    d.clock.advance(60'000);
    d.selectByMouse(0);
    d.clickList("Edit");
    for (const char* option : {"Pickup", "Dropoff", "TransferOn", "TransferOff"}) {
        EXPECT_FALSE(d.editor()->findChild<QRadioButton*>(option)->isChecked()) << option;
    }
    d.click(d.editor(), "Default");
    d.clickEditor("OK");
    // Category 7 is kept because no button was chosen, and the click has turned the second value
    // from 0 to 1.
    EXPECT_EQ(row("CATEGORY || \"DEFAULT\""), "71");
    // The change gets the new time, while the time of creation stays as it was.
    EXPECT_EQ(row("CHANGEDBY || ' ' || CHANGEDDT || ' ' || CREATEDDT"),
              "USER 2025-09-02 07:06:00 2025-09-02 07:05:00");

    d.selectByMouse(0);
    d.clickList("Edit");
    d.click(d.editor(), "Dropoff");
    d.clickEditor("OK");
    // Once a button is chosen, its own value replaces the unknown one.
    EXPECT_EQ(row("CATEGORY"), "1");
}

TEST(TripTypes, DeletingATypeTakesTheGradeGroupsRowsWithIt) {
    CodeTableDesk d;
    d.seed(setup::ridekindTable(), "AM");
    d.seed(setup::ridekindTable(), "PM");
    // The same group uses both types, so deleting by group instead of by type would take PM as
    // well.
    d.db().execute(
        "INSERT INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\") VALUES ('K5', 'AM', 1), "
        "('K5', 'PM', 1)");
    d.openList(setup::ridekindTable());
    d.selectByMouse(d.rowOf("AM"));
    d.clickList("Delete");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM RIDEKIND"), 1);
    EXPECT_EQ(d.value("SELECT group_concat(RIDEKIND) FROM AGETIER_RIDEKIND").toString(), "PM");
    // A refused delete keeps them.
    d.addDependent("STOP_RIDEKIND", "RIDEKIND", "PM");
    d.selectByMouse(d.rowOf("PM"));
    d.clickList("Delete");
    EXPECT_EQ(lastTitle(d), "Cannot Delete - Trip Type Has Stops Assigned to it");
    // The rows of the group must not be removed before the references have been checked, or must
    // come back on a refusal.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM AGETIER_RIDEKIND"), 1);
}

TEST(Eligibility, TheTwoFlagsLoadAndSave) {
    CodeTableDesk d;
    d.db().execute(
        "INSERT INTO ELIGIBILITY (ELIGIBILITY, DESCRIPTION, ELIGIBLE, UPDATE_ELIGIBILITY) VALUES "
        "('ELIGIBLE', 'Rides', 1, 1)");
    d.openList(setup::eligibilityTable());
    d.clickList("Add");
    EXPECT_FALSE(d.editor()->findChild<QCheckBox*>("Eligible")->isChecked());
    d.type("Eligibility", "HAZARD");
    // Only the second flag is clicked, so the joined result is 01 and swapped columns would show.
    d.click(d.editor(), "UPDATE_ELIGIBILITY");
    d.clickEditor("OK");
    EXPECT_EQ(d.value("SELECT ELIGIBLE || UPDATE_ELIGIBILITY FROM ELIGIBILITY WHERE ELIGIBILITY = 'HAZARD'")
                  .toString(),
              "01");
    // A reserved code opens and saves like any other.
    d.selectByMouse(d.rowOf("ELIGIBLE"));
    d.clickList("Edit");
    EXPECT_TRUE(d.editor()->findChild<QCheckBox*>("Eligible")->isChecked());
    // The code starts with both flags on and active. Two clicks turn off the first flag and the
    // active mark, which gives 010.
    d.click(d.editor(), "Eligible");
    d.click(d.editor(), "Active");
    d.clickEditor("OK");
    EXPECT_EQ(d.value("SELECT ELIGIBLE || UPDATE_ELIGIBILITY || ACTIVE FROM ELIGIBILITY WHERE ELIGIBILITY = "
                      "'ELIGIBLE'")
                  .toString(),
              "010");
    // The row is looked up again because the list now holds HAZARD as well. Column 2 shows the
    // status.
    EXPECT_EQ(d.list()
                  .findChild<QAbstractItemView*>("ItemList")
                  ->model()
                  ->index(d.rowOf("ELIGIBLE"), 2)
                  .data()
                  .toString(),
              "InActive");
}

}  // namespace
}  // namespace zv::test
