// A stop search that lists every stop of the large district (100,000 students): the window's "Find
// Now", filling its list, must stay within 1.5 times the bare query, which steps the same statement's
// rows without building anything and is timed beside it.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "bench/runs/run_program_options.h"
#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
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
    const zv::db::Sql sql = zv::runs::buildStopSearch(allStops(state.range(0) != 0), {});
    zv::bench::timeBesideBare(
        state, [&] { window.cmdSearch_Click(); },
        [&] { d.ctx.zivavid->forEach(sql, [](const zv::db::Row&) {}); });
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(StopSearchListsAllStops)
    ->ArgName("tripTypes")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(zv::bench::repeated<5>);

// A heading click on the list of every stop of every trip type: by stop id, and by stop time, whose
// texts the list makes from the stored times as it sorts.
void StopSearchSortsAllStops(benchmark::State& state) {
    auto& d = district();
    zv::runs::StopSearchWindow window(d.ctx, {zv::runs::StopSearchMode::Maintenance});
    zv::ui::find<zv::ui::CheckBox>(&window, QStringLiteral("chkActive"))->setTickedByCode(false);
    zv::ui::find<zv::ui::CheckBox>(&window, QStringLiteral("chkRIDEKINDS"))->setTickedByCode(true);
    auto* list = zv::ui::find<zv::ui::MultiColumnList>(&window, QStringLiteral("lstStop"));
    window.cmdSearch_Click();
    bool ascending = true;
    for (auto _ : state) {
        list->sortByColumn(static_cast<int>(state.range(0)),
                           ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(StopSearchSortsAllStops)->ArgName("column")->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
