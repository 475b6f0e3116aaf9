#pragma once
// Polygon layers (school boundaries, walk zones): which polygons contain a point. Holes and
// several parts are honoured; a point on an edge is inside. Immutable after loading.

#include "geo/shapefile.h"

#include <memory>
#include <string>
#include <vector>

namespace zv::geo {

struct PolygonIndex;  // the polygons and their R-tree, opaque

struct PolygonLayer {
    std::vector<std::string> codes;  // the code field of each record, trimmed (may be empty)
    std::shared_ptr<const PolygonIndex> index;
};

// Throws zv::Error: unreadable file (see readShapefile), not polygons, or no `code_field`
// (ErrBadFileName).
PolygonLayer loadPolygonLayer(const std::string& shp_path, const std::string& code_field = "SCHOOL");
PolygonLayer buildPolygonLayer(const ShapeTable& polygons, const std::string& code_field = "SCHOOL");

// Records of the polygons that contain `point`, in record order.
std::vector<uint32_t> polygonsContainingPoint(const PolygonLayer& layer, Point point);
// The same for a batch.
std::vector<std::vector<uint32_t>> polygonsContainingPoints(const PolygonLayer& layer,
                                                            const std::vector<Point>& points);

}  // namespace zv::geo
