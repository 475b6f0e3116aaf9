// Bus paths as turn-by-turn directions: the pieces of segments driven, grouped into stretches of
// one street, with the turn at the start of each and the side of each stop.

#include "geo/street_index.h"
#include "geo/street_search.h"

#include <numbers>

namespace zv::geo {

using namespace detail;

namespace {

using Piece = RoutePiece;

std::vector<Piece> piecesOfPath(const StreetNetwork& network, const SearchTree& tree, const StreetPlace& from,
                                const StreetPlace& to, const Arrival& arrival) {
    std::vector<Piece> pieces;
    if (arrival.how == 0) {
        pieces.push_back({to.segment, to.fraction >= from.fraction, from.fraction, to.fraction});
        return pieces;
    }
    pieces.push_back(arrival.how == 1 ? Piece{to.segment, true, 0, to.fraction}
                                      : Piece{to.segment, false, 1, to.fraction});
    uint32_t node =
        arrival.how == 1 ? network.segment_from_node[to.segment] : network.segment_to_node[to.segment];
    for (std::size_t guard = 0; guard <= network.node_position.size(); ++guard) {
        const uint32_t arc = tree.arc_in[node];
        if (arc == kSeedAlong) {
            pieces.push_back({from.segment, true, from.fraction, 1});
            break;
        }
        if (arc == kSeedAgainst) {
            pieces.push_back({from.segment, false, from.fraction, 0});
            break;
        }
        if (arc == kNoArc)
            break;
        const uint32_t segment = arc / 2;
        const bool along = (arc % 2) == 0;
        pieces.push_back(along ? Piece{segment, true, 0, 1} : Piece{segment, false, 1, 0});
        node = along ? network.segment_from_node[segment] : network.segment_to_node[segment];
    }
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

// Heading of the stretch about to be driven (start) or just driven (end). A fraction on a vertex
// belongs to the piece before it, so the probe moves a hair where that is the wrong piece.
double headingOf(const StreetNetwork& network, const Piece& piece, bool at_end) {
    const double fraction = at_end ? piece.to_fraction : piece.from_fraction;
    const bool nudge = piece.along != at_end;
    const double h = segmentHeading(network, piece.segment, std::min(1.0, fraction + (nudge ? 1e-9 : 0)));
    return piece.along ? h : h + std::numbers::pi;
}

double angleBetween(double from, double to) {
    return std::remainder(to - from, 2 * std::numbers::pi);
}

Turn turnOf(double delta) {
    const double degrees = delta * 180 / std::numbers::pi;
    if (std::abs(degrees) >= 150)
        return Turn::Back;
    if (std::abs(degrees) <= 30)
        return Turn::Continue;
    return degrees > 0 ? Turn::Left : Turn::Right;
}

Side seenFrom(Side side, bool along) {
    if (along)
        return side;
    return side == Side::Left ? Side::Right : Side::Left;
}

// A stretch of one street as the bus drives it: its pieces, and the headings it begins and ends with.
struct Stretch {
    uint32_t street = 0;
    double feet = 0, seconds = 0;
    double start_heading = 0, end_heading = 0;
    std::size_t first_piece = 0, last_piece = 0;  // into the driven pieces
};

// The side of `point` seen by a bus at `at` heading `heading`; none when the point lies on its line.
std::optional<Side> sideSeen(const StreetNetwork& network, Point at, double heading, Point point) {
    const FeetPoint a = toFeetPlane(network, at);
    const FeetPoint p = toFeetPlane(network, point);
    const double cross = std::cos(heading) * (p.y() - a.y()) - std::sin(heading) * (p.x() - a.x());
    if (std::abs(cross) < 1e-6)
        return std::nullopt;
    return cross > 0 ? Side::Left : Side::Right;
}

Point pieceEnd(const StreetNetwork& network, const Piece& piece, bool at_end) {
    return pointAlongSegment(network, piece.segment, at_end ? piece.to_fraction : piece.from_fraction,
                             Side::Right, 0);
}

RouteLeg legOfPieces(const StreetNetwork& network, std::vector<Piece> pieces, const StreetPlace& from,
                     const StreetPlace& to) {
    RouteLeg leg;
    leg.found = true;
    const auto length = [&](const Piece& p) { return std::abs(p.to_fraction - p.from_fraction); };
    std::vector<Piece> driven;
    for (const Piece& p : pieces)
        if (length(p) * network.segment_feet[p.segment] > 1e-6)
            driven.push_back(p);
    leg.pieces = driven;
    if (driven.empty()) {
        const Piece still{to.segment, true, to.fraction, to.fraction};
        leg.steps.push_back({network.segment_street[to.segment], Turn::Depart, 0, 0});
        leg.departure_side = from.side;
        leg.arrival_side = to.side;
        leg.departure_heading = leg.arrival_heading = headingOf(network, still, false);
        return leg;
    }

    // Stretches of one street, a real reversal starting a new one.
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < driven.size(); ++i) {
        const Piece& p = driven[i];
        const double feet = length(p) * network.segment_feet[p.segment];
        const double seconds = length(p) * network.segment_seconds[p.segment];
        const uint32_t street = network.segment_street[p.segment];
        const double start = headingOf(network, p, false);
        const double end = headingOf(network, p, true);
        if (stretches.empty() || street != stretches.back().street ||
            turnOf(angleBetween(stretches.back().end_heading, start)) == Turn::Back) {
            stretches.push_back({street, feet, seconds, start, end, i, i});
        } else {
            Stretch& s = stretches.back();
            s.feet += feet;
            s.seconds += seconds;
            s.end_heading = end;
            s.last_piece = i;
        }
        leg.feet += feet;
        leg.seconds += seconds;
    }

    // A stretch too short to show as a distance (an intersection stop snapped a few feet into the cross
    // street, a jog between two streets) is no step of its own: it goes to its neighbour, and the
    // headings around it stay those of the streets the bus really follows.
    const bool first_absorbed = stretches.size() > 1 && stretches.front().feet < MinStepFeet;
    bool last_absorbed = false;
    for (std::size_t i = 0; stretches.size() > 1 && i < stretches.size();) {
        if (stretches[i].feet >= MinStepFeet) {
            ++i;
            continue;
        }
        Stretch& into = i > 0 ? stretches[i - 1] : stretches[i + 1];
        into.feet += stretches[i].feet;
        into.seconds += stretches[i].seconds;
        last_absorbed = last_absorbed || i + 1 == stretches.size();
        stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(i));
        // Neighbours of one street met again join, unless the bus turned round between them.
        if (i > 0 && i < stretches.size() && stretches[i].street == stretches[i - 1].street &&
            turnOf(angleBetween(stretches[i - 1].end_heading, stretches[i].start_heading)) != Turn::Back) {
            stretches[i - 1].feet += stretches[i].feet;
            stretches[i - 1].seconds += stretches[i].seconds;
            stretches[i - 1].end_heading = stretches[i].end_heading;
            stretches[i - 1].last_piece = stretches[i].last_piece;
            stretches.erase(stretches.begin() + static_cast<std::ptrdiff_t>(i));
        }
        i = i > 0 ? i - 1 : 0;
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const Turn turn =
            i == 0 ? Turn::Depart
                   : turnOf(angleBetween(stretches[i - 1].end_heading, stretches[i].start_heading));
        leg.steps.push_back({stretches[i].street, turn, stretches[i].feet, stretches[i].seconds});
    }
    leg.departure_heading = stretches.front().start_heading;
    leg.arrival_heading = stretches.back().end_heading;

