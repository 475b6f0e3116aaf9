#pragma once
// Writes a planned demo district into an installation's database files.

#include "installation/demo/district_plan.h"
#include "installation/layout.h"

namespace zv::install::demo {

void storeDistrict(const Layout& layout, const Town& town, const DistrictPlan& plan);

}  // namespace zv::install::demo
