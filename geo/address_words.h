#pragma once
// The words of American addresses: street types with their usual spellings, directions, words
// written out or short inside names, and unit designators. Not part of the library's interface.

#include <string>
#include <unordered_map>

namespace zv::geo::detail {

using WordTable = std::unordered_map<std::string, std::string>;

// Standard abbreviation of each street type, keyed by every usual spelling of it (AVENUE, AV -> AVE).
const WordTable& streetTypes();
// N, S, E, W and the four between, keyed by their spellings (NORTH -> N).
const WordTable& directions();
// Words inside a name that people write either way (FIRST -> 1ST, SAINT -> ST).
const WordTable& nameWords();
// APT, UNIT, SUITE, #, ...
bool isUnitWord(const std::string& word);

}  // namespace zv::geo::detail
