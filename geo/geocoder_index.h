#pragma once
// Inside the geocoder: its index, and the scoring that streets and parcels share. Not part of the
// library's interface.

#include "geo/geocoder.h"
#include "geo/street_name_index.h"

#include <functional>

namespace zv::geo {

namespace detail {

struct ParcelEntry {
    ParsedAddress address;
    Point position;
};

// What the typed zip says of a candidate's side.
enum class ZipEvidence : int8_t { None, Agrees, Differs };

struct Candidate {
    double score = 0;
    ZipEvidence zip = ZipEvidence::None;
    uint32_t street = 0;
    uint32_t record = 0;
    GeocodeMatch match;
};

}  // namespace detail

struct GeocoderIndex {
    detail::NameIndex streets;           // items: entries below
    std::vector<uint32_t> entry_street;  // each name of each street
    std::vector<StreetName> entry_name;
    std::vector<std::vector<uint32_t>> segments_of_street;
    detail::NameIndex parcel_names;  // items: parcel records
    std::vector<detail::ParcelEntry> parcels;
};

namespace detail {

// The score of a street name found for the one wanted: 100 less the spelling's cost and the
// costs of a missing or differing type or direction. A shortened name's edits are weighed by the
// wanted name's length alone.
double streetScore(const StreetName& wanted, const StreetName& found, int edits,
                   const GeocodeSettings& settings, bool shortened = false);

// No match, with the reason and the best candidate's score.
GeocodeMatch unmatched(MatchStatus status, double score);

// The best candidate, unless a different street comes as close (within 3 points), or
// `different_towns` says an equal one of the same name lies in another town: then none.
GeocodeMatch chooseCandidate(
    std::vector<Candidate>& candidates, const GeocodeSettings& settings,
    const std::function<std::string(const Candidate&)>& street_text,
    const std::function<bool(const Candidate&, const Candidate&)>& different_towns = {});

// A parcel whose address field holds the address's number and street.
GeocodeMatch geocodeParcelParsed(const Geocoder& geocoder, const ParsedAddress& address,
                                 const GeocodeSettings& settings);

}  // namespace detail

}  // namespace zv::geo
