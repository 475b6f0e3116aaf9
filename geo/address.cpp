/*
 * Turns typed American street text into standard parts, and those parts back into standard text.
 * cleanText upper-cases the text and sets separators apart, and words splits it. parseAddressAs
 * then deals in turn with what follows a comma, an intersection, the house number and the unit,
 * and streetFromWords splits the remaining words into directions, type and name.
 * otherReadingsOfAddress runs the same path with another Reading. Calls share nothing but the
 * constant word tables.
 */
#include "geo/address.h"

#include "geo/address_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace zv::geo {

using namespace detail;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Knows capitals only, so a character must be upper-cased before it is tested, as cleanText does.
bool isAlnum(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z');
}

// The ordinal ending that belongs to a number: 1ST, 2ND, 3RD, 4TH, 11TH, 21ST.
std::string ordinalEnding(const std::string& digits) {
    // The digits must not be empty, since the last one is read at once. The tens digit is looked
    // at first because 11, 12 and 13 take TH: 112 gives TH, while 22 gives ND.
    const int last = digits.back() - '0';
    const int tens = digits.size() > 1 ? digits[digits.size() - 2] - '0' : 0;
    if (tens == 1)
        return "TH";
    return last == 1 ? "ST" : last == 2 ? "ND" : last == 3 ? "RD" : "TH";
}

// Spelt-out ordinals become digits ("FIRST" = "1ST"); an ordinal with a slip in its ending
// ("2RD", "6HT", "1STT") gets the ending its number calls for, since the digits decide it.
std::string standardNameWord(const std::string& word) {
    const auto& words = nameWords();
    if (auto found = words.find(word); found != words.end())
        return found->second;
    std::size_t digits = 0;
    while (digits < word.size() && isDigit(word[digits]))
        ++digits;
    // Plain words, bare numbers and digits with more than three characters after them are no
    // ordinals and stay as they are.
    if (digits == 0 || digits == word.size() || word.size() - digits > 3)
        return word;
    const std::string ending = word.substr(digits);
    if (std::any_of(ending.begin(), ending.end(), [](char c) { return !(c >= 'A' && c <= 'Z'); }))
        return word;
    // The typed ending only shows that an ordinal was meant; the new ending comes from the digits.
    // "6HT" is one swap from TH and becomes "6TH", "2RD" becomes "2ND", and "12B" is near no
    // ending and stays.
    for (const char* known : {"ST", "ND", "RD", "TH"})
        if (spellingDistance(ending, known) <= 1 ||
            (ending.size() == 1 && std::string_view(known).find(ending[0]) != std::string_view::npos))
            return word.substr(0, digits) + ordinalEnding(word.substr(0, digits));
    return word;
}

// Upper case, with '.', '\'' and other marks dropped, and separators spaced out.
std::string cleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters: toupper is undefined for a negative char, which a byte above 127 can
        // be.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (isAlnum(c) || c == '-') {
            out += c;
        } else if (c == '&' || c == '@' || c == '#' || c == ',') {
            // Blanks on both sides make the mark a word of its own, so "#4" splits into "#" and
            // "4", and the parser can compare whole words.
            out += ' ';
            out += c;
            out += ' ';
        } else if (c == '/') {
            // A fraction (12 1/2) stays a word; elsewhere the slash joins two streets.
            const bool fraction =
                i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1]);
            out += fraction ? "/" : " / ";
        } else if (c == '.' || c == '\'' || c == '`') {
            // "N." and "O'Neil" lose the mark.
        } else {
            // Whatever else occurs, tabs and brackets included, becomes a blank, so words() needs
            // to split on nothing but ' '.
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

// Joins the half-open range [begin, end) with single blanks. Empty parts are skipped, so a street
// without a direction gets no stray blank.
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
    // "104TH" is a street, not a number.
    const std::string standard = standardNameWord(word);
    // True for digits followed by exactly the ending they call for. For "104TH" the digits "104"
    // call for TH, so it is a street. The size test comes first because ordinalEnding needs at
    // least one digit.
    if (standard.size() > 2 && isDigit(standard[standard.size() - 3]) &&
        standard.compare(standard.size() - 2, 2, ordinalEnding(standard.substr(0, standard.size() - 2))) ==
            0 &&
        std::all_of(standard.begin(), standard.end() - 2, isDigit))
        return false;
    if (isDigit(word.front()))
        return true;
    // A grid number starts with a one-letter direction and then a digit, and has at least three
    // characters: "N12" passes, "N1" does not.
    return word.size() >= 3 && directions().count(std::string(1, word.front())) && isDigit(word[1]);
}

