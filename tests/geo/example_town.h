#pragma once
// The example town of the map requests: MAIN ST and OAK AVE in feet, zip 55501, and its two
// boundary files. Small enough to check every figure by hand.

#include "geo/shapefile.h"
#include "geo/street_network.h"

namespace zv::geo::testing {

// The fields of a street file that gives each street its whole name in FULLNAME, its ranges in
// LFROMADD ... RTOADD and its zips in ZIPL and ZIPR.
inline StreetFields fullNameFields() {
    StreetFields f;
    f.street_name = "FULLNAME";
    f.pre_dir = f.street_type = f.suf_dir = "";
    f.from_left = "LFROMADD";
    f.to_left = "LTOADD";
    f.from_right = "RFROMADD";
    f.to_right = "RTOADD";
    f.left_zone = "ZIPL";
    f.right_zone = "ZIPR";
    return f;
}

inline ShapeTable exampleStreets() {
    ShapeTable streets;
    streets.kind = ShapeKind::Line;
    streets.field_names = {"Name",      "Type",    "FromLeft", "ToLeft",
                           "FromRight", "ToRight", "LeftZone", "RightZone"};
    appendShapeRecord(streets, {{{1000, 1000}, {3000, 1000}}},
                      {"Main", "St", "101", "201", "100", "200", "55501", "55501"});
    appendShapeRecord(streets, {{{3000, 1000}, {3000, 3000}}},
                      {"Oak", "Ave", "201", "301", "200", "300", "55501", "55501"});
    return streets;
}

// Outer rings clockwise, as shapefiles store them.
inline std::vector<Point> boxRing(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

inline ShapeTable exampleBoundaries() {
    ShapeTable elem;
    elem.kind = ShapeKind::Polygon;
    elem.field_names = {"SCHOOL"};
    appendShapeRecord(elem, {boxRing(1500, 500, 4000, 3500)}, {"LINC"});
    appendShapeRecord(elem, {boxRing(500, 500, 2500, 1500)}, {"WASH"});
    return elem;
}

}  // namespace zv::geo::testing
