// A town whose streets repeat in two quadrants (the same names and numbers in NW and SE), with
// school zones whose edges run along the centre lines. Every house must land on its own street,
// block and side, inside its own zone, at the offset a new installation writes.

#include "geo/geocoder.h"
#include "geo/polygons.h"
#include "geo/street_paths.h"

#include <gtest/gtest.h>

#include "example_town.h"

#include <set>

namespace zv::geo {
namespace {

ShapeTable quadrantStreets() {
    ShapeTable table;
    table.kind = ShapeKind::Line;
    table.field_names = {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD", "ZIPL", "ZIPR"};
    const auto add = [&](Point from, Point to, const char* name, int first, const char* zip) {
        const auto text = [](int n) { return std::to_string(n); };
        appendShapeRecord(table, {{from, to}},
                          {name, text(first + 1), text(first + 99), text(first), text(first + 98), zip, zip});
    };
    add({-2000, 1000}, {-1000, 1000}, "Elm St NW", 100, "55501");   // 0
    add({-1000, 1000}, {0, 1000}, "Elm St NW", 200, "55501");       // 1
    add({0, -1000}, {1000, -1000}, "Elm St SE", 100, "55503");      // 2
    add({1000, -1000}, {2000, -1000}, "Elm St SE", 200, "55503");   // 3
    add({-3000, 1000}, {-2000, 1000}, "Elm St NW", 300, "55501");   // 4: the 300s only in NW
    add({-1000, 1000}, {-1000, 2000}, "1st Ave NW", 100, "55501");  // 5: northward
    add({1000, -1000}, {1000, -2000}, "1st Ave SE", 100, "55503");  // 6: southward
    add({-2000, 3000}, {-1000, 3000}, "Oak St NW", 100, "55501");   // 7
    add({-2000, 4000}, {-1000, 4000}, "Oak Pl NW", 300, "55501");   // 8
    add({1000, 3000}, {2000, 3000}, "Maple Dr NE", 100, "55502");   // 9
    add({1000, 4000}, {2000, 4000}, "Birch Rd", 100, "55502");      // 10
    return table;
}

std::vector<Point> box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

// Zones split along Elm St and 1st Ave of each quadrant.
PolygonLayer quadrantZones() {
    ShapeTable zones;
    zones.kind = ShapeKind::Polygon;
    zones.field_names = {"SCHOOL"};
    appendShapeRecord(zones, {box(-3000, 1000, -1000, 3500)}, {"NW1"});  // north of Elm, west of 1st
    appendShapeRecord(zones, {box(-1000, 1000, 0, 3500)}, {"NW2"});      // north of Elm, east of 1st
    appendShapeRecord(zones, {box(-3000, 0, 0, 1000)}, {"NW3"});         // south of Elm
    appendShapeRecord(zones, {box(0, -1000, 3000, 0)}, {"SE1"});         // north of Elm
    appendShapeRecord(zones, {box(0, -3000, 1000, -1000)}, {"SE2"});     // south of Elm, west of 1st
    appendShapeRecord(zones, {box(1000, -3000, 3000, -1000)}, {"SE3"});  // south of Elm, east of 1st
    return buildPolygonLayer(zones, "SCHOOL");
}

class QuadrantTown : public ::testing::Test {
protected:
    StreetNetwork network = buildStreetNetwork(quadrantStreets(), testing::fullNameFields());
    Geocoder geocoder = buildGeocoder(network);
    PolygonLayer zones = quadrantZones();
    // The installation's defaults in a town drawn in feet.
    GeocodeSettings defaults{80, 60, 30, SideOffsetFeet, 0};

    std::set<std::string> zonesOf(Point p) const {
        std::set<std::string> codes;
        for (uint32_t record : polygonsContainingPoint(zones, p))
            codes.insert(zones.codes[record]);
        return codes;
    }
};

TEST_F(QuadrantTown, EachHouseLandsOnItsOwnStreetBlockAndSideInItsOwnZone) {
    constexpr int None = -1;
    struct Case {
        const char* address;
        const char* zip;
        int record;  // None: no match
        Side side;
        const char* zone;  // "" outside every zone
        int most = 100;    // the highest score the match may have
    };
    const Case cases[] = {
        {"150 Elm St NW", "", 0, Side::Right, "NW3"},
        {"151 Elm St NW", "", 0, Side::Left, "NW1"},
        {"199 Elm St NW", "", 0, Side::Left, "NW1"},  // the corner: off 1st Ave's centre line too
        {"201 Elm St NW", "", 1, Side::Left, "NW2"},
        {"250 NW Elm St", "", 1, Side::Right, "NW3"},
        {"350 Elm St NW", "", 4, Side::Right, "NW3"},
        {"150 Elm St SE", "", 2, Side::Right, "SE2"},
        {"151 Elm Street Southeast", "", 2, Side::Left, "SE1"},
        {"298 Elm St SE", "", 3, Side::Right, "SE3"},
        {"101 1st Ave NW", "", 5, Side::Left, "NW1"},  // the corner: off Elm St's centre line
        {"100 First Ave SE", "", 6, Side::Right, "SE2"},
        // SE has no 300s, and NW's are another street: nothing, never the house miles away.
        {"350 Elm St SE", "", None, Side::Right, ""},
        {"350 Elm St Se", "55503", None, Side::Right, ""},
        {"350 Elm Se", "", None, Side::Right, ""},
        {"150 Elm Nw", "", 0, Side::Right, "NW3", 99},
        // Without a direction both quadrants hold it, unless the zip tells them apart.
        {"150 Elm St", "", None, Side::Right, ""},
        {"150 Elm St", "55503", 2, Side::Right, "SE2"},
        // The type is part of the name too: the Place has no 150, the Street is another street.
        {"150 Oak Pl NW", "", None, Side::Right, ""},
        {"350 Oak Pl NW", "", 8, Side::Right, ""},
        {"150 Oak NW", "", 7, Side::Right, "NW1", 99},
        {"150 Oak St", "", 7, Side::Right, "NW1", 99},
        // Where no street of the name has the typed direction, another one matches at a cost.
        {"150 Maple Dr SW", "", 9, Side::Right, "", 85},
        {"150 Birch Rd SE", "", 10, Side::Right, "", 99},
        {"150 Birch Pl", "", 10, Side::Right, "", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.zip);
        const GeocodeMatch match = geocodeAddress(geocoder, c.address, c.zip, defaults);
        if (c.record == None) {
            EXPECT_FALSE(match.matched) << match.matched_address;
            continue;
        }
        ASSERT_TRUE(match.matched) << int(match.status);
        EXPECT_EQ(network.segment_record[match.segment], static_cast<uint32_t>(c.record));
        EXPECT_EQ(match.side, c.side);
        EXPECT_LE(match.score, c.most);
        const std::set<std::string> zone = zonesOf(match.position);
        EXPECT_EQ(zone, (*c.zone ? std::set<std::string>{c.zone} : std::set<std::string>{}));
        // A house stands off its street, on its side: the snapped place tells the side again.
        const auto snapped = snapToStreet(network, match.position);
        ASSERT_TRUE(snapped);
        EXPECT_NEAR(snapped->feet_from_street, SideOffsetFeet, 1e-6);
    }
}

TEST_F(QuadrantTown, AZipIsEvidenceAndNeverABar) {
    // A zip that differs costs points, but never takes a match below the minimum it reached.
    GeocodeSettings strict = defaults;
    strict.min_match_score = 95;
    const GeocodeMatch other_zip = geocodeAddress(geocoder, "150 Elm St NW", "55599", strict);
    ASSERT_TRUE(other_zip.matched);
    EXPECT_EQ(other_zip.score, 95);
    EXPECT_EQ(geocodeAddress(geocoder, "150 Elm St NW", "55501", strict).score, 100);
    // Below the minimum anyway, the miss tells the whole cost.
    strict.min_match_score = 99;
    const GeocodeMatch below = geocodeAddress(geocoder, "150 Oak St", "55599", strict);
    EXPECT_EQ(below.status, MatchStatus::BelowMinimum);
    EXPECT_EQ(below.score, 86);
    strict.min_match_score = 95;
    // Equal names (96 each, the direction left out): the side whose zip agrees wins, however close
    // the floor brought the other.
    const GeocodeMatch agreeing = geocodeAddress(geocoder, "150 Elm St", "55503", strict);
    ASSERT_TRUE(agreeing.matched);
    EXPECT_EQ(network.segment_record[agreeing.segment], 2u);
}

TEST_F(QuadrantTown, TheSqueezeKeepsAHouseOffTheEndsOfItsBlock) {
    GeocodeSettings squeezed = defaults;
    squeezed.offset = 0;
    squeezed.squeeze = 10;
    // 100 is the first number of the block: a tenth of its 1000 feet in from the corner.
    const GeocodeMatch corner = geocodeAddress(geocoder, "100 Elm St SE", "", squeezed);
    ASSERT_TRUE(corner.matched);
    EXPECT_NEAR(corner.position.x, 100, 1e-6);
    EXPECT_NEAR(corner.position.y, -1000, 1e-6);
    squeezed.squeeze = 80;  // more than half the block is no squeeze: at most 49%
    EXPECT_NEAR(geocodeAddress(geocoder, "100 Elm St SE", "", squeezed).position.x, 490, 1e-6);
}

TEST_F(QuadrantTown, StopsBesideTheStreetAreDrivenOnItsCentreLineFromTheirSide) {
    // Stops placed by their addresses, the bus east along Elm St: the second across the street (north,
    // on the bus's left), the third on its right (south).
    std::vector<Point> stops;
    for (const char* address : {"150 Elm St NW", "251 Elm St NW", "270 Elm St NW"})
        stops.push_back(geocodeAddress(geocoder, address, "", defaults).position);
    const RouteTrace trace = traceRoute(network, stops, PathCost::Feet);
    ASSERT_TRUE(trace.found);
    for (const auto& place : trace.stops)
        EXPECT_NEAR(place->on_street.y, 1000, 1e-6);  // where the bus drives
    EXPECT_EQ(trace.legs[0].arrival_side, Side::Left);
    EXPECT_EQ(trace.legs[1].arrival_side, Side::Right);
}

TEST(SideOffset, IsFeetInTheMapUnitsOfTheStreetFile) {
    EXPECT_DOUBLE_EQ(mapUnitsOfFeet(55, feetScaleOfMapUnits(MapUnits::Feet)), 55);
    EXPECT_NEAR(mapUnitsOfFeet(55, feetScaleOfMapUnits(MapUnits::Metres)), 16.764, 1e-9);
    // A degree of latitude is the same everywhere; the offset is measured along it.
    EXPECT_NEAR(mapUnitsOfFeet(55, feetScaleOfMapUnits(MapUnits::Degrees, 45)), 0.00015076, 1e-8);
}

}  // namespace
}  // namespace zv::geo
