#pragma once
// American street addresses, standardised: upper case, the usual abbreviations (STREET = ST,
// NORTH = N), ordinals as digits (FIRST = 1ST), units ("APT 4", "#4") set apart, and
// intersections ("MAIN ST & OAK AVE") split into their two streets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::geo {

struct StreetName {
    std::string pre_dir;  // N, S, E, W, NE, NW, SE, SW or empty
    std::string name;     // e.g. "MAIN", "1ST", "MARTIN LUTHER KING JR"
    std::string type;     // standard abbreviation: ST, AVE, RD ... or empty
    std::string suf_dir;
};

struct ParsedAddress {
    std::string number_text;  // as written, e.g. "12B" or "12-14"
    int64_t number = -1;      // the leading house number, -1 when there is none
    StreetName street;
    std::string unit;  // "APT 4", "# 4", "UNIT B"; not used to match
    bool intersection = false;
    StreetName cross_street;  // the second street of an intersection
};

ParsedAddress parseAddress(std::string_view text);
// Other ways to read the same street, for a geocoder that weighs each: the type word kept in the
// name ("CHESTNUT PARK" of "Chestnut Park Sw"), and a last word one slip from a spelt-out type read
// as that type ("Main Stret"). Empty for an intersection or when no other reading differs.
std::vector<ParsedAddress> otherReadingsOfAddress(std::string_view text);
// A street name alone (a whole-name field such as "N Main St"), split as an address is.
StreetName parseStreetName(std::string_view text);
// Every name a whole-name field gives one street: "Co Hwy P, 388th Ave" and "388th Ave (Co Hwy P)"
// name it twice. The first is its own name; empty parts are dropped.
std::vector<StreetName> parseStreetNames(std::string_view text);

// The name part alone, from a field that holds only it ("Lake Shore", "First"): upper case, ordinals
// as digits, no type or direction taken off.
std::string standardNameText(std::string_view name);

// "N MAIN ST" and "150 N MAIN ST": the standard texts, single blanks.
std::string standardStreetText(const StreetName& street);
std::string standardAddressText(const ParsedAddress& address);

// Edits (insert, delete, substitute, swap of neighbours) between two texts.
int spellingDistance(std::string_view a, std::string_view b);

// Standard abbreviation of a street type ("AVENUE" -> "AVE", "AVE" -> "AVE"); empty when the word
// is no street type. Directions alike ("NORTH" -> "N").
std::string standardStreetType(std::string_view word);
std::string standardDirection(std::string_view word);

}  // namespace zv::geo
