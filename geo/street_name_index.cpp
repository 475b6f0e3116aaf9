#include "geo/street_name_index.h"

#include "geo/address.h"

#include <algorithm>

namespace zv::geo::detail {

namespace {

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

}  // namespace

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

namespace {

bool hasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Sound groups of the letters A-Z: 0 a vowel (separates repeats), '-' silent between letters.
constexpr std::string_view kSoundOfLetter = "01230120022455012623010202";

}  // namespace

std::string soundKey(std::string_view key) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const char next = i + 1 < key.size() ? key[i + 1] : '\0';
        if (c == 'P' && next == 'H') {
            text += 'F';
            ++i;
        } else if (c == 'C' && next == 'K') {
            text += 'K';
            ++i;
        } else if (c == 'S' && next == 'C' && i + 2 < key.size() && key[i + 2] == 'H') {
            text += 'S';
            i += 1;  // the H that follows is silent
        } else if (c == 'G' && next == 'H') {
            text += 'G';
            ++i;
        } else if (i == 0 && ((c == 'W' && next == 'R') || (c == 'K' && next == 'N'))) {
            continue;
        } else {
            text += c;
        }
    }
    std::string sound;
    char last = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        char code;
        if (c >= '0' && c <= '9')
            code = c;
        else if (c >= 'A' && c <= 'Z')
            code =
                (c == 'H' || c == 'W' || c == 'Y') ? '-' : kSoundOfLetter[static_cast<std::size_t>(c - 'A')];
        else
            continue;
        if (code == '-')
            continue;  // silent: the letters on either side still count as neighbours
        if (code == '0') {
            if (i == 0)
                sound += '0';  // a name that begins with a vowel keeps that
            last = '0';
            continue;
        }
        if (code != last)
            sound += code;
        last = code;
    }
    return sound;
}

void NameIndex::add(const std::string& key, uint32_t item, std::string_view spaced_name) {
    auto [it, added] = id_of_key.emplace(key, static_cast<uint32_t>(keys.size()));
    if (added) {
        keys.push_back(key);
        spaced.emplace_back(spaced_name);
        ordered_keys.emplace(key, it->second);
        if (!hasDigit(key))
            names_of_sound[soundKey(key)].push_back(it->second);
        items_of_name.emplace_back();
        std::vector<uint32_t> grams = bigramsOf(key);
        grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
        for (uint32_t g : grams)
            names_of_bigram[g].push_back(it->second);
    }
    items_of_name[it->second].push_back(item);
}

// A spelt-out ordinal with a slip ("FITFH", "IRST") read as its number, when the name is one word.
std::string misspeltOrdinal(const std::string& key) {
    static const std::vector<std::pair<std::string, std::string>> ordinals = {
        {"FIRST", "1ST"}, {"SECOND", "2ND"}, {"THIRD", "3RD"},     {"FOURTH", "4TH"},
        {"FIFTH", "5TH"}, {"SIXTH", "6TH"},  {"SEVENTH", "7TH"},   {"EIGHTH", "8TH"},
        {"NINTH", "9TH"}, {"TENTH", "10TH"}, {"ELEVENTH", "11TH"}, {"TWELFTH", "12TH"}};
    if (key.size() < 4 || std::any_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::string found;
    for (const auto& [word, digits] : ordinals) {
        if (spellingDistance(key, word) <= 1) {
            if (!found.empty())
                return {};
            found = digits;
        }
    }
    return found;
}

int allowedEdits(std::size_t length) {
    return length <= 3 ? 1 : length <= 8 ? 2 : 3;
}

// Names equal to `key` or within a few edits of it. Numbered names must keep their digits:
// a slip in "12TH" must never land on "13TH".
// Whether the wanted words are the name's words, some of them cut to their first letters (four at
// least, and at least three letters cut): "MASS" of "MASSACHUSETTS", "MONSI OBRIEN" of
// "MONSIGNOR OBRIEN".
bool shortenedFrom(const std::vector<std::string>& wanted, const std::string& name) {
    const std::vector<std::string> words = wordsOf(name);
    if (words.size() != wanted.size())
        return false;
    bool cut = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == wanted[i])
            continue;
        if (wanted[i].size() < 4 || words[i].size() < wanted[i].size() + 3 ||
            words[i].compare(0, wanted[i].size(), wanted[i]) != 0)
            return false;
        cut = true;
    }
    return cut;
}

std::vector<NameHit> findNames(const NameIndex& index, const std::string& key, std::string_view spaced_name) {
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
    if (const std::string ordinal = misspeltOrdinal(key); !ordinal.empty())
        if (auto it = index.id_of_key.find(ordinal); it != index.id_of_key.end())
            hits.push_back({it->second, 1});
    const auto found = [&](uint32_t name) {
        return std::any_of(hits.begin(), hits.end(), [&](const NameHit& h) { return h.name == name; });
    };
    // Spelt by ear: a name that sounds the same, begins with the same sound and is not too far in
    // letters; the score charges half its edits, since the writer wrote what the name sounds like.
    if (key.size() >= 5 && digits.empty()) {
        const std::string sound = soundKey(key);
        if (auto it = index.names_of_sound.find(sound); it != index.names_of_sound.end())
            for (uint32_t name : it->second) {
                if (found(name))
                    continue;
                const std::string& other = index.keys[name];
                const int edits = spellingDistance(key, other);
                if (edits <= static_cast<int>(std::max(key.size(), other.size()) / 2))
                    hits.push_back({name, std::max(1, (edits + 1) / 2)});
            }
    }
    // Shortened: words of the name cut to their first letters. Charged one edit of the written
    // length: the writer left letters out on purpose, and every name the words begin scores alike,
    // so that a shortening of two names finds neither.
    if (!spaced_name.empty() && key.size() >= 4 && digits.empty()) {
        const std::vector<std::string> wanted = wordsOf(spaced_name);
        const std::string start = key.substr(0, 4);
        for (auto it = index.ordered_keys.lower_bound(start);
             it != index.ordered_keys.end() && it->first.compare(0, start.size(), start) == 0; ++it)
            if (!found(it->second) && shortenedFrom(wanted, index.spaced[it->second]))
                hits.push_back({it->second, 1, true});
    }
    return hits;
}

}  // namespace zv::geo::detail
