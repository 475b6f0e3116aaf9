#include <gtest/gtest.h>

#include <algorithm>

#include "geo/street_network.h"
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
