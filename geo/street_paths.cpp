// Searches over many places at once: the nearest stop of every point, and the travel matrix.

#include "geo/street_search.h"

#include <algorithm>
#include <cmath>

namespace zv::geo {

using namespace detail;

// Snaps each stop without closures or a distance limit, as findNearestSnappedStops expects, then
// hands over to it. A caller with many batches of points should keep the snapped stops and call
// that function directly.
std::vector<NearestStop> findNearestStopsAlongStreets(const StreetNetwork& network,
                                                      const std::vector<Point>& stops,
                                                      const std::vector<Point>& points, double max_feet,
                                                      const ClosedStreets& closed,
                                                      const std::vector<int64_t>& stop_rank) {
    // The same test stands in findNearestSnappedStops; here it also spares the snapping. The
    // negated comparison catches a NaN limit too. The result still has one entry a point, each
    // with stop -1.
    if (stops.empty() || points.empty() || !(max_feet > 0) || !network.index)
        return std::vector<NearestStop>(points.size());
    std::vector<std::optional<StreetPlace>> places;
    places.reserve(stops.size());
    for (const Point& stop : stops)
        places.push_back(snapToStreet(network, stop));
    return findNearestSnappedStops(network, places, points, max_feet, closed, stop_rank);
}

// Searches outward from the stops, not from the points, so one search serves the whole batch. That
// works because a walk costs the same in both directions. Each point then compares the labels at
// the two ends of its own segment with the stops that lie on that segment.
std::vector<NearestStop> findNearestSnappedStops(const StreetNetwork& network,
                                                 const std::vector<std::optional<StreetPlace>>& stops,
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
        // `order` lists the stops from best to worst, and `rank` is its inverse. With stop_rank
        // {30, 10, 10}, order is {1, 2, 0} and rank is {2, 0, 1}. The stable sort leaves equal
        // ranks in index order, and a stop_rank of the wrong size is ignored, so the index alone
        // decides.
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
    // `closed` may be empty or shorter than the list of segments; a segment past its end counts as
    // open.
    const auto isClosed = [&](uint32_t s) { return s < closed.size() && closed[s]; };
    // Every walk is a line in the feet plane from the point to the stop, never shorter than the
    // straight line between them: a stop farther than the limit from the box around all the
    // points can be no one's answer, and leaving it out changes no label that leads to one. The
    // margin keeps the rounding of long sums of feet on the safe side.
    double box_min_x = std::numeric_limits<double>::infinity(), box_min_y = box_min_x;
    double box_max_x = -box_min_x, box_max_y = -box_min_x;
    for (const Point& point : points) {
        const FeetPoint f = toFeetPlane(network, point);
        if (!std::isfinite(f.x()) || !std::isfinite(f.y()))
            continue;  // never on the streets
        box_min_x = std::min(box_min_x, f.x());
        box_max_x = std::max(box_max_x, f.x());
        box_min_y = std::min(box_min_y, f.y());
        box_max_y = std::max(box_max_y, f.y());
    }
    const double beyond_reach = max_feet * (1 + 1e-9) + 1;
    const auto outOfReach = [&](const StreetPlace& place) {
        const FeetPoint f = toFeetPlane(network, place.on_street);
        // The distance is zero on an axis where the stop lies within the box. With a box from x =
        // 0 to 1000 and a limit of 1320, a stop at x = 2500 is 1500 feet off and is left out.
        const double dx = std::max({box_min_x - f.x(), 0.0, f.x() - box_max_x});
        const double dy = std::max({box_min_y - f.y(), 0.0, f.y() - box_max_y});
        return std::hypot(dx, dy) > beyond_reach;
    };
    std::vector<Seed> seeds;
    std::vector<std::pair<uint32_t, int32_t>> stops_by_segment;  // (segment, stop)
    std::vector<StreetPlace> stop_place(stops.size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const std::optional<StreetPlace>& place = stops[i];
        if (!place || outOfReach(*place))
            continue;
        stop_place[i] = *place;
        // A stop on a closed segment is listed here but gets no seeds below: only a point on that
        // same segment can reach it.
        stops_by_segment.emplace_back(place->segment, static_cast<int32_t>(i));
        if (isClosed(place->segment))
            continue;
        const double length = network.segment_feet[place->segment];
        const double off = place->feet_from_street;
        // The straight walk from stop to street is paid in the seed. A stop 20 feet off a 400-foot
        // segment at fraction 0.25 starts with 120 feet at the from node and 320 at the to node.
        seeds.push_back(
            {network.segment_from_node[place->segment], {off + place->fraction * length, rank[i]}, 0});
        seeds.push_back(
            {network.segment_to_node[place->segment], {off + (1 - place->fraction) * length, rank[i]}, 0});
    }
    std::sort(stops_by_segment.begin(), stops_by_segment.end());
    // The direction is ignored, so one-way streets do not bind a walker; a closed segment costs
    // infinity and is never crossed.
    const auto walk = [&](uint32_t segment, bool) {
        return isClosed(segment) ? kInfinity : network.segment_feet[segment];
    };
    const auto none = [](uint32_t, bool) { return 0.0; };
    const SearchTree tree = searchStreets(network, seeds, walk, none, {}, max_feet);
    // The search ends at the first node taken up beyond the limit. Nodes come up in order of cost,
    // so each label within the limit is final by then.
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
        // Compares cost first and rank second, so the order in which candidates are offered does
        // not change which stop wins.
        const auto consider = [&](Label label, int32_t stop) {
            if (LabelLess{}(label, best)) {
                best = label;
                best_stop = stop;
            }
        };
        const Label at_start = settled(network.segment_from_node[s]);
        const Label at_end = settled(network.segment_to_node[s]);
        // The ends are used even when the point's own segment is closed, which lets a walker leave
        // it. The label knows its stop only by rank, so -2 stands in until the winner is known.
        if (at_start.cost < kInfinity)
            consider({at_start.cost + place->fraction * length + off, at_start.rank}, -2);
        if (at_end.cost < kInfinity)
            consider({at_end.cost + (1 - place->fraction) * length + off, at_end.rank}, -2);
        // INT32_MIN sorts before every stop index, so the bound lands on the first stop of segment
        // s.
        for (auto it =
                 std::lower_bound(stops_by_segment.begin(), stops_by_segment.end(), std::pair(s, INT32_MIN));
             it != stops_by_segment.end() && it->first == s; ++it) {
            const StreetPlace& sp = stop_place[it->second];
            // Straight along the shared segment, without passing a node. A point 10 feet off at
            // fraction 0.5 and a stop 20 feet off at 0.75 of 400 feet are 10 + 100 + 20 = 130 feet
            // apart.
            consider({off + std::abs(place->fraction - sp.fraction) * length + sp.feet_from_street,
                      rank[it->second]},
                     it->second);
        }
        // The small allowance keeps a walk of exactly the limit from being lost to rounding. The
        // rank test matters when the limit is infinite: an unreached point would otherwise pass,
        // as infinity <= infinity.
        if (best.cost <= max_feet + 1e-9 && best.rank != INT32_MAX) {
            if (best_stop == -2)
                best_stop = stop_of_rank[static_cast<std::size_t>(best.rank)];
            result[p] = {best_stop, best.cost};
        }
    }
    return result;
}

