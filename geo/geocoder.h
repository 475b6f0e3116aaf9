#pragma once
// Addresses to places on the streets (and parcels). Candidates are scored 0-100: an exact name,
// type, directions and zip with the number in a side's range of its parity is 100; a misspelt
// name loses more the higher the spelling sensitivity; a differing type, direction or zip loses
// some. Directions and type are part of the name: where a street of the typed name has the typed
// direction ("5TH ST NW"), no street of that name with another direction is a candidate, and
// where one has the typed type, none with another type is ("ST" and "PL" are two streets). A zip
// is evidence, never a bar: one that agrees with the side's zip beats one that differs, and a
// differing zip alone never takes a match below the minimum. A wrong match is worse than none:
// two different streets within 3 points of each other, or one name that holds the number in two
// towns (zips) far apart, give no match. Equal candidates of one street go to the lowest record.
// Names are also found by their sound ("Shumaker" for "Schumacher") and by a shortened word
// ("Mass Ave"); such finds score by their spelling.
// Built once, immutable; every query is const and safe from several threads.

#include "geo/address.h"
#include "geo/street_network.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv::geo {

// The one set of settings of every geocoding: the map's, the student and stop windows' (through the
// map) and the look-up's.
struct GeocodeSettings {
    int spelling_sensitivity = 80;  // 0-100
    int min_match_score = 60;       // take the best when it reaches this
    int min_candidate_score = 30;   // drop candidates below this
    // Map units toward the matched side: the house stands off the centre line, on its own side of
    // the street, and as far from either end of its block (off the cross street's centre line).
    double offset = 0;
    double squeeze = 0;  // percent of a block's length kept clear at each end (at most 49)
};

// The offset a new installation writes: half a street and a front yard.
inline constexpr double SideOffsetFeet = 55;
// `feet` in the map units of a street file of that scale (an offset is measured as the y axis is).
double mapUnitsOfFeet(double feet, const FeetScale& scale);

// Why an address got the match it got (or none).
enum class MatchStatus : int8_t {
    NotFound,      // no street of that name holds the number
    BelowMinimum,  // the best candidate scored below the minimum match score
    Tied,          // different streets (or towns) scored too close to choose
    Matched,
};

// [WebMapVals] MinScore (60), Spelling (80), Offset (0) and Squeeze (0) of route.ini. A value that is
// no number in its range throws zv::Error (ErrSettings) with the "Error reading" text naming the key.
GeocodeSettings geocodeSettingsFromSettings(const zv::sys::IniFile& route_ini);

struct GeocodeMatch {
    bool matched = false;  // status == Matched
    MatchStatus status = MatchStatus::NotFound;
    bool intersection = false;
    Point position;
    int score = 0;                // of the match, or of the best candidate when there is none
    std::string matched_address;  // "150 MAIN ST"; empty for an intersection
    uint32_t segment = 0;         // street match: the segment, fraction and side
    double fraction = 0;
    Side side = Side::Right;
    uint32_t node = 0;    // intersection: the common node
    int32_t parcel = -1;  // parcel match: the parcel record
};

struct GeocoderIndex;  // names, n-grams, parcels: opaque

struct Geocoder {
    const StreetNetwork* network = nullptr;  // must outlive the geocoder
    std::shared_ptr<const GeocoderIndex> index;
};

Geocoder buildGeocoder(const StreetNetwork& network);
// Adds the parcels (points or polygons with an address field) to a geocoder. Throws zv::Error.
Geocoder buildGeocoderWithParcels(const StreetNetwork& network, const ShapeTable& parcels,
                                  const std::string& address_field);

// One address (with its zip, empty for none) on the streets.
GeocodeMatch geocodeAddress(const Geocoder& geocoder, std::string_view address, std::string_view zip,
                            const GeocodeSettings& settings = {});
// By parcel first when the geocoder has parcels; intersections and misses go by streets.
GeocodeMatch geocodeAddressByParcel(const Geocoder& geocoder, std::string_view address, std::string_view zip,
                                    const GeocodeSettings& settings = {});

// A batch; zips may be empty (no restriction) or one a address.
std::vector<GeocodeMatch> geocodeAddresses(const Geocoder& geocoder,
                                           const std::vector<std::string>& addresses,
                                           const std::vector<std::string>& zips,
                                           const GeocodeSettings& settings = {}, bool by_parcel = false);

// The address of a clicked place: the interpolated house number of that side ("150 MAIN ST"), or
// "MAIN ST & OAK AVE" (names in alphabetical order) within `node_feet` of a node where two named
// streets meet. Empty when no street lies within `max_feet`.
std::string addressNearPoint(const Geocoder& geocoder, Point point, double max_feet = 500,
                             double node_feet = 30);

}  // namespace zv::geo
