#include "geo/address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace zv::geo {

namespace {

using WordTable = std::unordered_map<std::string, std::string>;

// Standard abbreviation of each street type, keyed by every usual spelling of it.
const WordTable& streetTypes() {
    static const WordTable table = [] {
        const std::vector<std::vector<const char*>> groups = {
            {"ALY", "ALLEY", "ALLEE", "ALLY"},
            {"AVE", "AVENUE", "AV", "AVEN", "AVENU", "AVN", "AVNUE"},
            {"BLVD", "BOULEVARD", "BOUL", "BOULV", "BLV"},
            {"BND", "BEND"},
            {"BLF", "BLUFF"},
            {"BR", "BRANCH", "BRNCH"},
            {"BRG", "BRIDGE", "BRDGE"},
            {"BRK", "BROOK"},
            {"BYP", "BYPASS", "BYPA", "BYPAS", "BYPS"},
            {"CSWY", "CAUSEWAY", "CAUSWA"},
            {"CTR", "CENTER", "CENTRE", "CEN", "CENT", "CENTR", "CNTER", "CNTR"},
            {"CIR", "CIRCLE", "CIRC", "CIRCL", "CRCL", "CRCLE"},
            {"CMN", "COMMON"},
            {"COR", "CORNER"},
            {"CT", "COURT", "CRT"},
            {"CTS", "COURTS"},
            {"CV", "COVE"},
            {"CRK", "CREEK"},
            {"CRES", "CRESCENT", "CRSENT", "CRSNT"},
            {"XING", "CROSSING", "CRSSNG"},
            {"DL", "DALE"},
            {"DR", "DRIVE", "DRIV", "DRV"},
            {"EST", "ESTATE"},
            {"ESTS", "ESTATES"},
            {"EXPY", "EXPRESSWAY", "EXP", "EXPR", "EXPRESS", "EXPW"},
            {"EXT", "EXTENSION", "EXTN", "EXTNSN"},
            {"FLS", "FALLS"},
            {"FLD", "FIELD"},
            {"FLDS", "FIELDS"},
            {"FRST", "FOREST"},
            {"FRK", "FORK"},
            {"FWY", "FREEWAY", "FREEWY", "FRWAY", "FRWY"},
            {"GDN", "GARDEN", "GARDN", "GRDEN", "GRDN"},
            {"GDNS", "GARDENS"},
            {"GTWY", "GATEWAY", "GATEWY", "GATWAY"},
            {"GLN", "GLEN"},
            {"GRN", "GREEN"},
            {"GRV", "GROVE", "GROV"},
            {"HBR", "HARBOR", "HARB", "HARBR"},
            {"HVN", "HAVEN"},
            {"HTS", "HEIGHTS", "HT"},
            {"HWY", "HIGHWAY", "HIGHWY", "HIWAY", "HIWY", "HWAY"},
            {"HL", "HILL"},
            {"HLS", "HILLS"},
            {"HOLW", "HOLLOW", "HLLW", "HOLLOWS", "HOLWS"},
            {"IS", "ISLAND"},
            {"JCT", "JUNCTION", "JCTION", "JCTN"},
            {"KNL", "KNOLL"},
            {"LNDG", "LANDING"},
            {"LN", "LANE"},
            {"LOOP", "LOOPS"},
            {"MALL"},
            {"MNR", "MANOR"},
            {"MDW", "MEADOW"},
            {"MDWS", "MEADOWS", "MEDOWS"},
            {"ML", "MILL"},
            {"MTWY", "MOTORWAY"},
            {"OVAL", "OVL"},
            {"OPAS", "OVERPASS"},
            {"PARK", "PRK"},
            {"PKWY", "PARKWAY", "PARKWY", "PKWAY", "PKY"},
            {"PASS"},
            {"PSGE", "PASSAGE"},
            {"PATH", "PATHS"},
            {"PIKE", "PIKES"},
            {"PNES", "PINES"},
            {"PL", "PLACE"},
            {"PLZ", "PLAZA", "PLZA"},
            {"PT", "POINT"},
            {"PR", "PRAIRIE", "PRR"},
            {"RADL", "RADIAL"},
            {"RAMP"},
            {"RNCH", "RANCH"},
            {"RDG", "RIDGE", "RDGE"},
            {"RIV", "RIVER", "RVR"},
            {"RD", "ROAD"},
            {"RTE", "ROUTE"},
            {"ROW"},
            {"RUN"},
            {"SHR", "SHORE"},
            {"SHRS", "SHORES"},
            {"SPUR"},
            {"SQ", "SQUARE", "SQR", "SQRE", "SQU"},
            {"STA", "STATION", "STATN", "STN"},
            {"ST", "STREET", "STRT", "STR"},
            {"SMT", "SUMMIT"},
            {"TER", "TERRACE", "TERR"},
            {"TRCE", "TRACE", "TRACES"},
            {"TRAK", "TRACK", "TRACKS", "TRK", "TRKS"},
            {"TRL", "TRAIL", "TRAILS", "TRLS"},
            {"TUNL", "TUNNEL"},
            {"TPKE", "TURNPIKE", "TRNPK", "TURNPK"},
            {"UPAS", "UNDERPASS"},
            {"VLY", "VALLEY"},
            {"VIA", "VIADUCT", "VDCT"},
            {"VW", "VIEW"},
            {"VLG", "VILLAGE", "VILL"},
            {"VIS", "VISTA", "VIST", "VST"},
            {"WALK", "WALKS"},
            {"WAY", "WY"},
            {"WL", "WELL"},
        };
        WordTable words;
        for (const auto& group : groups)
            for (const char* spelling : group)
                words.emplace(spelling, group.front());
        return words;
    }();
    return table;
}

const WordTable& directions() {
    static const WordTable table = {
        {"N", "N"},           {"NORTH", "N"},     {"S", "S"},          {"SOUTH", "S"},     {"E", "E"},
        {"EAST", "E"},        {"W", "W"},         {"WEST", "W"},       {"NE", "NE"},       {"NORTHEAST", "NE"},
        {"NW", "NW"},         {"NORTHWEST", "NW"}, {"SE", "SE"},       {"SOUTHEAST", "SE"}, {"SW", "SW"},
        {"SOUTHWEST", "SW"},
    };
    return table;
}

// Words spelt out within a name that people also abbreviate; both sides are written alike.
const WordTable& nameWords() {
    static const WordTable table = {
        {"FIRST", "1ST"},       {"SECOND", "2ND"},        {"THIRD", "3RD"},        {"FOURTH", "4TH"},
        {"FIFTH", "5TH"},       {"SIXTH", "6TH"},         {"SEVENTH", "7TH"},      {"EIGHTH", "8TH"},
        {"NINTH", "9TH"},       {"TENTH", "10TH"},        {"ELEVENTH", "11TH"},    {"TWELFTH", "12TH"},
        {"THIRTEENTH", "13TH"}, {"FOURTEENTH", "14TH"},   {"FIFTEENTH", "15TH"},   {"SIXTEENTH", "16TH"},
        {"SEVENTEENTH", "17TH"}, {"EIGHTEENTH", "18TH"},  {"NINETEENTH", "19TH"},  {"TWENTIETH", "20TH"},
        {"SAINT", "ST"},        {"MOUNT", "MT"},          {"FORT", "FT"},          {"HIGHWAY", "HWY"},
        {"HIWAY", "HWY"},       {"ROAD", "RD"},           {"ROUTE", "RTE"},        {"COUNTY", "CO"},
        {"CNTY", "CO"},         {"STATE", "STATE"},       {"US", "US"},            {"INTERSTATE", "I"},
        {"JUNIOR", "JR"},       {"DOCTOR", "DR"},
    };
    return table;
}

const std::array<const char*, 20> kUnitWords = {"APT",  "APARTMENT", "UNIT", "STE",  "SUITE", "LOT", "RM",
                                                "ROOM", "FL",        "FLOOR", "BLDG", "BUILDING", "TRLR",
                                                "TRAILER", "SPC",    "SPACE", "DEPT", "NO",  "BOX",  "#"};

bool isUnitWord(const std::string& word) {
    return std::find(kUnitWords.begin(), kUnitWords.end(), word) != kUnitWords.end();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); }

