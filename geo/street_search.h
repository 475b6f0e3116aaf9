/*
 * Grows a tree of cheapest paths from a set of seeds and reads from it the best way onto a place
 * part way along a segment. A bus query turns its start into seeds with busSeeds, runs
 * searchStreets with BusCosts as the weight and OtherCosts as the second figure, and passes the
 * tree to arriveAt. A walking query can supply its own seeds and weights. The network's index must
 * be present before searchStreets is called, since it is dereferenced unchecked.
 */
#pragma once
// The one search all paths use: Dijkstra's over the arcs of the street network, outward from seeds
// that may lie part way along a segment, with labels that settle equal costs by the seed's rank.
// Not part of the library's interface.

#include "geo/street_index.h"
#include "geo/street_paths.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/function_property_map.hpp>

#include <climits>
#include <cmath>

namespace zv::geo::detail {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// These three marks share `arc_in` with the arc codes, so segment * 2 + 1 must stay below
// kSeedAgainst.
constexpr uint32_t kNoArc = UINT32_MAX;
constexpr uint32_t kSeedAlong = UINT32_MAX - 1;    // left the start place toward the segment's end
constexpr uint32_t kSeedAgainst = UINT32_MAX - 2;  // left it toward the segment's start

// A search label: the cost, and the rank of the source it came from, which settles equal costs.
struct Label {
    // The default label is the greatest under LabelLess, so it serves as "not reached" and any
    // finite cost beats it.
    double cost = kInfinity;
    int32_t rank = INT32_MAX;
};
struct LabelLess {
    bool operator()(const Label& a, const Label& b) const {
        return a.cost < b.cost || (a.cost == b.cost && a.rank < b.rank);
    }
};
// An impassable arc must give the whole default label, not just an infinite cost. {infinity, 3}
// would be less than {infinity, INT32_MAX}, and the search would take the node as reached.
struct LabelPlus {
    Label operator()(const Label& a, double weight) const {
        if (!(weight < kInfinity) || !(a.cost < kInfinity))
            return Label{};
        return {a.cost + weight, a.rank};
    }
};

// A node where the search starts with some cost already spent, such as the part of a segment
// between the start place and that node.
struct Seed {
    uint32_t node = 0;
    Label label;
    double other = 0;
    uint32_t mark = kNoArc;
};

// All three are indexed by node. A node entered by driving segment 7 against its line has arc_in
// 15; an unreached node keeps an infinite label and kNoArc.
struct SearchTree {
    std::vector<Label> label;
    std::vector<double> other;     // the second figure along the same path
    std::vector<uint32_t> arc_in;  // segment * 2 + (against ? 1 : 0), or a seed mark
};

// Thrown by the visitor to break out of Boost's search, which has no other early exit, and caught
// in searchStreets.
struct SearchDone {};

// Boost takes visitors by value, so the changing state is held by pointer: every copy then writes
// to the same tree and counter.
template <class OtherWeight>
struct TreeVisitor : boost::default_dijkstra_visitor {
    SearchTree* tree;
    const OtherWeight* other_weight;
    std::vector<char>* targets;
    std::size_t* remaining;
    double limit;

