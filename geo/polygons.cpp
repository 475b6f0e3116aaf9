/*
 * Builds polygon layers from shape records and finds the records whose polygons contain a point.
 * Each record becomes a multi-polygon with its holes placed, and its bounding box goes into an
 * R-tree together with the record number. A query takes candidates from the boxes, tests each
 * against the exact shape and sorts the hits. The record number ties codes, shapes and boxes
 * together, so a record without a usable shape still takes its place among the codes and shapes.
 */
#include "geo/polygons.h"

#include "platform/system/error.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace zv::geo {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using PlanePoint = bg::model::d2::point_xy<double>;
using Ring = bg::model::ring<PlanePoint>;  // clockwise, closed: as shapefiles store outer rings
using Polygon = bg::model::polygon<PlanePoint>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;
using Box = bg::model::box<PlanePoint>;

}  // namespace

// shapes has an entry for each record, while boxes leaves out the records whose shape is empty.
struct PolygonIndex {
    std::vector<MultiPolygon> shapes;
    bgi::rtree<std::pair<Box, uint32_t>, bgi::rstar<16>> boxes;
};

namespace {

// Outer rings are the clockwise ones; each hole goes to the outer ring that holds it.
MultiPolygon assemble(const ShapeTable& table, std::size_t record) {
    std::vector<Ring> outers;
    std::vector<Ring> holes;
    for (uint32_t part = table.record_first_part[record]; part < table.record_first_part[record + 1];
         ++part) {
        Ring ring;
        for (uint32_t i = table.part_first_point[part]; i < table.part_first_point[part + 1]; ++i)
            ring.emplace_back(table.points[i].x, table.points[i].y);
        // Fewer than three points enclose nothing; a record left with no ring gets an empty shape.
        if (ring.size() < 3)
            continue;
        // The ring is closed before its area is taken. For this clockwise ring type the area is
        // positive when the points run clockwise, so the sign tells outer rings from holes.
        bg::correct_closure(ring);
        (bg::area(ring) >= 0 ? outers : holes).push_back(std::move(ring));
    }
    MultiPolygon shape;
    for (auto& outer : outers) {
        Polygon polygon;
        polygon.outer() = std::move(outer);
        shape.push_back(std::move(polygon));
    }
    for (auto& hole : holes) {
        bool placed = false;
        for (auto& polygon : shape) {
            // Only the hole's first point is tested, and a point on the outer edge counts. The
            // first outer ring that fits takes the hole.
            if (bg::covered_by(hole.front(), polygon.outer())) {
                polygon.inners().push_back(hole);  // counter-clockwise, as holes are stored
                placed = true;
                break;
            }
        }
        if (!placed) {
            // A counter-clockwise ring with no outer one around it is taken as an outer ring.
            Polygon polygon;
            polygon.outer() = hole;
            // Reversed to clockwise, the order the polygon type expects of an outer ring. Later
            // holes are tested against this ring too.
            bg::reverse(polygon.outer());
            shape.push_back(std::move(polygon));
        }
    }
    return shape;
}

// Needs a record with at least one point, which the caller ensures by skipping empty shapes. The
// parts of a record lie side by side, so one run of points covers them all: with record_first_part
// {0, 2, 3} and part_first_point {0, 5, 9, 14}, record 0 spans points 0 to 8.
Box boundsOf(const ShapeTable& table, std::size_t record) {
    const uint32_t first = table.part_first_point[table.record_first_part[record]];
    const uint32_t last = table.part_first_point[table.record_first_part[record + 1]];
    double low_x = table.points[first].x, high_x = low_x, low_y = table.points[first].y, high_y = low_y;
    for (uint32_t i = first; i < last; ++i) {
        low_x = std::min(low_x, table.points[i].x);
        high_x = std::max(high_x, table.points[i].x);
        low_y = std::min(low_y, table.points[i].y);
        high_y = std::max(high_y, table.points[i].y);
    }
    return Box(PlanePoint(low_x, low_y), PlanePoint(high_x, high_y));
}

}  // namespace

PolygonLayer buildPolygonLayer(const ShapeTable& polygons, const std::string& code_field) {
    if (polygons.kind != ShapeKind::Polygon)
        throw Error(ErrBadFileName, "The boundary file holds no polygons.");
    const int field = findShapeField(polygons, code_field);
    if (field < 0)
        throw Error(ErrBadFileName,
                    QString::fromStdString("The boundary file has no field " + code_field + "."));
    PolygonLayer layer;
    auto index = std::make_shared<PolygonIndex>();
    std::vector<std::pair<Box, uint32_t>> boxes;
    for (std::size_t r = 0; r < shapeRecordCount(polygons); ++r) {
        layer.codes.emplace_back(shapeValue(polygons, r, field));
        index->shapes.push_back(assemble(polygons, r));
        if (!index->shapes.back().empty())
            boxes.emplace_back(boundsOf(polygons, r), static_cast<uint32_t>(r));
    }
    // Building the tree from the whole range at once packs it, which is quicker than inserting box
    // by box.
    index->boxes = decltype(index->boxes)(boxes.begin(), boxes.end());
    layer.index = std::move(index);
    return layer;
}

PolygonLayer loadPolygonLayer(const std::string& shp_path, const std::string& code_field) {
    return buildPolygonLayer(readShapefile(shp_path), code_field);
}

std::vector<uint32_t> polygonsContainingPoint(const PolygonLayer& layer, Point point) {
    std::vector<uint32_t> found;
    // A default-made layer has no index and contains nothing; NaN or infinite coordinates match
    // nothing either.
    if (!layer.index || !std::isfinite(point.x) || !std::isfinite(point.y))
        return found;
    const PlanePoint p(point.x, point.y);
    // A box can hold a point that its polygon does not, in a notch or a hole for instance, so each
    // candidate is tested exactly.
    for (auto it = layer.index->boxes.qbegin(bgi::intersects(p)); it != layer.index->boxes.qend(); ++it)
        if (bg::covered_by(p, layer.index->shapes[it->second]))
            found.push_back(it->second);
    // The tree yields hits in no set order; sorting restores record order.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::vector<uint32_t>> polygonsContainingPoints(const PolygonLayer& layer,
                                                            const std::vector<Point>& points) {
    std::vector<std::vector<uint32_t>> found;
    found.reserve(points.size());
    for (const Point& p : points)
        found.push_back(polygonsContainingPoint(layer, p));
    return found;
}

}  // namespace zv::geo
