#include "geo/street_paths.h"

#include "geo/street_index.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/function_property_map.hpp>

#include <climits>
#include <cmath>
#include <numbers>

namespace zv::geo {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr uint32_t kNoArc = UINT32_MAX;
constexpr uint32_t kSeedAlong = UINT32_MAX - 1;    // left the start place toward the segment's end
constexpr uint32_t kSeedAgainst = UINT32_MAX - 2;  // left it toward the segment's start

// A search label: the cost, and the rank of the source it came from, which settles equal costs.
struct Label {
    double cost = kInfinity;
    int32_t rank = INT32_MAX;
};
struct LabelLess {
    bool operator()(const Label& a, const Label& b) const {
        return a.cost < b.cost || (a.cost == b.cost && a.rank < b.rank);
    }
};
struct LabelPlus {
    Label operator()(const Label& a, double weight) const {
        if (!(weight < kInfinity) || !(a.cost < kInfinity))
            return Label{};
        return {a.cost + weight, a.rank};
    }
};

struct Seed {
    uint32_t node = 0;
    Label label;
    double other = 0;
    uint32_t mark = kNoArc;
};

struct SearchTree {
    std::vector<Label> label;
    std::vector<double> other;     // the second figure along the same path
    std::vector<uint32_t> arc_in;  // segment * 2 + (against ? 1 : 0), or a seed mark
};

struct SearchDone {};

template <class Weight, class OtherWeight>
struct TreeVisitor : boost::default_dijkstra_visitor {
    SearchTree* tree;
    const OtherWeight* other_weight;
    std::vector<char>* targets;
    std::size_t* remaining;
    double limit;

