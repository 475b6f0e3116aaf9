#pragma once
// Distinct street names with a bigram index, to find a name and the names a slip or two from it.
// Not part of the library's interface.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::geo::detail {

// A name without blanks, so that "MC DONALD" and "MCDONALD" meet.
std::string nameKey(std::string_view name);

// The sound of a name key: its consonants by sound group, repeats and vowels dropped, after the
// spellings that sound alike are made one ("PH" = "F", "CK" = "K", "SCH" = "SH"). Digits stay, so
// that a numbered name only meets its own number. "SCHUMACHER" and "SHUMAKER" sound alike.
std::string soundKey(std::string_view key);

// Distinct name keys, with a bigram index for misspelt names and a sound index for names spelt
// by ear.
struct NameIndex {
    std::vector<std::string> keys;
    std::unordered_map<std::string, uint32_t> id_of_key;
    std::unordered_map<uint32_t, std::vector<uint32_t>> names_of_bigram;
    std::unordered_map<std::string, std::vector<uint32_t>> names_of_sound;
    std::map<std::string, uint32_t> ordered_keys;      // for the names a shortened word begins
    std::vector<std::string> spaced;                   // each name with its blanks
    std::vector<std::vector<uint32_t>> items_of_name;  // streets or parcels

    void add(const std::string& key, uint32_t item, std::string_view spaced_name = {});
};

struct NameHit {
    uint32_t name = 0;
    int edits = 0;
    bool shortened = false;  // the wanted name is this one with words cut short
};

// Names equal to `key`, within a few edits of it, sounding like it, or of which it is a shortened
// form (a word cut to its first letters, "MASS" of "MASSACHUSETTS"). Numbered names must keep
// their digits: a slip in "12TH" must never land on "13TH". `edits` is what the score charges.
// `spaced_name` is the wanted name with its blanks, for shortened words; empty for none.
std::vector<NameHit> findNames(const NameIndex& index, const std::string& key,
                               std::string_view spaced_name = {});

}  // namespace zv::geo::detail
