#pragma once
// Shapefiles as flat arrays: the shapes of every record (parts, points) and its attributes as
// text. Reading and writing go through shapelib; a file never read whole by us, never trusted.

#include "geo/map_units.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::geo {

enum class ShapeKind { Point, Line, Polygon };

// Record r has parts [record_first_part[r], record_first_part[r+1]); part p has points
// [part_first_point[p], part_first_point[p+1]). A null shape has no part. A point record has one
// part of one point (a multipoint, one part per point). Polygon parts are rings as stored: outer
// rings clockwise, holes counter-clockwise.
struct ShapeTable {
    ShapeKind kind = ShapeKind::Point;
    std::vector<std::string> field_names;
    std::vector<uint32_t> record_first_part{0};
    std::vector<uint32_t> part_first_point{0};
    std::vector<Point> points;
    std::vector<std::string> values;  // record-major: field_names.size() texts a record, trimmed
    std::string projection;           // text of the `.prj`, empty when there is none
};

enum class ShapeFieldType { Text, Integer, Number };

std::size_t shapeRecordCount(const ShapeTable& table);
// Index of the attribute named `name` without regard to case; -1 when there is none.
int findShapeField(const ShapeTable& table, std::string_view name);
// The attribute text of a record; empty for field -1.
std::string_view shapeValue(const ShapeTable& table, std::size_t record, int field);

// Reads `<path>` (with or without `.shp`; `.shx`, `.dbf`, `.prj` found without regard to case).
// Throws zv::Error: ErrFileNotFound when missing, ErrBadFileName naming the file (and the record) when it
// is unreadable, not points, lines or polygons, or damaged: a shape of another kind, without parts or
// with too few points in one, a coordinate that is not finite or lies outside the header's bounding box,
// or a `.dbf` whose header does not fit its fields, its size or the number of shapes.
ShapeTable readShapefile(const std::string& path);

// Appends a record; `values` must hold one text per field.
void appendShapeRecord(ShapeTable& table, const std::vector<std::vector<Point>>& parts,
                       std::vector<std::string> values);

// Writes `.shp`, `.shx`, `.dbf` (and `.prj` when the table has a projection). `types` gives the
// attribute types by field (Text when missing). Throws zv::Error when a file cannot be written.
void writeShapefile(const std::string& path, const ShapeTable& table,
                    const std::vector<ShapeFieldType>& types = {});

// A short `.prj` text for new files in these units (a local plane in feet or metres, or WGS 84).
std::string projectionTextOfMapUnits(MapUnits units);

}  // namespace zv::geo
