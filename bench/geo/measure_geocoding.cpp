// Measures the geocoder and the bus paths on real street files:
//   measure_geocoding [data folder]
// where the folder (by default the one ZIVAVID_STREET_DATA names) holds towns, each a folder with
// `streets.shp` (fields FULLNAME, LFROMADD, LTOADD, RFROMADD, RTOADD, ZIPL, ZIPR, and ONEWAY where
// streets are one-way). Addresses are made from the files' own ranges and written as people write
// them; each must land on its block and side. Where the town's folder holds polygon files too
// (zones whose edges often run along streets), each clean address must also land in the zone that
// holds its side of its block, on the centre line and at the installation's side offset. Prints
// SKIPPED and succeeds when the folder is absent.

#include "generated_town.h"

#include "geo/geocoder.h"
#include "geo/polygons.h"
#include "geo/street_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

using namespace zv::geo;

namespace {

// Matches exact spelling, capitals included, and hands back a word without an entry as it came, so
// "Way" and "st" stay. The caller passes only the last word of a name: "St" at the front of "St
// Marys Rd" would otherwise become "Street".
std::string spelledOut(const std::string& word) {
    static const std::vector<std::pair<std::string, std::string>> types = {
        {"St", "Street"},    {"Ave", "Avenue"},  {"Rd", "Road"},        {"Dr", "Drive"},    {"Ln", "Lane"},
        {"Ct", "Court"},     {"Pl", "Place"},    {"Blvd", "Boulevard"}, {"Ter", "Terrace"}, {"Cir", "Circle"},
        {"Pkwy", "Parkway"}, {"Hwy", "Highway"}, {"Sq", "Square"},      {"Trl", "Trail"}};
    for (const auto& [short_form, long_form] : types)
        if (word == short_form)
            return long_form;
    return word;
}

// Exact match too: "3rd" becomes "Third", while "11th" and "3RD" come back unchanged.
std::string ordinalWord(const std::string& word) {
    static const std::vector<std::pair<std::string, std::string>> ordinals = {
        {"1st", "First"}, {"2nd", "Second"},  {"3rd", "Third"},  {"4th", "Fourth"}, {"5th", "Fifth"},
        {"6th", "Sixth"}, {"7th", "Seventh"}, {"8th", "Eighth"}, {"9th", "Ninth"},  {"10th", "Tenth"}};
    for (const auto& [digits, letters] : ordinals)
        if (word == digits)
            return letters;
    return word;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            // A leading or repeated space finds the word empty and adds nothing, so "Elm  St" with
            // two spaces still gives two words.
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space behind it to push it out.
    if (!word.empty())
        out.push_back(word);
    return out;
}

// One typing slip in the letters of a name word: a letter changed, dropped, doubled or swapped.
std::string withSlip(std::string word, std::mt19937& random) {
    // Only letters can be hit: in "10th" the choice is between positions 2 and 3, so house-like
    // digits of a numbered street stay right.
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(word[i])))
            letters.push_back(i);
    // A lone direction letter or a plain number comes back unchanged.
    if (letters.size() < 2)
        return word;
    const std::size_t at = letters[random() % letters.size()];
    switch (random() % 4) {
        case 0:
            // The drawn letter can be the one already there, and the swap below can meet two equal
            // letters, so a few words come out unslipped.
            word[at] = static_cast<char>('a' + random() % 26);
            break;
        case 1:
            word.erase(at, 1);
            break;
        case 2:
            word.insert(at, 1, word[at]);
            break;
        default:
            // The last letter, or one before a sign that is no letter, has no partner to swap with
            // and is changed instead.
            if (at + 1 < word.size() && std::isalpha(static_cast<unsigned char>(word[at + 1])))
                std::swap(word[at], word[at + 1]);
            else
                word[at] = static_cast<char>('a' + random() % 26);
    }
    return word;
}

