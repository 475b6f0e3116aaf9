// The run windows on the shared large district (100,000 students): opening a run in the editor must stay
// within 100 ms; Find Now listing every run within 1.5 times the bare query, which steps the rows of the same
// statement without building anything and is timed beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/runs/run_program_options.h"
#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "foundation/context.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/search/run_search_query.h"
#include "runs/search/run_search_window.h"

namespace {

struct LargeRunDistrict {
    zv::bench::BenchDistrict district{zv::bench::runProgramOptions()};
    zv::AppContext& ctx = district.ctx;
    zv::runs::RunProgramState state;
    QString longestRun;
    QVariant regenerate;  // the longest run's mark for tracing, given back at the end
    LargeRunDistrict() {
        if (!district.ready) {
            std::fprintf(stderr,
                         "no large district in %s: make it with zivavid-install --demo --students 100000\n",
                         qPrintable(zv::bench::districtFolder()));
            std::exit(1);
        }
        ctx.errorHandlingOn = false;
        longestRun = ctx.zivavid
                         ->scalar(
                             "SELECT RUN FROM STOP_RIDEKIND WHERE RUN IS NOT NULL GROUP BY RUN ORDER BY "
                             "COUNT(*) DESC LIMIT 1")
                         .toString();
        regenerate =
            ctx.zivavid->scalar(zv::db::Sql("SELECT REGENERATE FROM RUN WHERE RUN = ?", {longestRun}));
    }
    ~LargeRunDistrict() {
        ctx.zivavid->execute(
            zv::db::Sql("UPDATE RUN SET REGENERATE = ? WHERE RUN = ?", {regenerate, longestRun}));
    }
};

LargeRunDistrict& district() {
    static LargeRunDistrict d;
    return d;
}

void BareRunQuery(benchmark::State& state) {
    auto& d = district();
    const auto query = std::get<zv::runs::RunSearchQuery>(zv::runs::buildRunSearch({}));
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        d.ctx.zivavid->forEach(query.selection, [&](const zv::db::Row&) { ++rows; });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BareRunQuery)->Unit(benchmark::kMillisecond);

void RunSearchListsAllRuns(benchmark::State& state) {
    auto& d = district();
    zv::runs::RunSearchWindow window(d.ctx);
    auto* list = zv::ui::find<zv::ui::MultiColumnList>(&window, QStringLiteral("RunList"));
    const auto query = std::get<zv::runs::RunSearchQuery>(zv::runs::buildRunSearch({}));
    zv::bench::timeBesideBare(
        state, [&] { window.cmdSearch_Click(); },
        [&] { d.ctx.zivavid->forEach(query.selection, [](const zv::db::Row&) {}); });
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(RunSearchListsAllRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(zv::bench::repeated<5>);

// Arg 1: the run is not marked for tracing, so CheckRun runs its checks as the editor opens.
void OpenRunInEditor(benchmark::State& state) {
    auto& d = district();
    d.ctx.zivavid->execute(zv::db::Sql("UPDATE RUN SET REGENERATE = ? WHERE RUN = ?",
                                       {state.range(0) != 0 ? 0 : 1, d.longestRun}));
    int stops = 0;
    for (auto _ : state) {
        auto* editor = zv::runs::RunEditorWindow::open(d.ctx, d.state, d.longestRun);
        stops = zv::ui::find<zv::ui::MultiColumnList>(editor, QStringLiteral("StopList"))->rowCount();
        state.PauseTiming();
        delete editor;
        state.ResumeTiming();
    }
    state.counters["stops"] = stops;
}
BENCHMARK(OpenRunInEditor)->ArgName("checks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
