#include "geo/geocoder.h"

#include "geo/street_index.h"
#include "platform/system/error.h"

#include <boost/geometry/algorithms/point_on_surface.hpp>

#include <cmath>
#include <unordered_map>

namespace zv::geo {

namespace {

// A name without blanks, so that "MC DONALD" and "MCDONALD" meet.
std::string nameKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ')
            key += c;
    return key;
}

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

std::vector<uint32_t> bigramsOf(const std::string& key) {
    std::vector<uint32_t> grams;
    const std::string padded = "^" + key + "$";
    for (std::size_t i = 0; i + 1 < padded.size(); ++i)
        grams.push_back((static_cast<uint32_t>(static_cast<unsigned char>(padded[i])) << 8) |
                        static_cast<unsigned char>(padded[i + 1]));
    std::sort(grams.begin(), grams.end());
    return grams;
}

// Distinct name keys, with a bigram index for misspelt names.
struct NameIndex {
    std::vector<std::string> keys;
    std::unordered_map<std::string, uint32_t> id_of_key;
    std::unordered_map<uint32_t, std::vector<uint32_t>> names_of_bigram;
    std::vector<std::vector<uint32_t>> items_of_name;  // streets or parcels

    void add(const std::string& key, uint32_t item) {
        auto [it, added] = id_of_key.emplace(key, static_cast<uint32_t>(keys.size()));
        if (added) {
            keys.push_back(key);
            items_of_name.emplace_back();
            std::vector<uint32_t> grams = bigramsOf(key);
            grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
            for (uint32_t g : grams)
                names_of_bigram[g].push_back(it->second);
        }
        items_of_name[it->second].push_back(item);
    }
};

struct NameHit {
    uint32_t name = 0;
    int edits = 0;
};

int allowedEdits(std::size_t length) { return length <= 3 ? 1 : length <= 8 ? 2 : 3; }

// Names equal to `key` or within a few edits of it. Numbered names must keep their digits:
// a slip in "12TH" must never land on "13TH".
std::vector<NameHit> findNames(const NameIndex& index, const std::string& key) {
    std::vector<NameHit> hits;
    if (key.empty())
        return hits;
    if (auto exact = index.id_of_key.find(key); exact != index.id_of_key.end())
        hits.push_back({exact->second, 0});
    const int max_edits = allowedEdits(key.size());
    const std::vector<uint32_t> grams = bigramsOf(key);
    std::unordered_map<uint32_t, int> shared;
    std::vector<uint32_t> unique_grams = grams;
    unique_grams.erase(std::unique(unique_grams.begin(), unique_grams.end()), unique_grams.end());
    for (uint32_t g : unique_grams)
        if (auto it = index.names_of_bigram.find(g); it != index.names_of_bigram.end())
            for (uint32_t name : it->second)
                ++shared[name];
    const int needed = std::max(1, static_cast<int>(unique_grams.size()) - 2 * max_edits);
    const std::string digits = digitsOf(key);
    for (const auto& [name, count] : shared) {
        if (count < needed || (!hits.empty() && hits.front().name == name && hits.front().edits == 0))
            continue;
        const std::string& other = index.keys[name];
        const auto length_gap = static_cast<int>(other.size()) - static_cast<int>(key.size());
        if (std::abs(length_gap) > max_edits || digitsOf(other) != digits)
            continue;
        const int edits = spellingDistance(key, other);
        if (edits <= std::min(max_edits, allowedEdits(other.size())))
            hits.push_back({name, edits});
    }
    return hits;
}

struct ParcelEntry {
    ParsedAddress address;
    Point position;
};

}  // namespace

struct GeocoderIndex {
    NameIndex streets;                             // items: street indexes of the network
    std::vector<std::vector<uint32_t>> segments_of_street;
    NameIndex parcel_names;                        // items: parcel records
    std::vector<ParcelEntry> parcels;
};

