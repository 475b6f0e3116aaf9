#pragma once
// Writes a planned demo district into an installation's database files.

#include "installation/demo/district_plan.h"
#include "installation/layout.h"

namespace zv::install::demo {

// The date and time every demo row carries.
inline constexpr const char* DemoStamp = "2025-08-15 09:00:00";

void storeDistrict(const Layout& layout, const Town& town, const DistrictPlan& plan);

}  // namespace zv::install::demo
