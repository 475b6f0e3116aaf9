// Paths, nearest stops and polygon tests against brute force on small random networks.

#include "geo/polygons.h"
#include "geo/street_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zv::geo {
namespace {

// Generates small random street grids and polygon layers and holds the fast searches to slow,
// simple answers. For streets, a random table becomes a network, points are snapped to it, and the
// same places go both to the search under test and to a dense cost matrix solved for all pairs.
// For polygons, each point is tested against every ring of every record. Generators start from
// fixed seeds, so a failing round can be repeated, but adding or moving a random draw changes all
// data drawn after it. An infinite cost stands for "no way there" throughout.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A one-way value of 1 allows travel in the direction the segment is drawn, -1 against it, and 0
// both ways. With one_way 1, along = true passes and along = false fails. A closed segment fails
// in both directions. The closed list needs one entry for each segment.
bool busMayDrive(const StreetNetwork& network, uint32_t segment, bool along, const ClosedStreets& closed) {
    const int8_t one_way = network.segment_one_way[segment];
    return !closed[segment] && (along ? one_way != -1 : one_way != 1);
}

// A jittered grid with some streets missing, one-way streets, speeds and bends.
ShapeTable randomStreets(std::mt19937& random, int size) {
    ShapeTable streets;
    streets.kind = ShapeKind::Line;
    streets.field_names = {"Name", "ONEWAY", "SPEED"};
    // Corners stand 1000 apart and move by at most 80 on each axis, so neighbours stay at least
    // 840 apart along the grid and never change places.
    std::uniform_real_distribution<double> jitter(-80, 80);
    std::vector<Point> corner(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            corner[static_cast<std::size_t>(y * size + x)] = {x * 1000 + jitter(random),
                                                              y * 1000 + jitter(random)};
    // Each segment gets a name of its own, so no two segments form one street by name.
    int name = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int dir = 0; dir < 2; ++dir) {
                // Direction 0 links a corner to its right-hand neighbour, direction 1 to the one
                // above. Looking only right and up visits each grid edge once.
                const int nx = x + (dir == 0), ny = y + (dir == 1);
                // The edge test comes first, so no random number is drawn for a neighbour outside
                // the grid. Of the remaining links about one in six is left out, which can cut
                // parts of the network off.
                if (nx >= size || ny >= size || random() % 6 == 0)
                    continue;
                Point a = corner[static_cast<std::size_t>(y * size + x)];
                Point b = corner[static_cast<std::size_t>(ny * size + nx)];
                // Half the segments are drawn backwards, so that along and against are not tied to
                // a compass direction.
                if (random() % 2)
                    std::swap(a, b);
                std::vector<Point> line = {a};
                // About a third of the segments get a middle point, moved off the straight line.
                // Fractions and lengths must then hold along a bent line too.
                if (random() % 3 == 0)
                    line.push_back({(a.x + b.x) / 2 + jitter(random), (a.y + b.y) / 2 + jitter(random)});
                line.push_back(b);
                const int one_way = static_cast<int>(random() % 5) - 2;  // -1, 0 or 1 mostly 0
                appendShapeRecord(streets, {line},
                                  {"S" + std::to_string(name++), std::to_string(std::clamp(one_way, -1, 1)),
                                   std::to_string(15 + random() % 30)});
            }
    return streets;
}

StreetFields randomFields() {
    // Only these two columns are named; the rest keep their defaults. The tables carry no house
    // numbers, as no address is looked up here.
    StreetFields fields;
    fields.one_way = "ONEWAY";
    fields.speed = "SPEED";
    return fields;
}

// All-pairs cheapest costs over a graph of the network's nodes plus extra nodes that split
// segments at given places: the brute force every search is checked against.
struct BruteGraph {
    std::size_t nodes = 0;
    // Row is the start and column the end, so the two directions of a pair are separate costs.
    // With 3 nodes, from 1 to 2 is cost[1 * 3 + 2], the entry 5. The node count must be set before
    // anything is indexed.
    std::vector<double> cost;  // nodes x nodes
    double& at(std::size_t a, std::size_t b) { return cost[a * nodes + b]; }
    // Several segments can join the same two nodes; the cheapest one counts.
    void arc(std::size_t a, std::size_t b, double c) { at(a, b) = std::min(at(a, b), c); }
    void solve() {
        // The node passed through, k, has to be the outermost loop. After round k every entry is
        // the cheapest way using nodes 0 to k as stepping stones, and the next round builds on
        // that. Infinity plus anything here stays infinity and is never less than an entry, so
        // unreachable pairs remain so. The work grows with the cube of the nodes, which is why the
        // networks are small.
        for (std::size_t k = 0; k < nodes; ++k)
            for (std::size_t i = 0; i < nodes; ++i)
                for (std::size_t j = 0; j < nodes; ++j)
                    if (at(i, k) + at(k, j) < at(i, j))
                        at(i, j) = at(i, k) + at(k, j);
    }
};

// `places` split their segments; `allowed(segment, along)` says what may be driven or walked and
// `weight(segment)` costs a whole segment. Returns the graph and the node of each place.
BruteGraph bruteGraph(const StreetNetwork& network, const std::vector<StreetPlace>& places,
                      const std::function<bool(uint32_t, bool)>& allowed,
                      const std::function<double(uint32_t)>& weight, std::vector<std::size_t>& place_node) {
    // Place p becomes node base + p, after the network's own nodes, so the two kinds of number
    // cannot clash.
    const std::size_t base = network.node_position.size();
    BruteGraph graph;
    graph.nodes = base + places.size();
    graph.cost.assign(graph.nodes * graph.nodes, kInf);
    // Staying put costs nothing, which makes the expected cost from a place to itself 0.
    for (std::size_t i = 0; i < graph.nodes; ++i)
        graph.at(i, i) = 0;
    place_node.clear();
    for (std::size_t p = 0; p < places.size(); ++p)
        place_node.push_back(base + p);
    for (uint32_t s = 0; s < segmentCount(network); ++s) {
        // Stops along this segment, by fraction, between its two nodes.
        std::vector<std::pair<double, std::size_t>> along = {{0.0, network.segment_from_node[s]},
                                                             {1.0, network.segment_to_node[s]}};
        for (std::size_t p = 0; p < places.size(); ++p)
            if (places[p].segment == s)
                along.emplace_back(places[p].fraction, base + p);
        // Sorting by fraction lets each node be linked to its next neighbour on the segment. With
        // weight 100 and places at 0.3 and 0.8, the links cost 30, 50 and 20, which together make
        // up the whole segment.
        std::sort(along.begin(), along.end());
        for (std::size_t i = 1; i < along.size(); ++i) {
            const double c = (along[i].first - along[i - 1].first) * weight(s);
            // The two directions are asked for separately, so a one-way segment gets arcs in one
            // direction, between its places as well as at its ends.
            if (allowed(s, true))
                graph.arc(along[i - 1].second, along[i].second, c);
            if (allowed(s, false))
                graph.arc(along[i].second, along[i - 1].second, c);
        }
    }
    graph.solve();
    return graph;
}

std::vector<Point> randomPoints(std::mt19937& random, std::size_t count, double extent) {
    // Points may lie up to 200 outside the grid's nominal extent, so snapping from beyond the
    // outer streets is covered too.
    std::uniform_real_distribution<double> coordinate(-200, extent + 200);
    std::vector<Point> points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    return points;
}

TEST(RandomNetworks, BusPathsAndMatrixMatchBruteForce) {
    for (int round = 0; round < 12; ++round) {
        std::mt19937 random(1000 + round);
        const StreetNetwork network = buildStreetNetwork(randomStreets(random, 6), randomFields());
        ClosedStreets closed(segmentCount(network), 0);
        // Closes about one segment in ten.
        for (auto& c : closed)
            c = random() % 10 == 0;
        std::vector<StreetPlace> places;
        // The closed list goes into the snap here, unlike in the walking test below. The
        // dereference needs a place to be found for every point.
        for (const Point& p : randomPoints(random, 8, 5000))
            places.push_back(*snapToStreet(network, p, &closed));
        // The quickest way need not be the shortest, so each cost has its own brute-force graph,
        // with weights in that unit.
        for (const PathCost cost : {PathCost::Seconds, PathCost::Feet}) {
            std::vector<std::size_t> node;
            BruteGraph brute = bruteGraph(
                network, places,
                [&](uint32_t s, bool along) { return busMayDrive(network, s, along, closed); },
                [&](uint32_t s) {
                    return cost == PathCost::Seconds ? network.segment_seconds[s] : network.segment_feet[s];
                },
                node);
            // One row for each start: the entry from a to b is at a * places.size() + b. It is
            // compared with the single-path search as well as with brute force.
            const auto matrix = computeTravelMatrix(network, places, places, cost, closed);
            for (std::size_t a = 0; a < places.size(); ++a)
                for (std::size_t b = 0; b < places.size(); ++b) {
                    SCOPED_TRACE(::testing::Message() << "round " << round << " from " << a << " to " << b);
                    const double expected = brute.at(node[a], node[b]);
                    const RouteLeg leg = findBusPath(network, places[a], places[b], cost, closed);
                    const Travel& travel = matrix[a * places.size() + b];
                    // Finding nothing has to agree as well: an infinite brute-force cost means
                    // both searches must report no path.
                    ASSERT_EQ(leg.found, expected < kInf);
                    ASSERT_EQ(travel.found, expected < kInf);
                    if (!leg.found)
                        continue;
                    const double got = cost == PathCost::Seconds ? leg.seconds : leg.feet;
                    // The tolerance grows with the value but never falls below 1e-6, so a cost of
                    // 0 can still be compared. At 5000 it is about 0.005.
                    EXPECT_NEAR(got, expected, 1e-6 * (1 + expected));
                    EXPECT_NEAR(cost == PathCost::Seconds ? travel.seconds : travel.feet, expected,
                                1e-6 * (1 + expected));
                    // Feet are compared even when seconds were minimised, so the matrix must add
                    // up the length of the way it chose, not a separately found shortest one.
                    EXPECT_NEAR(travel.feet, leg.feet, 1e-6 * (1 + leg.feet));
                    // The pieces are drivable, add up, and join end to start.
                    double feet = 0;
                    for (std::size_t i = 0; i < leg.pieces.size(); ++i) {
                        const RoutePiece& piece = leg.pieces[i];
                        EXPECT_TRUE(busMayDrive(network, piece.segment, piece.along, closed));
                        // A piece driven against the drawing runs from a higher fraction to a
                        // lower one. Equal fractions, a piece of no length, count as along.
                        EXPECT_EQ(piece.along, piece.to_fraction >= piece.from_fraction);
                        // The absolute value is needed because a piece from 0.8 to 0.3 still
                        // covers half its segment.
                        feet += std::abs(piece.to_fraction - piece.from_fraction) *
                                network.segment_feet[piece.segment];
                        // Where one piece ends the next must begin, to within 1e-6 map units. The
                        // first piece has nothing before it to join.
                        if (i > 0) {
                            const Point end = pointAlongSegment(network, leg.pieces[i - 1].segment,
                                                                leg.pieces[i - 1].to_fraction, Side::Right);
                            const Point start =
                                pointAlongSegment(network, piece.segment, piece.from_fraction, Side::Right);
                            EXPECT_NEAR(end.x, start.x, 1e-6);
                            EXPECT_NEAR(end.y, start.y, 1e-6);
                        }
                    }
                    EXPECT_NEAR(feet, leg.feet, 1e-6 * (1 + feet));
                    // The directions regroup the drive into steps, and no feet may be lost or
                    // counted twice on the way.
                    double step_feet = 0;
                    for (const DirectionStep& step : leg.steps)
                        step_feet += step.feet;
                    EXPECT_NEAR(step_feet, leg.feet, 1e-6 * (1 + feet));
                }
        }
    }
}

TEST(RandomNetworks, NearestStopsMatchBruteForce) {
    // Both outcomes are counted, so that the test cannot pass with every student, or none, in
    // reach.
    int reached = 0, out_of_reach = 0;
    for (int round = 0; round < 12; ++round) {
        std::mt19937 random(2000 + round);
        const StreetNetwork network = buildStreetNetwork(randomStreets(random, 5), randomFields());
        ClosedStreets closed(segmentCount(network), 0);
        for (auto& c : closed)
            c = random() % 8 == 0;
        const std::vector<Point> stops = randomPoints(random, 6, 4000);
        const std::vector<Point> students = randomPoints(random, 25, 4000);
        std::vector<int64_t> ranks;
        // Ranks settle ties between stops equally far away: the lower rank wins. They can repeat,
        // being drawn from 0 to 99.
        for (std::size_t i = 0; i < stops.size(); ++i)
            ranks.push_back(static_cast<int64_t>(random() % 100));
        const double limit = 2500;
        const auto nearest = findNearestStopsAlongStreets(network, stops, students, limit, closed, ranks);

        std::vector<StreetPlace> stop_places;
        // Stops are snapped without regard to closures, so one may sit on a closed segment.
        for (const Point& p : stops)
            stop_places.push_back(*snapToStreet(network, p));
        for (std::size_t s = 0; s < students.size(); ++s) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " student " << s);
            const StreetPlace home = *snapToStreet(network, students[s]);
            std::vector<StreetPlace> places = stop_places;
            // Home goes in last, so node.back() is the student and node[t] is stop t. The graph is
            // rebuilt for each student because the home segment decides what may be walked.
            places.push_back(home);
            std::vector<std::size_t> node;
            // Walking: both ways, closed segments barred but the student's own.
            BruteGraph brute = bruteGraph(
                network, places, [&](uint32_t seg, bool) { return !closed[seg] || seg == home.segment; },
                [&](uint32_t seg) { return network.segment_feet[seg]; }, node);
            double best = kInf;
            int best_stop = -1;
            for (std::size_t t = 0; t < stops.size(); ++t) {
                // A stop on a closed segment is reached only from that segment's own student.
                double d = brute.at(node.back(), node[t]);
                if (closed[stop_places[t].segment] && stop_places[t].segment != home.segment)
                    d = kInf;
                // The walk includes the distance from the home to its street and from the street
                // to the stop. 40 feet, then 600 along the streets, then 25 make 665, and that sum
                // is held against the limit.
                d += home.feet_from_street + stop_places[t].feet_from_street;
                // The rank is read only on a near tie, when a best stop already exists. While best
                // is still infinite, a finite d passes the first test, and an infinite d gives a
                // difference that is not a number, which fails both. So ranks[-1] is never
                // touched.
                if (d < best - 1e-9 || (std::abs(d - best) <= 1e-9 && ranks[t] < ranks[best_stop])) {
                    best = d;
                    best_stop = static_cast<int>(t);
                }
            }
            // A walk of exactly the limit is still in reach. Having no way at all is infinite and
            // lands here too.
            if (best > limit) {
                ++out_of_reach;
                EXPECT_EQ(nearest[s].stop, -1);
            } else {
                EXPECT_EQ(nearest[s].stop, best_stop);
                EXPECT_NEAR(nearest[s].feet, best, 1e-6);
                ++reached;
            }
            // Alone, the student leaves most stops beyond the straight-line reach out of the
            // search: the answer must be the very same, to the last bit of its feet.
            const auto alone =
                findNearestStopsAlongStreets(network, stops, {students[s]}, limit, closed, ranks);
            EXPECT_EQ(alone[0].stop, nearest[s].stop);
            EXPECT_EQ(alone[0].feet, nearest[s].feet);
        }
    }
    EXPECT_GT(reached, 50);
    EXPECT_GT(out_of_reach, 10);
}