    void examine_vertex(uint32_t u, const ArcGraph&) const {
        if (tree->label[u].cost > limit)
            throw SearchDone{};
        if (targets && (*targets)[u]) {
            (*targets)[u] = 0;
            if (--*remaining == 0)
                throw SearchDone{};
        }
    }
    void edge_relaxed(ArcGraph::edge_descriptor e, const ArcGraph& g) const {
        const Arc& arc = g[e];
        const uint32_t u = boost::source(e, g);
        const uint32_t v = boost::target(e, g);
        tree->arc_in[v] = arc.segment * 2 + (arc.along ? 0 : 1);
        tree->other[v] = tree->other[u] + (*other_weight)(arc.segment, arc.along);
    }
};

// One search outward from the seeds; stops when every target is settled or the cost passes `limit`.
template <class Weight, class OtherWeight>
SearchTree searchStreets(const StreetNetwork& network, const std::vector<Seed>& seeds, const Weight& weight,
                         const OtherWeight& other_weight, std::vector<uint32_t> target_nodes = {},
                         double limit = kInfinity) {
    const ArcGraph& graph = network.index->graph;
    const std::size_t nodes = network.node_position.size();
    SearchTree tree{std::vector<Label>(nodes), std::vector<double>(nodes, 0), std::vector<uint32_t>(nodes, kNoArc)};
    std::vector<uint32_t> sources;
    for (const Seed& seed : seeds) {
        if (!(seed.label.cost < kInfinity))
            continue;
        if (LabelLess{}(seed.label, tree.label[seed.node])) {
            if (!(tree.label[seed.node].cost < kInfinity))
                sources.push_back(seed.node);
            tree.label[seed.node] = seed.label;
            tree.other[seed.node] = seed.other;
            tree.arc_in[seed.node] = seed.mark;
        }
    }
    if (sources.empty())
        return tree;
    std::vector<char> targets;
    std::size_t remaining = 0;
    if (!target_nodes.empty()) {
        targets.assign(nodes, 0);
        for (uint32_t t : target_nodes)
            if (!targets[t]) {
                targets[t] = 1;
                ++remaining;
            }
    }
    auto weight_of_arc = [&](ArcGraph::edge_descriptor e) {
        const Arc& arc = graph[e];
        return weight(arc.segment, arc.along);
    };
    auto weights = boost::make_function_property_map<ArcGraph::edge_descriptor, double>(weight_of_arc);
    TreeVisitor<Weight, OtherWeight> visitor;
    visitor.tree = &tree;
    visitor.other_weight = &other_weight;
    visitor.targets = targets.empty() ? nullptr : &targets;
    visitor.remaining = &remaining;
    visitor.limit = limit;
    std::vector<boost::default_color_type> colors(nodes, boost::white_color);
    try {
        boost::dijkstra_shortest_paths_no_init(
            graph, sources.begin(), sources.end(), boost::dummy_property_map(),
            boost::make_iterator_property_map(tree.label.begin(), boost::get(boost::vertex_index, graph)), weights,
            boost::get(boost::vertex_index, graph), LabelLess{}, LabelPlus{}, Label{0, INT32_MIN}, visitor,
            boost::make_iterator_property_map(colors.begin(), boost::get(boost::vertex_index, graph)));
    } catch (const SearchDone&) {
    }
    return tree;
}

struct BusCosts {
    const StreetNetwork& network;
    const ClosedStreets& closed;
    PathCost cost;
    double operator()(uint32_t segment, bool along) const {
        if (!busMayDrive(network, segment, along, closed))
            return kInfinity;
        return cost == PathCost::Seconds ? network.segment_seconds[segment] : network.segment_feet[segment];
    }
};
struct OtherCosts {
    const StreetNetwork& network;
    PathCost cost;
    double operator()(uint32_t segment, bool) const {
        return cost == PathCost::Seconds ? network.segment_feet[segment] : network.segment_seconds[segment];
    }
};

double costOf(const StreetNetwork& network, PathCost cost, uint32_t segment) {
    return cost == PathCost::Seconds ? network.segment_seconds[segment] : network.segment_feet[segment];
}
double otherOf(const StreetNetwork& network, PathCost cost, uint32_t segment) {
    return cost == PathCost::Seconds ? network.segment_feet[segment] : network.segment_seconds[segment];
}

std::vector<Seed> busSeeds(const StreetNetwork& network, const StreetPlace& from, PathCost cost,
                           const ClosedStreets& closed) {
    std::vector<Seed> seeds;
    const uint32_t s = from.segment;
    const double c = costOf(network, cost, s);
    const double o = otherOf(network, cost, s);
    if (busMayDrive(network, s, true, closed))
        seeds.push_back({network.segment_to_node[s], {(1 - from.fraction) * c, 0}, (1 - from.fraction) * o, kSeedAlong});
    if (busMayDrive(network, s, false, closed))
        seeds.push_back({network.segment_from_node[s], {from.fraction * c, 0}, from.fraction * o, kSeedAgainst});
    return seeds;
}

// The best way onto place `to` from a finished tree: entering its segment along or against, or
// straight along the start segment. Returns cost, other figure and how it was reached.
struct Arrival {
    double cost = kInfinity;
    double other = 0;
    int how = -1;  // 0 direct, 1 along from the segment's first node, 2 against from its last node
};

Arrival arriveAt(const StreetNetwork& network, const SearchTree& tree, const StreetPlace& from, const StreetPlace& to,
                 PathCost cost, const ClosedStreets& closed) {
    Arrival best;
    const uint32_t s = to.segment;
    const double c = costOf(network, cost, s);
    const double o = otherOf(network, cost, s);
    if (from.segment == s) {
        const double f = from.fraction, t = to.fraction;
        if (std::abs(t - f) < 1e-12 || (t > f && busMayDrive(network, s, true, closed)) ||
            (t < f && busMayDrive(network, s, false, closed)))
            best = {std::abs(t - f) * c, std::abs(t - f) * o, 0};
    }
    if (busMayDrive(network, s, true, closed)) {
        const uint32_t n = network.segment_from_node[s];
        const double total = tree.label[n].cost + to.fraction * c;
        if (total < best.cost)
            best = {total, tree.other[n] + to.fraction * o, 1};
    }
    if (busMayDrive(network, s, false, closed)) {
        const uint32_t n = network.segment_to_node[s];
        const double total = tree.label[n].cost + (1 - to.fraction) * c;
        if (total < best.cost)
            best = {total, tree.other[n] + (1 - to.fraction) * o, 2};
    }
    return best;
}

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
    uint32_t node = arrival.how == 1 ? network.segment_from_node[to.segment] : network.segment_to_node[to.segment];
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
    double heading = 0;
    for (std::size_t i = 0; i < driven.size(); ++i) {
        const Piece& p = driven[i];
        const double feet = length(p) * network.segment_feet[p.segment];
        const double seconds = length(p) * network.segment_seconds[p.segment];
        const uint32_t street = network.segment_street[p.segment];
        const double start = headingOf(network, p, false);
        if (i == 0) {
            leg.steps.push_back({street, Turn::Depart, feet, seconds});
            leg.departure_heading = start;
        } else {
            const Turn turn = turnOf(angleBetween(heading, start));
            if (street == leg.steps.back().street && turn != Turn::Back) {
                leg.steps.back().feet += feet;
                leg.steps.back().seconds += seconds;
            } else {
                leg.steps.push_back({street, turn, feet, seconds});
            }
        }
        leg.feet += feet;
        leg.seconds += seconds;
        heading = headingOf(network, p, true);
    }
    leg.arrival_heading = heading;
    // The first piece always lies on the start place's segment and the last on the end's.
    leg.departure_side = seenFrom(from.side, pieces.front().along);
    leg.arrival_side = seenFrom(to.side, pieces.back().along);
    return leg;
}

}  // namespace

RouteLeg findBusPath(const StreetNetwork& network, const StreetPlace& from, const StreetPlace& to, PathCost cost,
                     const ClosedStreets& closed) {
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
                      const ClosedStreets& closed) {
    RouteTrace trace;
    trace.found = !stops.empty();
    for (const Point& p : stops) {
        trace.stops.push_back(snapToStreet(network, p, closed.empty() ? nullptr : &closed));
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
            // Leaving a stop: on the way it came, or turning round.
            const double delta = angleBetween(trace.legs.back().arrival_heading, leg.departure_heading);
            leg.steps.front().turn =
                std::abs(delta) > std::numbers::pi / 2 ? Turn::Back : Turn::Continue;
        }
        trace.found = trace.found && leg.found;
        trace.feet += leg.feet;
        trace.seconds += leg.seconds;
        trace.legs.push_back(std::move(leg));
    }
    return trace;
}

