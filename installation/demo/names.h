#pragma once
// Invented names for the demo district's streets, schools and people.

#include <QString>
#include <span>

namespace zv::install::demo {

std::span<const char* const> streetNames();
std::span<const char* const> schoolNames();
std::span<const char* const> girlNames();
std::span<const char* const> boyNames();
std::span<const char* const> familyNames();

// "1ST", "2ND", "3RD", "11TH", "22ND"...
QString ordinal(int n);

}  // namespace zv::install::demo
