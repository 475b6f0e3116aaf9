// The student search's Find Now on the large demo district, against its bare query: the same SQL
// stepped through without building a list. Make the district first (the search does not change it):
//
//     build/bin/zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR build/bin/bench_students --benchmark_filter=Search
//
// BM_SearchWindow is the whole click: the criteria read from the window, the query built, the list's
// own query (its columns over the search's FROM part) run, its rows made and shown (at most 32,768;
// a longer result is cut with a message, answered here at once). BM_SearchBareQuery steps through
// every row of the kept search, BM_SearchBareListQuery through as many as the list takes.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>

#include "bench/support/bench_district.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/search/student_list_layouts.h"
#include "students/search/student_program.h"
#include "students/search/student_search_window.h"

namespace {

using namespace zv;

struct SearchDistrict {
    bench::CountedMessages messages;  // every message is answered at once, as OK
    bench::BenchDistrict district{students::studentsStartOptions()};
    std::unique_ptr<students::StudentSearchWindow> window;

    SearchDistrict() {
        if (district.ready) {
            window = std::make_unique<students::StudentSearchWindow>(district.ctx,
                                                                     students::StudentSearchActions{});
        }
    }
    // One district for all the searches, closed with the application (its window needs it).
    static SearchDistrict& get() {
        static std::unique_ptr<SearchDistrict> district;
        if (!district) {
            district = std::make_unique<SearchDistrict>();
            qAddPostRoutine([] { district.reset(); });
        }
        return *district;
    }
};

// The searches measured: 0 every active student by name, 1 one school, 2 every trip, 3 a name prefix.
void setCriteria(students::StudentSearchWindow& w, int which) {
    w.cmdReset_Click();
    switch (which) {
        case 1: {
            auto* schools = w.findChild<ui::MultiColumnList*>(QStringLiteral("lstSchool"));
            schools->setSelected(0, true);
            break;
        }
        case 2:
            w.findChild<ui::CheckBox*>(QStringLiteral("chkRIDEKINDS"))->setTickedByCode(true);
            break;
        case 3:
            w.findChild<QLineEdit*>(QStringLiteral("txtLASTNAME"))->setText(QStringLiteral("SM"));
            break;
        default:
            break;
    }
}

const char* const SearchNames[] = {"all active", "one school", "every trip", "last name SM"};

void BM_SearchWindow(benchmark::State& state) {
    SearchDistrict& d = SearchDistrict::get();
    if (!d.window) {
        state.SkipWithError("no large district in ZIVAVID_BENCH_DIR");
        return;
    }
    setCriteria(*d.window, static_cast<int>(state.range(0)));
    auto* list = d.window->findChild<ui::MultiColumnList*>(QStringLiteral("lstStudent"));
    for (auto _ : state) {
        d.window->cmdSearch_Click();
        benchmark::DoNotOptimize(list->rowCount());
    }
    state.SetLabel(SearchNames[state.range(0)]);
    state.counters["rows"] = list->rowCount();
}

void bareQuery(benchmark::State& state, bool listLimit) {
    SearchDistrict& d = SearchDistrict::get();
    if (!d.window) {
        state.SkipWithError("no large district in ZIVAVID_BENCH_DIR");
        return;
    }
    setCriteria(*d.window, static_cast<int>(state.range(0)));
    d.window->cmdSearch_Click();
    db::Sql sql = d.window->keptSearch()->sql();
    if (listLimit) {
        sql.text += QStringLiteral(" LIMIT %1").arg(students::MaxListRows + 1);
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        d.district.ctx.zivavid->forEach(sql, [&](const db::Row&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(SearchNames[state.range(0)]);
    state.counters["rows"] = rows;
}

void BM_SearchBareQuery(benchmark::State& state) {
    bareQuery(state, false);
}

void BM_SearchBareListQuery(benchmark::State& state) {
    bareQuery(state, true);
}

BENCHMARK(BM_SearchWindow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBareQuery)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBareListQuery)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
