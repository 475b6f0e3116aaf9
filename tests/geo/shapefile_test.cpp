// Writing and reading shapefiles, units from the projection, and loading damaged files.

#include "example_town.h"
#include "geo/polygons.h"
#include "geo/street_network.h"
#include "platform/system/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <random>

namespace zv::geo {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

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
    std::vector<Point> hole = testing::boxRing(20, 20, 40, 40);
    std::reverse(hole.begin(), hole.end());
    appendShapeRecord(polygons, {testing::boxRing(0, 0, 100, 100), hole, testing::boxRing(200, 0, 300, 100)},
                      {"LINC", "400"});
    appendShapeRecord(polygons, {}, {"EMPTY", ""});
    writeShapefile(path("Elem"), polygons, {ShapeFieldType::Text, ShapeFieldType::Integer});

    // Found again without regard to case, with or without the extension.
    const ShapeTable read = readShapefile(path("ELEM.SHP"));
    EXPECT_EQ(read.kind, ShapeKind::Polygon);
    EXPECT_EQ(read.field_names, polygons.field_names);
    ASSERT_EQ(shapeRecordCount(read), 2u);
    EXPECT_EQ(read.record_first_part, polygons.record_first_part);
    EXPECT_EQ(read.part_first_point, polygons.part_first_point);
    EXPECT_EQ(shapeValue(read, 0, findShapeField(read, "school")), "LINC");
    EXPECT_EQ(shapeValue(read, 0, 1), "400");
    EXPECT_EQ(mapUnitsFromProjection(read.projection), MapUnits::Metres);

    const PolygonLayer layer = buildPolygonLayer(read);
    EXPECT_EQ(polygonsContainingPoint(layer, {10, 10}), (std::vector<uint32_t>{0}));
    EXPECT_TRUE(polygonsContainingPoint(layer, {30, 30}).empty());                     // in the hole
    EXPECT_EQ(polygonsContainingPoint(layer, {250, 50}), (std::vector<uint32_t>{0}));  // second part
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
    EXPECT_NEAR(buildStreetNetwork(streets, {}).segment_feet[0], 2000 / 0.3048, 1e-6);
    StreetFields fields;
    fields.units = MapUnits::Feet;
    EXPECT_DOUBLE_EQ(buildStreetNetwork(streets, fields).segment_feet[0], 2000);

    // Degrees near 42 N: a degree of longitude is shorter than one of latitude.
    ShapeTable degrees;
    degrees.kind = ShapeKind::Line;
    degrees.projection = projectionTextOfMapUnits(MapUnits::Degrees);
    appendShapeRecord(degrees, {{{-88.0, 42.0}, {-87.99, 42.0}}}, {});
    appendShapeRecord(degrees, {{{-88.0, 42.0}, {-88.0, 42.01}}}, {});
    const StreetNetwork network = buildStreetNetwork(degrees, {});
    EXPECT_NEAR(network.segment_feet[1], 3648, 10);
    EXPECT_NEAR(network.segment_feet[0] / network.segment_feet[1], std::cos(42.005 * M_PI / 180), 1e-3);
}

TEST_F(Shapefiles, MissingFilesAreErrors) {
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
        for (int f = 0; f < 3; ++f) {
            std::string bytes = originals[f];
            if (random() % 3 == 0) {
                const int flips = 1 + static_cast<int>(random() % 12);
                for (int k = 0; k < flips; ++k)
                    bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
            }
            if (random() % 8 == 0)
                bytes.resize(random() % bytes.size());
            writeBytes(path("bad") + files[f], bytes);
        }
        try {
            const ShapeTable table = readShapefile(path("bad"));
            if (table.kind == ShapeKind::Line) {
                const StreetNetwork network = buildStreetNetwork(table, {});
                (void)snapToStreet(network, {100, 100});
            }
            ++loaded;
        } catch (const Error&) {
            ++refused;
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace zv::geo
