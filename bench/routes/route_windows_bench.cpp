// The route windows on a copy of the large district (100,000 students), so that no other benchmark reads
// what these write. Opening the busiest route with its runs and warnings, its conflict check and run
// checks included, beside its bare work (the same rows read and the checks' statements run, one commit),
// and its checks alone beside their statements; Find Now listing every route, and the runs-of-a-route
// search listing every free run, within twice their bare queries plus 50 ms (a bare query steps the rows
// of the same statement without building anything); adding 20 runs to a route, each checked against the
// route's vehicle, within 1 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "platform/ui/controls.h"
#include "routes/editor/route_editor_window.h"
#include "routes/editor/route_store.h"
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
    bench::BenchDistrict district{benchOptions()};  // a copy of its own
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

// The checks' own statements on the route's runs: the runs listed, the district and vehicle rows read once,
// each run's row, stops and riders' needs read, and the conflict and check rows written in one transaction,
// one commit.
void bareRouteChecks(db::Connection& z, qint64 key) {
    std::int64_t rows = 0;
    const auto step = [&](const db::Sql& sql) { z.forEach(sql, [&](const db::Row&) { ++rows; }); };
    QStringList runs;
    z.forEach(db::Sql("SELECT * FROM RUN WHERE INT_ROUTEID = ? ORDER BY time(STARTTIME), time(ENDTIME), "
                      "time(BELLTIME), RUN",
                      {key}),
              [&](const db::Row& row) { runs << row.text("RUN"); });
    step(db::Sql("SELECT * FROM DISTRICT LIMIT 1"));
    step(db::Sql("SELECT * FROM FLEETKIND_CAREFLAG"));
    db::Transaction tx(z);
    z.execute(db::Sql("DELETE FROM ROUTEWARNING WHERE INT_ROUTEID = ? AND WARNINGTYPE = 'BARE'", {key}));
    for (const QString& run : runs) {
        step(db::Sql("SELECT PICKUP, BELLTIME, CAPACITY, OVERFILL, FLEETKIND FROM RUN WHERE RUN = ?", {run}));
        step(db::Sql(
            "SELECT STOP.STOPID, STOP.STOPTYPE, STOP.RIGHTSIDE, SR.TIME_AT_STOP, SR.NUM_STUDENTS, "
            "SR.LOAD_TIME, SR.CUM_TIME, SR.INT_STOPID, SR.ID, SR.RUN_PICKUP_SIDE FROM STOP_RIDEKIND AS SR "
            "INNER JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID WHERE SR.RUN = ? ORDER BY SR.RUNSEQ, SR.ID",
            {run}));
        step(
            db::Sql("SELECT SR.ID, SC.CAREFLAG_CODE, COUNT(*) AS N FROM STOP_RIDEKIND AS SR "
                    "INNER JOIN STU_ADDR_RIDEKIND AS A ON A.INT_STOPID = SR.INT_STOPID AND A.RIDEKIND = "
                    "SR.RIDEKIND INNER JOIN STU_CAREFLAG AS SC ON SC.INT_STUID = A.INT_STUID "
                    "WHERE SR.RUN = ? GROUP BY SR.ID, SC.CAREFLAG_CODE ORDER BY SR.ID, SC.CAREFLAG_CODE",
                    {run}));
        z.execute(db::Sql("DELETE FROM RUNWARNING WHERE RUN = ? AND WarningType = 'BARE'", {run}));
        z.execute(db::Sql("UPDATE RUN SET TOTAL_STUDENTS = TOTAL_STUDENTS WHERE RUN = ?", {run}));
    }
    tx.commit();
    benchmark::DoNotOptimize(rows);
}

