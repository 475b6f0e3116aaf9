#pragma once
// The run program's start, as the run benchmarks open the shared large district: its command line,
// the signed-on user id, is not read.

#include "foundation/startup.h"
#include "runs/search/run_program.h"

namespace zv::bench {

inline StartOptions runProgramOptions() {
    StartOptions options = runs::legdeskStartOptions();
    options.takesUserId = false;
    return options;
}

}  // namespace zv::bench
