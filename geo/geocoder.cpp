#include "geo/geocoder.h"

#include "geo/geocoder_index.h"

#include "geo/street_index.h"
#include "platform/system/error.h"

#include <cmath>
#include <unordered_map>

namespace zv::geo {

using namespace detail;

namespace {

// Points lost for the parts of a street name other than its spelling.
int componentPenalty(const std::string& wanted, const std::string& found, int missing, int extra,
                     int differing) {
    if (wanted == found)
        return 0;
    if (wanted.empty())
        return missing;
    if (found.empty())
        return extra;
    return differing;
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

constexpr double kSameBlockFeet = 660;

// Points a zip that differs from the side's costs; never more than takes a match below the minimum.
constexpr double kOtherZipCost = 10;

bool hasDirection(const StreetName& name) {
    return !name.pre_dir.empty() || !name.suf_dir.empty();
}
// The same directions, or the one direction written on the other side of the name ("OAK AVE N" of
// "N OAK AVE").
bool sameDirections(const StreetName& wanted, const StreetName& found) {
    if (wanted.pre_dir == found.pre_dir && wanted.suf_dir == found.suf_dir)
        return true;
    const bool one_wanted = wanted.pre_dir.empty() != wanted.suf_dir.empty();
    const bool one_found = found.pre_dir.empty() != found.suf_dir.empty();
    return one_wanted && one_found && wanted.pre_dir + wanted.suf_dir == found.pre_dir + found.suf_dir;
}
// A name with no direction (or no type) says nothing against the typed one.
bool otherDirections(const StreetName& wanted, const StreetName& found) {
    return hasDirection(wanted) && hasDirection(found) && !sameDirections(wanted, found);
}
bool otherType(const StreetName& wanted, const StreetName& found) {
    return !wanted.type.empty() && !found.type.empty() && wanted.type != found.type;
}

}  // namespace

namespace detail {

GeocodeMatch unmatched(MatchStatus status, double score) {
    GeocodeMatch match;
    match.status = status;
    match.score = static_cast<int>(std::lround(std::clamp(score, 0.0, 100.0)));
    return match;
}

double streetScore(const StreetName& wanted, const StreetName& found, int edits,
                   const GeocodeSettings& settings, bool shortened) {
    const std::string want_key = nameKey(wanted.name);
    const std::string found_key = shortened ? want_key : nameKey(found.name);
    // Short names are not spared entirely: one slip in "OAK" costs what it costs in a five-letter name.
    const double length = static_cast<double>(std::max<std::size_t>({want_key.size(), found_key.size(), 5}));
    const double weight = 0.5 + std::clamp(settings.spelling_sensitivity, 0, 100) / 100.0;
    double score = 100 - (length > 0 ? edits / length : 1) * 100 * weight;
    score -= componentPenalty(wanted.type, found.type, 4, 6, 12);
    // A direction written after the name where the file has it before (or the other way) costs little.
    if (wanted.pre_dir.empty() && !wanted.suf_dir.empty() && wanted.suf_dir == found.pre_dir &&
        found.suf_dir.empty())
        score -= 2;
    else if (wanted.suf_dir.empty() && !wanted.pre_dir.empty() && wanted.pre_dir == found.suf_dir &&
             found.pre_dir.empty())
        score -= 2;
    else
        score -= componentPenalty(wanted.pre_dir, found.pre_dir, 4, 6, 15) +
                 componentPenalty(wanted.suf_dir, found.suf_dir, 4, 6, 15);
    return score;
}
// The best candidate, unless a different street comes as close: then none, for a wrong match is
// worse than none.
GeocodeMatch chooseCandidate(std::vector<Candidate>& candidates, const GeocodeSettings& settings,
                             const std::function<std::string(const Candidate&)>& street_text,
                             const std::function<bool(const Candidate&, const Candidate&)>& different_towns) {
    if (candidates.empty())
        return {};
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.score > b.score || (a.score == b.score && a.record < b.record);
    });
    const Candidate& best = candidates.front();
    if (best.score + 1e-9 < settings.min_match_score)
        return unmatched(MatchStatus::BelowMinimum, best.score);
    const std::string best_text = street_text(best);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].score < best.score - 3)
            break;
        // The typed zip tells them apart: it agrees with the best one's side and not with this one's.
        if (best.zip == ZipEvidence::Agrees && candidates[i].zip == ZipEvidence::Differs)
            continue;
        if (street_text(candidates[i]) != best_text)
            return unmatched(MatchStatus::Tied, best.score);
        // One name that holds the number twice, far apart and in different zips, is two towns'
        // streets: no match. Within one zip it is one street, and the lowest record is taken.
        if (candidates[i].score >= best.score - 1e-9 && different_towns &&
            different_towns(best, candidates[i]))
            return unmatched(MatchStatus::Tied, best.score);
    }
    GeocodeMatch match = best.match;
    match.matched = true;
    match.status = MatchStatus::Matched;
    match.score = static_cast<int>(std::lround(std::clamp(best.score, 0.0, 100.0)));
    return match;
}

}  // namespace detail