    // Runs when a node leaves the queue, at which point its label is final. A node at exactly
    // `limit` is still expanded.
    void examine_vertex(uint32_t u, const ArcGraph&) const {
        if (tree->label[u].cost > limit)
            throw SearchDone{};
        // The last target ends the search before its own arcs are tried, so labels of nodes that
        // are not targets may still be provisional.
        if (targets && (*targets)[u]) {
            (*targets)[u] = 0;
            if (--*remaining == 0)
                throw SearchDone{};
        }
    }
    // Runs after the label of v has improved. Node u is already settled, so other[u] is final, and
    // a later improvement of v overwrites both entries, which keeps them on the same path as the
    // label.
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
    SearchTree tree{std::vector<Label>(nodes), std::vector<double>(nodes, 0),
                    std::vector<uint32_t>(nodes, kNoArc)};
    std::vector<uint32_t> sources;
    for (const Seed& seed : seeds) {
        if (!(seed.label.cost < kInfinity))
            continue;
        // Several seeds may share a node: the least label wins, and the node becomes a source
        // once, while its label is still infinite. Seeds of 120 and then 80 feet leave 80 and one
        // source.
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
        // A node named twice counts once; otherwise `remaining` would never come down to zero.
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
    TreeVisitor<OtherWeight> visitor;
    visitor.tree = &tree;
    visitor.other_weight = &other_weight;
    visitor.targets = targets.empty() ? nullptr : &targets;
    visitor.remaining = &remaining;
    visitor.limit = limit;
    // The `_no_init` form leaves colours and labels as it finds them, so the colours must start
    // white and the seeded labels survive. No predecessors are kept, as arc_in does that work.
    std::vector<boost::default_color_type> colors(nodes, boost::white_color);
    try {
        boost::dijkstra_shortest_paths_no_init(
            graph, sources.begin(), sources.end(), boost::dummy_property_map(),
            boost::make_iterator_property_map(tree.label.begin(), boost::get(boost::vertex_index, graph)),
            weights, boost::get(boost::vertex_index, graph), LabelLess{}, LabelPlus{}, Label{0, INT32_MIN},
            visitor,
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
// Needs no test of closures or direction: it is asked only about arcs the search has just relaxed,
// and those had a finite weight.
struct OtherCosts {
    const StreetNetwork& network;
    PathCost cost;
    double operator()(uint32_t segment, bool) const {
        return cost == PathCost::Seconds ? network.segment_feet[segment] : network.segment_seconds[segment];
    }
};

inline double costOf(const StreetNetwork& network, PathCost cost, uint32_t segment) {
    return cost == PathCost::Seconds ? network.segment_seconds[segment] : network.segment_feet[segment];
}
inline double otherOf(const StreetNetwork& network, PathCost cost, uint32_t segment) {
    return cost == PathCost::Seconds ? network.segment_feet[segment] : network.segment_seconds[segment];
}

// One seed for each direction the bus may leave in. At fraction 0.25 of a segment costing 40, the
// end node starts at 30 and the first node at 10; a one-way street gives one seed and a closed one
// none.
inline std::vector<Seed> busSeeds(const StreetNetwork& network, const StreetPlace& from, PathCost cost,
                                  const ClosedStreets& closed) {
    std::vector<Seed> seeds;
    const uint32_t s = from.segment;
    const double c = costOf(network, cost, s);
    const double o = otherOf(network, cost, s);
    if (busMayDrive(network, s, true, closed))
        seeds.push_back(
            {network.segment_to_node[s], {(1 - from.fraction) * c, 0}, (1 - from.fraction) * o, kSeedAlong});
    if (busMayDrive(network, s, false, closed))
        seeds.push_back(
            {network.segment_from_node[s], {from.fraction * c, 0}, from.fraction * o, kSeedAgainst});
    return seeds;
}

// The best way onto place `to` from a finished tree: entering its segment along or against, or
// straight along the start segment. Returns cost, other figure and how it was reached.
struct Arrival {
    double cost = kInfinity;
    double other = 0;
    int how = -1;  // 0 direct, 1 along from the segment's first node, 2 against from its last node
};

// `from` must be the place the tree was grown from. When no way is found the cost stays infinite
// and `how` stays -1.
inline Arrival arriveAt(const StreetNetwork& network, const SearchTree& tree, const StreetPlace& from,
                        const StreetPlace& to, PathCost cost, const ClosedStreets& closed) {
    Arrival best;
    const uint32_t s = to.segment;
    const double c = costOf(network, cost, s);
    const double o = otherOf(network, cost, s);
    if (from.segment == s) {
        const double f = from.fraction, t = to.fraction;
        // Two places at the same spot are joined at no cost even where no bus may drive. On a
        // street one-way along the line, going from 0.75 back to 0.25 is refused here, and the bus
        // must come round through the first node.
        if (std::abs(t - f) < 1e-12 || (t > f && busMayDrive(network, s, true, closed)) ||
            (t < f && busMayDrive(network, s, false, closed)))
            best = {std::abs(t - f) * c, std::abs(t - f) * o, 0};
    }
    if (busMayDrive(network, s, true, closed)) {
        const uint32_t n = network.segment_from_node[s];
        // An unreached node makes the total infinite, which is not less than the starting cost, so
        // no extra test is needed. On a tie the earlier candidate stays: direct, then along, then
        // against.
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

}  // namespace zv::geo::detail