std::vector<NearestStop> findNearestStopsAlongStreets(const StreetNetwork& network, const std::vector<Point>& stops,
                                                      const std::vector<Point>& points, double max_feet,
                                                      const ClosedStreets& closed,
                                                      const std::vector<int64_t>& stop_rank) {
    std::vector<NearestStop> result(points.size());
    if (stops.empty() || points.empty() || !(max_feet > 0) || !network.index)
        return result;
    // Ranks as small whole numbers, in the order of `stop_rank`.
    std::vector<int32_t> rank(stops.size());
    std::vector<int32_t> stop_of_rank(stops.size());
    {
        std::vector<int32_t> order(stops.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int32_t>(i);
        if (stop_rank.size() == stops.size())
            std::stable_sort(order.begin(), order.end(),
                             [&](int32_t a, int32_t b) { return stop_rank[a] < stop_rank[b]; });
        for (std::size_t i = 0; i < order.size(); ++i)
            rank[order[i]] = static_cast<int32_t>(i);
        stop_of_rank = order;
    }
    const auto isClosed = [&](uint32_t s) { return s < closed.size() && closed[s]; };
    std::vector<Seed> seeds;
    std::vector<std::pair<uint32_t, int32_t>> stops_by_segment;  // (segment, stop)
    std::vector<StreetPlace> stop_place(stops.size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const auto place = snapToStreet(network, stops[i]);
        if (!place)
            continue;
        stop_place[i] = *place;
        stops_by_segment.emplace_back(place->segment, static_cast<int32_t>(i));
        if (isClosed(place->segment))
            continue;
        const double length = network.segment_feet[place->segment];
        const double off = place->feet_from_street;
        seeds.push_back({network.segment_from_node[place->segment], {off + place->fraction * length, rank[i]}, 0});
        seeds.push_back(
            {network.segment_to_node[place->segment], {off + (1 - place->fraction) * length, rank[i]}, 0});
    }
    std::sort(stops_by_segment.begin(), stops_by_segment.end());
    const auto walk = [&](uint32_t segment, bool) { return isClosed(segment) ? kInfinity : network.segment_feet[segment]; };
    const auto none = [](uint32_t, bool) { return 0.0; };
    const SearchTree tree = searchStreets(network, seeds, walk, none, {}, max_feet);
    const auto settled = [&](uint32_t node) {
        // Labels beyond the limit may be half-done; they are never within reach anyway.
        return tree.label[node].cost <= max_feet ? tree.label[node] : Label{};
    };

    for (std::size_t p = 0; p < points.size(); ++p) {
        const auto place = snapToStreet(network, points[p]);
        if (!place)
            continue;
        const uint32_t s = place->segment;
        const double length = network.segment_feet[s];
        const double off = place->feet_from_street;
        Label best;
        int32_t best_stop = -1;
        const auto consider = [&](Label label, int32_t stop) {
            if (LabelLess{}(label, best)) {
                best = label;
                best_stop = stop;
            }
        };
        const Label at_start = settled(network.segment_from_node[s]);
        const Label at_end = settled(network.segment_to_node[s]);
        if (at_start.cost < kInfinity)
            consider({at_start.cost + place->fraction * length + off, at_start.rank}, -2);
        if (at_end.cost < kInfinity)
            consider({at_end.cost + (1 - place->fraction) * length + off, at_end.rank}, -2);
        for (auto it = std::lower_bound(stops_by_segment.begin(), stops_by_segment.end(), std::pair(s, INT32_MIN));
             it != stops_by_segment.end() && it->first == s; ++it) {
            const StreetPlace& sp = stop_place[it->second];
            consider({off + std::abs(place->fraction - sp.fraction) * length + sp.feet_from_street, rank[it->second]},
                     it->second);
        }
        if (best.cost <= max_feet + 1e-9 && best.rank != INT32_MAX) {
            if (best_stop == -2)
                best_stop = stop_of_rank[static_cast<std::size_t>(best.rank)];
            result[p] = {best_stop, best.cost};
        }
    }
    return result;
}

std::vector<Travel> computeTravelMatrix(const StreetNetwork& network, const std::vector<StreetPlace>& from,
                                        const std::vector<StreetPlace>& to, PathCost cost,
                                        const ClosedStreets& closed) {
    std::vector<Travel> result(from.size() * to.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        const SearchTree tree = searchStreets(network, busSeeds(network, from[i], cost, closed),
                                              BusCosts{network, closed, cost}, OtherCosts{network, cost});
        for (std::size_t j = 0; j < to.size(); ++j) {
            const Arrival arrival = arriveAt(network, tree, from[i], to[j], cost, closed);
            if (!(arrival.cost < kInfinity))
                continue;
            Travel& travel = result[i * to.size() + j];
            travel.found = true;
            travel.seconds = cost == PathCost::Seconds ? arrival.cost : arrival.other;
            travel.feet = cost == PathCost::Seconds ? arrival.other : arrival.cost;
        }
    }
    return result;
}

}  // namespace zv::geo
