#pragma once
// The vehicle program: its search window's descriptor (the editor is frmVehicle).

#include "setup/shared/record_search.h"

namespace zv::setup {

const RecordSearch& vehicleSearch();

}  // namespace zv::setup
