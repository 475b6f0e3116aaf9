// A group solve of runs of the large district through the real map and the real batch program, as
// "Group Solve" does it: the sweep, then each run handed to Mapdesk, traced, saved by Legmill and its work
// files swept before the next. Must stay within 0.5 s a run.
//
//     zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR bench_runs --benchmark_filter=GroupSolve
//
// The installation is copied first (its settings pointed at the copy), so it is left as it was.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/support/bench_district.h"
#include "foundation/connections.h"
#include "foundation/context.h"
#include "foundation/settings.h"
#include "runs/groups/group_solve_window.h"

namespace {

using namespace zv;

void GroupSolveOfRuns(benchmark::State& state) {
    const int runCount = static_cast<int>(state.range(0));
    if (!QFileInfo::exists(bench::builtProgram("Mapdesk")) ||
        !QFileInfo::exists(bench::builtProgram("Legmill")) ||
        !QFileInfo::exists(bench::builtProgram("Scratchsweep"))) {
        state.SkipWithError("Mapdesk, Legmill or Scratchsweep is not built");
        return;
    }
    const bench::DistrictCopy copy;
    if (!copy.ok()) {
        state.SkipWithError("set ZIVAVID_BENCH_DIR to an installation with the demo district");
        return;
    }
    qputenv("ZIVAVID_CONFIG_DIR", copy.folder().toUtf8());
    // The files as Legdesk opens them.
    AppContext ctx;
    ctx.errorHandlingOn = false;
    SetPaths(ctx);
    OpenZivavidDatabase(ctx, Databases::all());
    ctx.userId = QStringLiteral("ADMIN");

    // Runs spread over the district: every k-th run that has stops.
    QStringList runs;
    const int all = ctx.zivavid->scalar("SELECT COUNT(*) FROM RUN").toInt();
    const int step = std::max(1, all / std::max(1, runCount));
    ctx.zivavid->forEach(
        db::Sql(
            "SELECT RUN FROM (SELECT RUN, ROW_NUMBER() OVER (ORDER BY RUN) AS N FROM RUN WHERE EXISTS "
            "(SELECT 1 FROM STOP_RIDEKIND SR WHERE SR.RUN = RUN.RUN)) WHERE N % ? = 0 ORDER BY RUN LIMIT ?",
            {step, runCount}),
        [&](const db::Row& r) { runs << r.text("RUN"); });

    bench::BenchMapdesk map(copy.folder());
    if (!bench::mapAnswers(state, map, ctx)) {
        return;
    }

    int saved = 0, notSaved = 0, unfinished = 0;
    qint64 stops = 0;
    for (auto _ : state) {
        runs::GroupSolveWindow solve(ctx, runs);
        solve.ChangeIt_Click();
        QDeadlineTimer deadline(600000);
        while (solve.solving() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        unfinished += solve.solving() ? 1 : 0;
        saved += solve.savedRuns();
        notSaved += solve.notSavedRuns() + solve.skippedRuns();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    for (const QString& run : runs) {
        stops +=
            ctx.zivavid->scalar(db::Sql("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = ?", {run})).toInt();
    }
    state.counters["runs"] = static_cast<double>(runs.size());
    state.counters["stopsPerRun"] = runs.isEmpty() ? 0.0 : static_cast<double>(stops) / runs.size();
    state.counters["saved"] = saved;
    state.counters["notSaved"] = notSaved;
    state.counters["unfinished"] = unfinished;
    state.counters["msPerRun"] =
        benchmark::Counter(static_cast<double>(runs.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (unfinished > 0 || saved == 0) {
        state.SkipWithError(QStringLiteral("%1 group solves did not finish; %2 runs saved")
                                .arg(unfinished)
                                .arg(saved)
                                .toStdString()
                                .c_str());
    }
}
BENCHMARK(GroupSolveOfRuns)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
