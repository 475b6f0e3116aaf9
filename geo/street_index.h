#pragma once
// Inside the street network: the graph of arcs (each segment both ways) and the R-tree of segment
// pieces, all in a plane scaled to feet. Not part of the library's interface.

#include "geo/street_network.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

namespace zv::geo {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using FeetPoint = bg::model::d2::point_xy<double>;
using FeetPiece = bg::model::segment<FeetPoint>;
// A piece of a segment: the segment and the index of the piece's first point.
using PieceEntry = std::pair<FeetPiece, std::pair<uint32_t, uint32_t>>;
using PieceTree = bgi::rtree<PieceEntry, bgi::rstar<16>>;

struct Arc {
    uint32_t segment = 0;
    bool along = true;  // from the segment's first point to its last
};
using ArcGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, Arc,
                                                    boost::no_property, uint32_t, uint32_t>;

struct StreetIndex {
    ArcGraph graph;
    PieceTree pieces;
    std::vector<double> point_feet_along;  // feet from the segment's first point, per point
};

inline FeetPoint toFeetPlane(const StreetNetwork& network, Point p) {
    return {p.x * network.scale.x, p.y * network.scale.y};
}

// Whether a bus may drive a segment in the given direction.
inline bool busMayDrive(const StreetNetwork& network, uint32_t segment, bool along,
                        const ClosedStreets& closed) {
    if (segment < closed.size() && closed[segment])
        return false;
    const int8_t one_way = network.segment_one_way[segment];
    return along ? one_way >= 0 : one_way <= 0;
}

}  // namespace zv::geo
