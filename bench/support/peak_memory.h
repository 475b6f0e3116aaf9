#pragma once
// How far the peak of the process's resident memory rose during a piece of work. Memory that the
// allocator kept from earlier work is handed back first, and the kernel's peak is reset, so the rise
// is the work's own:
//
//     bench::PeakMemory peak;
//     if (!peak.start(state)) return;
//     work();
//     state.counters["peak_rise_MB"] = peak.riseMegabytes();

#include <benchmark/benchmark.h>

namespace zv::bench {

class PeakMemory {
public:
    // False, with `state` skipped and the reason given, when the kernel's peak cannot be reset here
    // (no /proc/self/clear_refs).
    bool start(benchmark::State& state);
    // The peak since start() less the resident memory at start(), in MB.
    double riseMegabytes() const;

private:
    long m_startKb = 0;
};

}  // namespace zv::bench
