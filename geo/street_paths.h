#pragma once
// Paths over the street network: the cheapest bus path between two places, a traced run with its
// turn-by-turn directions, the nearest stop along the streets for a batch of points, and the
// travel matrix. Bus paths honour one-way streets and closures; walking goes both ways everywhere.

#include "geo/street_network.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zv::geo {

enum class PathCost { Seconds, Feet };

// What a bus does at the start of a stretch of one street.
//   Depart: the first stretch of the run (there is no heading yet);
//   Continue: straight on, or leaving a stop the way it came;
//   Left / Right: a turn at a node; Back: turning round (at a stop or a dead end).
enum class Turn { Depart, Continue, Left, Right, Back };

struct DirectionStep {
    uint32_t street = 0;  // into network.street_display
    Turn turn = Turn::Continue;
    double feet = 0;
    double seconds = 0;
};

// A stretch of one segment driven in one direction, from one fraction of it to another: what a map
// draws of a route.
struct RoutePiece {
    uint32_t segment = 0;
    bool along = true;
    double from_fraction = 0;
    double to_fraction = 1;
};

// A stretch shorter than this (half a hundredth of a mile) is no step of the directions: it joins the
// stretch before it, or after it at the start of a leg, and turns are told from the streets around it.
constexpr double MinStepFeet = 0.005 * 5280;

// The way from one stop to the next. `departure_side` is the side of the start stop seen in the
// direction the bus leaves; `arrival_side` the side of the end stop in the direction it arrives.
struct RouteLeg {
    bool found = false;
    std::vector<DirectionStep> steps;  // at least one when found (a zero stretch for one place)
    std::vector<RoutePiece> pieces;    // the segments driven, in order
    Side departure_side = Side::Right;
    Side arrival_side = Side::Right;
    double feet = 0;
    double seconds = 0;
    double departure_heading = 0;  // radians, counter-clockwise from east, in the feet plane
    double arrival_heading = 0;
};

struct RouteTrace {
    bool found = false;                             // every stop placed and every leg found
    std::vector<std::optional<StreetPlace>> stops;  // empty where a stop has no open street near
    std::vector<RouteLeg> legs;                     // stops.size() - 1 legs
    double feet = 0;
    double seconds = 0;
};

// Snaps each stop to the nearest open street and finds the cheapest bus path between neighbours,
// in the given order. A stop farther than `max_snap_feet` from every open street is not placed.
// Stops at one place are a zero leg ("Continue", 0 feet).
RouteTrace traceRoute(const StreetNetwork& network, const std::vector<Point>& stops, PathCost cost,
                      const ClosedStreets& closed = {},
                      double max_snap_feet = std::numeric_limits<double>::infinity());

// Nearest stop along the streets for every point: straight to the nearest segment, the shortest
// walk (both ways on every street; closed segments barred except the point's own), straight to
// the stop. One search outward from all stops at once. The limit is inclusive; a tie goes to the
// stop with the lowest `stop_rank` (its index when `stop_rank` is empty).
struct NearestStop {
    int32_t stop = -1;  // index into `stops`; -1 when none is within reach
    double feet = 0;
};
std::vector<NearestStop> findNearestStopsAlongStreets(const StreetNetwork& network,
                                                      const std::vector<Point>& stops,
                                                      const std::vector<Point>& points, double max_feet,
                                                      const ClosedStreets& closed = {},
                                                      const std::vector<int64_t>& stop_rank = {});
// The same, with the stops already snapped (`snapToStreet` with no closures and no limit; empty
// where a stop is off the network), for a caller that snaps each stop once for many searches.
std::vector<NearestStop> findNearestSnappedStops(const StreetNetwork& network,
                                                 const std::vector<std::optional<StreetPlace>>& stop_places,
                                                 const std::vector<Point>& points, double max_feet,
                                                 const ClosedStreets& closed = {},
                                                 const std::vector<int64_t>& stop_rank = {});

// Bus travel from each `from` place to each `to` place: the fastest path (by `cost`) and the feet
// along that same path; one search a `from`. Row-major: result[i * to.size() + j].
struct Travel {
    bool found = false;
    double seconds = 0;
    double feet = 0;
};
std::vector<Travel> computeTravelMatrix(const StreetNetwork& network, const std::vector<StreetPlace>& from,
                                        const std::vector<StreetPlace>& to, PathCost cost = PathCost::Seconds,
                                        const ClosedStreets& closed = {});

// The cheapest bus path from one place to another, as steps (the first with Turn::Depart).
RouteLeg findBusPath(const StreetNetwork& network, const StreetPlace& from, const StreetPlace& to,
                     PathCost cost, const ClosedStreets& closed = {});

}  // namespace zv::geo