namespace {

// Points lost for the parts of a street name other than its spelling.
int componentPenalty(const std::string& wanted, const std::string& found, int missing, int extra, int differing) {
    if (wanted == found)
        return 0;
    if (wanted.empty())
        return missing;
    if (found.empty())
        return extra;
    return differing;
}

double streetScore(const StreetName& wanted, const StreetName& found, int edits, const GeocodeSettings& settings) {
    const std::string want_key = nameKey(wanted.name);
    const std::string found_key = nameKey(found.name);
    const double length = static_cast<double>(std::max(want_key.size(), found_key.size()));
    const double weight = 0.5 + std::clamp(settings.spelling_sensitivity, 0, 100) / 100.0;
    double score = 100 - (length > 0 ? edits / length : 1) * 100 * weight;
    score -= componentPenalty(wanted.type, found.type, 4, 6, 12);
    // A direction written after the name where the file has it before (or the other way) costs little.
    if (wanted.pre_dir.empty() && !wanted.suf_dir.empty() && wanted.suf_dir == found.pre_dir && found.suf_dir.empty())
        score -= 2;
    else if (wanted.suf_dir.empty() && !wanted.pre_dir.empty() && wanted.pre_dir == found.suf_dir &&
             found.pre_dir.empty())
        score -= 2;
    else
        score -= componentPenalty(wanted.pre_dir, found.pre_dir, 4, 6, 15) +
                 componentPenalty(wanted.suf_dir, found.suf_dir, 4, 6, 15);
    return score;
}

bool inRange(int64_t number, int64_t from, int64_t to) {
    if (from < 0 || to < 0 || (from == 0 && to == 0))
        return false;
    const int64_t low = std::min(from, to);
    const int64_t high = std::max(from, to);
    if (number < low || number > high)
        return false;
    // A range whose ends share a parity holds only numbers of that parity.
    return (from % 2) != (to % 2) || (number % 2) == (from % 2);
}

struct Candidate {
    double score = 0;
    uint32_t street = 0;
    uint32_t record = 0;
    GeocodeMatch match;
};

// The best candidate, unless a different street comes as close: then none, for a wrong match is
// worse than none.
GeocodeMatch chooseCandidate(std::vector<Candidate>& candidates, const GeocodeSettings& settings,
                             const std::function<std::string(const Candidate&)>& street_text) {
    if (candidates.empty())
        return {};
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.score > b.score || (a.score == b.score && a.record < b.record);
    });
    const Candidate& best = candidates.front();
    if (best.score + 1e-9 < settings.min_match_score)
        return {};
    const std::string best_text = street_text(best);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].score < best.score - 3)
            break;
        if (street_text(candidates[i]) != best_text)
            return {};
    }
    GeocodeMatch match = best.match;
    match.matched = true;
    match.score = static_cast<int>(std::lround(std::clamp(best.score, 0.0, 100.0)));
    return match;
}

std::vector<std::pair<uint32_t, double>> scoredStreets(const Geocoder& geocoder, const StreetName& wanted,
                                                       const GeocodeSettings& settings,
                                                       const std::vector<NameHit>& hits) {
    std::vector<std::pair<uint32_t, double>> streets;
    for (const NameHit& hit : hits)
        for (uint32_t street : geocoder.index->streets.items_of_name[hit.name]) {
            const double score = streetScore(wanted, geocoder.network->street_name[street], hit.edits, settings);
            if (score + 1e-9 >= settings.min_candidate_score)
                streets.emplace_back(street, score);
        }
    return streets;
}

