// Places along the streets: snapping a point, points and headings along a segment, closures.

#include "geo/street_index.h"

#include <cmath>

namespace zv::geo {

namespace {

// `fraction_feet` counts from the start of the piece that was measured; snapToStreet adds the feet
// of the segment that lie before that piece.
struct Foot {
    double fraction_feet = 0;  // feet along the segment
    double distance = 0;       // feet from the point
    double cross = 0;          // > 0 when the point lies left of the piece
    FeetPoint at;
};

// Projects `p` onto the piece's line and keeps the result between its two ends. For a piece from
// (0,0) to (10,0) and a point (4,3), t is 40/100 = 0.4, the foot is (4,0), the distance 3, and
// cross is 10*3 = 30, so the point lies left.
Foot footOnPiece(const FeetPiece& piece, FeetPoint p) {
    const double ax = bg::get<0, 0>(piece), ay = bg::get<0, 1>(piece);
    const double bx = bg::get<1, 0>(piece), by = bg::get<1, 1>(piece);
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // A piece of no length would divide by zero; with t = 0 its start point becomes the foot.
    double t = length2 > 0 ? ((p.x() - ax) * dx + (p.y() - ay) * dy) / length2 : 0;
    // A point past an end snaps to that end: (14,3) on the piece above gives t = 1.4, cut to 1,
    // and a distance of 5 from (10,0). `cross` is not cut and still tells the side of the extended
    // line.
    t = std::clamp(t, 0.0, 1.0);
    Foot foot;
    foot.at = FeetPoint(ax + t * dx, ay + t * dy);
    foot.distance = std::hypot(p.x() - foot.at.x(), p.y() - foot.at.y());
    foot.fraction_feet = t * std::sqrt(length2);
    foot.cross = dx * (p.y() - ay) - dy * (p.x() - ax);
    return foot;
}

}  // namespace

// Returns nothing when there is no index, when a coordinate is not finite, or when none of the
// pieces examined is within `max_feet`; a foot at exactly `max_feet` still counts.
std::optional<StreetPlace> snapToStreet(const StreetNetwork& network, Point point,
                                        const ClosedStreets* closed, double max_feet) {
    if (!network.index || !std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    const FeetPoint p = toFeetPlane(network, point);
    // A null `closed` leaves all streets open, and so does a list too short to reach the segment's
    // number.
    const auto open = [&](const PieceEntry& entry) {
        return !closed || entry.second.first >= closed->size() || !(*closed)[entry.second.first];
    };
    // The R-tree orders by distance to the piece; take a few to settle equal distances by segment.
    std::optional<StreetPlace> best;
    double best_distance = std::numeric_limits<double>::infinity();
    uint32_t best_segment = 0;
    // The closure test belongs to the query itself, so closed pieces do not use up the four
    // places; `max_feet` is applied afterwards.
    for (auto it = network.index->pieces.qbegin(bgi::nearest(p, 4) && bgi::satisfies(open));
         it != network.index->pieces.qend(); ++it) {
        const auto [segment, first_point] = it->second;
        const Foot foot = footOnPiece(it->first, p);
        if (foot.distance > max_feet)
            continue;
        // Distances within 1e-9 feet count as equal and the lower segment number wins. At a corner
        // shared by segments 3 and 7 the answer is 3, whichever the tree hands over first.
        if (best && (foot.distance > best_distance + 1e-9 ||
                     (foot.distance > best_distance - 1e-9 && segment >= best_segment)))
            continue;
        // With 120 feet before the piece and the foot 30 feet into it, `along` is 150; on a
        // segment of 200 feet the fraction becomes 0.75.
        const double along = network.index->point_feet_along[first_point] + foot.fraction_feet;
        const double length = network.segment_feet[segment];
        StreetPlace place;
        place.segment = segment;
        place.fraction = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0;
        // A point exactly on the line has a cross of 0 and goes to the right side.
        place.side = foot.cross > 0 ? Side::Left : Side::Right;
        place.on_street = {foot.at.x() / network.scale.x, foot.at.y() / network.scale.y};
        place.feet_from_street = foot.distance;
        place.point = point;
        best = place;
        best_distance = foot.distance;
        best_segment = segment;
    }
    return best;
}

// Needs a built index and a segment of at least two points. `fraction` is cut to 0..1; `offset`
// moves the point sideways toward `side`.
Point pointAlongSegment(const StreetNetwork& network, uint32_t segment, double fraction, Side side,
                        double offset) {
    const uint32_t first = network.segment_first_point[segment];
    const uint32_t last = network.segment_first_point[segment + 1];
    const auto& along = network.index->point_feet_along;
    const double target = std::clamp(fraction, 0.0, 1.0) * network.segment_feet[segment];
    uint32_t i = first;
    // Stopping at `i + 2 < last` keeps `i + 1` inside the segment, even when rounding puts the
    // target past the last vertex. With vertices at 0, 100 and 250 feet and a target of 175, the
    // second piece is chosen and t is 75/150 = 0.5.
    while (i + 2 < last && along[i + 1] < target)
        ++i;
    const Point a = network.points[i];
    const Point b = network.points[i + 1];
    const double piece = along[i + 1] - along[i];
    const double t = piece > 0 ? std::clamp((target - along[i]) / piece, 0.0, 1.0) : 0;
    Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    if (offset != 0) {
        // Perpendicular in the feet plane, then back to map units.
        const double dx = (b.x - a.x) * network.scale.x;
        const double dy = (b.y - a.y) * network.scale.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) {
            const double sign = side == Side::Left ? 1 : -1;
            // `offset` is in map units: measure it along the scaled normal.
            const double feet = offset * network.scale.y;
            // (-dy, dx) is the direction turned left, so a street running toward +x has its left
            // side toward +y. There the shift in y is exactly `offset`; on a street along y, the
            // shift in x is offset * scale.y / scale.x, the same number of feet.
            p.x += sign * (-dy / length) * feet / network.scale.x;
            p.y += sign * (dx / length) * feet / network.scale.y;
        }
    }
    return p;
}

// The heading is in radians, counterclockwise from +x and measured in feet: a piece toward +y
// gives pi/2. A target exactly on an inner vertex takes the piece that ends there.
double segmentHeading(const StreetNetwork& network, uint32_t segment, double fraction) {
    const uint32_t first = network.segment_first_point[segment];
    const uint32_t last = network.segment_first_point[segment + 1];
    const auto& along = network.index->point_feet_along;
    const double target = std::clamp(fraction, 0.0, 1.0) * network.segment_feet[segment];
    uint32_t i = first;
    while (i + 2 < last && along[i + 1] < target)
        ++i;
    // Skip pieces of no length.
    uint32_t j = i;
    // Both differences of such a piece are 0, and atan2(0, 0) would pass for a heading along +x.
    while (j + 2 < last && along[j + 1] == along[j])
        ++j;
    const Point a = network.points[j];
    const Point b = network.points[j + 1];
    return std::atan2((b.y - a.y) * network.scale.y, (b.x - a.x) * network.scale.x);
}

// A segment is closed only if its vertices and the middles of its pieces all lie within the
// tolerance of the closure lines, so a street that merely crosses or touches a closure far from
// its other points stays open.
ClosedStreets findClosedStreets(const StreetNetwork& network, const ShapeTable& closed_lines,
                                double tolerance_feet) {
    ClosedStreets closed(segmentCount(network), 0);
    std::vector<FeetPiece> lines;
    // Consecutive points are joined only within a part, so no false line bridges two parts; a part
    // with a single point adds nothing.
    for (std::size_t r = 0; r < shapeRecordCount(closed_lines); ++r)
        for (uint32_t part = closed_lines.record_first_part[r]; part < closed_lines.record_first_part[r + 1];
             ++part)
            for (uint32_t i = closed_lines.part_first_point[part] + 1;
                 i < closed_lines.part_first_point[part + 1]; ++i)
                lines.emplace_back(toFeetPlane(network, closed_lines.points[i - 1]),
                                   toFeetPlane(network, closed_lines.points[i]));
    if (lines.empty())
        return closed;
    const bgi::rtree<FeetPiece, bgi::rstar<16>> tree(lines.begin(), lines.end());
    const auto near = [&](FeetPoint p) {
        // The query yields at most one line, and the return inside the loop answers from it.
        for (auto it = tree.qbegin(bgi::nearest(p, 1)); it != tree.qend(); ++it)
            return bg::distance(p, *it) <= tolerance_feet;
        return false;
    };
    for (uint32_t s = 0; s < closed.size(); ++s) {
        bool along = true;
        for (uint32_t i = network.segment_first_point[s]; i < network.segment_first_point[s + 1] && along;
             ++i) {
            const FeetPoint p = toFeetPlane(network, network.points[i]);
            along = near(p);
            // The middle is tested too because a street can have both ends near closure lines and
            // run clear of them in between.
            if (along && i + 1 < network.segment_first_point[s + 1]) {
                const FeetPoint q = toFeetPlane(network, network.points[i + 1]);
                along = near(FeetPoint((p.x() + q.x()) / 2, (p.y() + q.y()) / 2));
            }
        }
        closed[s] = along ? 1 : 0;
    }
    return closed;
}

}  // namespace zv::geo