// Ordinals typed with digits: "1st" stays "1ST", "21" does not change.
std::string standardNameWord(const std::string& word) {
    const auto& words = nameWords();
    if (auto found = words.find(word); found != words.end())
        return found->second;
    return word;
}

// Upper case, with '.', '\'' and other marks dropped, and separators spaced out.
std::string cleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (isAlnum(c) || c == '-') {
            out += c;
        } else if (c == '&' || c == '@' || c == '#' || c == ',') {
            out += ' ';
            out += c;
            out += ' ';
        } else if (c == '/') {
            // A fraction (12 1/2) stays a word; elsewhere the slash joins two streets.
            const bool fraction = i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1]);
            out += fraction ? "/" : " / ";
        } else if (c == '.' || c == '\'' || c == '`') {
            // "N." and "O'Neil" lose the mark.
        } else {
            out += ' ';
        }
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        if (j > i)
            out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end; ++i) {
        if (parts[i].empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += parts[i];
    }
    return out;
}

bool looksLikeHouseNumber(const std::string& word) {
    // 150, 12B, 12-14, 12 1/2, and grid numbers such as N1234 or W123S4567.
    if (word.empty())
        return false;
    std::size_t digits = 0;
    for (char c : word)
        digits += isDigit(c) ? 1 : 0;
    if (digits == 0)
        return false;
    if (isDigit(word.front()))
        return true;
    return word.size() >= 3 && directions().count(std::string(1, word.front())) && isDigit(word[1]);
}

