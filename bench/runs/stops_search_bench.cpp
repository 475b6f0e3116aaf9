// A stop search that lists every stop of the shared large district (100,000 students): the window's "Find
// Now", filling its list, must stay within twice the bare query plus 50 ms. The bare query steps the
// same statement's rows without building anything.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "bench/runs/run_program_options.h"
#include "bench/support/bench_district.h"
#include "foundation/context.h"
#include "platform/ui/controls.h"
#include "runs/stops/stop_search_window.h"
#include "runs/stops/work_with_stops_window.h"
#include "runs/store/stop_search_query.h"

namespace {

struct LargeDistrict {
    zv::bench::BenchDistrict district{zv::bench::runProgramOptions()};
    zv::AppContext& ctx = district.ctx;
    LargeDistrict() {
        if (!district.ready) {
            std::fprintf(stderr,
                         "no large district in %s: make it with zivavid-install --demo --students 100000\n",
                         qPrintable(zv::bench::districtFolder()));
            std::exit(1);
        }
        ctx.errorHandlingOn = false;
    }
};

LargeDistrict& district() {
    static LargeDistrict d;
    return d;
}

// Every stop: nothing typed, "Active Only" off.
zv::runs::StopCriteria allStops(bool tripTypes) {
    zv::runs::StopCriteria c;
    c.activeOnly = false;
    c.ridekindsBox = tripTypes ? 1 : 0;
    return c;
}

void BareStopQuery(benchmark::State& state) {
    auto& d = district();
    const zv::db::Sql sql = zv::runs::buildStopSearch(allStops(state.range(0) != 0), {});
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        d.ctx.zivavid->forEach(sql, [&](const zv::db::Row&) { ++rows; });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BareStopQuery)->ArgName("tripTypes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void StopSearchListsAllStops(benchmark::State& state) {
    auto& d = district();
    zv::runs::StopSearchWindow window(d.ctx, {zv::runs::StopSearchMode::Maintenance});
    zv::ui::find<zv::ui::CheckBox>(&window, QStringLiteral("chkActive"))->setTickedByCode(false);
    zv::ui::find<zv::ui::CheckBox>(&window, QStringLiteral("chkRIDEKINDS"))
        ->setTickedByCode(state.range(0) != 0);
    auto* list = zv::ui::find<zv::ui::MultiColumnList>(&window, QStringLiteral("lstStop"));
    for (auto _ : state) {
        window.cmdSearch_Click();
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(StopSearchListsAllStops)->ArgName("tripTypes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
