#include "platform/system/run_beside.h"

#include <sched.h>

#include <system_error>

namespace zv::sys {

namespace {

// A new thread often starts on its parent's processor and takes it over, so that the two threads
// run in turn rather than at once; the thread moves to the other processors it may use, if any.
void keepOffProcessor(int processor) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (processor < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 ||
        !CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) {
        return;
    }
    CPU_CLR(processor, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace

std::future<void> startBeside(std::function<void()> work) {
    const int callersProcessor = sched_getcpu();
    try {
        return std::async(std::launch::async, [callersProcessor, work] {
            keepOffProcessor(callersProcessor);
            work();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work runs on the caller's, when it asks for the end.
        return std::async(std::launch::deferred, std::move(work));
    }
}

}  // namespace zv::sys
