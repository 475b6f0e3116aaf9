/*
 * Drives the school editor through its controls and then compares messages, boxes and database
 * rows. Each test builds its own desk, opens a school through the search window or a new one with
 * cmdNew, types, and presses cmdOK; the checks then read the routing database directly. Tests that
 * need the map call startMap first, and the desk records the requests the editor sends. Several
 * tests save more than once in the same open editor, because what it remembers between saves is
 * the point under test.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QClipboard>

#include "places/schools/school_editor.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "tests/places/school_desk.h"
#include "tests/support/queries.h"
#include "tests/support/widget_driving.h"

using namespace zv;

namespace {

// Every column of every school row, to show that a refusal writes nothing.
QStringList schoolRows(test::SchoolDesk& desk) {
    // The fixed order lets two snapshots be compared as plain lists.
    return test::rowTexts(desk.routing(), "SELECT * FROM SCHOOL ORDER BY SCHOOL");
}

using test::ticked;

}  // namespace

// A bad entry marks its box, keeps the window and the typing, and writes nothing.
TEST(SchoolEditor, ABadEntryMarksItsBoxKeepsTheTypingAndWritesNothing) {
    struct Case {
        const char* name;
        QString school;  // "" for a new school
        std::vector<std::pair<QString, QString>> typing;
        const char* title;
        const char* marked;
        QString codeAfter;  // what the code box shows after the refusal
    };
    // Codes are compared without regard to case or a leading blank: "e001" clashes with E001, "
    // E002" with E002, and "m001" even with the school's own M001. These refusals leave the code
    // as typed; only the rename with students riding puts the old code, M001, back.
    const Case cases[] = {
        {"no address",
         "",
         {{"txtSchool", "N1"}, {"txtSchoolName", "New"}},
         "First Line of Address is Required",
         "txtADDR1",
         "N1"},
        {"no code",
         "",
         {{"txtSchoolName", "New"}, {"txtADDR1", "1 Elm St"}},
         "School Code is Required",
         "txtSchool",
         ""},
        {"code of another school, other case",
         "",
         {{"txtSchool", "e001"}, {"txtSchoolName", "New"}, {"txtADDR1", "1 Elm St"}},
         "School Code is not Unique",
         "txtSchool",
         "e001"},
        {"renamed to another school's code",
         "M001",
         {{"txtSchool", " E002"}},
         "School Code is not Unique",
         "txtSchool",
         " E002"},
        {"case-only change is not unique",
         "M001",
         {{"txtSchool", "m001"}},
         "School Code is not Unique",
         "txtSchool",
         "m001"},
        {"renamed while students ride",
         "M001",
         {{"txtSchool", "M009"}},
         "UNABLE TO CHANGE SCHOOL CODE",
         "txtSchool",
         "M001"},
        {"no name",
         "",
         {{"txtSchool", "N1"}, {"txtADDR1", "1 Elm St"}},
         "School Name is Required",
         "txtSchoolName",
         "N1"},
        {"bell time that is no time",
         "E002",
         {{"BELLTIME3", "25:99"}},
         "Bell Time is Invalid",
         "BELLTIME3",
         "E002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new desk for each case starts with no messages shown, which the count of exactly one
        // below depends on.
        test::SchoolDesk desk;
        if (c.school.isEmpty()) {
            desk.click(&desk.search(), "cmdNew");
        } else {
            desk.editSchool(c.school);
        }
        places::SchoolEditor* editor = desk.editor();
        ASSERT_NE(editor, nullptr);
        for (const auto& [box, text] : c.typing) {
            desk.type(editor, box, text);
        }
        // Taken after the typing and just before cmdOK, so a difference could only come from the
        // refused save.
        const QStringList before = schoolRows(desk);
        desk.click(editor, "cmdOK");
        // ASSERT rather than EXPECT, since front() on an empty list is undefined.
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown().front().title, QString::fromUtf8(c.title));
        EXPECT_TRUE(ui::isMarkedInvalid(editor->findChild<QWidget*>(c.marked)));
        EXPECT_EQ(schoolRows(desk), before);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(desk.text(editor, "txtSchool"), c.codeAfter);
        for (const auto& [box, text] : c.typing) {
            // The code box was checked against codeAfter above, as one refusal resets it; the
            // other boxes must still hold what was typed.
            if (box != "txtSchool") {
                EXPECT_EQ(desk.text(editor, box), text) << box.toStdString();
            }
        }
    }
}

TEST(SchoolEditor, RenamingCarriesGradeGroupsTripTypesAndRunsAlong) {
    test::SchoolDesk desk;
    // A school with students cannot change its code, as the refusal cases show, so M001's students
    // move to E001 before the editor opens.
    desk.routing().execute(db::Sql("UPDATE STUDENT SET SCHOOL = 'E001' WHERE SCHOOL = 'M001'"));
    desk.routing().execute(db::Sql("UPDATE STOP SET SCHOOL = 'E001' WHERE SCHOOL = 'M001'"));
    desk.routing().execute(
        db::Sql("INSERT INTO RUN (RUN, SCHOOL, RIDEKIND) VALUES ('M001AM', 'M001', 'AM')"));
    // Counted after the insert, so there is at least one run to carry along, however many the demo
    // data already holds.
    const qint64 runs = desk.count("SELECT COUNT(*) FROM RUN WHERE SCHOOL = 'M001'");
    desk.editSchool("M001");
    places::SchoolEditor* editor = desk.editor();
    desk.type(editor, "txtSchool", "M002");
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("School has been saved.") || desk.messages.shown().empty());
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = 'M002'"), 1);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = 'M002'"), 1);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = 'M002'"), 2);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM RUN WHERE SCHOOL = 'M002'"), runs);
    // No row may stay under the old code: the rename moves rows and does not copy them.
    for (const char* table : {"SCHOOL", "SCHOOL_AGETIER", "SCHOOL_AGETIER_RIDEKIND", "RUN"}) {
        EXPECT_EQ(desk.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHOOL = 'M001'").arg(table)), 0)
            << table;
    }
    // Later saves find the row under its new code; the list shows it.
    desk.type(editor, "txtPrincipal", "Ms. Grant");
    desk.click(editor, "cmdOK");
    EXPECT_EQ(desk.value("SELECT Principal FROM SCHOOL WHERE SCHOOL = 'M002'").toString(), "Ms. Grant");
    EXPECT_GE(desk.search().findChild<ui::MultiColumnList*>("lstSchool")->findRow("M002"), 0);
}

TEST(SchoolEditor, ActiveIsComparedWithTheLastSave) {
    test::SchoolDesk desk;
    desk.editSchool("E002");
    places::SchoolEditor* editor = desk.editor();
    const QString stampBefore = desk.value("SELECT STATUSCHGDT FROM SCHOOL WHERE SCHOOL = 'E002'").toString();
    desk.click(editor, "cmdOK");  // untouched: ACTIVE and STATUSCHGDT stay
    EXPECT_EQ(desk.value("SELECT STATUSCHGDT FROM SCHOOL WHERE SCHOOL = 'E002'").toString(), stampBefore);

    editor->findChild<ui::Tabs*>("SSTab1")->showTab(2);
    desk.click(editor, "chkACTIVE");
    desk.click(editor, "cmdOK");
    EXPECT_EQ(desk.value("SELECT ACTIVE FROM SCHOOL WHERE SCHOOL = 'E002'").toInt(), 0);
    // Moving the clock between the two saves gives them different stamps, so the value checked
    // below tells the second save from the first.
    desk.clock.advance(60000);
    desk.click(editor, "chkACTIVE");
    // ACTIVE was 1 when the editor opened and 0 after the first save. Compared with the opening
    // value, this save would see no change and leave STATUSCHGDT alone; compared with the last
    // save, it sees 0 become 1 and stamps it.
    desk.click(editor, "cmdOK");
    EXPECT_EQ(desk.value("SELECT ACTIVE FROM SCHOOL WHERE SCHOOL = 'E002'").toInt(), 1);
    EXPECT_EQ(desk.value("SELECT STATUSCHGDT FROM SCHOOL WHERE SCHOOL = 'E002'").toString(),
              "2025-09-02 07:06:00");
}

TEST(SchoolEditor, APastedPickIsStoredByTheNextSaveAndOnlyBySaveThatUsedIt) {
    test::SchoolDesk desk;
    desk.startMap();
    desk.editSchool("E002");
    places::SchoolEditor* editor = desk.editor();
    const QString address = desk.text(editor, "txtADDR1");

    // Get Address From Map empties the clipboard and opens the tool.
    QGuiApplication::clipboard()->setText("something else");
    desk.click(editor, "btnFindAddr");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // The requests arrive some time after the click, hence the wait. The ASSERT also guards the
    // index 1 below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.requests.size() == 2u; }, 5000));
    EXPECT_EQ(desk.requests[1].script, "FindAddr_Open");

    // A text that is no pick changes nothing.
    for (const char* text : {"150 MAIN ST|east|10|", "150 MAIN ST|1|2", ""}) {
        // A pick has the form address|x|y| with numbers for x and y. The first text has "east" for
        // a number, and the second lacks the closing bar.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        desk.click(editor, "Clip");
        EXPECT_EQ(desk.text(editor, "txtADDR1"), address) << text;
    }

    // The same first line as stored: the position is still stored at the next save.
    QGuiApplication::clipboard()->setText(address + "|1234.5|987.25|");
    desk.click(editor, "Clip");
    // The box is ticked as soon as the pick is pasted, before anything is saved.
    EXPECT_TRUE(ticked(editor, "chkGEOCODED"));
    desk.click(editor, "cmdOK");
    // Both 1234.5 and 987.25 have exact binary values, so comparing doubles for equality is sound
    // here.
    EXPECT_EQ(desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = 'E002'").toDouble(), 1234.5);
    EXPECT_EQ(desk.value("SELECT YPOS FROM SCHOOL WHERE SCHOOL = 'E002'").toDouble(), 987.25);
    // The pick already supplied a position, so the save has no reason to ask about the map.
    EXPECT_FALSE(desk.messages.sawText("Would you like to find the school on the map?"));

    // A later address is not stored at the earlier pick's position: the map step asks.
    desk.type(editor, "txtADDR1", "77 Other Rd");
    // The answer has to be in place before the click, because the question comes up during the
    // save.
    desk.messages.answer(sys::Answer::No);
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("Would you like to find the school on the map?"));
    EXPECT_EQ(desk.value("SELECT ADDR1 FROM SCHOOL WHERE SCHOOL = 'E002'").toString(), "77 Other Rd");
    // Answering No saves the address but leaves the earlier position in the row; only the tick is
    // gone.
    EXPECT_EQ(desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = 'E002'").toDouble(), 1234.5);
    EXPECT_FALSE(ticked(editor, "chkGEOCODED"));
}

TEST(SchoolEditor, WithoutAMapTheButtonsSaySoAndTheProgramGoesOn) {
    test::SchoolDesk desk;
    desk.editSchool("E002");
    places::SchoolEditor* editor = desk.editor();
    desk.click(editor, "btnFindAddr");
    desk.click(editor, "cmdShowSchools");
    // The messages may come after the clicks have returned, so the test waits until there is one
    // for each button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.messages.shown().size() == 2u; }, 5000));
    for (const auto& m : desk.messages.shown()) {
        EXPECT_EQ(m.title, "Unable to find ArcView");
    }
    EXPECT_EQ(desk.endedWith, -1);
    EXPECT_TRUE(editor->isVisible());
}

TEST(SchoolEditor, GeocodingAfterASaveReloadsLocatedOnMapFromTheRow) {
    test::SchoolDesk desk;
    desk.routing().execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = 'Y'"));  // locate without asking
    desk.startMap();
    // Plays the map's part and must be set before the save that sends the request. Match.txt is
    // written before GeoDone.txt and the reply goes out last, so the result is complete by the
    // time either signal is seen. Calls to other scripts just get an OK.
    desk.answer = [&](const std::shared_ptr<maplink::MapCall>& call) {
        if (call->request().script.startsWith("Geo.")) {
            // The map finds nothing for the new address: the school loses its position.
            sys::writeFileAtomically(desk.ctx.paths.progPath + "Match.txt", "KEY,X,Y,MATCH\r\n");
            sys::writeFileAtomically(desk.ctx.paths.progPath + "GeoDone.txt", "Done\r\n");
        }
        call->reply(maplink::MapReply::okay());
    };
    desk.editSchool("E001");
    places::SchoolEditor* editor = desk.editor();
    // The school has to start with a position, or the cleared tick at the end would prove nothing.
    EXPECT_TRUE(ticked(editor, "chkGEOCODED"));
    desk.type(editor, "txtADDR1", "9 Nowhere Rd");
    desk.click(editor, "cmdOK");
    EXPECT_TRUE(desk.messages.shown().empty());
    // Exactly one request: the save alone turned to the map, and its third argument names the
    // school just saved.
    ASSERT_EQ(desk.requests.size(), 1u);
    EXPECT_TRUE(desk.requests[0].text(2).contains("'E001'"));
    // Match.txt held only its header line, so no match came back and the stored position is
    // cleared to NULL. The tick below has to follow the row, not the state from when the editor
    // was opened.
    EXPECT_TRUE(desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = 'E001'").isNull());
    EXPECT_FALSE(ticked(editor, "chkGEOCODED"));
}
