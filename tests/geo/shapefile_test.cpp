// Writing and reading shapefiles, units from the projection, and loading damaged files.

#include "example_town.h"
#include "geo/polygons.h"
#include "geo/street_network.h"
#include "platform/system/error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <random>

#include <sys/stat.h>

namespace zv::geo {
namespace {

// Writes small shapefiles into a temporary directory, reads them back and checks the result, from
// the raw table up to the polygon layer and the street network built from it. Sound files go
// through writeShapefile and readShapefile. Damaged ones start as the bytes of a good set, are
// altered in memory and stored under another base name. Such a set must either load into a table
// that is still consistent or fail with Error, whose number and text are checked as well.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary destroyed at the end of the statement, so the file is flushed and
// closed before the caller goes on to read it.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// GoogleTest builds a new fixture for each test, so every test has its own directory and names
// such as "good" can be used again.
class Shapefiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
};

TEST_F(Shapefiles, RoundTripKeepsPartsHolesAndAttributes) {
    ShapeTable polygons;
    polygons.kind = ShapeKind::Polygon;
    polygons.field_names = {"SCHOOL", "SEATS"};
    polygons.projection = projectionTextOfMapUnits(MapUnits::Metres);
    // Reversing the points gives the hole the opposite winding to a plain boxRing, which is how
    // the shapefile format tells a hole from an outer ring.
    std::vector<Point> hole = testing::boxRing(20, 20, 40, 40);
    std::reverse(hole.begin(), hole.end());
    appendShapeRecord(polygons, {testing::boxRing(0, 0, 100, 100), hole, testing::boxRing(200, 0, 300, 100)},
                      {"LINC", "400"});
    // A record without any part must still take its place, or the attribute rows would slip
    // against the shapes.
    appendShapeRecord(polygons, {}, {"EMPTY", ""});
    writeShapefile(path("Elem"), polygons, {ShapeFieldType::Text, ShapeFieldType::Integer});

    // Found again without regard to case, with or without the extension.
    const ShapeTable read = readShapefile(path("ELEM.SHP"));
    EXPECT_EQ(read.kind, ShapeKind::Polygon);
    EXPECT_EQ(read.field_names, polygons.field_names);
    ASSERT_EQ(shapeRecordCount(read), 2u);
    // Equal offsets show that the three rings stayed with the first record and none went to the
    // second, which a record count alone would not tell.
    EXPECT_EQ(read.record_first_part, polygons.record_first_part);
    EXPECT_EQ(read.part_first_point, polygons.part_first_point);
    EXPECT_EQ(shapeValue(read, 0, findShapeField(read, "school")), "LINC");
    EXPECT_EQ(shapeValue(read, 0, 1), "400");
    EXPECT_EQ(mapUnitsFromProjection(read.projection), MapUnits::Metres);

    const PolygonLayer layer = buildPolygonLayer(read);
    EXPECT_EQ(polygonsContainingPoint(layer, {10, 10}), (std::vector<uint32_t>{0}));
    EXPECT_TRUE(polygonsContainingPoint(layer, {30, 30}).empty());                     // in the hole
    EXPECT_EQ(polygonsContainingPoint(layer, {250, 50}), (std::vector<uint32_t>{0}));  // second part
    // x = 20 is the hole's left side, and a point on that edge still counts as inside the polygon.
    EXPECT_EQ(polygonsContainingPoint(layer, {20, 30}), (std::vector<uint32_t>{0}));   // the hole's edge
}

TEST_F(Shapefiles, PointsAndStreetsReadBack) {
    ShapeTable stops;
    stops.kind = ShapeKind::Point;
    stops.field_names = {"STOPID"};
    appendShapeRecord(stops, {{{1.5, 2.25}}}, {"S41"});
    appendShapeRecord(stops, {{{-83.01, 40.0}}}, {"S42"});
    writeShapefile(path("stops.shp"), stops);
    const ShapeTable read = readShapefile(path("stops"));
    EXPECT_EQ(read.kind, ShapeKind::Point);
    ASSERT_EQ(read.points.size(), 2u);
    EXPECT_DOUBLE_EQ(read.points[1].x, -83.01);
    EXPECT_EQ(shapeValue(read, 1, 0), "S42");

    // A dot inside the name is part of it: "stops.part" is no other name for "stops".
    for (const char* dotted : {"stops.part", "stops.tmp41-2.shp"}) {
        // Only a final ".shp" is taken as the extension: "stops.part" becomes stops.part.shp,
        // while "stops.tmp41-2.shp" has its index in stops.tmp41-2.shx.
        writeShapefile(path(dotted), stops);
        EXPECT_EQ(shapeValue(readShapefile(path(dotted)), 0, 0), "S41") << dotted;
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("stops.part.shp")));
    EXPECT_TRUE(QFile::exists(dir.filePath("stops.part.shx")));
    EXPECT_TRUE(QFile::exists(dir.filePath("stops.tmp41-2.shx")));
    // All these files hold the same records, so reading "S41" could not show which one was opened.
    // With stops.shp gone, a reader that cut off ".part" would no longer find its shapes.
    QFile::remove(dir.filePath("stops.shp"));
    EXPECT_EQ(shapeValue(readShapefile(path("stops.part")), 1, 0), "S42");

