/*
 * Reads shapefiles into a flat ShapeTable and writes such tables back. Points, parts and records
 * are kept in shared arrays joined by offsets, and attribute values form one row-by-row grid
 * beside them. Reading opens the shapes first, checks each object before appending it, then checks
 * the attribute table against the file size and shape count before taking its values. Shapes and
 * attribute rows are matched by position alone, so both directions keep one row for each record,
 * even for a shape without points. Problems found on the way are thrown as Error with the path in
 * the text.
 */
#include "geo/shapefile.h"

#include "platform/system/error.h"
#include "platform/system/files.h"

#include <shapefil.h>

#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

namespace zv::geo {

namespace {

bool equalsCaseBlind(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// A null pointer counts as empty text. The result is a copy, which matters for callers that pass a
// buffer the library will use again.
std::string trimmed(const char* text) {
    std::string_view view(text ? text : "");
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    return std::string(view);
}

// The path without its `.shp` (any case), resolved without regard to case.
std::string basePath(const std::string& path) {
    std::string base = sys::normalizeSeparators(QString::fromStdString(path)).toStdString();
    // A name that is nothing but ".shp" is left whole, since cutting it would leave no name at
    // all.
    if (base.size() > 4 && equalsCaseBlind(std::string_view(base).substr(base.size() - 4), ".shp"))
        base.resize(base.size() - 4);
    return base;
}

std::string siblingFile(const std::string& base, const char* extension) {
    return sys::resolveCaseBlind(QString::fromStdString(base + extension)).toStdString();
}

[[noreturn]] void fail(int number, const std::string& text) {
    throw Error(number, QString::fromStdString(text));
}

// Checked before the library opens a file: opening a pipe waits for a writer, and a device never ends.
void requirePlainFileIfAny(const std::string& file, const std::string& path) {
    const QFileInfo info(QString::fromStdString(file));
    if (info.exists() && !info.isFile())
        fail(ErrBadFileName, "The shapefile " + path + " cannot be read: " + file + " is not a plain file.");
}

// These deleters let unique_ptr release library handles on each way out, including a thrown Error.
// unique_ptr does not call them for null, so a failed open needs no special care.
struct ShpCloser {
    void operator()(SHPInfo* handle) const { SHPClose(handle); }
};
struct DbfCloser {
    void operator()(DBFInfo* handle) const { DBFClose(handle); }
};
struct ObjectDestroyer {
    void operator()(SHPObject* object) const { SHPDestroyObject(object); }
};

// The Z and M variants count as their plain kind, because only x and y are copied later. A null
// shape type ends in the default branch and throws, so checkObject must let null shapes through
// before it calls this.
ShapeKind kindOfShapeType(int type, const std::string& path) {
    switch (type) {
        case SHPT_POINT:
        case SHPT_POINTZ:
        case SHPT_POINTM:
        case SHPT_MULTIPOINT:
        case SHPT_MULTIPOINTZ:
        case SHPT_MULTIPOINTM:
            return ShapeKind::Point;
        case SHPT_ARC:
        case SHPT_ARCZ:
        case SHPT_ARCM:
            return ShapeKind::Line;
        case SHPT_POLYGON:
        case SHPT_POLYGONZ:
        case SHPT_POLYGONM:
            return ShapeKind::Polygon;
        default:
            fail(ErrBadFileName, "The shapefile holds neither points, lines nor polygons: " + path);
    }
}

// The record number comes in counted from 0 and is shown counted from 1.
[[noreturn]] void damaged(const std::string& path, int record, const std::string& what) {
    fail(ErrBadFileName,
         "The shapefile " + path + " is damaged at record " + std::to_string(record + 1) + ": " + what + ".");
}

// A shape as a file must hold it: its kind the file's, parts that begin at 0 and rise, enough points in
// each, and finite coordinates within the bounding box of the file's header.
void checkObject(const SHPObject* object, ShapeKind kind, const double low[4], const double high[4],
                 const std::string& path, int record) {
    if (!object)
        damaged(path, record, "it cannot be read");
    // A null shape is a legal record without geometry; appendObject gives it a record with no
    // parts.
    if (object->nSHPType == SHPT_NULL)
        return;
    if (kindOfShapeType(object->nSHPType, path) != kind)
        damaged(path, record, "its shape is not of the file's kind");
    const int vertices = object->nVertices;
    if (vertices < 1 || !object->padfX || !object->padfY)
        damaged(path, record, "it has no points");
    if (kind != ShapeKind::Point) {
        // A line needs two points to have a length, and a ring needs three to enclose an area.
        const int least = kind == ShapeKind::Line ? 2 : 3;
        if (object->nParts < 1 || !object->panPartStart || object->panPartStart[0] != 0)
            damaged(path, record, "it has no parts");
        for (int p = 0; p < object->nParts; ++p) {
            // A part ends where the next begins, and the last ends at the vertex count: starts {0,
            // 5} with 9 vertices give points 0 to 4 and 5 to 8. Starts that fall or repeat give a
            // length of zero or less and fail the same test as a short part. As the first start is
            // 0, passing parts cover all the vertices without gaps.
            const int end = p + 1 < object->nParts ? object->panPartStart[p + 1] : vertices;
            if (end - object->panPartStart[p] < least || end > vertices)
                damaged(path, record, "part " + std::to_string(p + 1) + " has too few points");
        }
    }
    // Allows for rounding between the header and the points: a millionth of the box's extent, but
    // at least a millionth of a unit. A box 500,000 units wide allows half a unit on each side.
    const double slackX = 1e-6 * std::max(1.0, high[0] - low[0]);
    const double slackY = 1e-6 * std::max(1.0, high[1] - low[1]);
    for (int i = 0; i < vertices; ++i) {
        const double x = object->padfX[i];
        const double y = object->padfY[i];
        // The finite test is needed besides the bounds, because comparisons with NaN are false and
        // would let it through.
        if (!std::isfinite(x) || !std::isfinite(y) || x < low[0] - slackX || x > high[0] + slackX ||
            y < low[1] - slackY || y > high[1] + slackY)
            damaged(path, record, "point " + std::to_string(i + 1) + " lies outside the file's bounding box");
    }
}

// The table's header against the file: records of the stated length, as many as the shapes, and the file
// long enough to hold them.
void checkAttributes(const DBFInfo* dbf, const std::string& dbf_path, int shapes, const std::string& path) {
    const std::string where = "The attribute table " + dbf_path + " of " + path;
    // Summed as long long so that large widths cannot overflow. Fields of 10 and 25 bytes make a
    // record of 1 + 10 + 25 = 36 bytes.
    long long field_widths = 1;  // the deletion flag
    for (int f = 0; f < dbf->nFields; ++f)
        field_widths += dbf->panFieldSize[f];
    if (dbf->nRecordLength != field_widths)
        fail(ErrBadFileName, where + " is damaged: its record length " + std::to_string(dbf->nRecordLength) +
                                 " is not that of its fields (" + std::to_string(field_widths) + ").");
    // Widened before the multiplication, since a header's record count times its length may exceed
    // an int. A 97-byte header with 100 records of 36 bytes needs 3,697 bytes; a longer file
    // passes, so trailing bytes do no harm.
    const long long needed = static_cast<long long>(dbf->nHeaderLength) +
                             static_cast<long long>(dbf->nRecords) * dbf->nRecordLength;
    const long long size = QFileInfo(QString::fromStdString(dbf_path)).size();
    if (dbf->nRecords < 0 || needed > size)
        fail(ErrBadFileName, where + " is damaged: its header names " + std::to_string(dbf->nRecords) +
                                 " records of " + std::to_string(dbf->nRecordLength) +
                                 " bytes, more than the file's " + std::to_string(size) + " bytes hold.");
    // Row r describes shape r and nothing else links the two, so differing counts would leave the
    // pairing in doubt.
    if (dbf->nRecords != shapes)
        fail(ErrBadFileName, where + " holds " + std::to_string(dbf->nRecords) + " records for " +
                                 std::to_string(shapes) + " shapes.");
}

// Adds exactly one record, whatever the object holds. Both offset arrays must already have their
// leading entry, because each new entry marks an end and the one before it the start. Starting
// from {0} and {0}, a record with parts of 5 and 4 points leaves part_first_point {0, 5, 9} and
// record_first_part {0, 2}.
void appendObject(ShapeTable& table, const SHPObject* object) {
    if (object && object->nSHPType != SHPT_NULL && object->nVertices > 0 && object->padfX && object->padfY) {
        const int vertices = object->nVertices;
        if (table.kind == ShapeKind::Point) {
            // Each point becomes a part of its own, so a multipoint of three points adds three
            // parts to its record.
            for (int i = 0; i < vertices; ++i) {
                if (!std::isfinite(object->padfX[i]) || !std::isfinite(object->padfY[i]))
                    continue;
                table.points.push_back({object->padfX[i], object->padfY[i]});
                table.part_first_point.push_back(static_cast<uint32_t>(table.points.size()));
            }
        } else {
            // An object without a part list is taken as a single part that holds all its vertices.
            const int parts = std::max(object->nParts, 1);
            for (int p = 0; p < parts; ++p) {
                int begin = object->nParts > 0 && object->panPartStart ? object->panPartStart[p] : 0;
                int end = p + 1 < parts && object->panPartStart ? object->panPartStart[p + 1] : vertices;
                // begin is clamped first, so that it can serve as the lower bound for end; the
                // loop then stays within the vertex arrays.
                begin = std::clamp(begin, 0, vertices);
                end = std::clamp(end, begin, vertices);
                std::size_t kept = 0;
                for (int i = begin; i < end; ++i) {
                    if (!std::isfinite(object->padfX[i]) || !std::isfinite(object->padfY[i]))
                        continue;
                    table.points.push_back({object->padfX[i], object->padfY[i]});
                    ++kept;
                }
                // A part that kept no point is not recorded, so each part in the table has at
                // least one point.
                if (kept > 0)
                    table.part_first_point.push_back(static_cast<uint32_t>(table.points.size()));
            }
        }
    }
    // Runs for null shapes too: the record then has equal start and end offsets, and later records
    // keep the numbers of their attribute rows.
    table.record_first_part.push_back(static_cast<uint32_t>(table.part_first_point.size() - 1));
}

// A missing projection file is no error and gives empty text. The text is taken as a C string, so
// it ends at the first zero byte.
std::string readProjection(const std::string& base, const std::string& path) {
    const std::string prj = siblingFile(base, ".prj");
    requirePlainFileIfAny(prj, path);
    const std::optional<QByteArray> text = sys::readFile(QString::fromStdString(prj));
    return text ? trimmed(text->constData()) : std::string();
}

}  // namespace

// One less than the entries, as the last offset only marks the end of the last record.
std::size_t shapeRecordCount(const ShapeTable& table) {
    return table.record_first_part.size() - 1;
}

// Ignores case and returns the first match when names repeat. An empty name gives -1, even if a
// field has no name.
int findShapeField(const ShapeTable& table, std::string_view name) {
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < table.field_names.size(); ++i)
        if (equalsCaseBlind(table.field_names[i], name))
            return static_cast<int>(i);
    return -1;
}

// Gives a view into the table's own text, so copy it if it must outlive the table or a change to
// its values. A field out of range, such as the -1 from findShapeField, gives an empty view; the
// record is not checked and must be below shapeRecordCount.
std::string_view shapeValue(const ShapeTable& table, std::size_t record, int field) {
    if (field < 0 || static_cast<std::size_t>(field) >= table.field_names.size())
        return {};
    // Values lie row by row: with three fields, field 1 of record 2 is at 2 * 3 + 1 = 7.
    return table.values[record * table.field_names.size() + static_cast<std::size_t>(field)];
}

ShapeTable readShapefile(const std::string& path) {
    const std::string base = basePath(path);
    const std::string shp = siblingFile(base, ".shp");
    if (!sys::fileExists(QString::fromStdString(shp)))
        fail(ErrFileNotFound, "The shapefile is missing: " + path);
    // The library opens the .shx by itself along with the .shp, so the check has to come before
    // SHPOpen.
    requirePlainFileIfAny(siblingFile(base, ".shx"), path);
    requirePlainFileIfAny(siblingFile(base, ".dbf"), path);
    // Named with its extension: the library takes whatever follows the last dot for one, so a
    // name that holds a dot ("stops.part") would open another file.
    std::unique_ptr<SHPInfo, ShpCloser> handle(SHPOpen(shp.c_str(), "rb"));
    if (!handle)
        fail(ErrBadFileName, "The shapefile cannot be read: " + path);
    int count = 0;
    int type = 0;
    // The library fills four bounds, for x, y, z and m; only the first two are used here.
    double low[4] = {};
    double high[4] = {};
    SHPGetInfo(handle.get(), &count, &type, low, high);

    ShapeTable table;
    table.kind = kindOfShapeType(type, path);
    // checkObject measures points against this box, so it has to be sound first. Equal low and
    // high are allowed, as a file with a single point has such a box. A file without shapes is
    // exempt because there is nothing to compare.
    if (count > 0 && !(std::isfinite(low[0]) && std::isfinite(low[1]) && std::isfinite(high[0]) &&
                       std::isfinite(high[1]) && low[0] <= high[0] && low[1] <= high[1]))
        fail(ErrBadFileName, "The shapefile " + path + " is damaged: its bounding box is not one.");
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<SHPObject, ObjectDestroyer> object(SHPReadObject(handle.get(), i));
        // The check must come before the append: it turns a null object from a failed read into an
        // error, where appendObject would quietly add an empty record.
        checkObject(object.get(), table.kind, low, high, path, i);
        appendObject(table, object.get());
    }

