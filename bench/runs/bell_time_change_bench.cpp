// A bell change of every run of an installation (2,000 runs on the large demo district), as "Change Bell
// Times" does it: each run in its own transaction, its stops re-timed, then the dead head of all routes.
//
//     zivavid-install --dir /tmp/gl --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR bench_runs --benchmark_filter=BellChange
//
// The installation's files are copied first, so it is left as it was.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <variant>

#include "bench/support/bench_district.h"
#include "runs/groups/all_routes_dead_head.h"
#include "runs/groups/bell_time_store.h"
#include "runs/search/run_search_query.h"

namespace {

using namespace zv;

struct Copy {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> zivavid, deadCross;
    bool ok = false;
};

std::unique_ptr<Copy> copyInstallation() {
    auto copy = std::make_unique<Copy>();
    const QString root = bench::districtFolder();
    const QString routing = root + QStringLiteral("/data/zivavid.mdb");
    const QString dead = root + QStringLiteral("/data/DEADCROSS.mdb");
    if (!QFile::exists(routing) || !QFile::exists(dead)) {
        return copy;
    }
    QFile::copy(routing, copy->dir.filePath(QStringLiteral("zivavid.mdb")));
    QFile::copy(dead, copy->dir.filePath(QStringLiteral("DEADCROSS.mdb")));
    copy->zivavid = db::Connection::open(copy->dir.filePath(QStringLiteral("zivavid.mdb")));
    copy->deadCross = db::Connection::open(copy->dir.filePath(QStringLiteral("DEADCROSS.mdb")));
    copy->ok = true;
    return copy;
}

// Every group's bell moves by five minutes, forth and back on alternate iterations.
void changeEveryBell(db::Connection& zivavid, const std::vector<runs::BellGroup>& groups, int shiftMinutes,
                     int* changed) {
    const runs::BellChangeChoices choices;
    const QDateTime now = QDateTime::currentDateTime();
    for (const runs::BellGroup& g : groups) {
        const int newBell = runs::wrapDay(g.bellTime.value_or(8 * 3600) + shiftMinutes * 60LL);
        for (const QString& run : g.runs) {
            *changed += runs::changeRunBell(zivavid, run, newBell, choices, now) ? 1 : 0;
        }
    }
}

void BM_BellChangeOfAllRuns(benchmark::State& state) {
    auto copy = copyInstallation();
    if (!copy->ok) {
        state.SkipWithError("no installation at ZIVAVID_BENCH_DIR");
        return;
    }
    const db::Sql selection = std::get<runs::RunSearchQuery>(runs::buildRunSearch({})).schoolSelection;
    int changed = 0;
    int shift = 5;
    const bool withDeadHead = state.range(0) != 0;
    for (auto _ : state) {
        // The groups are read at each press, as the window reads them when it opens.
        const auto groups = runs::buildBellGroups(runs::readBellSelection(*copy->zivavid, selection));
        changed = 0;
        changeEveryBell(*copy->zivavid, groups, shift, &changed);
        if (withDeadHead) {
            runs::recalculateAllRoutesDeadHead(*copy->zivavid, *copy->deadCross,
                                               QDateTime::currentDateTime());
        }
        shift = -shift;
    }
    state.counters["runs"] = changed;
}
BENCHMARK(BM_BellChangeOfAllRuns)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("deadHead")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