namespace {

struct ScoredStreet {
    uint32_t street;
    double score;
    const StreetName* name;  // the name, own or other, that scored
};

// Streets by every name they have; a street that two names find keeps its better score. The typed
// direction and type are part of the name: where a street of a found name has them, the streets of
// that name with another direction, and then those with another type, are left out.
std::vector<ScoredStreet> scoredStreets(const Geocoder& geocoder, const StreetName& wanted,
                                        const GeocodeSettings& settings, const std::vector<NameHit>& hits) {
    std::vector<ScoredStreet> streets;
    const GeocoderIndex& index = *geocoder.index;
    for (const NameHit& hit : hits) {
        const std::vector<uint32_t>& entries = index.streets.items_of_name[hit.name];
        const auto anyEntry = [&](const auto& test) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](uint32_t entry) { return test(index.entry_name[entry]); });
        };
        const bool own_direction =
            hasDirection(wanted) && anyEntry([&](const StreetName& n) { return sameDirections(wanted, n); });
        const auto kept = [&](const StreetName& n) { return !own_direction || !otherDirections(wanted, n); };
        const bool own_type = !wanted.type.empty() &&
                              anyEntry([&](const StreetName& n) { return kept(n) && n.type == wanted.type; });
        for (uint32_t entry : entries) {
            const StreetName& name = index.entry_name[entry];
            if (!kept(name) || (own_type && otherType(wanted, name)))
                continue;
            const double score =
                streetScore(wanted, index.entry_name[entry], hit.edits, settings, hit.shortened);
            if (score + 1e-9 < settings.min_candidate_score)
                continue;
            const uint32_t street = index.entry_street[entry];
            auto same = std::find_if(streets.begin(), streets.end(),
                                     [&](const ScoredStreet& s) { return s.street == street; });
            if (same == streets.end())
                streets.push_back({street, score, &index.entry_name[entry]});
            else if (score > same->score)
                *same = {street, score, &index.entry_name[entry]};
        }
    }
    return streets;
}