int64_t leadingNumber(const std::string& word) {
    std::size_t i = 0;
    while (i < word.size() && !isDigit(word[i]))
        ++i;
    int64_t value = 0;
    std::size_t digits = 0;
    for (; i < word.size() && isDigit(word[i]) && digits < 15; ++i, ++digits)
        value = value * 10 + (word[i] - '0');
    return digits ? value : -1;
}

StreetName streetFromWords(std::vector<std::string> parts) {
    StreetName street;
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](const std::string& w) { return w.empty() || w == "-" || w == "/"; }),
                parts.end());
    if (parts.empty())
        return street;
    const auto& dirs = directions();
    const auto& types = streetTypes();
    std::size_t begin = 0;
    std::size_t end = parts.size();
    if (end - begin >= 2) {
        if (auto d = dirs.find(parts[end - 1]); d != dirs.end()) {
            street.suf_dir = d->second;
            --end;
        }
    }
    if (end - begin >= 2) {
        if (auto t = types.find(parts[end - 1]); t != types.end()) {
            street.type = t->second;
            --end;
        }
    }
    if (end - begin >= 2) {
        if (auto d = dirs.find(parts[begin]); d != dirs.end()) {
            street.pre_dir = d->second;
            ++begin;
        }
    }
    std::vector<std::string> name;
    for (std::size_t i = begin; i < end; ++i) {
        // A type word before the end ("AVENUE A", "COUNTY ROAD K") is written in its short form.
        std::string word = standardNameWord(parts[i]);
        if (auto t = types.find(word); t != types.end() && i + 1 < end && word.size() > 4)
            word = t->second;
        name.push_back(word);
    }
    street.name = joined(name, 0, name.size());
    return street;
}

}  // namespace

std::string standardStreetType(std::string_view word) {
    const auto& types = streetTypes();
    auto found = types.find(std::string(word));
    return found == types.end() ? std::string() : found->second;
}

std::string standardDirection(std::string_view word) {
    const auto& dirs = directions();
    auto found = dirs.find(std::string(word));
    return found == dirs.end() ? std::string() : found->second;
}