GeocodeMatch geocodeIntersection(const Geocoder& geocoder, const ParsedAddress& address,
                                 const GeocodeSettings& settings) {
    const StreetNetwork& network = *geocoder.network;
    const auto first = scoredStreets(geocoder, address.street, settings,
                                     findNames(geocoder.index->streets, nameKey(address.street.name)));
    const auto second = scoredStreets(geocoder, address.cross_street, settings,
                                      findNames(geocoder.index->streets, nameKey(address.cross_street.name)));
    std::unordered_map<uint32_t, std::pair<double, uint32_t>> first_nodes;  // node -> (score, record)
    for (const auto& [street, score] : first)
        for (uint32_t s : geocoder.index->segments_of_street[street])
            for (uint32_t node : {network.segment_from_node[s], network.segment_to_node[s]}) {
                auto [it, added] = first_nodes.emplace(node, std::pair(score, network.segment_record[s]));
                if (!added && score > it->second.first)
                    it->second = {score, network.segment_record[s]};
            }
    std::vector<Candidate> candidates;
    std::unordered_map<uint32_t, std::size_t> candidate_of_node;
    for (const auto& [street, score] : second)
        for (uint32_t s : geocoder.index->segments_of_street[street])
            for (uint32_t node : {network.segment_from_node[s], network.segment_to_node[s]}) {
                auto it = first_nodes.find(node);
                if (it == first_nodes.end())
                    continue;
                Candidate c;
                c.score = std::min(score, it->second.first);
                c.street = street;
                c.record = std::min(it->second.second, network.segment_record[s]);
                c.match.intersection = true;
                c.match.node = node;
                c.match.position = network.node_position[node];
                c.match.segment = s;
                auto [found, added] = candidate_of_node.emplace(node, candidates.size());
                if (added)
                    candidates.push_back(c);
                else if (c.score > candidates[found->second].score)
                    candidates[found->second] = c;
            }
    // Two streets that meet at several nodes: the best pair of names decides, then the lowest record.
    return chooseCandidate(candidates, settings, [&](const Candidate& c) {
        return standardStreetText(network.street_name[c.street]) + "&" + std::to_string(c.score);
    });
}

GeocodeMatch geocodeOnStreets(const Geocoder& geocoder, const ParsedAddress& address, std::string_view zip,
                              const GeocodeSettings& settings, const std::vector<NameHit>& hits) {
    const StreetNetwork& network = *geocoder.network;
    std::vector<Candidate> candidates;
    for (const auto& [street, street_score] : scoredStreets(geocoder, address.street, settings, hits)) {
        for (uint32_t s : geocoder.index->segments_of_street[street]) {
            for (const Side side : {Side::Left, Side::Right}) {
                const bool left = side == Side::Left;
                const int64_t from = left ? network.segment_from_left[s] : network.segment_from_right[s];
                const int64_t to = left ? network.segment_to_left[s] : network.segment_to_right[s];
                if (!inRange(address.number, from, to))
                    continue;
                const std::string& side_zip = left ? network.segment_zip_left[s] : network.segment_zip_right[s];
                double score = street_score;
                if (!zip.empty() && !side_zip.empty() && side_zip.substr(0, 5) != zip.substr(0, 5))
                    score -= 10;
                if (score + 1e-9 < settings.min_candidate_score)
                    continue;
                const double fraction =
                    to == from ? 0.5
                               : std::clamp(static_cast<double>(address.number - from) / static_cast<double>(to - from),
                                            0.0, 1.0);
                Candidate c;
                c.score = score;
                c.street = street;
                c.record = network.segment_record[s];
                c.match.segment = s;
                c.match.fraction = fraction;
                c.match.side = side;
                c.match.position = pointAlongSegment(network, s, fraction, side, settings.offset);
                c.match.matched_address = address.number_text + " " + standardStreetText(network.street_name[street]);
                candidates.push_back(std::move(c));
            }
        }
    }
    return chooseCandidate(candidates, settings, [&](const Candidate& c) {
        return standardStreetText(network.street_name[c.street]);
    });
}

std::string trimmedZip(std::string_view zip) {
    std::string out;
    for (char c : zip)
        if (c != ' ')
            out += c;
    return out;
}

GeocodeMatch geocodeParsed(const Geocoder& geocoder, const ParsedAddress& address, std::string_view zip,
                           const GeocodeSettings& settings, const std::vector<NameHit>* hits) {
    if (!geocoder.network || !geocoder.index || address.street.name.empty())
        return {};
    if (address.intersection)
        return geocodeIntersection(geocoder, address, settings);
    if (address.number < 0)
        return {};
    const std::string z = trimmedZip(zip);
    if (hits)
        return geocodeOnStreets(geocoder, address, z, settings, *hits);
    return geocodeOnStreets(geocoder, address, z, settings,
                            findNames(geocoder.index->streets, nameKey(address.street.name)));
}