GeocodeMatch geocodeIntersection(const Geocoder& geocoder, const ParsedAddress& address,
                                 const GeocodeSettings& settings) {
    const StreetNetwork& network = *geocoder.network;
    const auto first =
        scoredStreets(geocoder, address.street, settings,
                      findNames(geocoder.index->streets, nameKey(address.street.name), address.street.name));
    const auto second = scoredStreets(
        geocoder, address.cross_street, settings,
        findNames(geocoder.index->streets, nameKey(address.cross_street.name), address.cross_street.name));
    // A street meets only another street: "Main St & Main St" names no place, and every node along
    // Main St would answer it. Streets are told apart by name, as the name finds them.
    const auto name_of = [&](uint32_t street) { return standardStreetText(network.street_name[street]); };
    struct FirstAtNode {
        double score;
        uint32_t record;
        std::string name;
    };
    std::unordered_map<uint32_t, std::vector<FirstAtNode>> first_nodes;
    for (const auto& [street, score, name] : first) {
        const std::string street_text = name_of(street);
        for (uint32_t s : geocoder.index->segments_of_street[street])
            for (uint32_t node : {network.segment_from_node[s], network.segment_to_node[s]}) {
                std::vector<FirstAtNode>& at_node = first_nodes[node];
                auto same = std::find_if(at_node.begin(), at_node.end(),
                                         [&](const FirstAtNode& f) { return f.name == street_text; });
                if (same == at_node.end())
                    at_node.push_back({score, network.segment_record[s], street_text});
                else if (score > same->score)
                    *same = {score, network.segment_record[s], street_text};
            }
    }
    std::vector<Candidate> candidates;
    std::unordered_map<uint32_t, std::size_t> candidate_of_node;
    for (const auto& [street, score, name] : second) {
        const std::string street_text = name_of(street);
        for (uint32_t s : geocoder.index->segments_of_street[street])
            for (uint32_t node : {network.segment_from_node[s], network.segment_to_node[s]}) {
                auto it = first_nodes.find(node);
                if (it == first_nodes.end())
                    continue;
                const FirstAtNode* best_first = nullptr;
                for (const FirstAtNode& f : it->second)
                    if (f.name != street_text && (!best_first || f.score > best_first->score))
                        best_first = &f;
                if (!best_first)
                    continue;
                Candidate c;
                c.score = std::min(score, best_first->score);
                c.street = street;
                c.record = std::min(best_first->record, network.segment_record[s]);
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
    }
    // Two streets that meet at several nodes: the best pair of names decides, then the lowest record.
    return chooseCandidate(candidates, settings, [&](const Candidate& c) {
        return standardStreetText(network.street_name[c.street]) + "&" + std::to_string(c.score);
    });
}

// The place of a house `fraction` of the way along its block: squeezed off the block's ends, and
// `offset` off the centre line on its side and at least as far from either end, so that a corner
// house lies on neither centre line (boundaries run along them).
Point housePosition(const StreetNetwork& network, uint32_t segment, double fraction, Side side,
                    const GeocodeSettings& settings) {
    const double squeeze = std::clamp(settings.squeeze, 0.0, 49.0) / 100;
    double along = squeeze + std::clamp(fraction, 0.0, 1.0) * (1 - 2 * squeeze);
    const double length = network.segment_feet[segment];
    if (settings.offset != 0 && length > 0) {
        const double clear = std::min(std::abs(settings.offset) * network.scale.y, length / 2) / length;
        along = std::clamp(along, clear, 1 - clear);
    }
    return pointAlongSegment(network, segment, along, side, settings.offset);
}

GeocodeMatch geocodeOnStreets(const Geocoder& geocoder, const ParsedAddress& address, std::string_view zip,
                              const GeocodeSettings& settings, const std::vector<NameHit>& hits) {
    const StreetNetwork& network = *geocoder.network;
    std::vector<Candidate> candidates;
    for (const auto& [street, street_score, street_name] :
         scoredStreets(geocoder, address.street, settings, hits)) {
        for (uint32_t s : geocoder.index->segments_of_street[street]) {
            for (const Side side : {Side::Left, Side::Right}) {
                const bool left = side == Side::Left;
                const int64_t from = left ? network.segment_from_left[s] : network.segment_from_right[s];
                const int64_t to = left ? network.segment_to_left[s] : network.segment_to_right[s];
                if (!inRange(address.number, from, to))
                    continue;
                const std::string& side_zip =
                    left ? network.segment_zip_left[s] : network.segment_zip_right[s];
                if (street_score + 1e-9 < settings.min_candidate_score)
                    continue;
                double score = street_score;
                ZipEvidence evidence = ZipEvidence::None;
                if (!zip.empty() && !side_zip.empty()) {
                    evidence = side_zip.substr(0, 5) == zip.substr(0, 5) ? ZipEvidence::Agrees
                                                                         : ZipEvidence::Differs;
                    const auto minimum = static_cast<double>(settings.min_match_score);
                    if (evidence == ZipEvidence::Differs)
                        score = score + 1e-9 >= minimum ? std::max(score - kOtherZipCost, minimum)
                                                        : score - kOtherZipCost;
                }
                const double fraction = to == from ? 0.5
                                                   : std::clamp(static_cast<double>(address.number - from) /
                                                                    static_cast<double>(to - from),
                                                                0.0, 1.0);
                Candidate c;
                c.score = score;
                c.street = street;
                c.record = network.segment_record[s];
                c.match.segment = s;
                c.match.fraction = fraction;
                c.match.side = side;
                c.zip = evidence;
                c.match.position = housePosition(network, s, fraction, side, settings);
                c.match.matched_address = address.number_text + " " + standardStreetText(*street_name);
                candidates.push_back(std::move(c));
            }
        }
    }
    return chooseCandidate(
        candidates, settings,
        [&](const Candidate& c) { return standardStreetText(network.street_name[c.street]); },
        [&](const Candidate& a, const Candidate& b) {
            const auto zip_of = [&](const Candidate& c) {
                return c.match.side == Side::Left ? network.segment_zip_left[c.match.segment]
                                                  : network.segment_zip_right[c.match.segment];
            };
            return zip_of(a) != zip_of(b) &&
                   distanceInFeet(network.scale, a.match.position, b.match.position) > kSameBlockFeet;
        });
}

std::string trimmedZip(std::string_view zip) {
    std::string out;
    for (char c : zip)
        if (c != ' ')
            out += c;
    return out;
}

using NameCache = std::unordered_map<std::string, std::vector<NameHit>>;

// Many addresses of a batch share a street: the cache looks each name up once.
const std::vector<NameHit>& namesFor(const Geocoder& geocoder, const std::string& name, NameCache& cache) {
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, findNames(geocoder.index->streets, nameKey(name), name)).first;
    return it->second;
}