// Runs one search a `from` place, with no targets and no limit, so the finished tree answers every
// `to` place. Pairs without a path keep found = false.
std::vector<Travel> computeTravelMatrix(const StreetNetwork& network, const std::vector<StreetPlace>& from,
                                        const std::vector<StreetPlace>& to, PathCost cost,
                                        const ClosedStreets& closed) {
    std::vector<Travel> result(from.size() * to.size());
    if (!network.index)
        return result;
    // A place whose segment number is out of range leaves its row or column unfound instead of
    // reading past the arrays.
    const auto placed = [&](const StreetPlace& p) { return p.segment < segmentCount(network); };
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (!placed(from[i]))
            continue;
        const SearchTree tree = searchStreets(network, busSeeds(network, from[i], cost, closed),
                                              BusCosts{network, closed, cost}, OtherCosts{network, cost});
        for (std::size_t j = 0; j < to.size(); ++j) {
            if (!placed(to[j]))
                continue;
            const Arrival arrival = arriveAt(network, tree, from[i], to[j], cost, closed);
            if (!(arrival.cost < kInfinity))
                continue;
            Travel& travel = result[i * to.size() + j];
            travel.found = true;
            // `arrival.cost` is whichever figure was minimised and `arrival.other` the one summed
            // beside it, so the two swap places with `cost`.
            travel.seconds = cost == PathCost::Seconds ? arrival.cost : arrival.other;
            travel.feet = cost == PathCost::Seconds ? arrival.other : arrival.cost;
        }
    }
    return result;
}

}  // namespace zv::geo