// The same street written otherwise than in the file, as people do: a word of the name
// abbreviated or spelt out, the name spelt by its sound, a direction written out, the name
// shortened. False when the kind does not apply to this name.
bool writtenOtherwise(std::vector<std::string>& out, int kind, std::mt19937& random,
                      const std::function<bool(const std::string&)>& begins_one_name) {
    static const std::vector<std::pair<std::string, std::string>> short_words = {
        {"Mount", "Mt"},     {"Saint", "St"},    {"Fort", "Ft"},    {"Point", "Pt"},    {"Lake", "Lk"},
        {"Mountain", "Mtn"}, {"Heights", "Hts"}, {"Center", "Ctr"}, {"Meadow", "Mdw"},  {"Park", "Pk"},
        {"Junior", "Jr"},    {"Highway", "Hwy"}, {"County", "Co"},  {"Terrace", "Ter"}, {"Square", "Sq"}};
    static const std::vector<std::pair<std::string, std::string>> directions = {
        {"N", "North"}, {"S", "South"}, {"E", "East"}, {"W", "West"}};
    // The longest word stands for the name proper, as against its type or direction. On a tie the
    // first wins: "E Oak Ave" gives "Oak".
    std::size_t longest = 0;
    for (std::size_t w = 0; w < out.size(); ++w)
        if (out[w].size() > out[longest].size())
            longest = w;
    switch (kind) {
        case 0: {  // a word abbreviated, or an abbreviation spelt out
            // Not the type, nor a type before a direction ("Elm St N").
            const std::size_t name_end = out.size() - (out.size() > 2 && out.back().size() <= 2 ? 2 : 1);
            for (std::size_t w = 0; w < name_end; ++w)
                for (const auto& [long_form, short_form] : short_words) {
                    // One word is changed at most, the leftmost found in either column: "Lake Park
                    // Ave" becomes "Lk Park Ave", and "St Marys Rd" becomes "Saint Marys Rd".
                    std::string& word = out[w];
                    if (word == long_form) {
                        word = short_form;
                        return true;
                    }
                    if (word == short_form) {
                        word = long_form;
                        return true;
                    }
                }
            return false;
        }
        case 1: {  // spelt by its sound: two changes that sound alike
            std::string& word = out[longest];
            // Short words would be hard to know again after two changes, and a numbered name has
            // no sound to respell.
            if (word.size() < 5 || std::isdigit(static_cast<unsigned char>(word[0])))
                return false;
            static const std::vector<std::pair<std::string, std::string>> sounds = {
                {"ph", "f"},  {"ck", "k"}, {"ie", "ei"}, {"ei", "ie"},  {"ll", "l"},  {"ss", "s"},
                {"tt", "t"},  {"ff", "f"}, {"y", "ie"},  {"c", "k"},    {"s", "z"},   {"er", "ur"},
                {"ar", "er"}, {"mm", "m"}, {"nn", "n"},  {"rr", "r"},   {"ou", "ow"}, {"ee", "ea"},
                {"ey", "y"},  {"oa", "o"}, {"au", "aw"}, {"sch", "sh"}, {"gh", "g"},  {"dd", "d"}};
            int changes = 0;
            // A sound that does not occur in the word uses up a draw, and the limit of 12 ends the
            // loop for words with few of them. "Phillips" with "ll" and then "s" drawn goes to
            // "Philips" and on to "Philipz".
            for (int attempt = 0; attempt < 12 && changes < 2; ++attempt) {
                const auto& [from, to] = sounds[random() % sounds.size()];
                // The search starts at the second letter, so the first letter of the name stays as
                // it is.
                const std::size_t at = word.find(from, 1);
                if (at == std::string::npos)
                    continue;
                word.replace(at, from.size(), to);
                ++changes;
            }
            return changes == 2 ? "" : "-";
        }
        case 2: {  // a direction written out, or written after the name
            for (const auto& [short_form, long_form] : directions) {
                if (out.front() == short_form) {
                    out.front() = long_form;
                    return true;
                }
            }
            return false;
        }
        default: {  // the name shortened: "Jr" left out, or a long name cut as "Mass" of "Massachusetts"
            // Leaving out "Jr" comes before any cutting, so "Martin Luther King Jr Blvd" loses
            // that one word and keeps the rest whole.
            auto jr = std::find(out.begin(), out.end(), "Jr");
            if (jr != out.end()) {
                out.erase(jr);
                return true;
            }
            std::string& word = out[longest];
            // Nine letters or more, so that a cut to four or five leaves out a good part of the
            // word. Numbered names are not cut.
            if (word.size() < 9 || std::isdigit(static_cast<unsigned char>(word[0])))
                return false;
            // Only a shortening that a reader would understand: it begins no other street's name.
            const std::string cut = word.substr(0, 4 + random() % 2);
            // Asked before the word is changed, so a refused name leaves the caller's words as
            // they were.
            if (!begins_one_name(cut))
                return false;
            word = cut;
            return true;
        }
    }
}