    writeShapefile(path("streets"), testing::exampleStreets());
    const StreetNetwork network = loadStreetNetwork(path("streets.shp"), StreetFields{});
    EXPECT_EQ(segmentCount(network), 2u);
    EXPECT_EQ(network.node_position.size(), 3u);  // the two streets share a node
    EXPECT_DOUBLE_EQ(network.segment_feet[0], 2000);
    EXPECT_EQ(network.segment_from_right[1], 200);
}

TEST_F(Shapefiles, UnitsComeFromTheProjectionUnlessSet) {
    EXPECT_EQ(mapUnitsFromProjection(projectionTextOfMapUnits(MapUnits::Feet)), MapUnits::Feet);
    EXPECT_EQ(mapUnitsFromProjection(projectionTextOfMapUnits(MapUnits::Degrees)), MapUnits::Degrees);
    EXPECT_EQ(mapUnitsFromProjection(""), std::nullopt);
    EXPECT_EQ(mapUnitsFromName("Meters"), MapUnits::Metres);

    ShapeTable streets = testing::exampleStreets();
    streets.projection = projectionTextOfMapUnits(MapUnits::Metres);
    // The same 2000 map units are now metres: 2000 / 0.3048 is about 6561.7 feet.
    EXPECT_NEAR(buildStreetNetwork(streets, {}).segment_feet[0], 2000 / 0.3048, 1e-6);
    StreetFields fields;
    // Units set in the fields win over the projection, which still says metres, so the length
    // stays 2000.
    fields.units = MapUnits::Feet;
    EXPECT_DOUBLE_EQ(buildStreetNetwork(streets, fields).segment_feet[0], 2000);

    // Degrees near 42 N: a degree of longitude is shorter than one of latitude.
    ShapeTable degrees;
    degrees.kind = ShapeKind::Line;
    degrees.projection = projectionTextOfMapUnits(MapUnits::Degrees);
    appendShapeRecord(degrees, {{{-88.0, 42.0}, {-87.99, 42.0}}}, {});
    appendShapeRecord(degrees, {{{-88.0, 42.0}, {-88.0, 42.01}}}, {});
    const StreetNetwork network = buildStreetNetwork(degrees, {});
    // 0.01 degree of latitude is roughly 1112 m, or 3648 feet; the tolerance of 10 leaves room for
    // slightly different earth radii.
    EXPECT_NEAR(network.segment_feet[1], 3648, 10);
    // 42.005 is the latitude halfway along the second street. Its cosine is about 0.743, so the
    // east-west street comes to some 2711 feet.
    EXPECT_NEAR(network.segment_feet[0] / network.segment_feet[1], std::cos(42.005 * M_PI / 180), 1e-3);
}