// The text is read in every way it can be (see otherReadingsOfAddress); the best reading wins, but
// two readings that land on different streets within 3 points of each other are no match.
GeocodeMatch geocodeText(const Geocoder& geocoder, std::string_view text, std::string_view zip,
                         const GeocodeSettings& settings, NameCache& cache) {
    if (!geocoder.network || !geocoder.index)
        return {};
    const ParsedAddress usual = parseAddress(text);
    if (usual.street.name.empty())
        return {};
    if (usual.intersection)
        return geocodeIntersection(geocoder, usual, settings);
    if (usual.number < 0)
        return {};
    const std::string z = trimmedZip(zip);
    std::vector<GeocodeMatch> found;
    GeocodeMatch nearest;  // the best failure, when no reading matches: a tie outranks a low score
    const auto tryReading = [&](const ParsedAddress& reading, int cost) {
        GeocodeSettings stricter = settings;
        stricter.min_match_score += cost;
        stricter.min_candidate_score += cost;
        GeocodeMatch match =
            geocodeOnStreets(geocoder, reading, z, stricter, namesFor(geocoder, reading.street.name, cache));
        match.score = std::max(0, match.score - cost);
        if (match.matched)
            found.push_back(std::move(match));
        else if (match.status > nearest.status ||
                 (match.status == nearest.status && match.score > nearest.score))
            nearest = std::move(match);
    };
    tryReading(usual, 0);
    // An exact match needs no other reading. A slip in the type costs what a differing type would;
    // the type word read into the name costs what a missing type would, so that the usual reading
    // wins where both find a street ("Gerrys Lndg" is not "Gerrys Landing Rd").
    if (found.empty() || found.front().score < 100)
        for (const ParsedAddress& other : otherReadingsOfAddress(text))
            tryReading(other, other.street.type.empty() ? 4 : 6);
    if (found.empty())
        return nearest;
    std::stable_sort(found.begin(), found.end(),
                     [](const GeocodeMatch& a, const GeocodeMatch& b) { return a.score > b.score; });
    const StreetNetwork& network = *geocoder.network;
    const uint32_t best_street = network.segment_street[found.front().segment];
    for (std::size_t i = 1; i < found.size(); ++i)
        if (found[i].score >= found.front().score - 3 &&
            network.segment_street[found[i].segment] != best_street)
            return unmatched(MatchStatus::Tied, found.front().score);
    return found.front();
}

}  // namespace

