// The worked examples of the map requests, figure for figure.

#include "example_town.h"
#include "geo/geocoder.h"
#include "geo/polygons.h"
#include "geo/street_paths.h"
#include "platform/system/error.h"

#include <gtest/gtest.h>

namespace zv::geo {
namespace {

using testing::exampleBoundaries;
using testing::exampleStreets;

// Runs geocoding, stop searches, closures, boundary lookups and the way back from point to address
// on a town of two streets. Main St runs east from (1000, 1000) to (3000, 1000), and Oak Ave goes
// north from there to (3000, 3000), so a walk between them passes their shared corner. The fixture
// builds the network from the street table and the geocoder from the network, afresh for each
// test. Expected figures follow from these coordinates and the house number ranges.
class ExampleTown : public ::testing::Test {
protected:
    // The default field names fit the columns of the example table, so none need setting.
    StreetNetwork network = buildStreetNetwork(exampleStreets(), StreetFields{});
    // Must stay declared after network: members are initialised in order of declaration, and this
    // one is built from it.
    Geocoder geocoder = buildGeocoder(network);
};

TEST_F(ExampleTown, GeocodesTheStudentsAndStops) {
    struct Case {
        const char* address;
        bool matched;
        double x, y;
        const char* matched_address;
    };
    // A position is the number's share of the range on its side. 110 is even, so it uses 100 to
    // 200 on the right: a tenth of 2000 feet, giving x = 1200. 151 uses 101 to 201 on the left and
    // lands halfway.
    const Case cases[] = {
        {"150 Main St", true, 2000, 1000, "150 MAIN ST"},
        {"250 Oak Ave", true, 3000, 2000, "250 OAK AVE"},
        {"9 Nowhere Rd", false, 0, 0, ""},
        {"110 Main St", true, 1200, 1000, "110 MAIN ST"},
        {"280 Oak Ave", true, 3000, 2600, "280 OAK AVE"},
        {"300 Oak Ave", true, 3000, 3000, "300 OAK AVE"},
        {"Main St & Oak Ave", true, 3000, 1000, ""},
        {"Main St & Main St", false, 0, 0, ""},  // a street does not cross itself
        {"Oak Ave & Oak", false, 0, 0, ""},
        {"150 main street", true, 2000, 1000, "150 MAIN ST"},
        {"150 Main St Apt 4", true, 2000, 1000, "150 MAIN ST"},
        {"150 Main Stret", true, 2000, 1000, "150 MAIN ST"},
        {"151 Main St", true, 2000, 1000, "151 MAIN ST"},
        {"250 Main St", false, 0, 0, ""},  // beyond the range
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The last option is the offset in feet; 0 keeps the match on the street line itself.
        const GeocodeMatch match = geocodeAddress(geocoder, c.address, "55501", {80, 60, 30, 0});
        ASSERT_EQ(match.matched, c.matched);
        if (!c.matched)
            continue;
        EXPECT_NEAR(match.position.x, c.x, 1e-6);
        EXPECT_NEAR(match.position.y, c.y, 1e-6);
        EXPECT_EQ(match.matched_address, c.matched_address);
        // A corner has no house number to report, so an empty matched address goes with the
        // intersection flag.
        EXPECT_EQ(match.intersection, std::string(c.matched_address).empty());
    }
}

TEST_F(ExampleTown, OffsetMovesTheMatchToItsSide) {
    const GeocodeMatch even = geocodeAddress(geocoder, "150 Main St", "", {80, 60, 30, 10});
    const GeocodeMatch odd = geocodeAddress(geocoder, "151 Main St", "", {80, 60, 30, 10});
    EXPECT_EQ(even.side, Side::Right);
    EXPECT_NEAR(even.position.y, 990, 1e-6);  // right of an eastward line is south
    EXPECT_EQ(odd.side, Side::Left);
    EXPECT_NEAR(odd.position.y, 1010, 1e-6);
    // and the snapped place of the offset point tells the side again
    EXPECT_EQ(snapToStreet(network, even.position)->side, Side::Right);
}

TEST_F(ExampleTown, ZipAndSpellingLowerTheScore) {
    const GeocodeMatch exact = geocodeAddress(geocoder, "150 Main St", "55501");
    // A wrong zip costs points but does not rule the street out.
    const GeocodeMatch other_zip = geocodeAddress(geocoder, "150 Main St", "55599");
    const GeocodeMatch misspelt = geocodeAddress(geocoder, "150 Mian St", "55501");
    EXPECT_EQ(exact.score, 100);
    EXPECT_TRUE(other_zip.matched);
    EXPECT_LT(other_zip.score, 100);
    EXPECT_TRUE(misspelt.matched);
    EXPECT_LT(misspelt.score, exact.score);
    // A higher spelling sensitivity costs a slip more; at 100 it may drop below the bar.
    EXPECT_GT(geocodeAddress(geocoder, "150 Mian St", "", {0, 60, 30, 0}).score,
              geocodeAddress(geocoder, "150 Mian St", "", {100, 0, 0, 0}).score);
    // Even with every bar at 0 a name must still be similar.
    EXPECT_FALSE(geocodeAddress(geocoder, "150 Elm St", "", {0, 0, 0, 0}).matched);
}

TEST_F(ExampleTown, NearestStopsAlongTheStreets) {
    const std::vector<Point> students = {{2000, 1000}, {3000, 2000}, {1200, 1000}};
    const std::vector<Point> stops = {{3000, 1000}, {3000, 2600}};
    const std::vector<int64_t> ids = {41, 42};
    const auto nearest = findNearestStopsAlongStreets(network, stops, students, 1320, {}, ids);
    ASSERT_EQ(nearest.size(), 3u);
    // The result is the position in the stops list, not the id 41.
    EXPECT_EQ(nearest[0].stop, 0);
    EXPECT_NEAR(nearest[0].feet, 1000, 1e-6);
    EXPECT_EQ(nearest[1].stop, 1);
    EXPECT_NEAR(nearest[1].feet, 600, 1e-6);
    // The third student is 1800 feet from the corner stop, beyond the limit of 1320, and -1 means
    // no stop in reach.
    EXPECT_EQ(nearest[2].stop, -1);
    EXPECT_EQ(findNearestStopsAlongStreets(network, stops, students, 1800, {}, ids)[2].stop, 0);  // inclusive
    EXPECT_EQ(findNearestStopsAlongStreets(network, stops, students, 0, {}, ids)[0].stop, -1);

    // Only stop 42, then Oak Ave closed.
    const std::vector<Point> only_42 = {{3000, 2600}};
    const auto open = findNearestStopsAlongStreets(network, only_42, {{2000, 1000}}, 5280);
    EXPECT_EQ(open[0].stop, 0);
    // 1000 feet east to the corner, then 1600 north.
    EXPECT_NEAR(open[0].feet, 2600, 1e-6);
    ShapeTable closure;
    closure.kind = ShapeKind::Line;
    appendShapeRecord(closure, {{{3000, 1000}, {3000, 3000}}}, {});
    const ClosedStreets closed = findClosedStreets(network, closure);
    // One flag per street record, in table order: Main St open, Oak Ave closed.
    EXPECT_EQ(closed, (ClosedStreets{0, 1}));
    // The only way to the stop is along Oak Ave, so closing it leaves none in reach.
    EXPECT_EQ(findNearestStopsAlongStreets(network, only_42, {{2000, 1000}}, 5280, closed)[0].stop, -1);
    // A student on the closed street still walks his own segment.
    EXPECT_EQ(findNearestStopsAlongStreets(network, only_42, {{3000, 2000}}, 5280, closed)[0].stop, 0);

    // Distance to school: stop 50 at 300 Oak Ave.
    const auto to_school = findNearestStopsAlongStreets(network, {{3000, 3000}}, students, 132000);
    EXPECT_NEAR(to_school[0].feet, 3000, 1e-6);
    EXPECT_NEAR(to_school[1].feet, 1000, 1e-6);
    // 1800 feet to the corner plus the 2000 of Oak Ave.
    EXPECT_NEAR(to_school[2].feet, 3800, 1e-6);
}

TEST_F(ExampleTown, TiesGoToTheLowestRank) {
    // Two stops 500 feet either side of the student.
    const std::vector<Point> stops = {{2500, 1000}, {1500, 1000}};
    // Both stops are 500 feet away, so the lower id decides: 7 belongs to the second stop. With
    // the ids exchanged the first one wins, which shows that list order does not matter here.
    EXPECT_EQ(findNearestStopsAlongStreets(network, stops, {{2000, 1000}}, 1000, {}, {9, 7})[0].stop, 1);
    EXPECT_EQ(findNearestStopsAlongStreets(network, stops, {{2000, 1000}}, 1000, {}, {7, 9})[0].stop, 0);
}

TEST_F(ExampleTown, ClosingNeedsToLieAlongNotAcross) {
    ShapeTable crossing;
    crossing.kind = ShapeKind::Line;
    appendShapeRecord(crossing, {{{2000, 0}, {2000, 2000}}}, {});     // crosses Main St
    appendShapeRecord(crossing, {{{3000, 3000}, {3500, 3500}}}, {});  // touches Oak Ave's end
    // Runs 3 feet beside the street but covers only 1000 of its 2000 feet, too little to close it.
    appendShapeRecord(crossing, {{{1000, 1003}, {2000, 1003}}}, {});  // half of Main St only
    EXPECT_EQ(findClosedStreets(network, crossing), (ClosedStreets{0, 0}));
}

TEST_F(ExampleTown, BoundariesHoldTheirStudents) {
    const PolygonLayer elem = buildPolygonLayer(exampleBoundaries());
    // The two boxes overlap here, and both are returned, in record order.
    EXPECT_EQ(polygonsContainingPoint(elem, {2000, 1000}), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(polygonsContainingPoint(elem, {3000, 2000}), (std::vector<uint32_t>{0}));
    EXPECT_EQ(polygonsContainingPoint(elem, {1200, 1000}), (std::vector<uint32_t>{1}));
    EXPECT_EQ(polygonsContainingPoint(elem, {4000, 2000}), (std::vector<uint32_t>{0}));  // on an edge
    EXPECT_TRUE(polygonsContainingPoint(elem, {5000, 2000}).empty());
    // Codes stand in record order too, so a returned index picks its school code.
    EXPECT_EQ(elem.codes, (std::vector<std::string>{"LINC", "WASH"}));

    ShapeTable no_code = exampleBoundaries();
    no_code.field_names = {"NAME"};
    // Without the SCHOOL field the polygons have no code, and building the layer is refused.
    EXPECT_THROW(buildPolygonLayer(no_code), Error);
}

TEST_F(ExampleTown, ClickedPlacesReadBackAsAddresses) {
    // South of the eastward line is its right side, which has the even numbers; the point north of
    // it reads as odd.
    EXPECT_EQ(addressNearPoint(geocoder, {2000, 990}), "150 MAIN ST");
    EXPECT_EQ(addressNearPoint(geocoder, {2000, 1010}), "151 MAIN ST");
    // About 7 feet from the corner, the point is named by both streets instead of a house number.
    EXPECT_EQ(addressNearPoint(geocoder, {3005, 1005}), "MAIN ST & OAK AVE");
    EXPECT_EQ(addressNearPoint(geocoder, {9000, 9000}), "");
    const GeocodeMatch back = geocodeAddress(geocoder, addressNearPoint(geocoder, {1700, 990}), "");
    // x = 1700 is 35% along, which would be number 135, but this side has only even ones. 134 and
    // 136 lie at 1680 and 1720, hence the tolerance of 20.
    EXPECT_NEAR(back.position.x, 1700, 20);
}

}  // namespace
}  // namespace zv::geo
