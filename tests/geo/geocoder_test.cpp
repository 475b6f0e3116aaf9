// The geocoder's hard cases: slips that could land on another street, and addresses that two
// places could hold. A wrong match is worse than none.

#include "geo/geocoder.h"

#include <gtest/gtest.h>

#include "example_town.h"

namespace zv::geo {
namespace {

class HardCases : public ::testing::Test {
protected:
    static ShapeTable streets() {
        ShapeTable table;
        table.kind = ShapeKind::Line;
        table.field_names = {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD", "ZIPL", "ZIPR"};
        const auto add = [&](double y, const char* name, const char* zip, double x = 0) {
            appendShapeRecord(table, {{{x, y}, {x + 1000, y}}}, {name, "101", "199", "100", "198", zip, zip});
        };
        add(0, "12th St", "55501");
        add(100, "13th St", "55501");
        add(200, "Walden St", "55501");
        add(300, "Garden St", "55501");
        add(400, "Chestnut St", "55501");
        add(500, "Chestnut Park St", "55501");
        add(600, "Main St", "55501");
        add(600, "Main St", "55502", 50000);  // another town's Main St
        add(700, "N Oak Ave", "55501");
        add(800, "S Oak Ave", "55501");
        add(900, "Elm St", "55501");
        add(950, "Elm St", "55501", 1000);           // one street, the same numbers twice a block apart
        add(1100, "388th Ave (Co Hwy P)", "55501");  // one street, two names
        return table;
    }
    StreetNetwork network = buildStreetNetwork(streets(), testing::fullNameFields());
    Geocoder geocoder = buildGeocoder(network);

    std::string streetOf(const char* address, const char* zip = "") const {
        const GeocodeMatch match = geocodeAddress(geocoder, address, zip);
        return match.matched ? standardStreetText(network.street_name[network.segment_street[match.segment]])
                             : "none";
    }
};

TEST_F(HardCases, SlipsLandOnTheirStreetOrNowhere) {
    struct Case {
        const char* address;
        const char* street;
    };
    const Case cases[] = {
        {"150 12th St", "12TH ST"},
        {"150 12yh St", "12TH ST"},  // the ending is the number's
        {"150 Twelfth St", "12TH ST"},
        {"150 13 St", "none"},  // a bare number is no ordinal: "HWY 13" must stay itself
        {"150 Walden St", "WALDEN ST"},
        {"150 Waldem St", "WALDEN ST"},
        {"150 Warden St", "none"},                     // one slip from Walden and from Garden alike
        {"150 Chestnut Park Sw", "CHESTNUT PARK ST"},  // "St" slipped to a direction
        {"150 Chestnut Stret", "CHESTNUT ST"},
        {"150 Oak Ave", "none"},  // North or South Oak Ave?
        {"150 N Oak Ave", "N OAK AVE"},
        {"150 Oak Ave N", "N OAK AVE"},
        {"150 Main St", "none"},     // two towns
        {"150 Main St", "MAIN ST"},  // (with a zip below)
        {"150 Elm St", "ELM ST"},    // one street: the lowest record
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].address);
        EXPECT_EQ(streetOf(cases[i].address, i == 13 ? "55502" : ""), cases[i].street);
    }
    const GeocodeMatch elm = geocodeAddress(geocoder, "150 Elm St", "");
    EXPECT_NEAR(elm.position.y, 900, 1e-6);
    EXPECT_NEAR(geocodeAddress(geocoder, "150 Main St", "55502").position.x, 50000 + 1000 * 50 / 98.0, 1e-6);
}

TEST_F(HardCases, StreetsAnswerToEveryName) {
    const GeocodeMatch by_number = geocodeAddress(geocoder, "150 388th Avenue", "");
    const GeocodeMatch by_county = geocodeAddress(geocoder, "150 County Highway P", "");
    ASSERT_TRUE(by_number.matched);
    ASSERT_TRUE(by_county.matched);
    EXPECT_EQ(by_number.segment, by_county.segment);
    EXPECT_EQ(by_number.matched_address, "150 388TH AVE");
    EXPECT_EQ(by_county.matched_address, "150 CO HWY P");
    EXPECT_EQ(network.street_display[network.segment_street[by_number.segment]], "388th Ave (Co Hwy P)");
}

TEST_F(HardCases, ParityAndSideDecide) {
    const GeocodeMatch odd = geocodeAddress(geocoder, "151 Walden St", "");
    const GeocodeMatch even = geocodeAddress(geocoder, "150 Walden St", "");
    EXPECT_EQ(odd.side, Side::Left);
    EXPECT_EQ(even.side, Side::Right);
    EXPECT_FALSE(geocodeAddress(geocoder, "200 Walden St", "").matched);
    EXPECT_FALSE(geocodeAddress(geocoder, "99 Walden St", "").matched);
}

}  // namespace
}  // namespace zv::geo
