// Dead head of every route of a 2,000-run district over a synthetic travel matrix: the rule's part of the
// recalculation of all routes (the database reads and writes come on top).

#include "runs/rules/dead_head.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace zv::runs;

constexpr int kGarages = 10;
constexpr int kSchools = 100;
constexpr int kRoutes = 400;
constexpr int kRunsPerRoute = 5;  // 2,000 runs
constexpr int kGarageBase = 1;
constexpr int kSchoolBase = 1000;
constexpr int kStopBase = 100000;

struct District {
    std::vector<DeadHeadRoute> routes;
    std::vector<std::tuple<int, int, double, double>> matrix;  // DEST, ENDPOINT, minutes, miles
};

// Each run starts at a stop of its own and ends at a school; every garage and school has a row to every end
// point, as the matrix preparation writes them.
District makeDistrict() {
    District d;
    std::mt19937 random(42);
    std::uniform_int_distribution<int> school(0, kSchools - 1);
    std::uniform_int_distribution<int> minutes(2, 40);
    std::vector<int> endpoints;
    int stop = kStopBase;
    for (int r = 0; r < kRoutes; ++r) {
        DeadHeadRoute route{r + 1, kGarageBase + r % kGarages, {}};
        int clock = 6 * 3600 + (r % 30) * 60;
        for (int k = 0; k < kRunsPerRoute; ++k) {
            const int first = stop++;
            const int last = kSchoolBase + school(random);
            const int length = 20 * 60 + minutes(random) * 60;
            route.runs.push_back(
                {QStringLiteral("R%1-%2").arg(r).arg(k), first, last, clock, clock + length});
            endpoints.push_back(first);
            clock += length + minutes(random) * 60;
        }
        d.routes.push_back(std::move(route));
    }
    for (int s = 0; s < kSchools; ++s) {
        endpoints.push_back(kSchoolBase + s);
    }
    for (int dest = 0; dest < kGarages + kSchools; ++dest) {
        const int destId = dest < kGarages ? kGarageBase + dest : kSchoolBase + dest - kGarages;
        for (int endpoint : endpoints) {
            const double m = endpoint == destId ? 0.0 : minutes(random) + 0.5;
            d.matrix.emplace_back(destId, endpoint, m, m / 2.0);
        }
    }
    return d;
}

const District& district() {
    static const District d = makeDistrict();
    return d;
}

TravelTable tableOf(const District& d) {
    TravelTable table;
    for (const auto& [dest, endpoint, m, miles] : d.matrix) {
        table.add(dest, endpoint, m, miles);
    }
    return table;
}

void BM_TravelTableFromMatrix(benchmark::State& state) {
    const District& d = district();
    for (auto _ : state) {
        TravelTable table = tableOf(d);
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["rows"] = static_cast<double>(d.matrix.size());
}
BENCHMARK(BM_TravelTableFromMatrix)->Unit(benchmark::kMillisecond);

void BM_DeadHeadOfAllRoutes(benchmark::State& state) {
    const District& d = district();
    const TravelTable table = tableOf(d);
    for (auto _ : state) {
        DistrictDeadHead result = calcAllRoutesDeadHead(d.routes, 20, table);
        benchmark::DoNotOptimize(result.failedRoutes);
    }
    state.counters["runs"] = kRoutes * kRunsPerRoute;
}
BENCHMARK(BM_DeadHeadOfAllRoutes)->Unit(benchmark::kMillisecond);

}  // namespace