TEST_F(Shapefiles, MissingFilesAreErrors) {
    // This line is what fails when nothing is thrown; the try block below only looks at the number
    // of an error that did come.
    EXPECT_THROW(readShapefile(path("nothing.shp")), Error);
    try {
        readShapefile(path("nothing.shp"));
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
    }
    ShapeTable points;
    writeShapefile(path("points"), points);
    EXPECT_THROW(loadStreetNetwork(path("points"), {}), Error);  // not lines
}

// Damaged files must load, or fail with zv::Error, and never crash.
TEST_F(Shapefiles, SurviveDamagedFiles) {
    ShapeTable streets = testing::exampleStreets();
    // A fixed seed makes the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    for (int i = 0; i < 30; ++i)
        appendShapeRecord(streets,
                          {{{double(random() % 5000), double(random() % 5000)},
                            {double(random() % 5000), double(random() % 5000)},
                            {double(random() % 5000), double(random() % 5000)}}},
                          {"Elm", "St", "1", "99", "2", "98", "55501", "55501"});
    writeShapefile(path("good"), streets);
    const std::string files[] = {".shp", ".shx", ".dbf"};
    std::string originals[3];
    for (int f = 0; f < 3; ++f)
        originals[f] = readBytes(path("good") + files[f]);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        // Each file is damaged on its own, with a chance of 1/3 for changed bytes and 1/8 for a
        // cut. All three stay whole with a chance of (2/3 * 7/8)^3, about 0.2, or some 120 of the
        // 600 rounds.
        for (int f = 0; f < 3; ++f) {
            std::string bytes = originals[f];
            if (random() % 3 == 0) {
                const int flips = 1 + static_cast<int>(random() % 12);
                for (int k = 0; k < flips; ++k)
                    bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
            }
            // The new length is between 0 and one less than the old, so this always shortens the
            // file and may empty it.
            if (random() % 8 == 0)
                bytes.resize(random() % bytes.size());
            writeBytes(path("bad") + files[f], bytes);
        }
        // Only Error is caught. Any other exception leaves the test body and fails the test.
        try {
            const ShapeTable table = readShapefile(path("bad"));
            // What is read is sane: finite points within the good file's box, an attribute row each.
            for (const Point& point : table.points) {
                ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
                ASSERT_LT(std::abs(point.x), 1e7);
                ASSERT_LT(std::abs(point.y), 1e7);
            }
            // A table may come without any attribute values, but a partly filled one would make
            // lookups by record and field run past the end: 10 records of 8 fields need exactly 80
            // values.
            EXPECT_TRUE(table.values.empty() ||
                        table.values.size() == shapeRecordCount(table) * table.field_names.size());
            // Changed bytes can also alter the shape type, and a street network needs lines.
            // Building and snapping then follow the loaded offsets; an Error thrown here counts as
            // refused too.
            if (table.kind == ShapeKind::Line) {
                const StreetNetwork network = buildStreetNetwork(table, {});
                (void)snapToStreet(network, {100, 100});
            }
            ++loaded;
        } catch (const Error&) {
            ++refused;
        }
    }
    // Both outcomes must occur, or the rounds would have tested only one of the two paths.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// The damages seen in the field, each refused with the file and the record named, by the map and the