GeocodeMatch geocodeParcelParsed(const Geocoder& geocoder, const ParsedAddress& address,
                                 const GeocodeSettings& settings) {
    const GeocoderIndex& index = *geocoder.index;
    if (index.parcels.empty() || address.intersection || address.number < 0)
        return {};
    std::vector<Candidate> candidates;
    for (const NameHit& hit : findNames(index.parcel_names, nameKey(address.street.name))) {
        for (uint32_t parcel : index.parcel_names.items_of_name[hit.name]) {
            const ParcelEntry& entry = index.parcels[parcel];
            if (entry.address.number != address.number)
                continue;
            Candidate c;
            c.score = streetScore(address.street, entry.address.street, hit.edits, settings);
            if (entry.address.number_text != address.number_text)
                c.score -= 5;
            if (c.score + 1e-9 < settings.min_candidate_score)
                continue;
            c.record = parcel;
            c.match.parcel = static_cast<int32_t>(parcel);
            c.match.position = entry.position;
            c.match.matched_address = standardAddressText(entry.address);
            candidates.push_back(std::move(c));
        }
    }
    return chooseCandidate(candidates, settings, [&](const Candidate& c) {
        return standardStreetText(index.parcels[c.record].address.street);
    });
}

Point pointInsideParcel(const ShapeTable& parcels, std::size_t record) {
    namespace bg = boost::geometry;
    using P = bg::model::d2::point_xy<double>;
    const uint32_t first_part = parcels.record_first_part[record];
    const uint32_t last_part = parcels.record_first_part[record + 1];
    if (parcels.kind == ShapeKind::Point)
        return parcels.points[parcels.part_first_point[first_part]];
    // The largest outer ring; its centroid when inside, else a point on its surface.
    double best_area = -1;
    bg::model::polygon<P> best;
    for (uint32_t part = first_part; part < last_part; ++part) {
        bg::model::polygon<P> ring;
        for (uint32_t i = parcels.part_first_point[part]; i < parcels.part_first_point[part + 1]; ++i)
            ring.outer().emplace_back(parcels.points[i].x, parcels.points[i].y);
        bg::correct(ring);
        const double area = bg::area(ring);
        if (area > best_area) {
            best_area = area;
            best = std::move(ring);
        }
    }
    P centre;
    if (best.outer().size() >= 4) {
        bg::centroid(best, centre);
        if (bg::covered_by(centre, best))
            return {centre.x(), centre.y()};
        P surface;
        bg::point_on_surface(best, surface);
        return {surface.x(), surface.y()};
    }
    const Point p = parcels.points[parcels.part_first_point[first_part]];
    return p;
}

}  // namespace

Geocoder buildGeocoder(const StreetNetwork& network) {
    auto index = std::make_shared<GeocoderIndex>();
    index->segments_of_street.resize(network.street_name.size());
    for (uint32_t s = 0; s < segmentCount(network); ++s)
        index->segments_of_street[network.segment_street[s]].push_back(s);
    for (uint32_t street = 0; street < network.street_name.size(); ++street)
        if (!network.street_name[street].name.empty())
            index->streets.add(nameKey(network.street_name[street].name), street);
    return Geocoder{&network, std::move(index)};
}

Geocoder buildGeocoderWithParcels(const StreetNetwork& network, const ShapeTable& parcels,
                                  const std::string& address_field) {
    const int field = findShapeField(parcels, address_field);
    if (field < 0)
        throw Error(ErrBadFileName, QString::fromStdString("The parcel file has no field " + address_field + "."));
    if (parcels.kind == ShapeKind::Line)
        throw Error(ErrBadFileName, "The parcel file holds lines, not parcels.");
    Geocoder geocoder = buildGeocoder(network);
    auto index = std::make_shared<GeocoderIndex>(*geocoder.index);
    for (std::size_t r = 0; r < shapeRecordCount(parcels); ++r) {
        if (parcels.record_first_part[r] == parcels.record_first_part[r + 1])
            continue;
        ParcelEntry entry{parseAddress(shapeValue(parcels, r, field)), pointInsideParcel(parcels, r)};
        if (entry.address.number < 0 || entry.address.street.name.empty() || entry.address.intersection)
            continue;
        index->parcel_names.add(nameKey(entry.address.street.name), static_cast<uint32_t>(index->parcels.size()));
        index->parcels.push_back(std::move(entry));
    }
    geocoder.index = std::move(index);
    return geocoder;
}