// Skips whatever stands before the first digit and stops at the next non-digit: "12-14" gives 12,
// "W123S4567" gives 123, and a word without digits gives -1.
int64_t leadingNumber(const std::string& word) {
    std::size_t i = 0;
    while (i < word.size() && !isDigit(word[i]))
        ++i;
    int64_t value = 0;
    std::size_t digits = 0;
    // Fifteen digits are the most that are read, which keeps the value well inside int64_t.
    for (; i < word.size() && isDigit(word[i]) && digits < 15; ++i, ++digits)
        value = value * 10 + (word[i] - '0');
    return digits ? value : -1;
}

// How to read the end of a street's words: as usual; with the type word kept in the name
// ("CHESTNUT PARK" of "CHESTNUT PARK SW"); or with a last word one slip from a spelt-out type read
// as that type ("MAIN STRET").
enum class Reading { Usual, TypeInName, SlippedType };

std::string slippedType(const std::string& word) {
    static const char* const kSpelledTypes[] = {"STREET",    "AVENUE", "DRIVE",   "COURT",   "PLACE",
                                                "BOULEVARD", "CIRCLE", "TERRACE", "PARKWAY", "HIGHWAY",
                                                "TRAIL",     "LANE",   "ROAD"};
    // A word already in the type table is no slip, and very short words are left alone because one
    // edit changes too much of them.
    if (word.size() < 4 || streetTypes().count(word) != 0)
        return {};
    for (const char* spelling : kSpelledTypes)
        if (spellingDistance(word, spelling) == 1)
            return streetTypes().at(spelling);
    return {};
}

// Takes words off the ends and leaves the rest as the name. Each step needs two words still in
// hand, so the name keeps at least one: in "NORTH ST" the type goes and "NORTH" stays as the name,
// not a direction.
StreetName streetFromWords(std::vector<std::string> parts, Reading reading = Reading::Usual) {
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
    // The trailing direction goes first because it hides the type: in "CHESTNUT PARK SW" the type
    // PARK is last only once SW is off.
    if (end - begin >= 2) {
        if (auto d = dirs.find(parts[end - 1]); d != dirs.end()) {
            street.suf_dir = d->second;
            --end;
        }
    }
    if (end - begin >= 2 && reading != Reading::TypeInName) {
        if (auto t = types.find(parts[end - 1]); t != types.end()) {
            street.type = t->second;
            --end;
        } else if (reading == Reading::SlippedType) {
            // slippedType gives an empty text when no spelling is close, and the last word then
            // stays in the name.
            street.type = slippedType(parts[end - 1]);
            end -= street.type.empty() ? 0 : 1;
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
        // A few type words before the end ("AVENUE A") are written in their short form.
        std::string word = standardNameWord(parts[i]);
        // The last word of the name is exempt, so only a leading or middle type word is shortened:
        // "AVENUE A" becomes "AVE A". at() finds all four words, since each is a spelling in
        // streetTypes().
        if (i + 1 < end && (word == "AVENUE" || word == "BOULEVARD" || word == "PARKWAY" || word == "STREET"))
            word = types.at(word);
        name.push_back(word);
    }
    street.name = joined(name, 0, name.size());
    return street;
}

}  // namespace

// The word is looked up as given, without cleaning, so it must already be in upper case.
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

std::string standardNameText(std::string_view name) {
    std::vector<std::string> parts = words(cleanText(name));
    // A comma is blanked instead of erased, which is enough because joined() skips empty parts.
    for (auto& word : parts)
        word = word == "," ? std::string() : standardNameWord(word);
    return joined(parts, 0, parts.size());
}

StreetName parseStreetName(std::string_view text) {
    std::vector<std::string> parts = words(cleanText(text));
    parts.erase(std::remove(parts.begin(), parts.end(), ","), parts.end());
    return streetFromWords(std::move(parts));
}

