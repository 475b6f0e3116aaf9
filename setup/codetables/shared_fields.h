#pragma once
// Fields that several code tables share.

#include "setup/codetables/code_table.h"

namespace zv::setup {

// The time-line colour of school types and time zones: blue for a new row, listed as "Bar Color".
Field timeLineColour();

}  // namespace zv::setup
