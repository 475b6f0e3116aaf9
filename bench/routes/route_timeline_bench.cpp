// The time lines on a copy of the large district (1,986 runs on 486 routes), so that no other benchmark
// reads what these write: opening the run time line on every run and the route time line on every route,
// drawn, each within 300 ms; a drop of a run onto another route (its stops re-timed, both routes' dead head
// calculated again, their rows read and drawn again) beside its bare work, the run's UPDATE committed and
// the time line's query stepped through; printing every route to a PDF within 5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "routes/route_program.h"
#include "routes/search/route_search_query.h"
#include "routes/timeline/route_timeline_window.h"
#include "runs/search/run_search_query.h"
#include "runs/timeline/run_timeline_window.h"

namespace {

using namespace zv;

StartOptions benchOptions() {
    StartOptions options = routes::routeStartOptions();
    options.takesUserId = false;  // no user: every right is granted
    return options;
}

struct TimeLineDistrict {
    bench::CountedMessages messages;
    bench::BenchDistrict district{benchOptions()};  // a copy of its own
    routes::RouteProgramState state;

    TimeLineDistrict() {
        if (!district.ready) {
            return;
        }
        const auto query = std::get<routes::RouteSearchQuery>(routes::buildRouteSearch({}));
        state.routeSelectionSql = query.selection;
        state.routeTimeLineSql = query.timeLine;
    }
    static TimeLineDistrict& get() {
        static std::unique_ptr<TimeLineDistrict> d;
        if (!d) {
            d = std::make_unique<TimeLineDistrict>();
            qAddPostRoutine([] { d.reset(); });
        }
        return *d;
    }
};

void drawn(QWidget& window, ui::ScheduleChart& chart) {
    window.show();
    chart.viewport()->repaint();
}

void OpenRunTimeLineOnEveryRun(benchmark::State& state) {
    auto& d = TimeLineDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    const auto query = std::get<runs::RunSearchQuery>(runs::buildRunSearch({}));
    std::size_t runs = 0;
    for (auto _ : state) {
        runs::timeline::RunTimeLineWindow window(d.district.ctx, query.schoolSelection);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        drawn(window, window.chart());
        runs = window.data().runs.size();
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(OpenRunTimeLineOnEveryRun)->Unit(benchmark::kMillisecond);

void OpenRouteTimeLineOnEveryRoute(benchmark::State& state) {
    auto& d = TimeLineDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    std::size_t runs = 0, routes = 0;
    for (auto _ : state) {
        routes::RouteTimeLineWindow window(d.district.ctx, d.state);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        drawn(window, window.chart());
        runs = window.data().runs.size();
        routes = window.routes().size();
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["routes"] = static_cast<double>(routes);
}
BENCHMARK(OpenRouteTimeLineOnEveryRoute)->Unit(benchmark::kMillisecond);

// The first run bar of the first row, dropped 20 minutes later on the second row's route.
std::optional<ui::ScheduleDrop> firstRunOntoSecondRoute(const ui::ScheduleChart& chart) {
    if (chart.rowCount() < 2) {
        return std::nullopt;
    }
    for (int b = 0; b < chart.barCount(0); ++b) {
        const ui::ScheduleBar& bar = chart.bar(0, b);
        if (runs::timeline::barData(bar).kind == runs::timeline::BarKind::Run) {
            return ui::ScheduleDrop{0, b, 1, bar.startMinute + 20, bar.endMinute + 20};
        }
    }
    return std::nullopt;
}

void DropRunOntoAnotherRoute(benchmark::State& state) {
    auto& d = TimeLineDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    // One time line open the whole while, as a person drags run after run on it.
    routes::RouteTimeLineWindow window(d.district.ctx, d.state);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    drawn(window, window.chart());
    db::Connection& z = d.district.routing();
    int moved = 0;
    bool refused = false;
    bench::timeBesideBare(
        state,
        [&] {
            const auto drop = firstRunOntoSecondRoute(window.chart());
            if (!drop || !window.dropBar(*drop)) {
                refused = true;
                return;
            }
            window.chart().viewport()->repaint();
            ++moved;
        },
        [&] {
            // The run's UPDATE, committed, and the time line's query stepped through.
            const auto drop = firstRunOntoSecondRoute(window.chart());
            if (!drop) {
                return;
            }
            const QString run = runs::timeline::barData(window.chart().bar(drop->fromRow, drop->bar)).runId;
            db::Transaction tx(z);
            z.execute(
                db::Sql("UPDATE RUN SET ENDTIME = ENDTIME, STARTTIME = STARTTIME, INT_ROUTEID = INT_ROUTEID "
                        "WHERE RUN = ?",
                        {run}));
            tx.commit();
            std::int64_t rows = 0;
            z.forEach(d.state.routeTimeLineSql, [&](const db::Row&) { ++rows; });
            benchmark::DoNotOptimize(rows);
        });
    if (refused) {
        state.SkipWithError("a drop was refused or found no run bar");
        return;
    }
    state.counters["moved"] = moved;
}
BENCHMARK(DropRunOntoAnotherRoute)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Apply(bench::repeated<5>);

void PrintAllRoutesToPdf(benchmark::State& state) {
    auto& d = TimeLineDistrict::get();
    if (!bench::ready(state, d.district)) {
        return;
    }
    routes::RouteTimeLineWindow window(d.district.ctx, d.state);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTemporaryDir dir;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString file = dir.filePath(QStringLiteral("routes.pdf"));
        {
            QPdfWriter pdf(file);
            pdf.setPageOrientation(QPageLayout::Landscape);
            window.chart().print(pdf, {.title = QStringLiteral("All routes")});
        }
        bytes = QFileInfo(file).size();
    }
    state.counters["rows"] = window.chart().rowCount();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PrintAllRoutesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
