#pragma once
// How the district program starts: all six files, its start-up routine trapping whatever the
// settings say.

#include "foundation/startup.h"

namespace zv::setup {

StartOptions districtStartOptions();

}  // namespace zv::setup
