#pragma once
// A piece of work timed beside its bare counterpart (the same query stepped through, the same rows
// written by one statement), both in each iteration, so that both meet the same load on the
// machine. The benchmark's time is the work's (register it with UseManualTime()); the counters give
// the bare time and the ratio of the two.
//
//     bench::timeBesideBare(state, [&] { window.cmdSearch_Click(); }, [&] { stepQuery(); });
//
// A work or bare that gives a number gives its own time in seconds: a program started is timed up
// to its report, not to its end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <vector>

namespace zv::bench {

template <typename Work, typename Bare>
void timeBesideBare(benchmark::State& state, Work&& work, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& piece) {
        if constexpr (std::is_same_v<std::invoke_result_t<decltype(piece)>, double>) {
            return piece();
        } else {
            const Clock::time_point start = Clock::now();
            piece();
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
    };
    double workSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        bareSeconds += timed(bare);
        const double w = timed(work);
        workSeconds += w;
        state.SetIterationTime(w);
    }
    if (state.iterations() > 0 && bareSeconds > 0) {
        state.counters["bare_ms"] = 1000 * bareSeconds / static_cast<double>(state.iterations());
        state.counters["ratio"] = workSeconds / bareSeconds;
    }
}

// Registers a benchmark timed beside its bare counterpart to run `Repetitions` times, each a whole run
// of its iterations, and to report the minimum and the median of the repetitions (the time and every
// counter, the ratio among them) instead of each one: on a shared machine one run says little.
//
//     BENCHMARK(RunSearchAllRuns)->UseManualTime()->Apply(bench::repeated<5>);
inline double minimumOf(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

template <int Repetitions>
void repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(Repetitions)->ReportAggregatesOnly(true)->ComputeStatistics("min", minimumOf);
}

}  // namespace zv::bench
