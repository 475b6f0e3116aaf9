// A bell change of every run of an installation (2,000 runs on the large demo district), as "Change Bell
// Times" does it: every run in one transaction, its stops re-timed, then the dead head of all routes; with
// the disk quiet and with another program writing and syncing a file beside it all the while.
//
//     zivavid-install --dir /tmp/gl --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR bench_runs --benchmark_filter=BellChange
//
// The installation's files are copied first, so it is left as it was.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <variant>

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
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
int changeEveryBell(db::Connection& zivavid, const std::vector<runs::BellGroup>& groups, int shiftMinutes) {
    runs::BellChangePlan plan;
    for (std::size_t row = 0; row < groups.size(); ++row) {
        const int newBell = runs::wrapDay(groups[row].bellTime.value_or(8 * 3600) + shiftMinutes * 60LL);
        plan.groups.push_back({static_cast<int>(row), newBell});
    }
    return runs::changeBellTimes(zivavid, plan, groups, QDateTime::currentDateTime());
}

// Another program keeping the disk busy: it writes a megabyte beside the database and syncs it, again
// and again, until it is stopped.
class BusyDisk {
public:
    explicit BusyDisk(const QString& folder) : m_path((folder + QStringLiteral("/busy.bin")).toStdString()) {
        m_thread = std::thread([this] {
            std::vector<char> block(1 << 20, 'x');
            while (!m_stop) {
                if (FILE* f = std::fopen(m_path.c_str(), "wb")) {
                    std::fwrite(block.data(), 1, block.size(), f);
                    std::fflush(f);
                    ::fsync(::fileno(f));
                    std::fclose(f);
                }
            }
        });
    }
    ~BusyDisk() {
        m_stop = true;
        m_thread.join();
        std::remove(m_path.c_str());
    }

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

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
    std::optional<BusyDisk> busy;
    if (state.range(1) != 0) {
        busy.emplace(copy->dir.path());
    }
    for (auto _ : state) {
        // The groups are read at each press, as the window reads them when it opens.
        const auto groups = runs::buildBellGroups(runs::readBellSelection(*copy->zivavid, selection));
        changed = changeEveryBell(*copy->zivavid, groups, shift);
        if (withDeadHead) {
            runs::recalculateAllRoutesDeadHead(*copy->zivavid, *copy->deadCross,
                                               QDateTime::currentDateTime());
        }
        shift = -shift;
    }
    state.counters["runs"] = changed;
}
BENCHMARK(BM_BellChangeOfAllRuns)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"deadHead", "busyDisk"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(bench::repeated<3>);

}  // namespace
