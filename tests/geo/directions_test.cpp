// Turn-by-turn directions of a traced run, and queries from several threads at once.

#include "geo/geocoder.h"
#include "geo/street_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace zv::geo {
namespace {

ShapeTable smallTown(const char* elm_one_way) {
    ShapeTable streets;
    streets.kind = ShapeKind::Line;
    streets.field_names = {"FULLNAME", "ONEWAY", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD"};
    appendShapeRecord(streets, {{{0, 0}, {1000, 0}}}, {"Depot Rd", "", "1", "99", "2", "98"});
    appendShapeRecord(streets, {{{1000, 0}, {1000, 1000}, {1000, 2000}}},
                      {"Elm St", elm_one_way, "1", "199", "2", "198"});
    appendShapeRecord(streets, {{{1000, 2000}, {3000, 2000}}}, {"Oak Ave", "", "1", "99", "2", "98"});
    return streets;
}

StreetFields townFields() {
    StreetFields fields;
    fields.street_name = "FULLNAME";
    fields.one_way = "ONEWAY";
    fields.from_left = "LFROMADD";
    fields.to_left = "LTOADD";
    fields.from_right = "RFROMADD";
    fields.to_right = "RTOADD";
    return fields;
}

TEST(Directions, TurnsSidesAndTurningBack) {
    const StreetNetwork network = buildStreetNetwork(smallTown("1"), townFields());
    const auto street = [&](const DirectionStep& step) { return network.street_display[step.street]; };
    // Depot Rd south side, Elm St west side, Oak Ave south side, then back west on Oak Ave's north side,
    // and a second stop at that same place.
    const std::vector<Point> stops = {{500, -10}, {990, 1500}, {2000, 1990}, {1500, 2010}, {1500, 2010}};
    const RouteTrace trace = traceRoute(network, stops, PathCost::Seconds);
    ASSERT_TRUE(trace.found);
    ASSERT_EQ(trace.legs.size(), 4u);

    const RouteLeg& first = trace.legs[0];
    ASSERT_EQ(first.steps.size(), 2u);
    EXPECT_EQ(first.steps[0].turn, Turn::Depart);
    EXPECT_EQ(street(first.steps[0]), "Depot Rd");
    EXPECT_NEAR(first.steps[0].feet, 500, 1e-6);
    EXPECT_EQ(first.steps[1].turn, Turn::Left);
    EXPECT_EQ(street(first.steps[1]), "Elm St");
    EXPECT_NEAR(first.steps[1].feet, 1500, 1e-6);  // one step over both pieces of the bent line
    EXPECT_EQ(first.departure_side, Side::Right);
    EXPECT_EQ(first.arrival_side, Side::Left);
    EXPECT_NEAR(first.seconds, 2000 / (25 * 5280.0 / 3600), 1e-6);

    const RouteLeg& second = trace.legs[1];
    ASSERT_EQ(second.steps.size(), 2u);
    EXPECT_EQ(second.steps[0].turn, Turn::Continue);
    EXPECT_EQ(street(second.steps[0]), "Elm St");
    EXPECT_EQ(second.steps[1].turn, Turn::Right);
    EXPECT_EQ(street(second.steps[1]), "Oak Ave");
    EXPECT_EQ(second.departure_side, Side::Left);
    EXPECT_EQ(second.arrival_side, Side::Right);

    const RouteLeg& third = trace.legs[2];
    ASSERT_EQ(third.steps.size(), 1u);
    EXPECT_EQ(third.steps[0].turn, Turn::Back);
    EXPECT_NEAR(third.feet, 500, 1e-6);
    EXPECT_EQ(third.arrival_side, Side::Right);  // north of a westward drive

    const RouteLeg& fourth = trace.legs[3];
    ASSERT_EQ(fourth.steps.size(), 1u);
    EXPECT_EQ(fourth.steps[0].turn, Turn::Continue);
    EXPECT_EQ(street(fourth.steps[0]), "Oak Ave");
    EXPECT_DOUBLE_EQ(fourth.feet, 0);
    EXPECT_EQ(fourth.arrival_side, Side::Right);

    EXPECT_NEAR(trace.feet, 2000 + 1500 + 500, 1e-6);
}

// A stop at a corner snaps a few feet into the cross street: the bus still drives on along its street,
// with no turn into the cross street and no turning back out of it.
TEST(Directions, AStopAtACornerIsPassedOnTheStreetTheBusDrives) {
    ShapeTable streets;
    streets.kind = ShapeKind::Line;
    streets.field_names = {"FULLNAME"};
    appendShapeRecord(streets, {{{0, 0}, {1000, 0}}}, {"2nd St"});
    appendShapeRecord(streets, {{{1000, -1000}, {1000, 0}}}, {"Maple Ave"});
    appendShapeRecord(streets, {{{1000, 0}, {1000, 1000}}}, {"Maple Ave"});
    appendShapeRecord(streets, {{{1000, 0}, {2000, 0}}}, {"2nd St"});
    StreetFields fields;
    fields.street_name = "FULLNAME";
    const StreetNetwork network = buildStreetNetwork(streets, fields);
    const auto street = [&](const DirectionStep& step) { return network.street_display[step.street]; };

    for (const Point corner : {Point{1003, 5}, Point{1004, -6}}) {
        const RouteTrace trace = traceRoute(network, {{500, -10}, corner, {1500, -10}}, PathCost::Seconds);
        ASSERT_TRUE(trace.found);
        for (const RouteLeg& leg : trace.legs) {
            ASSERT_EQ(leg.steps.size(), 1u) << "no step into the cross street";
            EXPECT_EQ(street(leg.steps[0]), "2nd St");
            EXPECT_GE(leg.steps[0].feet, MinStepFeet);
        }
        EXPECT_EQ(trace.legs[1].steps[0].turn, Turn::Continue) << "the bus goes on: no turning back";
        const Side corner_side = corner.y > 0 ? Side::Left : Side::Right;  // seen heading east
        EXPECT_EQ(trace.legs[0].arrival_side, corner_side);
        EXPECT_EQ(trace.legs[1].departure_side, corner_side);
        // The few feet into the cross street and back still count in the distance.
        EXPECT_NEAR(trace.legs[0].steps[0].feet + trace.legs[1].steps[0].feet, 1000 + 2 * std::abs(corner.y),
                    1e-6);
    }

    // Leaving the corner into the cross street is a turn, told from the way the bus came.
    const RouteTrace turning = traceRoute(network, {{500, -10}, {1003, 5}, {990, 800}}, PathCost::Seconds);
    ASSERT_TRUE(turning.found);
    EXPECT_EQ(turning.legs[1].steps[0].turn, Turn::Left);
    EXPECT_EQ(street(turning.legs[1].steps[0]), "Maple Ave");
}

TEST(Directions, OneWayStreetsAndClosuresBlockTheBus) {
    // Elm St one-way against its line (southward): the bus cannot go north to Oak Ave.
    const StreetNetwork network = buildStreetNetwork(smallTown("-1"), townFields());
    const RouteTrace blocked = traceRoute(network, {{500, -10}, {2000, 1990}}, PathCost::Feet);
    EXPECT_FALSE(blocked.found);
    const RouteTrace downhill = traceRoute(network, {{2000, 1990}, {500, -10}}, PathCost::Feet);
    EXPECT_TRUE(downhill.found);
    EXPECT_NEAR(downhill.feet, 1000 + 2000 + 500, 1e-6);

    // A stop whose street is closed snaps to the nearest open one.
    ClosedStreets closed = {0, 0, 1};
    const RouteTrace around = traceRoute(network, {{1200, 1990}, {500, -10}}, PathCost::Feet, closed);
    ASSERT_TRUE(around.found);
    EXPECT_EQ(around.stops[0]->segment, 1u);

    // A stop far from every street is not placed, and the trace fails.
    const RouteTrace far = traceRoute(network, {{500, -10}, {500, 9000}}, PathCost::Feet, {}, 1000);
    EXPECT_FALSE(far.found);
    EXPECT_TRUE(far.stops[0].has_value());
    EXPECT_FALSE(far.stops[1].has_value());
}

TEST(Directions, QueriesAgreeFromSeveralThreads) {
    ShapeTable streets;
    streets.kind = ShapeKind::Line;
    streets.field_names = {"FULLNAME", "ONEWAY", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD"};
    const char* names[] = {"Main St",  "Oak Ave",  "Elm St", "Pine Rd",
                           "Cedar Ln", "Maple Dr", "1st St", "2nd St"};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const std::string low = std::to_string(x * 100 + 1), high = std::to_string(x * 100 + 99);
            appendShapeRecord(streets, {{{x * 500.0, y * 500.0}, {x * 500.0 + 500, y * 500.0}}},
                              {names[y], y % 3 == 0 ? "1" : "", low, high, std::to_string(x * 100 + 2),
                               std::to_string(x * 100 + 98)});
            if (y < 7)
                appendShapeRecord(streets, {{{x * 500.0, y * 500.0}, {x * 500.0, y * 500.0 + 500}}},
                                  {"Cross " + std::to_string(x), "", "", "", "", ""});
        }
    const StreetNetwork network = buildStreetNetwork(streets, townFields());
    const Geocoder geocoder = buildGeocoder(network);
    std::vector<std::string> addresses;
    std::vector<Point> points;
    for (int i = 0; i < 400; ++i) {
        addresses.push_back(std::to_string(1 + (i * 37) % 1190) + " " + names[i % 8] +
                            (i % 5 ? "" : " Apt 3"));
        points.push_back({(i * 53) % 6000 * 1.0, (i * 29) % 3500 * 1.0});
    }
    const std::vector<Point> stops(points.begin(), points.begin() + 20);
    const auto run = [&] {
        std::vector<double> figures;
        for (const GeocodeMatch& m : geocodeAddresses(geocoder, addresses, {}))
            figures.push_back(m.matched ? m.position.x + m.position.y : -1);
        for (const NearestStop& n : findNearestStopsAlongStreets(network, stops, points, 2000))
            figures.push_back(n.stop + n.feet);
        figures.push_back(traceRoute(network, stops, PathCost::Seconds).seconds);
        return figures;
    };
    const std::vector<double> expected = run();
    EXPECT_GT(std::count_if(expected.begin(), expected.begin() + 400, [](double f) { return f >= 0; }), 300);
    std::vector<std::vector<double>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] { result = run(); });
    for (auto& t : threads)
        t.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace zv::geo
