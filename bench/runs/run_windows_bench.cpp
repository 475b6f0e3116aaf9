// The run windows on the large district (100,000 students): opening a run in the editor must stay within
// 100 ms; Find Now listing every run within 1.5 times the bare query, which steps the rows of the same
// statement without building anything and is timed beside it.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/support/beside_bare.h"
#include "foundation/context.h"
#include "installation/demo/demo_district.h"
#include "installation/installer.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/search/run_search_query.h"
#include "runs/search/run_search_window.h"

namespace {

struct LargeRunDistrict {
    QTemporaryDir dir;
    zv::AppContext ctx;
    zv::runs::RunProgramState state;
    QString longestRun;
    LargeRunDistrict() {
        const zv::install::Layout layout =
            zv::install::createInstallation(dir.path() + QStringLiteral("/inst"));
        zv::install::fillDemoDistrict(layout, 100000);
        ctx.errorHandlingOn = false;
        ctx.paths.progPath = layout.folder(zv::install::Folder::Program) + QStringLiteral("/");
        ctx.zivavid = zv::db::Connection::open(layout.database(zv::install::DatabaseFile::Routing));
        ctx.work = zv::db::Connection::open(layout.database(zv::install::DatabaseFile::Work));
        ctx.trip = zv::db::Connection::open(layout.database(zv::install::DatabaseFile::Trip));
        longestRun = ctx.zivavid
                         ->scalar(
                             "SELECT RUN FROM STOP_RIDEKIND WHERE RUN IS NOT NULL GROUP BY RUN ORDER BY "
                             "COUNT(*) DESC LIMIT 1")
                         .toString();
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
BENCHMARK(RunSearchListsAllRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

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