StreetName parseStreetName(std::string_view text) {
    std::vector<std::string> parts = words(cleanText(text));
    parts.erase(std::remove(parts.begin(), parts.end(), ","), parts.end());
    return streetFromWords(std::move(parts));
}

ParsedAddress parseAddress(std::string_view text) {
    ParsedAddress address;
    std::vector<std::string> parts = words(cleanText(text));

    // Text after the first comma is a unit ("APT 2", "#4", "4B") or the town; the town is dropped.
    std::vector<std::string> unit;
    if (auto comma = std::find(parts.begin(), parts.end(), ","); comma != parts.end()) {
        std::vector<std::string> rest(comma + 1, parts.end());
        parts.erase(comma, parts.end());
        rest.erase(std::remove(rest.begin(), rest.end(), ","), rest.end());
        if (!rest.empty() && (isUnitWord(rest.front()) || (rest.size() == 1 && rest.front().size() <= 5 &&
                                                           std::any_of(rest.front().begin(), rest.front().end(),
                                                                       isDigit)))) {
            std::size_t n = isUnitWord(rest.front()) ? std::min<std::size_t>(rest.size(), 2) : 1;
            unit.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }

    // Two streets joined by &, @, / or AND: an intersection.
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        const std::string& w = parts[i];
        if (w == "&" || w == "@" || w == "/" || w == "AND") {
            std::vector<std::string> first(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i));
            std::vector<std::string> second(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end());
            if (!first.empty() && looksLikeHouseNumber(first.front()) && first.size() > 1)
                first.erase(first.begin());
            address.intersection = true;
            address.street = streetFromWords(std::move(first));
            address.cross_street = streetFromWords(std::move(second));
            if (address.street.name.empty() || address.cross_street.name.empty()) {
                address.intersection = false;
                address.cross_street = {};
                break;
            }
            return address;
        }
    }
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](const std::string& w) { return w == "&" || w == "@" || w == "/"; }),
                parts.end());

    std::size_t begin = 0;
    if (!parts.empty() && looksLikeHouseNumber(parts.front()) && parts.size() > 1) {
        address.number_text = parts.front();
        address.number = leadingNumber(parts.front());
        begin = 1;
        // "12 1/2 MAIN ST"
        if (begin < parts.size() && parts[begin].find('/') != std::string::npos && parts.size() > begin + 1) {
            address.number_text += " " + parts[begin];
            ++begin;
        }
    }

    // A unit word with what follows it, or a trailing "# 4", ends the street part.
    std::size_t end = parts.size();
    for (std::size_t i = begin + 1; i < parts.size(); ++i) {
        if (isUnitWord(parts[i]) && (parts[i] != "NO" || (i + 1 < parts.size() && isDigit(parts[i + 1][0])))) {
            if (parts[i] == "BOX" && i > begin && parts[i - 1] == "PO")
                continue;
            end = i;
            break;
        }
    }
    if (end < parts.size()) {
        std::vector<std::string> found(parts.begin() + static_cast<std::ptrdiff_t>(end), parts.end());
        unit.insert(unit.begin(), found.begin(), found.end());
    }
    std::vector<std::string> street(parts.begin() + static_cast<std::ptrdiff_t>(begin),
                                    parts.begin() + static_cast<std::ptrdiff_t>(end));
    address.street = streetFromWords(std::move(street));
    address.unit = joined(unit, 0, unit.size());
    return address;
}

std::string standardStreetText(const StreetName& street) {
    return joined({street.pre_dir, street.name, street.type, street.suf_dir}, 0, 4);
}

std::string standardAddressText(const ParsedAddress& address) {
    if (address.intersection)
        return standardStreetText(address.street) + " & " + standardStreetText(address.cross_street);
    const std::string street = standardStreetText(address.street);
    return address.number_text.empty() ? street : address.number_text + " " + street;
}

int spellingDistance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if (n == 0 || m == 0)
        return static_cast<int>(std::max(n, m));
    // Three rows suffice for the swap of neighbours.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, before[j - 2] + 1);
            current[j] = best;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[m];
}

}  // namespace zv::geo
