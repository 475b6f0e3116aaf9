#pragma once
// A program of the suite as its main() starts it, in the journey's own process: its windows work on
// the installation that ZIVAVID_CONFIG_DIR names, and a shut-down is recorded, not carried out.

#include "foundation/startup.h"

namespace zv::test {

struct InProcessProgram {
    explicit InProcessProgram(const StartOptions& options) {
        ctx.endProcess = [this](int code) { endedWith = code; };
        ready = prepareProgram(ctx, options, {}) == StartResult::Ready;
    }
    AppContext ctx;
    bool ready = false;
    int endedWith = -1;
};

}  // namespace zv::test
