#include <gtest/gtest.h>

#include "places/stops/stop_editor.h"
#include "students/map/geocode_window.h"
#include "tests/places/stops_desk.h"
#include "tests/support/mapdesk_process.h"

using namespace zv;

// A new stop located through the real map program; the window ignores OK, NEW and Exit while the
// save runs; a later save keeps the geocoded position; "Geocode Stop" locates the saved stop, not
// the one whose number is typed in the box.
TEST(StopsJourney, ANewStopIsLocatedByTheMap) {
    test::StopsTestDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    const qint64 known = desk.locatedStop();
    const auto model = desk.routing().firstRow(
        db::Sql("SELECT ADDR1, ZIP, XPOS, YPOS FROM STOP WHERE INT_STOPID = ?", {known}));
    ASSERT_TRUE(model.has_value());
    desk.routing().execute(
        db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, ADDR1, ZIP) VALUES ('O''HARA 2', "
                "'REGULAR', 'Nowhere', '00000')"));

    desk.newStop();
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    desk.type(editor, "txtSTOPID", "O'HARA 1");
    desk.type(editor, "txtADDR1", model->text("ADDR1"));
    desk.type(editor, "txtZIP", model->text("ZIP"));
    bool triedDuringSave = false;
    students::setGeocodeWindowObserver([&](students::GeocodeWindow&) {
        triedDuringSave = true;
        const qint64 stops = desk.count("SELECT COUNT(*) FROM STOP");
        editor->cmdOK_Click();
        editor->cmdNEW_Click();
        editor->close();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(desk.text(editor, "txtSTOPID"), "O'HARA 1");
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP"), stops);
    });
    desk.messages.answer(sys::Answer::Yes);  // "Would you like to locate the stop address on the map?"
    desk.click(editor, "cmdOK");
    students::setGeocodeWindowObserver({});
    EXPECT_TRUE(triedDuringSave);

    const qint64 id = editor->savedIntStopId();
    ASSERT_GT(id, 0);
    const auto stored = desk.routing().firstRow(
        db::Sql("SELECT STOPID, XPOS, YPOS, CHANGEDBY FROM STOP WHERE INT_STOPID = ?", {id}));
    EXPECT_EQ(stored->text("STOPID"), "O'HARA 1");
    EXPECT_EQ(stored->text("CHANGEDBY"), "GEOCODER");
    EXPECT_NEAR(stored->real("XPOS"), model->real("XPOS"), 0.001)
        << "the same address lies at the same place";
    EXPECT_NEAR(stored->real("YPOS"), model->real("YPOS"), 0.001);
    EXPECT_TRUE(desk.ticked(editor, "chkGEOCODED"));
    EXPECT_GT(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {id}), 0);
    EXPECT_FALSE(desk.messages.sawText("Error Locating Stop"));

    // A later save of another field keeps the geocoded position.
    desk.type(editor, "txtDESCRIPTION", "By the bakery");
    desk.click(editor, "cmdOK");
    EXPECT_NEAR(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).toDouble(),
                stored->real("XPOS"), 1e-9);

    // "Geocode Stop" with another stop's number typed but not saved locates the saved stop.
    desk.routing().execute(db::Sql("UPDATE STOP SET XPOS = NULL, YPOS = NULL WHERE INT_STOPID = ?", {id}));
    desk.type(editor, "txtSTOPID", "O'HARA 2");
    desk.messages.clear();
    desk.click(editor, "cmdGeocode");
    EXPECT_FALSE(desk.messages.sawText("Error Locating Stop"));
    EXPECT_NEAR(desk.value("SELECT XPOS FROM STOP WHERE INT_STOPID = ?", {id}).toDouble(),
                stored->real("XPOS"), 1e-9);
    EXPECT_TRUE(desk.value("SELECT XPOS FROM STOP WHERE STOPID = 'O''HARA 2'").isNull());
    EXPECT_EQ(desk.endedWith, -1);
}
