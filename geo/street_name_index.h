#pragma once
// Distinct street names with a bigram index, to find a name and the names a slip or two from it.
// Not part of the library's interface.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::geo::detail {

// A name without blanks, so that "MC DONALD" and "MCDONALD" meet.
std::string nameKey(std::string_view name);

// Distinct name keys, with a bigram index for misspelt names.
struct NameIndex {
    std::vector<std::string> keys;
    std::unordered_map<std::string, uint32_t> id_of_key;
    std::unordered_map<uint32_t, std::vector<uint32_t>> names_of_bigram;
    std::vector<std::vector<uint32_t>> items_of_name;  // streets or parcels

    void add(const std::string& key, uint32_t item);
};

struct NameHit {
    uint32_t name = 0;
    int edits = 0;
};

// Names equal to `key` or within a few edits of it. Numbered names must keep their digits:
// a slip in "12TH" must never land on "13TH".
std::vector<NameHit> findNames(const NameIndex& index, const std::string& key);

}  // namespace zv::geo::detail