double mapUnitsOfFeet(double feet, const FeetScale& scale) {
    return scale.y > 0 ? feet / scale.y : feet;
}

Geocoder buildGeocoder(const StreetNetwork& network) {
    auto index = std::make_shared<GeocoderIndex>();
    index->segments_of_street.resize(network.street_name.size());
    for (uint32_t s = 0; s < segmentCount(network); ++s)
        index->segments_of_street[network.segment_street[s]].push_back(s);
    const auto addName = [&](uint32_t street, const StreetName& name) {
        if (name.name.empty())
            return;
        index->streets.add(nameKey(name.name), static_cast<uint32_t>(index->entry_street.size()), name.name);
        index->entry_street.push_back(street);
        index->entry_name.push_back(name);
    };
    for (uint32_t street = 0; street < network.street_name.size(); ++street) {
        addName(street, network.street_name[street]);
        if (street + 1 < network.street_first_alias.size())
            for (uint32_t a = network.street_first_alias[street]; a < network.street_first_alias[street + 1];
                 ++a)
                addName(street, network.street_alias[a]);
    }
    return Geocoder{&network, std::move(index)};
}
GeocodeMatch geocodeAddress(const Geocoder& geocoder, std::string_view address, std::string_view zip,
                            const GeocodeSettings& settings) {
    NameCache cache;
    return geocodeText(geocoder, address, zip, settings, cache);
}
std::vector<GeocodeMatch> geocodeAddresses(const Geocoder& geocoder,
                                           const std::vector<std::string>& addresses,
                                           const std::vector<std::string>& zips,
                                           const GeocodeSettings& settings, bool by_parcel) {
    std::vector<GeocodeMatch> matches(addresses.size());
    if (!geocoder.index)
        return matches;
    NameCache cache;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string_view zip = i < zips.size() ? std::string_view(zips[i]) : std::string_view();
        if (by_parcel) {
            matches[i] = geocodeParcelParsed(geocoder, parseAddress(addresses[i]), settings);
            if (matches[i].matched)
                continue;
        }
        matches[i] = geocodeText(geocoder, addresses[i], zip, settings, cache);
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
            const std::string other =
                standardStreetText(network.street_name[network.segment_street[graph[*e].segment]]);
            if (!other.empty() && other != street && !street.empty())
                return std::min(street, other) + " & " + std::max(street, other);
        }
    }
    if (street.empty())
        return {};
    for (const bool left : {place->side == Side::Left, place->side != Side::Left}) {
        const int64_t from = left ? network.segment_from_left[s] : network.segment_from_right[s];
        const int64_t to = left ? network.segment_to_left[s] : network.segment_to_right[s];
        if (from < 0 || to < 0 || (from == 0 && to == 0))
            continue;
        auto number = static_cast<int64_t>(
            std::llround(static_cast<double>(from) + place->fraction * static_cast<double>(to - from)));
        if ((from % 2) == (to % 2) && (number % 2) != (from % 2))
            number += (number < std::max(from, to)) ? 1 : -1;
        return std::to_string(number) + " " + street;
    }
    return {};
}

}  // namespace zv::geo