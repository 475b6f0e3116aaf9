#include "geo/street_name_index.h"

#include "geo/address.h"

#include <algorithm>

namespace zv::geo::detail {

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

void NameIndex::add(const std::string& key, uint32_t item) {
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
    if (const std::string ordinal = misspeltOrdinal(key); !ordinal.empty())
        if (auto it = index.id_of_key.find(ordinal); it != index.id_of_key.end())
            hits.push_back({it->second, 1});
    return hits;
}

}  // namespace zv::geo::detail
