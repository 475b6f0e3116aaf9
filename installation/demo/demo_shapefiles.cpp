/*
 * Writes the demo town's streets and the given areas as shapefiles in degrees. Both writers fill a
 * table in memory, one record per street segment or area, turning town points into longitude and
 * latitude on the way, and write it out in one call at the end.
 */
#include "installation/demo/demo_shapefiles.h"

#include "geo/shapefile.h"

namespace zv::install::demo {
namespace {

geo::Point lonLatPoint(const Town& town, const Point& p) {
    const LonLat ll = town.toLonLat(p);
    return {ll.lon, ll.lat};
}

geo::ShapeTable newTable(geo::ShapeKind kind, std::vector<std::string> fields) {
    geo::ShapeTable table;
    table.kind = kind;
    table.field_names = std::move(fields);
    table.projection = geo::projectionTextOfMapUnits(geo::MapUnits::Degrees);
    return table;
}

std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace

void writeStreetFile(const QString& base, const Town& town) {
    using T = geo::ShapeFieldType;
    geo::ShapeTable table = newTable(geo::ShapeKind::Line, {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD",
                                                            "RTOADD", "ZIPL", "ZIPR", "ONEWAY", "SPEED"});
    for (const Segment& s : town.segments()) {
        // The two ends of a segment make one two-point line. The values follow the order of the
        // field names, and the segment's one zip fills both ZIPL and ZIPR.
        geo::appendShapeRecord(table, {{lonLatPoint(town, s.from), lonLatPoint(town, s.to)}},
                               {latin1(s.name), std::to_string(s.fromLeft), std::to_string(s.toLeft),
                                std::to_string(s.fromRight), std::to_string(s.toRight), latin1(s.zip),
                                latin1(s.zip), std::to_string(s.oneWay), std::to_string(s.speed)});
    }
    // One type per field name, in the same order; the house numbers stay text.
    geo::writeShapefile(
        base.toStdString(), table,
        {T::Text, T::Text, T::Text, T::Text, T::Text, T::Text, T::Text, T::Integer, T::Integer});
}

void writeAreaFile(const QString& base, const Town& town, const std::vector<Area>& areas) {
    geo::ShapeTable table = newTable(geo::ShapeKind::Polygon, {"SCHOOL", "NAME"});
    for (const Area& area : areas) {
        std::vector<geo::Point> ring;
        for (const Point& p : area.ring) {
            ring.push_back(lonLatPoint(town, p));
        }
        // Repeats the first point to close the ring, so A, B, C becomes A, B, C, A. An area needs
        // at least one point.
        ring.push_back(ring.front());
        geo::appendShapeRecord(table, {ring}, {latin1(area.school), latin1(area.name)});
    }
    geo::writeShapefile(base.toStdString(), table);
}

}  // namespace zv::install::demo
