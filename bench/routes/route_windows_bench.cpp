// The route windows on the large district (100,000 students). Opening a route with its runs and warnings,
// its conflict check and run checks included, must stay within 100 ms; Find Now listing every route, and
// the runs-of-a-route search listing every free run, within twice their bare queries plus 50 ms (a bare
// query steps the rows of the same statement without building anything); adding 20 runs to a route, each
// checked against the route's vehicle, within 1 s. The district is changed only inside a transaction
// that is rolled back, and the route's warnings are put back after each add.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bench/support/bench_district.h"
#include "platform/ui/controls.h"
#include "routes/editor/route_editor_window.h"
#include "routes/runs/route_runs_store.h"
#include "routes/runs/route_runs_window.h"
#include "routes/search/route_search_query.h"
#include "routes/search/route_search_window.h"

namespace {

using namespace zv;

StartOptions benchOptions() {
    StartOptions options = routes::routeStartOptions();
    options.takesUserId = false;  // no user: every right is granted
    return options;
}

struct RouteDistrict {
    bench::CountedMessages messages;
    bench::BenchDistrict district{benchOptions()};
    routes::RouteProgramState state;
    QString busiestRoute;
    qint64 busiestKey = 0;

    RouteDistrict() {
        if (!district.ready) {
            return;
        }
        const auto row = district.routing().firstRow(
            "SELECT ROUTE.ROUTEID, ROUTE.INT_ROUTEID FROM ROUTE JOIN RUN ON RUN.INT_ROUTEID = "
            "ROUTE.INT_ROUTEID "
            "GROUP BY ROUTE.INT_ROUTEID ORDER BY COUNT(*) DESC, ROUTE.ROUTEID LIMIT 1");
        if (row) {
            busiestRoute = row->text("ROUTEID");
            busiestKey = row->integer("INT_ROUTEID");
        }
    }
    static RouteDistrict& get() {
        static std::unique_ptr<RouteDistrict> d;
        if (!d) {
            d = std::make_unique<RouteDistrict>();
            qAddPostRoutine([] { d.reset(); });
        }
        return *d;
    }
};

void BareRouteQuery(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    const auto query = std::get<routes::RouteSearchQuery>(routes::buildRouteSearch({}));
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        d.district.routing().forEach(query.list, [&](const db::Row&) { ++rows; });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BareRouteQuery)->Unit(benchmark::kMillisecond);

void RouteSearchListsAllRoutes(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    routes::RouteSearchWindow window(d.district.ctx);
    auto* list = ui::find<ui::MultiColumnList>(&window, QStringLiteral("RouteList"));
    for (auto _ : state) {
        window.cmdSearch_Click();
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(RouteSearchListsAllRoutes)->Unit(benchmark::kMillisecond);

void OpenRouteInEditor(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    int runs = 0;
    for (auto _ : state) {
        auto* editor = routes::RouteEditorWindow::open(d.district.ctx, d.state, d.busiestRoute);
        runs = static_cast<int>(editor->listedRuns().size());
        state.PauseTiming();
        delete editor;
        state.ResumeTiming();
    }
    state.counters["runs"] = runs;
}
BENCHMARK(OpenRouteInEditor)->Unit(benchmark::kMillisecond);

// The free runs: every run taken off its route inside a transaction that the benchmark rolls back.
struct FreeRuns {
    db::Transaction tx;
    explicit FreeRuns(RouteDistrict& d, int count) : tx(d.district.routing()) {
        d.district.routing().execute(db::Sql(
            "UPDATE RUN SET INT_ROUTEID = NULL WHERE RUN IN (SELECT RUN FROM RUN WHERE INT_ROUTEID <> ? "
            "ORDER BY RUN LIMIT ?)",
            {d.busiestKey, count}));
    }
};

void BareFreeRunQuery(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    FreeRuns free(d, 1000000);
    routes::FreeRunCriteria criteria;
    criteria.sort = {{{"StartTime"}, {"EndTime"}, {"Run"}}};
    const db::Sql query = routes::freeRunQuery(criteria, routes::runColumnNames(d.district.routing()));
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        d.district.routing().forEach(query, [&](const db::Row&) { ++rows; });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BareFreeRunQuery)->Unit(benchmark::kMillisecond);

void RunsOfARouteListsAllFreeRuns(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    std::unique_ptr<routes::RouteEditorWindow> editor(
        routes::RouteEditorWindow::open(d.district.ctx, d.state, d.busiestRoute));
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    FreeRuns free(d, 1000000);
    routes::RouteRunsWindow window(d.district.ctx, d.state, editor.get());
    auto* list = ui::find<ui::MultiColumnList>(&window, QStringLiteral("RunList"));
    for (auto _ : state) {
        window.Search_Click();
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(RunsOfARouteListsAllFreeRuns)->Unit(benchmark::kMillisecond);

void AddTwentyRunsToARoute(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    std::unique_ptr<routes::RouteEditorWindow> editor(
        routes::RouteEditorWindow::open(d.district.ctx, d.state, d.busiestRoute));
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    for (auto _ : state) {
        state.PauseTiming();
        FreeRuns free(d, 20);  // rolled back after the add: the runs go back to their routes
        routes::RouteRunsWindow window(d.district.ctx, d.state, editor.get());
        window.Search_Click();
        auto* found = ui::find<ui::MultiColumnList>(&window, QStringLiteral("RunList"));
        for (int r = 0; r < found->rowCount(); ++r) {
            found->setSelected(r, true);
        }
        state.ResumeTiming();
        window.AddRun_Click();
        state.PauseTiming();
        state.counters["runs"] =
            ui::find<ui::MultiColumnList>(&window, QStringLiteral("Route_RunList"))->rowCount();
        state.ResumeTiming();
    }
}
BENCHMARK(AddTwentyRunsToARoute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
