/*
 * Runs one test against a live map process, so the position it checks comes from real geocoding
 * and not from a scripted reply. Input goes in through named widgets, and most results are read
 * back by SQL, which shows what was stored and not just what a window displays. The steps build on
 * one another: the stop needs the position the save stored, and the last search is compared with
 * that same position.
 */
#include <gtest/gtest.h>

#include "places/schools/school_editor.h"
#include "platform/ui/controls.h"
#include "tests/places/school_desk.h"
#include "tests/support/mapdesk_process.h"

using namespace zv;

// A new school with its bell times, located through the real map program, then its school stop;
// the search geocodes it again through the same map. The code holds a quote throughout.
TEST(SchoolJourney, ANewSchoolIsLocatedByTheMapAndGetsItsSchoolStop) {
    test::SchoolDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    // The new school borrows the address of E001, so the stored position of E001 serves as the
    // expected result.
    const QString address = desk.value("SELECT ADDR1 FROM SCHOOL WHERE SCHOOL = 'E001'").toString();

    desk.click(&desk.search(), "cmdNew");
    places::SchoolEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    desk.type(editor, "txtSchool", "O'HARA");
    desk.type(editor, "txtSchoolName", "O'Hara Academy");
    desk.type(editor, "txtADDR1", address);
    desk.type(editor, "txtZIP", "53190");
    // One time is typed in 12-hour and one in 24-hour style; both must be stored as HH:MM:SS.
    desk.type(editor, "BELLTIME1", "8:05 AM");
    desk.type(editor, "BELLTIME2", "15:10");
    desk.messages.answer(sys::Answer::Yes);  // "Would you like to find the school on the map?"
    desk.click(editor, "cmdOK");

    EXPECT_TRUE(desk.messages.sawText("Would you like to find the school on the map?"));
    EXPECT_EQ(desk.value("SELECT BELLTIME1 FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}).toString(), "08:05:00");
    EXPECT_EQ(desk.value("SELECT BELLTIME2 FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}).toString(), "15:10:00");
    EXPECT_EQ(desk.value("SELECT BELLTIMEDESC1 FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}).toString(),
              "AM Bell");
    EXPECT_EQ(desk.value("SELECT CHANGEDBY FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}).toString(), "GEOCODER");
    const double x = desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}).toDouble();
    const double e001 = desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = 'E001'").toDouble();
    EXPECT_NEAR(x, e001, 0.001) << "the same address lies at the same place";
    EXPECT_TRUE(editor->findChild<QCheckBox*>("chkGEOCODED")->isChecked());

    desk.click(editor, "cmdCreateStop");
    // XPOS is compared exactly, so the stop must carry the very number read from SCHOOL.
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP WHERE STOPTYPE = 'SCHOOL' AND SCHOOL = ? AND XPOS = ?",
                         {"O'HARA", x}),
              1);
    EXPECT_EQ(desk.value("SELECT DESCRIPTION FROM STOP WHERE SCHOOL = ?", {"O'HARA"}).toString(),
              "O'HARA, O'Hara Academy - School Stop");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = (SELECT INT_STOPID FROM STOP "
                         "WHERE SCHOOL = ?)",
                         {"O'HARA"}),
              desk.count("SELECT COUNT(*) FROM RIDEKIND WHERE ACTIVE <> 0"));
    editor->close();

    // The search's Geocode sends the kept query, quote and all, to the same map.
    desk.routing().execute(
        db::Sql("UPDATE SCHOOL SET XPOS = NULL, YPOS = NULL WHERE SCHOOL = ?", {"O'HARA"}));
    desk.type(&desk.search(), "txtSCHOOLNAME", "O'Hara");
    desk.click(&desk.search(), "cmdFind");
    EXPECT_EQ(desk.text(&desk.search(), "txtNumSelected"), "1");
    desk.messages.clear();
    desk.click(&desk.search(), "cmdGeocode");
    EXPECT_TRUE(desk.messages.sawText("Schools were located on the map (geocoded)."))
        << desk.messages.shown().front().text.toStdString();
    // The position was set to NULL above, so this value can only come from the second geocoding.
    EXPECT_NEAR(desk.value("SELECT XPOS FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}).toDouble(), x, 1e-9);
    EXPECT_EQ(desk.endedWith, -1);
}