    const std::string dbf = siblingFile(base, ".dbf");
    std::unique_ptr<DBFInfo, DbfCloser> attributes(DBFOpen(dbf.c_str(), "rb"));
    // Shapes without an attribute table are accepted and give a table with no fields. Only a table
    // that exists but cannot be opened is an error.
    if (!attributes && sys::fileExists(QString::fromStdString(dbf)))
        fail(ErrBadFileName, "The attribute table " + dbf + " of " + path + " cannot be read.");
    if (attributes) {
        checkAttributes(attributes.get(), dbf, count, path);
        const int fields = DBFGetFieldCount(attributes.get());
        for (int f = 0; f < fields; ++f) {
            // The library needs room for the longest name and its closing zero.
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(attributes.get(), f, name, nullptr, nullptr);
            table.field_names.push_back(trimmed(name));
        }
        const int rows = DBFGetRecordCount(attributes.get());
        table.values.reserve(static_cast<std::size_t>(count) * table.field_names.size());
        // Filled record by record, the order that shapeValue's index relies on. The library
        // returns each string in a buffer it uses again, so trimmed copies it before the next
        // read.
        for (int r = 0; r < count; ++r)
            for (int f = 0; f < fields; ++f)
                table.values.push_back(r < rows ? trimmed(DBFReadStringAttribute(attributes.get(), r, f))
                                                : "");
    }
    table.projection = readProjection(base, path);
    return table;
}