    // The first piece always lies on the start place's segment and the last on the end's; when those
    // pieces were absorbed, the side is the one the stop has from the street the bus really drives.
    leg.departure_side = seenFrom(from.side, pieces.front().along);
    leg.arrival_side = seenFrom(to.side, pieces.back().along);
    if (first_absorbed) {
        const Piece& p = driven[stretches.front().first_piece];
        leg.departure_side = sideSeen(network, pieceEnd(network, p, false), leg.departure_heading, from.point)
                                 .value_or(leg.departure_side);
    }
    if (last_absorbed) {
        const Piece& p = driven[stretches.back().last_piece];
        leg.arrival_side = sideSeen(network, pieceEnd(network, p, true), leg.arrival_heading, to.point)
                               .value_or(leg.arrival_side);
    }
    return leg;
}

}  // namespace

RouteLeg findBusPath(const StreetNetwork& network, const StreetPlace& from, const StreetPlace& to,
                     PathCost cost, const ClosedStreets& closed) {
    if (!network.index || from.segment >= segmentCount(network) || to.segment >= segmentCount(network))
        return {};
    const SearchTree tree =
        searchStreets(network, busSeeds(network, from, cost, closed), BusCosts{network, closed, cost},
                      OtherCosts{network, cost},
                      {network.segment_from_node[to.segment], network.segment_to_node[to.segment]});
    const Arrival arrival = arriveAt(network, tree, from, to, cost, closed);
    if (!(arrival.cost < kInfinity))
        return {};
    return legOfPieces(network, piecesOfPath(network, tree, from, to, arrival), from, to);
}

RouteTrace traceRoute(const StreetNetwork& network, const std::vector<Point>& stops, PathCost cost,
                      const ClosedStreets& closed, double max_snap_feet) {
    RouteTrace trace;
    trace.found = !stops.empty();
    for (const Point& p : stops) {
        trace.stops.push_back(snapToStreet(network, p, closed.empty() ? nullptr : &closed, max_snap_feet));
        trace.found = trace.found && trace.stops.back().has_value();
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto& a = trace.stops[i - 1];
        const auto& b = trace.stops[i];
        RouteLeg leg = a && b ? findBusPath(network, *a, *b, cost, closed) : RouteLeg{};
        if (leg.found && leg.feet < 1e-6 && i > 1 && trace.legs.back().found) {
            // Two stops at one place: the bus stays as it stood.
            const RouteLeg& before = trace.legs.back();
            leg.steps.front().turn = Turn::Continue;
            leg.steps.front().street = before.steps.back().street;
            leg.departure_heading = leg.arrival_heading = before.arrival_heading;
            leg.departure_side = leg.arrival_side = before.arrival_side;
        } else if (leg.found && i > 1 && trace.legs.back().found) {
            // Leaving a stop: going on, turning off, or turning round, from the heading it arrived with.
            leg.steps.front().turn =
                turnOf(angleBetween(trace.legs.back().arrival_heading, leg.departure_heading));
        }
        trace.found = trace.found && leg.found;
        trace.feet += leg.feet;
        trace.seconds += leg.seconds;
        trace.legs.push_back(std::move(leg));
    }
    return trace;
}

}  // namespace zv::geo
