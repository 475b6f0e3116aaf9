/*
 * Feeds literal text to the parsers behind geocoding and map picks and checks the values they
 * return. The plan cases run parseMatchFile first and hand its lines to planGeocode with the
 * selected records, so a change in the parser shows up there too. No window, database or map
 * process takes part.
 */
#include <gtest/gtest.h>

#include "platform/system/error.h"
#include "students/map/geocode_results.h"
#include "students/map/map_pick.h"

using namespace zv;
using namespace zv::students;

TEST(MatchFile, LinesSplitByPositionAndTheHeaderIsSkipped) {
    // Of the six lines after the header the blank one yields nothing, which leaves five.
    // Everything past the third comma is match text, so the comma in "280 OAK AVE, REAR" does not
    // split it.
    const auto lines = parseMatchFile(
        "KEY,X,Y,MATCH\r\n"
        "S41,3000,1000\r\n"
        "S42,3000.5,2600,280 OAK AVE, REAR\r\n"
        "\r\n"
        "\"A,B\",1,2,1 MAIN ST\n"
        "S43,,\r\n"
        "S44,x,5,\r\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].key, u"S41");
    EXPECT_TRUE(lines[0].located());
    EXPECT_TRUE(lines[0].intersection());
    EXPECT_EQ(*lines[1].x, 3000.5);
    EXPECT_EQ(lines[1].rest, u"280 OAK AVE, REAR");
    EXPECT_FALSE(lines[1].intersection());
    EXPECT_EQ(lines[2].key, u"A,B");
    EXPECT_EQ(*lines[2].y, 2.0);
    EXPECT_FALSE(lines[3].located());
    // An x that is no number costs only itself: the line still keeps its y of 5.
    EXPECT_FALSE(lines[4].x.has_value());
    EXPECT_TRUE(lines[4].y.has_value());

    EXPECT_TRUE(parseMatchFile("KEY,X,Y,MATCH\r\n").empty());
    // A data line with two fields is refused. The short header is not the cause, since the student
    // case below parses under the same one.
    EXPECT_THROW(parseMatchFile("KEY,X,Y\r\nS41,3000\r\n"), zv::Error);
}

TEST(GeocodePlan, EachRecordOnceAndOnlyUnmatchedOnesEmptied) {
    // A search by trip type repeats stops; the store makes them one record each.
    const std::vector<GeocodeRecord> records = {
        {"S41", {41}, true}, {"S42", {42}, true}, {"s43", {43}, false}};
    const auto lines = parseMatchFile(
        "KEY,X,Y,MATCH\n"
        "S41,1,1,1 MAIN ST\n"
        "S41,3000,1000\n"  // the later numeric line wins, and it is an intersection
        "S43,5,6,9 ELM ST\n"
        "S42,,\n");
    const GeocodePlan plan = planGeocode(GeocodeTheme::Stops, records, lines);
    ASSERT_EQ(plan.located.size(), 2u);
    // record is an index into records, not a key: 0 is S41 and 2 is s43.
    EXPECT_EQ(plan.located[0].record, 0u);
    EXPECT_EQ(plan.located[0].x, 3000);
    EXPECT_EQ(plan.located[1].record, 2u);  // keys compare without regard to case
    EXPECT_EQ(plan.emptied, std::vector<std::size_t>{1});
    EXPECT_TRUE(plan.rightSideIntersection);
    EXPECT_FALSE(plan.allLocated());

    // A key that was not selected refuses the whole answer.
    const GeocodePlan foreign =
        planGeocode(GeocodeTheme::Stops, records, parseMatchFile("KEY,X,Y,MATCH\nS41,1,1,A\nS99,2,2,B\n"));
    EXPECT_EQ(foreign.foreignKey, u"S99");
    EXPECT_TRUE(foreign.located.empty());
    EXPECT_TRUE(foreign.emptied.empty());

    // Students are keyed by number.
    const GeocodePlan students = planGeocode(GeocodeTheme::Students, {{"17", {17, 1}, false}},
                                             parseMatchFile("KEY,X,Y\n017,2000,1000\n"));
    // 017 and 17 agree as numbers; compared as text, 017 would be a foreign key.
    EXPECT_TRUE(students.allLocated());
}

TEST(GeocodeTheme, AnyOtherTextMeansSchools) {
    EXPECT_EQ(geocodeTheme("stops"), GeocodeTheme::Stops);
    EXPECT_EQ(geocodeTheme("STUDENTS"), GeocodeTheme::Students);
    EXPECT_EQ(geocodeTheme("Busses"), GeocodeTheme::Schools);
    EXPECT_EQ(recordKind(GeocodeTheme::Stops), u"Stop");
}

TEST(MapPick, OnlyThreeBarsAndTwoNumbersArePicks) {
    struct Case {
        const char* text;
        bool pick;
        const char* address;
        double x, y;
    };
    // The third bar decides: the fourth row has the first row's fields without it and is no pick.
    // Spaces stay in the address but do not spoil the numbers, and fields after the third bar are
    // ignored.
    const Case cases[] = {
        {"150 MAIN ST|1234.5|987.25|", true, "150 MAIN ST", 1234.5, 987.25},
        {" 150 MAIN ST | 1234.5 |987.25|extra|fields", true, " 150 MAIN ST ", 1234.5, 987.25},
        {"MAIN ST & OAK AVE|3000|1000|", true, "MAIN ST & OAK AVE", 3000, 1000},
        {"150 MAIN ST|1234.5|987.25", false, "", 0, 0},
        {"150 MAIN ST|east|987.25|", false, "", 0, 0},
        {"150 MAIN ST||987.25|", false, "", 0, 0},
        {"", false, "", 0, 0},
        {"some text someone copied", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        const auto pick = parseMapPick(QString::fromUtf8(c.text));
        ASSERT_EQ(pick.has_value(), c.pick) << c.text;
        if (pick) {
            EXPECT_EQ(pick->address, QString::fromUtf8(c.address)) << c.text;
            EXPECT_EQ(pick->x, c.x) << c.text;
            EXPECT_EQ(pick->y, c.y) << c.text;
        }
    }
}
