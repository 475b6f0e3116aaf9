// Street names written otherwise than in the street file (by their sound, shortened) are found,
// and a miss says why: a tie between streets, a best candidate below the minimum, or nothing.

#include "geo/geocoder.h"

#include <gtest/gtest.h>

#include "example_town.h"

namespace zv::geo {
namespace {

class WrittenOtherwise : public ::testing::Test {
protected:
    static ShapeTable streets() {
        ShapeTable table;
        table.kind = ShapeKind::Line;
        table.field_names = {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD"};
        double y = 0;
        for (const char* name : {"Schumacher Rd", "Massachusetts Ave", "Massasoit St", "Monsignor OBrien Hwy",
                                 "Church St", "Churchill Ave", "Phillips Ct", "12th St"}) {
            appendShapeRecord(table, {{{0, y}, {1000, y}}}, {name, "101", "199", "100", "198"});
            y += 100;
        }
        return table;
    }
    static StreetFields fields() {
        StreetFields f = testing::fullNameFields();
        f.left_zone = f.right_zone = "";
        return f;
    }
    StreetNetwork network = buildStreetNetwork(streets(), fields());
    Geocoder geocoder = buildGeocoder(network);

    std::string streetOf(const GeocodeMatch& match) const {
        return match.matched ? standardStreetText(network.street_name[network.segment_street[match.segment]])
                             : "none";
    }
};

TEST_F(WrittenOtherwise, SoundsAndShortenedNamesFindTheirStreet) {
    struct Case {
        const char* address;
        const char* street;
    };
    const Case cases[] = {
        {"150 Shumaker Rd", "SCHUMACHER RD"},  // spelt by ear, three letters apart
        {"150 Filips Ct", "PHILLIPS CT"},
        {"150 Mass Ave", "MASSACHUSETTS AVE"},  // the type tells it from Massasoit St
        {"150 Monsi OBrien Hwy", "MONSIGNOR OBRIEN HWY"},
        {"150 12th St", "12TH ST"},
        {"150 21th St", "none"},  // numbers are never heard alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(streetOf(geocodeAddress(geocoder, c.address, "")), c.street);
    }
}

TEST_F(WrittenOtherwise, AMissSaysWhy) {
    const GeocodeMatch exact = geocodeAddress(geocoder, "150 Church St", "");
    EXPECT_EQ(exact.status, MatchStatus::Matched);
    EXPECT_EQ(exact.score, 100);

    // Massachusetts Ave or Massasoit St shortened, without a type to tell them apart.
    const GeocodeMatch tied = geocodeAddress(geocoder, "150 Mass", "");
    EXPECT_EQ(tied.status, MatchStatus::Tied);
    EXPECT_FALSE(tied.matched);
    EXPECT_GT(tied.score, 60);

    GeocodeSettings strict;
    strict.min_match_score = 95;
    const GeocodeMatch low = geocodeAddress(geocoder, "150 Shumaker Rd", "", strict);
    EXPECT_EQ(low.status, MatchStatus::BelowMinimum);
    EXPECT_LT(low.score, 95);
    EXPECT_GE(low.score, strict.min_candidate_score);

    EXPECT_EQ(geocodeAddress(geocoder, "150 Nowhere Ln", "").status, MatchStatus::NotFound);
    EXPECT_EQ(geocodeAddress(geocoder, "250 Church St", "").status, MatchStatus::NotFound);
}

TEST_F(WrittenOtherwise, TheSpellingSettingWeighsASoundAlikeName) {
    const int lenient = geocodeAddress(geocoder, "150 Shumaker Rd", "", {0, 0, 0, 0}).score;
    const int strict = geocodeAddress(geocoder, "150 Shumaker Rd", "", {100, 0, 0, 0}).score;
    EXPECT_GT(lenient, strict);
    EXPECT_LT(lenient, 100);
}

}  // namespace
}  // namespace zv::geo
