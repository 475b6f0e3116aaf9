#include <gtest/gtest.h>

#include <algorithm>

#include <QTemporaryDir>

#include "geo/geocoder.h"
#include "geo/street_network.h"
#include "installation/installer.h"
#include "installation/street_file.h"
#include "platform/system/ini_file.h"
#include "tests/support/installation_fixture.h"

using namespace zv;

// The map reads the street file through the settings that the installation writes: its one-way
// streets and speeds must reach the street network.
TEST(MapSettings, TheDemoStreetsReachTheMapWithTheirOneWaysAndSpeeds) {
    auto inst = test::TempInstallation::demo();
    const auto ini = sys::IniFile::load(inst->settingsFile());
    const geo::StreetFields fields = geo::streetFieldsFromSettings(ini);
    EXPECT_EQ(fields.one_way, "ONEWAY");
    EXPECT_EQ(fields.speed, "SPEED");
    const auto network = geo::loadStreetNetwork(geo::streetFilePathFromSettings(ini), fields);
    ASSERT_FALSE(network.segment_one_way.empty());
    EXPECT_TRUE(std::any_of(network.segment_one_way.begin(), network.segment_one_way.end(),
                            [](int8_t w) { return w != 0; }));
    // Arterials are faster than side streets: seconds a foot differ.
    double lowest = 1e9, highest = 0;
    for (size_t i = 0; i < network.segment_seconds.size(); ++i) {
        if (network.segment_feet[i] > 0) {
            const double pace = network.segment_seconds[i] / network.segment_feet[i];
            lowest = std::min(lowest, pace);
            highest = std::max(highest, pace);
        }
    }
    EXPECT_GT(highest, lowest * 1.2);
}

// A new installation puts a matched house off the centre line, on its side of the street: 55 feet in
// the street file's own units. An Offset that route.ini already has is the district's and stays.
TEST(MapSettings, ANewInstallationWritesTheSideOffsetInTheStreetFilesUnits) {
    auto demo = test::TempInstallation::demo();
    const auto ini = sys::IniFile::load(demo->settingsFile());
    const geo::FeetScale demoScale =
        geo::feetScaleOfStreets(geo::readShapefile(geo::streetFilePathFromSettings(ini)), std::nullopt);
    EXPECT_NEAR(geo::geocodeSettingsFromSettings(ini).offset * demoScale.y, geo::SideOffsetFeet, 0.5);

    struct Case {
        geo::MapUnits units;
        const char* offset;
    };
    for (const Case& c : {Case{geo::MapUnits::Feet, "55"}, Case{geo::MapUnits::Metres, "16.8"},
                          Case{geo::MapUnits::Degrees, "0.000151"}}) {
        SCOPED_TRACE(c.offset);
        QTemporaryDir tmp;
        geo::ShapeTable streets;
        streets.kind = geo::ShapeKind::Line;
        streets.projection = geo::projectionTextOfMapUnits(c.units);
        streets.field_names = {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD", "ZIPL", "ZIPR"};
        geo::appendShapeRecord(streets, {{{1, 1}, {1.001, 1}}},
                               {"Main St", "101", "199", "100", "198", "55501", "55501"});
        const std::string file = (tmp.path() + QStringLiteral("/streets")).toStdString();
        geo::writeShapefile(file, streets);
        const install::Layout fresh = install::createInstallation(tmp.path() + QStringLiteral("/fresh"));
        install::useStreetFile(fresh, QString::fromStdString(file + ".shp"));
        EXPECT_EQ(sys::IniFile::load(fresh.settingsFile()).valueOr("WebMapVals", "Offset", "none"), c.offset);

        const install::Layout kept = install::createInstallation(tmp.path() + QStringLiteral("/kept"));
        sys::IniFile own = sys::IniFile::load(kept.settingsFile());
        own.setValue("WebMapVals", "Offset", "7");
        own.save();
        install::useStreetFile(kept, QString::fromStdString(file + ".shp"));
        EXPECT_EQ(sys::IniFile::load(kept.settingsFile()).valueOr("WebMapVals", "Offset", "none"), "7");
    }
}