GeocodeMatch geocodeAddress(const Geocoder& geocoder, std::string_view address, std::string_view zip,
                            const GeocodeSettings& settings) {
    return geocodeParsed(geocoder, parseAddress(address), zip, settings, nullptr);
}

GeocodeMatch geocodeAddressByParcel(const Geocoder& geocoder, std::string_view address, std::string_view zip,
                                    const GeocodeSettings& settings) {
    const ParsedAddress parsed = parseAddress(address);
    if (geocoder.index && !parsed.intersection) {
        GeocodeMatch match = geocodeParcelParsed(geocoder, parsed, settings);
        if (match.matched)
            return match;
    }
    return geocodeParsed(geocoder, parsed, zip, settings, nullptr);
}

std::vector<GeocodeMatch> geocodeAddresses(const Geocoder& geocoder, const std::vector<std::string>& addresses,
                                           const std::vector<std::string>& zips, const GeocodeSettings& settings,
                                           bool by_parcel) {
    std::vector<GeocodeMatch> matches(addresses.size());
    if (!geocoder.index)
        return matches;
    // Many addresses share a street: look each name up once.
    std::unordered_map<std::string, std::vector<NameHit>> hits_of_key;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string_view zip = i < zips.size() ? std::string_view(zips[i]) : std::string_view();
        const ParsedAddress parsed = parseAddress(addresses[i]);
        if (by_parcel && !parsed.intersection) {
            matches[i] = geocodeParcelParsed(geocoder, parsed, settings);
            if (matches[i].matched)
                continue;
        }
        if (parsed.intersection) {
            matches[i] = geocodeParsed(geocoder, parsed, zip, settings, nullptr);
            continue;
        }
        const std::string key = nameKey(parsed.street.name);
        auto it = hits_of_key.find(key);
        if (it == hits_of_key.end())
            it = hits_of_key.emplace(key, findNames(geocoder.index->streets, key)).first;
        matches[i] = geocodeParsed(geocoder, parsed, zip, settings, &it->second);
    }
    return matches;
}

std::string addressNearPoint(const Geocoder& geocoder, Point point, double max_feet, double node_feet) {
    if (!geocoder.network)
        return {};
    const StreetNetwork& network = *geocoder.network;
    const auto place = snapToStreet(network, point, nullptr, max_feet);
    if (!place)
        return {};
    const uint32_t s = place->segment;
    const std::string street = standardStreetText(network.street_name[network.segment_street[s]]);
    for (uint32_t node : {network.segment_from_node[s], network.segment_to_node[s]}) {
        if (distanceInFeet(network.scale, network.node_position[node], point) > node_feet)
            continue;
        // Another named street at this node makes the place an intersection.
        const auto& graph = network.index->graph;
        for (auto [e, end] = boost::out_edges(node, graph); e != end; ++e) {
            const std::string other = standardStreetText(network.street_name[network.segment_street[graph[*e].segment]]);
            if (!other.empty() && other != street && !street.empty())
                return street + " & " + other;
        }
    }
    if (street.empty())
        return {};
    for (const bool left : {place->side == Side::Left, place->side != Side::Left}) {
        const int64_t from = left ? network.segment_from_left[s] : network.segment_from_right[s];
        const int64_t to = left ? network.segment_to_left[s] : network.segment_to_right[s];
        if (from < 0 || to < 0 || (from == 0 && to == 0))
            continue;
        auto number = static_cast<int64_t>(std::llround(static_cast<double>(from) +
                                                        place->fraction * static_cast<double>(to - from)));
        if ((from % 2) == (to % 2) && (number % 2) != (from % 2))
            number += (number < std::max(from, to)) ? 1 : -1;
        return std::to_string(number) + " " + street;
    }
    return {};
}

}  // namespace zv::geo