// What opening the busiest route reads besides: the combos' rows, its ROUTE row and its warnings.
void bareRouteOpening(AppContext& ctx, const QString& routeId, qint64 key) {
    std::int64_t rows = 0;
    const auto step = [&](db::Connection& c, const db::Sql& sql) {
        c.forEach(sql, [&](const db::Row&) { ++rows; });
    };
    db::Connection& z = *ctx.zivavid;
    step(z, db::Sql("SELECT PATHCLAN, DESCRIPTION FROM PATHCLAN ORDER BY PATHCLAN"));
    step(z, db::Sql("SELECT AREAMARK, DESCRIPTION FROM AREAMARK WHERE ACTIVE <> 0 ORDER BY AREAMARK"));
    for (int combo = 0; combo < 2; ++combo) {  // driver and aide
        step(*ctx.trip,
             db::Sql("SELECT EMPNUM, LASTNAME, FIRSTNAME FROM EMPLOYEE ORDER BY LASTNAME, FIRSTNAME"));
    }
    step(*ctx.trip, db::Sql("SELECT VEHICLE, VEHDESC FROM VEHICLE ORDER BY VEHICLE"));
    step(z,
         db::Sql("SELECT STOPID, DESCRIPTION, INT_STOPID FROM STOP WHERE STOPTYPE = 'GARAGE' AND ACTIVE <> 0 "
                 "ORDER BY STOPID"));
    step(z, db::Sql("SELECT * FROM ROUTE WHERE ROUTEID = ?", {routeId}));
    bareRouteChecks(z, key);
    step(z,
         db::Sql("SELECT WARNINGDATETIME, WARNINGTYPE, WARNINGTEXT FROM ROUTEWARNING WHERE INT_ROUTEID = ? "
                 "ORDER BY WARNINGDATETIME DESC, ID DESC",
                 {key}));
    benchmark::DoNotOptimize(rows);
}

void OpenRouteInEditor(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    int runs = 0;
    bool failed = false;
    bench::timeBesideBare(
        state,
        [&] {
            auto* editor = routes::RouteEditorWindow::open(d.district.ctx, d.state, d.busiestRoute);
            if (editor == nullptr) {
                failed = true;
                return;
            }
            runs = static_cast<int>(editor->listedRuns().size());
            delete editor;
        },
        [&] { bareRouteOpening(d.district.ctx, d.busiestRoute, d.busiestKey); });
    if (failed || runs == 0) {
        state.SkipWithError("the busiest route did not open with its runs");
        return;
    }
    state.counters["runs"] = runs;
}
BENCHMARK(OpenRouteInEditor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Apply(bench::repeated<5>);

// The conflict check and every run's checks of the busiest route, as its opening makes them, in one
// transaction, beside the checks' own statements.
void ChecksOfARouteOpening(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    db::Connection& z = d.district.routing();
    const std::vector<routes::ListedRouteRun> listed = routes::readRouteRuns(z, d.busiestKey);
    std::vector<routes::ListedRun> runs;
    QStringList ids;
    for (const routes::ListedRouteRun& r : listed) {
        runs.push_back(r.run);
        ids << r.run.runId;
    }
    const auto route = routes::readRouteByKey(z, d.busiestKey);
    if (!route || runs.empty()) {
        state.SkipWithError("the busiest route has no runs");
        return;
    }
    bench::timeBesideBare(
        state,
        [&] {
            db::Transaction tx(z);
            routes::storeRouteConflicts(z, d.busiestKey, runs, QStringLiteral("2026-01-01 07:00:00"));
            benchmark::DoNotOptimize(routes::checkRouteRunsInTransaction(
                d.district.ctx, d.busiestKey, route->vehicle, ids, QStringLiteral("2026-01-01 07:00:00")));
            tx.commit();
        },
        [&] { bareRouteChecks(z, d.busiestKey); });
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(ChecksOfARouteOpening)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Apply(bench::repeated<5>);

// The route editor on a new route: the window and its combos, without a route to read or check.
void OpenNewRouteInEditor(benchmark::State& state) {
    auto& d = RouteDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    for (auto _ : state) {
        delete routes::RouteEditorWindow::open(d.district.ctx, d.state, QString());
    }
}
BENCHMARK(OpenNewRouteInEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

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