namespace {

// The order of the steps matters: the text after a comma goes first so that a town cannot end up
// in the street, and the unit goes before the street is split so that the type is its last word or
// stands just before a direction.
ParsedAddress parseAddressAs(std::string_view text, Reading reading) {
    ParsedAddress address;
    std::vector<std::string> parts = words(cleanText(text));

    // Text after the first comma is a unit ("APT 2", "#4", "4B") or the town; the town is dropped.
    std::vector<std::string> unit;
    if (auto comma = std::find(parts.begin(), parts.end(), ","); comma != parts.end()) {
        std::vector<std::string> rest(comma + 1, parts.end());
        parts.erase(comma, parts.end());
        rest.erase(std::remove(rest.begin(), rest.end(), ","), rest.end());
        // A unit starts with a unit word, or is a single word of up to five characters with a
        // digit in it. "APT 2 SPRINGFIELD" keeps two words, "4B" keeps one, and "SPRINGFIELD" is
        // dropped.
        if (!rest.empty() &&
            (isUnitWord(rest.front()) || (rest.size() == 1 && rest.front().size() <= 5 &&
                                          std::any_of(rest.front().begin(), rest.front().end(), isDigit)))) {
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
            // A house number before the first street is dropped: "150 MAIN ST & OAK AVE" is read
            // as MAIN ST and OAK AVE. An intersection keeps number -1 and an empty unit.
            if (!first.empty() && looksLikeHouseNumber(first.front()) && first.size() > 1)
                first.erase(first.begin());
            address.intersection = true;
            address.street = streetFromWords(std::move(first));
            address.cross_street = streetFromWords(std::move(second));
            // When one side has no name, the text is read on as a plain address, and the street
            // set here is overwritten below.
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
    // A number counts as a house number only when something follows it; "150" alone becomes the
    // street name.
    if (!parts.empty() && looksLikeHouseNumber(parts.front()) && parts.size() > 1) {
        address.number_text = parts.front();
        address.number = leadingNumber(parts.front());
        begin = 1;
        // "12 1/2 MAIN ST"
        if (begin < parts.size() && parts[begin].find('/') != std::string::npos && parts.size() > begin + 1) {
            // The fraction goes into the text only: "12 1/2 MAIN ST" has number_text "12 1/2" and
            // number 12.
            address.number_text += " " + parts[begin];
            ++begin;
        }
    }

    // A unit word with what follows it, or a trailing "# 4", ends the street part.
    std::size_t end = parts.size();
    // Starts one past the first street word, so a street may begin with a unit word. "NO" counts
    // only before a digit, as in "NO 4".
    for (std::size_t i = begin + 1; i < parts.size(); ++i) {
        if (isUnitWord(parts[i]) &&
            (parts[i] != "NO" || (i + 1 < parts.size() && isDigit(parts[i + 1][0])))) {
            // "PO BOX 12" is kept whole as the street name instead of being cut at BOX.
            if (parts[i] == "BOX" && i > begin && parts[i - 1] == "PO")
                continue;
            end = i;
            break;
        }
    }
    if (end < parts.size()) {
        std::vector<std::string> found(parts.begin() + static_cast<std::ptrdiff_t>(end), parts.end());
        // A unit found in the street part goes before one found after the comma: "150 MAIN ST APT
        // 4, #2" gives "APT 4 # 2".
        unit.insert(unit.begin(), found.begin(), found.end());
    }
    std::vector<std::string> street(parts.begin() + static_cast<std::ptrdiff_t>(begin),
                                    parts.begin() + static_cast<std::ptrdiff_t>(end));
    address.street = streetFromWords(std::move(street), reading);
    address.unit = joined(unit, 0, unit.size());
    return address;
}

}  // namespace

ParsedAddress parseAddress(std::string_view text) {
    return parseAddressAs(text, Reading::Usual);
}

std::vector<StreetName> parseStreetNames(std::string_view text) {
    std::vector<StreetName> names;
    std::size_t begin = 0;
    // Runs one step past the end so that the last part is closed too. "388th Ave (Co Hwy P)" gives
    // two names, and the empty part after the bracket is dropped.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',' && text[i] != '(' && text[i] != ')' && text[i] != ';')
            continue;
        StreetName name = parseStreetName(text.substr(begin, i - begin));
        if (!name.name.empty())
            names.push_back(std::move(name));
        begin = i + 1;
    }
    return names;
}

std::vector<ParsedAddress> otherReadingsOfAddress(std::string_view text) {
    std::vector<ParsedAddress> readings;
    const ParsedAddress usual = parseAddress(text);
    // Both streets of an intersection are split in the usual way whatever the reading, so another
    // pass could find nothing new.
    if (usual.intersection)
        return readings;
    for (const Reading reading : {Reading::TypeInName, Reading::SlippedType}) {
        ParsedAddress other = parseAddressAs(text, reading);
        // At most one reading passes: TypeInName differs only when the last word before any
        // direction is a known type, SlippedType only when it is not.
        if ((other.street.name != usual.street.name || other.street.type != usual.street.type) &&
            !other.street.name.empty())
            readings.push_back(std::move(other));
    }
    return readings;
}

std::string standardStreetText(const StreetName& street) {
    return joined({street.pre_dir, street.name, street.type, street.suf_dir}, 0, 4);
}

// The unit is left out, and the streets of an intersection keep their typed order.
std::string standardAddressText(const ParsedAddress& address) {
    if (address.intersection)
        return standardStreetText(address.street) + " & " + standardStreetText(address.cross_street);
    const std::string street = standardStreetText(address.street);
    return address.number_text.empty() ? street : address.number_text + " " + street;
}

int spellingDistance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // Against an empty text, every character of the other is one insertion or deletion.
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
            // In order: drop a character of a, insert one of b, or substitute, which is free when
            // the two are equal.
            int best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // "HT" against "TH" costs 1 here instead of 2. The row `before` holds real values only
            // from the second pass on, hence i > 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, before[j - 2] + 1);
            current[j] = best;
        }
        // Rotates the rows without copying: `current` takes over the oldest row, to be
        // overwritten, and the newest ends up in `previous`, which is why the result is read from
        // there.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[m];
}

}  // namespace zv::geo