// Adds one record built in memory, laid out as appendObject does it. field_names must be complete
// before the first call, since its size sets the row length of the value grid.
void appendShapeRecord(ShapeTable& table, const std::vector<std::vector<Point>>& parts,
                       std::vector<std::string> values) {
    for (const auto& part : parts) {
        // An empty part is skipped, but the record itself is still added, if need be with no
        // parts.
        if (part.empty())
            continue;
        table.points.insert(table.points.end(), part.begin(), part.end());
        table.part_first_point.push_back(static_cast<uint32_t>(table.points.size()));
    }
    table.record_first_part.push_back(static_cast<uint32_t>(table.part_first_point.size() - 1));
    // Brings the row to exactly one value per field: missing values become empty and surplus ones
    // are dropped. A row of any other length would shift the values of later records.
    values.resize(table.field_names.size());
    for (auto& value : values)
        table.values.push_back(std::move(value));
}

// Defines all the columns first, then writes shape and attribute row together for each record.
// Fields beyond the end of types are written as text.
void writeShapefile(const std::string& path, const ShapeTable& table,
                    const std::vector<ShapeFieldType>& types) {
    const std::string base = basePath(path);
    const int shape_type = table.kind == ShapeKind::Point  ? SHPT_POINT
                           : table.kind == ShapeKind::Line ? SHPT_ARC
                                                           : SHPT_POLYGON;
    // The handles stay open to the end of the function; closing them completes the file headers.
    std::unique_ptr<SHPInfo, ShpCloser> shapes(SHPCreate((base + ".shp").c_str(), shape_type));
    std::unique_ptr<DBFInfo, DbfCloser> attributes(DBFCreate((base + ".dbf").c_str()));
    if (!shapes || !attributes)
        fail(ErrPermissionDenied, "The shapefile cannot be written: " + path);

    const std::size_t field_count = table.field_names.size();
    const std::size_t records = shapeRecordCount(table);
    for (std::size_t f = 0; f < field_count; ++f) {
        const ShapeFieldType type = f < types.size() ? types[f] : ShapeFieldType::Text;
        // Starts at 1 so that a column of empty values still gets a usable width. The longest
        // value sets the rest, up to the 254 bytes allowed below: 7 bytes give width 7, and 300
        // give 254.
        std::size_t width = 1;
        for (std::size_t r = 0; r < records; ++r)
            width = std::max(width, shapeValue(table, r, static_cast<int>(f)).size());
        // The DBF format holds field names of at most ten characters.
        const std::string name = table.field_names[f].substr(0, 10);
        const int added = type == ShapeFieldType::Integer
                              ? DBFAddField(attributes.get(), name.c_str(), FTInteger, 10, 0)
                          : type == ShapeFieldType::Number
                              ? DBFAddField(attributes.get(), name.c_str(), FTDouble, 19, 6)
                              : DBFAddField(attributes.get(), name.c_str(), FTString,
                                            static_cast<int>(std::min<std::size_t>(width, 254)), 0);
        if (added < 0)
            fail(ErrPermissionDenied, "The attribute " + name + " cannot be written: " + path);
    }

    for (std::size_t r = 0; r < records; ++r) {
        std::vector<int> starts;
        std::vector<double> xs;
        std::vector<double> ys;
        for (uint32_t p = table.record_first_part[r]; p < table.record_first_part[r + 1]; ++p) {
            // The start is noted before the part's points are added: parts of 5 and 4 points give
            // starts {0, 5}.
            starts.push_back(static_cast<int>(xs.size()));
            for (uint32_t i = table.part_first_point[p]; i < table.part_first_point[p + 1]; ++i) {
                xs.push_back(table.points[i].x);
                ys.push_back(table.points[i].y);
            }
        }
        // A record without points is written as a null shape, which readShapefile accepts and
        // turns back into a record without parts. Skipping it would shift later shapes against
        // their attribute rows.
        SHPObject* object =
            xs.empty() ? SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr)
            : table.kind == ShapeKind::Point
                ? SHPCreateSimpleObject(SHPT_POINT, 1, xs.data(), ys.data(), nullptr)
                : SHPCreateObject(shape_type, -1, static_cast<int>(starts.size()), starts.data(), nullptr,
                                  static_cast<int>(xs.size()), xs.data(), ys.data(), nullptr, nullptr);
        // Passing -1 appends the shape, so its number equals r, the row used for the attributes
        // below. The object is destroyed before the result is tested, so that the throw does not
        // leak it.
        const int written = SHPWriteObject(shapes.get(), -1, object);
        SHPDestroyObject(object);
        if (written < 0)
            fail(ErrPermissionDenied, "The shapefile cannot be written: " + path);
        for (std::size_t f = 0; f < field_count; ++f) {
            const std::string value(shapeValue(table, r, static_cast<int>(f)));
            const ShapeFieldType type = f < types.size() ? types[f] : ShapeFieldType::Text;
            const int row = static_cast<int>(r);
            const int field = static_cast<int>(f);
            // Tested before the types, because atoi and atof turn empty text into 0 and a missing
            // number would become a real one.
            if (value.empty())
                DBFWriteNULLAttribute(attributes.get(), row, field);
            else if (type == ShapeFieldType::Integer)
                DBFWriteIntegerAttribute(attributes.get(), row, field, std::atoi(value.c_str()));
            else if (type == ShapeFieldType::Number)
                DBFWriteDoubleAttribute(attributes.get(), row, field, std::atof(value.c_str()));
            else
                DBFWriteStringAttribute(attributes.get(), row, field, value.c_str());
        }
    }
    if (!table.projection.empty()) {
        std::ofstream prj(base + ".prj", std::ios::binary | std::ios::trunc);
        prj << table.projection;
        // This catches a failed open as well, since writing to a stream that is not open sets its
        // fail state.
        if (!prj)
            fail(ErrPermissionDenied, "The projection file cannot be written: " + path);
    }
}

// Each text is read back by mapUnitsFromProjection as the same unit. In the projected ones the
// linear UNIT must stay last, after the Degree unit inside the GEOGCS, because that function goes
// by the last UNIT it finds.
std::string projectionTextOfMapUnits(MapUnits units) {
    switch (units) {
        case MapUnits::Feet:
            return R"(PROJCS["Local plane",GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],UNIT["Foot_US",0.3048006096012192]])";
        case MapUnits::Metres:
            return R"(PROJCS["Local plane",GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],UNIT["Meter",1.0]])";
        case MapUnits::Degrees:
            return R"(GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]])";
    }
    return {};
}

}  // namespace zv::geo
