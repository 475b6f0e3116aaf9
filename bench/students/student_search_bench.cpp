// The student search's Find Now on the large demo district, against its bare query: the same SQL
// stepped through without building a list. Make the district first (the search does not change it):
//
//     build/bin/zivavid-install --dir /tmp/sl --demo --students 100000
//     ZIVAVID_BENCH_DIR=/tmp/sl build/bin/bench_students --benchmark_filter=Search
//
// BM_SearchWindow is the whole click: the criteria read from the window, the query built, the list's
// own query (its columns over the search's FROM part) run, its rows made and shown (at most 32,768;
// a longer result is cut with a message, answered here at once). BM_SearchBareQuery steps through
// every row of the kept search, BM_SearchBareListQuery through as many as the list takes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include "foundation/startup.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/search/student_list_layouts.h"
#include "students/search/student_search_window.h"

namespace {

using namespace zv;

QString districtFolder() {
    const QString dir = qEnvironmentVariable("ZIVAVID_BENCH_DIR", QStringLiteral("/tmp/sl"));
    return QDir(dir).absolutePath() + u'/';
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_students";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Every message is answered at once, as OK.
class Silent final : public sys::MessageSink {
public:
    sys::Answer show(const sys::Message&) override { return sys::Answer::Ok; }
};

struct SearchDistrict {
    AppContext ctx;
    Silent silent;
    std::unique_ptr<students::StudentSearchWindow> window;

    SearchDistrict() {
        application();
        sys::setMessageSink(&silent);
        qputenv("ZIVAVID_CONFIG_DIR", districtFolder().toUtf8());
        ctx.endProcess = [](int) {};
        const StartOptions options{.programName = QStringLiteral("Students"),
                                   .title = QStringLiteral("Students"),
                                   .startupModule = QStringLiteral("mdlStudent"),
                                   .databases = Databases::firstFour(),
                                   .usesMap = true};
        if (QFile::exists(districtFolder() + QStringLiteral("route.ini")) &&
            prepareProgram(ctx, options, {}) == StartResult::Ready) {
            window = std::make_unique<students::StudentSearchWindow>(ctx, students::StudentSearchActions{});
        }
    }
    static SearchDistrict& get() {
        static SearchDistrict district;
        return district;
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
        d.ctx.zivavid->forEach(sql, [&](const db::Row&) { ++rows; });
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
