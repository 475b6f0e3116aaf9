#pragma once
// The employee program: its search window's descriptor (the editor is frmEmployee).

#include "setup/shared/record_search.h"

namespace zv::setup {

const RecordSearch& employeeSearch();

}  // namespace zv::setup
