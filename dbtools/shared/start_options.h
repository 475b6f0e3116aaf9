#pragma once
// How each maintenance program starts: one function a program, used by its main(), its tests and
// its benchmark.

#include "foundation/startup.h"

namespace zv::dbtools {

StartOptions zevavadOptions();
StartOptions repairOptions();
StartOptions backupOptions();
StartOptions restoreOptions();
StartOptions attachOptions();

}  // namespace zv::dbtools