// installer alike (both read through readShapefile).
TEST_F(Shapefiles, DamagedShapesAndTablesAreRefusedNamingTheRecord) {
    ShapeTable streets = testing::exampleStreets();
    writeShapefile(path("good"), streets);
    const std::string shp = readBytes(path("good") + ".shp");
    const std::string dbf = readBytes(path("good") + ".dbf");
    const std::string shx = readBytes(path("good") + ".shx");
    // Takes the bytes by value, so the good contents stay as they were for the next case, and
    // overwrites in place without changing the length. The value's memory is copied as it is, so
    // its type must have the exact width of the field in the file and the host must be
    // little-endian like these fields.
    auto at = [](std::string bytes, std::size_t offset, const void* value, std::size_t size) {
        bytes.replace(offset, size, static_cast<const char*>(value), size);
        return bytes;
    };
    const int32_t noParts = 0;
    const double nan = std::nan("");
    const double far = 1e9;
    const uint16_t hugeRecord = 65535;
    const uint32_t manyRecords = 1000000;
    // The first record's content starts at 108: type, box (32 bytes), parts at 144, points at 148, the
    // first part's start at 152 and its first point at 156.
    struct Case {
        const char* name;
        std::string shp, shx, dbf;
        const char* expected;
    };
    // 164 is the first point's y, 8 bytes after its x at 156. Offset 36 is the box's smallest x in
    // the header, which .shp and .shx lay out alike, hence the change to both. In the .dbf header
    // the row count is at 4 and the record length at 10; cutting 40 bytes off the end leaves that
    // count as it was.
    const Case cases[] = {
        {"a line without parts", at(shp, 144, &noParts, 4), shx, dbf, "record 1"},
        {"a point that is no number", at(shp, 156, &nan, 8), shx, dbf, "record 1: point 1"},
        {"a point outside the box", at(shp, 164, &far, 8), shx, dbf, "outside the file's bounding box"},
        {"a box that is none", at(shp, 36, &nan, 8), at(shx, 36, &nan, 8), dbf, "bounding box"},
        {"a record length of 65535", shp, shx, at(dbf, 10, &hugeRecord, 2), "record length 65535"},
        {"more records than the file holds", shp, shx, at(dbf, 4, &manyRecords, 4), "1000000 records"},
        {"fewer rows than shapes", shp, shx, dbf.substr(0, dbf.size() - 40), "more than the file's"},
    };
    for (const Case& c : cases) {
        // All three files are written anew for each case, so no damage carries over from the one
        // before.
        writeBytes(path("bad.shp"), c.shp);
        writeBytes(path("bad.shx"), c.shx);
        writeBytes(path("bad.dbf"), c.dbf);
        try {
            readShapefile(path("bad"));
            ADD_FAILURE() << c.name;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrBadFileName) << c.name;
            EXPECT_TRUE(e.description().contains(QLatin1String(c.expected))) << c.name << ": " << e.what();
            // The path without extension is part of all three file names, so the message may name
            // whichever file was found at fault.
            EXPECT_TRUE(e.description().contains(QString::fromStdString(path("bad")))) << e.what();
        }
    }
}

// A pipe or a device in the place of one of the files is refused: opening a pipe waits for a writer
// and a device never ends, either of which would hang the program that loads the file.
TEST_F(Shapefiles, APipeOrADeviceInTheFilesPlaceIsRefused) {
    writeShapefile(path("good"), testing::exampleStreets());
    for (const char* extension : {".shx", ".dbf", ".prj"}) {
        for (const bool pipe : {true, false}) {
            writeShapefile(path("odd"), testing::exampleStreets());
            const std::string file = path("odd") + extension;
            // Neither mkfifo nor QFile::link replaces an existing file, so the regular one has to
            // go first.
            QFile::remove(QString::fromStdString(file));
            ASSERT_TRUE(pipe ? ::mkfifo(file.c_str(), 0600) == 0
                             : QFile::link(QStringLiteral("/dev/zero"), QString::fromStdString(file)));
            try {
                readShapefile(path("odd"));
                ADD_FAILURE() << extension << (pipe ? " pipe" : " device") << " was read";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), ErrBadFileName) << extension;
                EXPECT_TRUE(e.description().contains(QString::fromStdString(file))) << e.what();
            }
            // Removes the pipe or the link itself, not the device behind it. Left in place, it
            // would be what the next writeShapefile opens for writing.
            QFile::remove(QString::fromStdString(file));
        }
    }
}

}  // namespace
}  // namespace zv::geo