// Crossing number over every ring of a record: inside an odd number of rings is inside.
bool bruteInside(const ShapeTable& table, std::size_t record, Point p) {
    bool inside = false;
    // A record's parts end where the next record's begin, and a part's points likewise. Starting
    // at the second point of each part keeps an edge from joining two rings.
    for (uint32_t part = table.record_first_part[record]; part < table.record_first_part[record + 1]; ++part)
        for (uint32_t i = table.part_first_point[part] + 1; i < table.part_first_point[part + 1]; ++i) {
            const Point a = table.points[i - 1], b = table.points[i];
            // An edge counts when its ends lie on different sides of the point's height and it
            // crosses to the right. For the edge (0, 0) to (10, 10) and the point (2, 5) the
            // crossing is at x = 5, so it counts. A corner exactly at that height belongs to the
            // upper or lower side alike for both its edges, and a level edge fails the first test,
            // so the division is never by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
    return inside;
}

// A star-shaped ring around a centre; clockwise for an outer ring, counter-clockwise for a hole.
std::vector<Point> starRing(std::mt19937& random, Point centre, double low, double high, bool clockwise) {
    std::uniform_real_distribution<double> radius(low, high);
    // Between 5 and 12 corners.
    const int corners = 5 + static_cast<int>(random() % 8);
    std::vector<Point> ring;
    for (int i = 0; i < corners; ++i) {
        // Angles rise or fall in equal steps around the centre, so the ring cannot cross itself
        // whatever radii are drawn. A negative step runs clockwise with y upward.
        const double angle = (clockwise ? -1 : 1) * 2 * M_PI * i / corners;
        const double r = radius(random);
        ring.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    // The first point is repeated to close the ring; the brute-force test adds no closing edge of
    // its own.
    ring.push_back(ring.front());
    return ring;
}

TEST(RandomNetworks, PolygonTestsMatchBruteForce) {
    std::mt19937 random(3000);
    ShapeTable table;
    table.kind = ShapeKind::Polygon;
    table.field_names = {"SCHOOL"};
    std::uniform_real_distribution<double> place(1000, 9000);
    for (int r = 0; r < 40; ++r) {
        std::vector<std::vector<Point>> parts;
        const Point centre{place(random), place(random)};
        // The hole below always fits inside this ring. With the fewest corners, 5, and the
        // smallest radius, 900, the edges still stay 900 * cos(36°), about 728, from the centre,
        // while the hole reaches at most 600.
        parts.push_back(starRing(random, centre, 900, 1500, true));
        if (r % 2 == 0)
            parts.push_back(starRing(random, centre, 200, 600, false));  // a hole
        // The second part stays apart from the first: 4000 less its radius of 700 is 3300, beyond
        // the first one's 1500. Every sixth record has both a hole and a second part.
        if (r % 3 == 0)
            parts.push_back(starRing(random, {centre.x + 4000, centre.y}, 300, 700, true));  // a second part
        appendShapeRecord(table, parts, {"S" + std::to_string(r)});
    }
    const PolygonLayer layer = buildPolygonLayer(table);
    // The far parts can reach x = 9000 + 4000 + 700 = 13700, so the points are spread up to 14000.
    std::uniform_real_distribution<double> coordinate(0, 14000);
    std::vector<Point> points;
    for (int i = 0; i < 3000; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    const auto found = polygonsContainingPoints(layer, points);
    int inside_count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Records overlap, so a point may be in several. They are gathered in rising order and the
        // lists compared whole, so the layer must answer in that order too.
        std::vector<uint32_t> expected;
        for (std::size_t r = 0; r < shapeRecordCount(table); ++r)
            if (bruteInside(table, r, points[i]))
                expected.push_back(static_cast<uint32_t>(r));
        // Adds one for a point inside at least one record, however many hold it.
        inside_count += !expected.empty();
        EXPECT_EQ(found[i], expected) << points[i].x << "," << points[i].y;
    }
    EXPECT_GT(inside_count, 300);  // the test says something
}

}  // namespace
}  // namespace zv::geo
