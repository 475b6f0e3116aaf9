// Addresses as people write them, standardised.

#include "geo/address.h"

#include <gtest/gtest.h>

#include <random>

namespace zv::geo {
namespace {

// Feeds address text through parseAddress and then standardAddressText, and compares the rebuilt
// text, house number and unit with what is expected. Single addresses and street corners are told
// apart by the intersection flag, which decides whether a second street is present. The spelling
// distance is checked on its own, with plain words. The last test sends randomly damaged text
// through the same two calls and checks only limits that must hold whatever the input.
TEST(Address, StandardisesWhatPeopleWrite) {
    struct Case {
        const char* text;
        const char* standard;
        // The number is digits only: 12B gives 12 and N1234 gives 1234, while the letter stays in
        // the standard text. -1 means the text has no house number.
        int64_t number;
        // The unit is kept apart from the standard text, so two flats in one house standardise
        // alike. A town after the comma ends up in neither.
        const char* unit;
    };
    const Case cases[] = {
        {"150 Main St", "150 MAIN ST", 150, ""},
        {"150 main street", "150 MAIN ST", 150, ""},
        {"150 N. Main Street", "150 N MAIN ST", 150, ""},
        {"150 North Main St", "150 N MAIN ST", 150, ""},
        {"150 Main St NW", "150 MAIN ST NW", 150, ""},
        {"12 First Ave", "12 1ST AVE", 12, ""},
        {"12 1st Avenue", "12 1ST AVE", 12, ""},
        {"12 21st St", "12 21ST ST", 12, ""},
        {"12 2rd St", "12 2ND ST", 12, ""},  // a slip in an ordinal's ending
        {"7 Pine Rd, Apt 2", "7 PINE RD", 7, "APT 2"},
        {"7 Pine Rd Apt 2", "7 PINE RD", 7, "APT 2"},
        {"7 Pine Rd #4", "7 PINE RD", 7, "# 4"},
        {"7 Pine Rd, 4B", "7 PINE RD", 7, "4B"},
        {"7 Pine Rd Suite 100", "7 PINE RD", 7, "SUITE 100"},
        {"7 Pine Rd, Springfield, IL", "7 PINE RD", 7, ""},
        {"12B Elm St", "12B ELM ST", 12, ""},
        {"12 1/2 Elm St", "12 1/2 ELM ST", 12, ""},
        {"100 North St", "100 NORTH ST", 100, ""},  // a direction alone is the name
        {"100 E St", "100 E ST", 100, ""},
        {"100 Avenue A", "100 AVE A", 100, ""},
        {"100 Saint James Pl", "100 ST JAMES PL", 100, ""},
        {"100 St. James Place", "100 ST JAMES PL", 100, ""},
        {"100 O'Neil Blvd", "100 ONEIL BLVD", 100, ""},
        {"N1234 County Road K", "N1234 CO RD K", 1234, ""},
        {"Main St", "MAIN ST", -1, ""},
        {"", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedAddress address = parseAddress(c.text);
        // This also covers "12 1/2 Elm St", whose slash must not be taken for the one that joins
        // two streets.
        EXPECT_FALSE(address.intersection);
        EXPECT_EQ(standardAddressText(address), c.standard);
        EXPECT_EQ(address.number, c.number);
        EXPECT_EQ(address.unit, c.unit);
    }
}

TEST(Address, SplitsIntersections) {
    // All separators give the same text, and a house number before a corner is dropped.
    for (const char* text : {"Main St & Oak Ave", "Main Street and Oak Avenue", "MAIN ST @ OAK AVE",
                             "Main St/Oak Ave", "100 Main St & Oak Ave"}) {
        SCOPED_TRACE(text);
        const ParsedAddress address = parseAddress(text);
        EXPECT_TRUE(address.intersection);
        EXPECT_EQ(standardAddressText(address), "MAIN ST & OAK AVE");
    }
    EXPECT_EQ(standardAddressText(parseAddress("104th Ave & 68th St")), "104TH AVE & 68TH ST");
    // Digits with an ordinal ending belong to the street name, so 21 is not a house number.
    EXPECT_EQ(parseAddress("21st St").number, -1);
    EXPECT_FALSE(parseAddress("12 1/2 Main St").intersection);
    // A separator with no second street behind it does not make a corner.
    EXPECT_FALSE(parseAddress("Main St &").intersection);
}

TEST(Address, SpellingDistanceCountsEdits) {
    EXPECT_EQ(spellingDistance("MAIN", "MAIN"), 0);
    EXPECT_EQ(spellingDistance("MAIN", "MIAN"), 1);  // neighbours swapped
    EXPECT_EQ(spellingDistance("MAIN", "MAN"), 1);
    EXPECT_EQ(spellingDistance("MAIN", "MAINE"), 1);
    EXPECT_EQ(spellingDistance("MAIN", "OAK"), 3);
    EXPECT_EQ(spellingDistance("", "OAK"), 3);
}

// Mutated input must never crash the parser, and its output must stay sane.
TEST(Address, SurvivesMutatedInput) {
    const std::string seeds[] = {"150 N Main St Apt 4", "Main St & Oak Ave", "12 1/2 First Ave, #3",
                                 "N1234 County Road K", "7 Pine Rd, Springfield, IL 55501"};
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(77);
    const std::string alphabet = "0123456789 &@/#,.-'ANSTEWQ\t\n\"\\\x80\xff";
    for (int i = 0; i < 20000; ++i) {
        std::string text = seeds[random() % std::size(seeds)];
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The place may equal the size, which lets an insertion append; the other two edits
            // must then skip it.
            const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size())
                        text.erase(at, 1);
                    break;
                default:
                    // Writing a character at the size would overwrite the string's terminator,
                    // which is undefined.
                    if (at < text.size())
                        text[at] = c;
            }
        }
        // About one text in fifty becomes a run of up to 2999 equal characters, to try long input.
        if (random() % 50 == 0)
            text = std::string(random() % 3000, alphabet[random() % alphabet.size()]);
        const ParsedAddress address = parseAddress(text);
        const std::string standard = standardAddressText(address);
        // Standard text may be longer than its input, as when a tight "&" gains spaces, but growth
        // stays bounded.
        EXPECT_LE(standard.size(), text.size() * 3 + 8);
        if (address.intersection) {
            EXPECT_FALSE(address.street.name.empty());
            EXPECT_FALSE(address.cross_street.name.empty());
        }
    }
}

}  // namespace
}  // namespace zv::geo