// Every address adds one to the total and one to just one of right, none, wrong street and wrong
// place, so those four sum to the total. The intersections use the same counts but put every wrong
// answer under wrong street.
struct Tally {
    int total = 0, right = 0, none = 0, wrong_street = 0, wrong_place = 0, doubtful = 0;
    // These leave out the doubtful addresses, for which an answer on another block can be as good
    // as the expected one. For addresses, plain is the total less doubtful.
    int plain = 0, plain_right = 0;  // addresses the file holds on one block only
    void print(const char* what) const {
        std::printf(
            "  %-22s %6d  right %6.2f%%  none %5.2f%%  wrong street %5.2f%%  wrong block/side %5.2f%%\n",
            what, total, 100.0 * right / total, 100.0 * none / total, 100.0 * wrong_street / total,
            100.0 * wrong_place / total);
        // The second line appears only when some addresses were doubtful. The floor of 1 keeps the
        // division defined when all of them were.
        if (doubtful)
            std::printf(
                "  %-22s %6d  of them held by the file on another block of that street too; "
                "of the rest %.2f%% right\n",
                "", doubtful, 100.0 * plain_right / std::max(plain, 1));
    }
};

// Every pass draws a segment and side first and writes the address from them, so the true place is
// known without any outside list. The network and geocoder are built once and serve all passes.
void measureTown(const std::filesystem::path& folder) {
    StreetFields fields = bench::fullNameFields();
    fields.one_way = "ONEWAY";
    const StreetNetwork network = loadStreetNetwork((folder / "streets.shp").string(), fields);
    const Geocoder geocoder = buildGeocoder(network);
    std::printf("%s: %zu segments, %zu streets\n", folder.filename().c_str(), segmentCount(network),
                network.street_name.size());

    // One generator with a fixed seed runs through all passes, so the same files give the same
    // draws. An added or removed draw shifts everything after it, and the figures can then no
    // longer be compared with earlier ones. Each town starts the seed afresh and so does not
    // depend on the towns before it.
    std::mt19937 random(20261228);
    Tally clean, slipped;
    struct Placed {
        std::string text;
        uint32_t segment;
        Side side;
    };
    // Kept for the zone pass, which geocodes the same clean texts again and needs the segment and
    // side each was made from.
    std::vector<Placed> clean_addresses;
    const std::size_t segments = segmentCount(network);
    // These are draws, not addresses: a side without a range or a street without a display name is
    // passed over, so the printed total can be lower.
    for (int trial = 0; trial < 6000; ++trial) {
        const auto s = static_cast<uint32_t>(random() % segments);
        const bool left = random() % 2 == 0;
        const int64_t from = left ? network.segment_from_left[s] : network.segment_from_right[s];
        const int64_t to = left ? network.segment_to_left[s] : network.segment_to_right[s];
        const std::string& display = network.street_display[network.segment_street[s]];
        if (from <= 0 || to <= 0 || display.empty())
            continue;
        // A range may run downwards along the segment, from 199 to 101, so its ends are ordered
        // before a number is drawn.
        const int64_t low = std::min(from, to), high = std::max(from, to);
        // The added 1 lets the high end be drawn too, and keeps the divisor at 1 when the range
        // holds a single number.
        int64_t number = low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1));
        // Where both ends are odd or both even, the side holds only such numbers: 150 drawn from
        // 101 to 199 becomes 151. The step up stays in the range because its high end has the
        // wanted parity.
        if ((from % 2) == (to % 2) && (number % 2) != (from % 2))
            number = number + 1 <= high ? number + 1 : number - 1;

        // As people write it: spelt-out types, "First" for "1st", units, lower case.
        std::vector<std::string> words = splitWords(display);
        // Style 0 keeps the name as the file displays it; the other styles each change or add one
        // thing.
        const int style = static_cast<int>(random() % 6);
        std::string written = std::to_string(number);
        for (std::size_t w = 0; w < words.size(); ++w) {
            std::string word = words[w];
            if (style == 1 && w + 1 == words.size())
                word = spelledOut(word);
            if (style == 2)
                word = ordinalWord(word);
            written += " " + word;
        }
        if (style == 3)
            written += " Apt " + std::to_string(1 + random() % 20);
        if (style == 4)
            written += " #" + std::to_string(1 + random() % 9);
        if (style == 5)
            written += ", Unit " + std::string(1, static_cast<char>('A' + random() % 6));

        // The slip goes into the longest word of the name.
        std::string with_slip = std::to_string(number);
        // Longest of all the words shown, the first on a tie, as in "E Oak Ave", where "Oak" takes
        // the slip.
        std::size_t longest = 0;
        for (std::size_t w = 0; w < words.size(); ++w)
            if (words[w].size() > words[longest].size())
                longest = w;
        for (std::size_t w = 0; w < words.size(); ++w)
            with_slip += " " + (w == longest ? withSlip(words[w], random) : words[w]);

        // Streets are compared by their standard text and not by index, so two entries that read
        // the same count as one street.
        const std::string expected_street =
            standardStreetText(network.street_name[network.segment_street[s]]);
        const Side side = left ? Side::Left : Side::Right;
        // Whether the file itself holds this number on another block of the same street.
        bool doubtful = false;
        // This runs over all segments for each address and stops at the first other block that
        // holds the number. The drawn segment itself is left out, so its opposite side raises no
        // doubt.
        for (uint32_t o = 0; o < segments && !doubtful; ++o) {
            if (o == s || network.segment_street[o] != network.segment_street[s])
                continue;
            for (const bool other_left : {true, false}) {
                const int64_t f = other_left ? network.segment_from_left[o] : network.segment_from_right[o];
                const int64_t t = other_left ? network.segment_to_left[o] : network.segment_to_right[o];
                // A range with both ends of one parity holds only numbers of that parity; a mixed
                // one holds all. So 124 is not held by 101 to 199 but is held by 100 to 199.
                if (f > 0 && t > 0 && number >= std::min(f, t) && number <= std::max(f, t) &&
                    ((f % 2) != (t % 2) || number % 2 == f % 2))
                    doubtful = true;
            }
        }
        clean.doubtful += doubtful;
        slipped.doubtful += doubtful;
        clean_addresses.push_back({written, s, side});
        // The tallies go in as pointers because the pairs are copies; the counts must reach the
        // two tallies outside the loop.
        for (auto [text, tally] : {std::pair{written, &clean}, std::pair{with_slip, &slipped}}) {
            const GeocodeMatch match = geocodeAddress(geocoder, text, "");
            ++tally->total;
            tally->plain += !doubtful;
            if (!match.matched) {
                ++tally->none;
                // Setting SHOW in the environment prints the first few failures of this kind; the
                // counts are the same with or without it.
                if (std::getenv("SHOW") && tally->none <= 12)
                    std::printf("    none: \"%s\" (%s)\n", text.c_str(), expected_street.c_str());
                continue;
            }
            const uint32_t m = match.segment;
            const std::string street = standardStreetText(network.street_name[network.segment_street[m]]);
            // The street is checked before the block, so a match on the wrong street is not
            // counted a second time as a wrong place.
            if (street != expected_street) {
                ++tally->wrong_street;
                if (tally->wrong_street <= 5)
                    std::printf("    wrong street: \"%s\" -> %s (%d)\n", text.c_str(),
                                match.matched_address.c_str(), match.score);
                continue;
            }
            // The block also counts as the same when both segments come from one record of the
            // file, or when the match lies within half the block's length, plus a foot, of the
            // middle of the drawn side. For a block of 300 feet that is 151 feet.
            const bool same_block =
                m == s || (network.segment_record[m] == network.segment_record[s]) ||
                distanceInFeet(network.scale, match.position, pointAlongSegment(network, s, 0.5, side)) <=
                    network.segment_feet[s] / 2 + 1;
            if (same_block && match.side == side) {
                ++tally->right;
                tally->plain_right += !doubtful;
            } else {
                // The right block with the wrong side lands here as well.
                ++tally->wrong_place;
                if (std::getenv("SHOW") && tally->wrong_place <= 8)
                    std::printf(
                        "    wrong place: \"%s\" seg %u side %d -> seg %u side %d rec %u/%u range L "
                        "%lld-%lld R %lld-%lld\n",
                        text.c_str(), s, int(side), m, int(match.side), network.segment_record[s],
                        network.segment_record[m], (long long)network.segment_from_left[m],
                        (long long)network.segment_to_left[m], (long long)network.segment_from_right[m],
                        (long long)network.segment_to_right[m]);
            }
        }
    }
    clean.print("clean");
    slipped.print("one slip");

    // Zones: the one that holds the middle of the address's side of its block, a few feet off the
    // centre line, is its own. A point on an edge lies in both zones, which counts as a miss.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".shp" || entry.path().filename() == "streets.shp")
            continue;
        const ShapeTable table = readShapefile(entry.path().string());
        // The first field names the zones, so a table without fields must be passed over before
        // front() is called.
        if (table.kind != ShapeKind::Polygon || table.field_names.empty())
            continue;
        const PolygonLayer zones = buildPolygonLayer(table, table.field_names.front());
        GeocodeSettings centre, beside;
        // Only this setting differs between the two; the centre one keeps the defaults. The offset
        // is given in map units, hence the conversion from feet by the network's scale.
        beside.offset = mapUnitsOfFeet(SideOffsetFeet, network.scale);
        const double near_line = mapUnitsOfFeet(10, network.scale);
        int in_zone = 0, centre_right = 0, beside_right = 0;
        for (const Placed& p : clean_addresses) {
            // The expected zone comes from the drawn segment and side, not from the geocoder, so
            // it is independent of what is being measured.
            const auto own =
                polygonsContainingPoint(zones, pointAlongSegment(network, p.segment, 0.5, p.side, near_line));
            // An address outside all zones, or in several that overlap or touch there, has no
            // single right answer and is left out of the share.
            if (own.size() != 1)
                continue;
            ++in_zone;
            for (auto [settings, right] :
                 {std::pair{&centre, &centre_right}, std::pair{&beside, &beside_right}}) {
                // The whole list of zones is compared, so a match on a shared edge gives two zones
                // and differs from the single expected one.
                const GeocodeMatch match = geocodeAddress(geocoder, p.text, "", *settings);
                *right += match.matched && polygonsContainingPoint(zones, match.position) == own;
            }
        }
        std::printf("  %-22s %6d  in its side's zone: on the centre line %6.2f%%, at %.0f ft %6.2f%%\n",
                    entry.path().filename().c_str(), in_zone, 100.0 * centre_right / std::max(in_zone, 1),
                    SideOffsetFeet, 100.0 * beside_right / std::max(in_zone, 1));
    }

    // Written otherwise than in the file: the share found, the median distance from the true
    // place and the share more than a quarter mile off, and the wrong streets among them.
    {
        // True when exactly one distinct name begins with the cut. The set counts a name once even
        // if an avenue and a street share it, while WASHINGTON and WASHBURN together rule out
        // "Wash". The cut is put in capitals to compare with the network's names.
        const auto begins_one_name = [&](const std::string& cut) {
            std::string prefix;
            for (char c : cut)
                prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            std::set<std::string> names;
            for (const StreetName& name : network.street_name)
                if (name.name.compare(0, prefix.size(), prefix) == 0)
                    names.insert(name.name);
            return names.size() == 1;
        };
        std::vector<double> feet_off;
        int tried = 0, found_count = 0, wrong = 0;
        // Many names refuse the kind they are offered, so far more draws are allowed than
        // addresses wanted. The kind follows the trial number, and a refused name is dropped and
        // not offered another kind.
        for (int trial = 0; trial < 20000 && tried < 4000; ++trial) {
            const auto s = static_cast<uint32_t>(random() % segments);
            const bool left = random() % 2 == 0;
            const int64_t from = left ? network.segment_from_left[s] : network.segment_from_right[s];
            const int64_t to = left ? network.segment_to_left[s] : network.segment_to_right[s];
            const std::string& display = network.street_display[network.segment_street[s]];
            if (from <= 0 || to <= 0 || display.empty())
                continue;
            // A copy of the words is rewritten; the display name stays as it was for the printed
            // failures.
            std::vector<std::string> words = splitWords(display);
            if (!writtenOtherwise(words, trial % 4, random, begins_one_name))
                continue;
            const int64_t low = std::min(from, to), high = std::max(from, to);
            int64_t number = low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1));
            if ((from % 2) == (to % 2) && (number % 2) != (from % 2))
                number = number + 1 <= high ? number + 1 : number - 1;
            std::string text = std::to_string(number);
            for (const std::string& word : words)
                text += " " + word;
            // The signs cancel on a range that runs downwards: 151 on 199 to 101 gives -48 / -98,
            // about 0.49 of the way from the segment's start. A range of one number has no length
            // to divide by and is put in the middle.
            const double fraction =
                to == from ? 0.5 : static_cast<double>(number - from) / static_cast<double>(to - from);
            const Point truth = pointAlongSegment(network, s, fraction, left ? Side::Left : Side::Right);
            ++tried;
            const GeocodeMatch match = geocodeAddress(geocoder, text, "");
            if (!match.matched) {
                // The tried count already includes this address, so the difference is the number
                // not found so far.
                if (std::getenv("SHOW") && tried - found_count <= 20)
                    std::printf("    none: \"%s\" (%s)\n", text.c_str(), display.c_str());
                continue;
            }
            ++found_count;
            // Distances are kept for found addresses only, those on a wrong street included, so
            // the median says nothing of the ones not found.
            feet_off.push_back(distanceInFeet(network.scale, match.position, truth));
            if (standardStreetText(network.street_name[network.segment_street[match.segment]]) !=
                standardStreetText(network.street_name[network.segment_street[s]])) {
                ++wrong;
                if (wrong <= 5 || std::getenv("SHOW"))
                    std::printf("    wrong street: \"%s\" (%s) -> %s (%d)\n", text.c_str(), display.c_str(),
                                match.matched_address.c_str(), match.score);
            }
        }
        std::sort(feet_off.begin(), feet_off.end());
        // Needs the sorted order. For an even count this is the upper of the two middle values,
        // index 2 of 4.
        const double median = feet_off.empty() ? 0 : feet_off[feet_off.size() / 2];
        // A quarter of a mile's 5,280 feet. The share printed below is taken of all tried
        // addresses, not of those found.
        const auto far = std::count_if(feet_off.begin(), feet_off.end(), [](double f) { return f > 1320; });
        std::printf(
            "  %-22s %6d  found %6.2f%%  median %7.1f ft  over 1/4 mile %5.2f%%  wrong street %5.2f%%\n",
            "written otherwise", tried, 100.0 * found_count / std::max(tried, 1), median,
            100.0 * static_cast<double>(far) / std::max(tried, 1), 100.0 * wrong / std::max(tried, 1));
    }

    // Intersections written with the files' own names: the match must be a node where both meet.
    std::vector<std::vector<uint32_t>> streets_at(network.node_position.size());
    // Each segment is entered at both its ends, so a street that runs through a node is listed
    // there twice.
    for (uint32_t seg = 0; seg < segments; ++seg)
        for (uint32_t node : {network.segment_from_node[seg], network.segment_to_node[seg]})
            streets_at[node].push_back(network.segment_street[seg]);
    // Compares by standard text, so a node counts when the two names meet there under whichever
    // street entries carry them.
    const auto meets = [&](uint32_t node, const std::string& a, const std::string& b) {
        bool has_a = false, has_b = false;
        for (uint32_t street : streets_at[node]) {
            const std::string text = standardStreetText(network.street_name[street]);
            has_a = has_a || text == a;
            has_b = has_b || text == b;
        }
        return has_a && has_b;
    };
    Tally corners;
    for (int trial = 0; trial < 3000; ++trial) {
        const auto node = static_cast<uint32_t>(random() % network.node_position.size());
        std::vector<uint32_t> here = streets_at[node];
        if (here.size() < 2)
            continue;
        const uint32_t a = here[0];
        // While b equals a, no second street has been found. The last street whose text differs
        // wins: streets 5, 5 and 9 give a = 5 and b = 9. A node along a single street keeps b at a
        // and is passed over.
        uint32_t b = a;
        for (uint32_t street : here)
            if (standardStreetText(network.street_name[street]) != standardStreetText(network.street_name[a]))
                b = street;
        if (b == a || network.street_display[a].empty() || network.street_display[b].empty())
            continue;
        const std::string text = network.street_display[a] + " & " + network.street_display[b];
        const GeocodeMatch match = geocodeAddress(geocoder, text, "");
        ++corners.total;
        // The match must also be flagged as an intersection before its node is looked at; a match
        // to a plain address counts as wrong.
        if (!match.matched) {
            ++corners.none;
            if (std::getenv("SHOW") && corners.none <= 10)
                std::printf("    none: \"%s\"\n", text.c_str());
        } else if (match.intersection && meets(match.node, standardStreetText(network.street_name[a]),
                                               standardStreetText(network.street_name[b]))) {
            ++corners.right;
        } else {
            ++corners.wrong_street;
        }
    }
    corners.print("intersections");

    // Bus paths between random places obey the one-way field.
    int paths = 0, found = 0, against = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const auto a = static_cast<uint32_t>(random() % segments);
        const auto b = static_cast<uint32_t>(random() % segments);
        const StreetPlace from{a, 0.5, Side::Right, pointAlongSegment(network, a, 0.5, Side::Right), 0};
        const StreetPlace to{b, 0.5, Side::Right, pointAlongSegment(network, b, 0.5, Side::Right), 0};
        const RouteLeg leg = findBusPath(network, from, to, PathCost::Seconds);
        ++paths;
        if (!leg.found)
            continue;
        ++found;
        for (const RoutePiece& piece : leg.pieces) {
            // With 1 the segment may be driven only along its direction, with -1 only against it,
            // and 0 allows both.
            const int8_t one_way = network.segment_one_way[piece.segment];
            if ((one_way == 1 && !piece.along) || (one_way == -1 && piece.along))
                ++against;
        }
    }
    // Printed beside the count of pieces driven the wrong way, since a zero there proves nothing
    // in a town without one-way segments.
    std::size_t one_way_segments = 0;
    for (int8_t w : network.segment_one_way)
        one_way_segments += w != 0;
    std::printf(
        "  bus paths: %d tried, %d found, %d pieces driven against a one-way street (%zu one-way segments)\n",
        paths, found, against, one_way_segments);
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc >= 2 ? argv[1] : std::getenv("ZIVAVID_STREET_DATA");
    // The null test must come first, as a path cannot be made from a null pointer. The exit code
    // is 0 here and after measuring alike: poor figures are printed and do not fail the run.
    if (!folder || !std::filesystem::is_directory(folder)) {
        std::printf("SKIPPED: no data folder (give one, or set ZIVAVID_STREET_DATA)\n");
        return 0;
    }
    // Only folders directly inside the data folder are looked at; a streets.shp lying in the data
    // folder itself is not measured.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "streets.shp"))
            measureTown(entry.path());
    return 0;
}
