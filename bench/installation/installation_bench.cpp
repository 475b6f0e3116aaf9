// How long an installation and the demo districts take to make. The large district (100,000
// students) must be ready within 30 seconds.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "installation/demo/demo_district.h"
#include "installation/installer.h"

namespace {

void EmptyInstallation(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir tmp;
        zv::install::createInstallation(tmp.path() + QStringLiteral("/inst"));
    }
}
BENCHMARK(EmptyInstallation)->Unit(benchmark::kMillisecond);

// range(1): the runs traced along the streets and saved by the run pipeline, as the installer
// makes them, or left timed along straight lines.
void DemoDistrict(benchmark::State& state) {
    const int students = static_cast<int>(state.range(0));
    const auto runs =
        state.range(1) != 0 ? zv::install::DemoRuns::Traced : zv::install::DemoRuns::StraightLine;
    zv::install::DemoFigures figures;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir tmp;
        const zv::install::Layout layout =
            zv::install::createInstallation(tmp.path() + QStringLiteral("/inst"));
        state.ResumeTiming();
        figures = zv::install::fillDemoDistrict(layout, students, runs);
    }
    state.counters["schools"] = figures.schools;
    state.counters["riders"] = figures.riders;
    state.counters["stops"] = figures.stops;
    state.counters["runs"] = figures.runs;
    state.counters["routes"] = figures.routes;
    state.counters["segments"] = figures.streetSegments;
}
BENCHMARK(DemoDistrict)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(DemoDistrict)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
