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
#include <QProcess>
#include <QTemporaryDir>

#include "bench/support/bench_district.h"
#include "foundation/connections.h"
#include "foundation/context.h"
#include "foundation/settings.h"
#include "runs/groups/group_solve_window.h"

namespace {

using namespace zv;

// Copies every file of the installation and points its settings and data sources at the copy.
bool copyInstallation(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) {
            return false;
        }
    }
    for (const QString& name :
         QDir(to).entryList({QStringLiteral("*.ini"), QStringLiteral("*.dsn")}, QDir::Files)) {
        QFile file(QDir(to).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        QByteArray text = file.readAll();
        file.close();
        text.replace(from.toUtf8() + '/', to.toUtf8() + '/');
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
            return false;
        }
    }
    return true;
}

void GroupSolveOfRuns(benchmark::State& state) {
    const int runCount = static_cast<int>(state.range(0));
    const QString root = QDir::cleanPath(bench::districtFolder());
    if (!QFileInfo::exists(bench::builtProgram("Mapdesk")) ||
        !QFileInfo::exists(bench::builtProgram("Legmill")) ||
        !QFileInfo::exists(bench::builtProgram("Scratchsweep"))) {
        state.SkipWithError("Mapdesk, Legmill or Scratchsweep is not built");
        return;
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("inst"));
    if (!QFileInfo::exists(root + QStringLiteral("/route.ini")) || !copyInstallation(root, copy)) {
        state.SkipWithError("set ZIVAVID_BENCH_DIR to an installation with the demo district");
        return;
    }
    qputenv("ZIVAVID_CONFIG_DIR", copy.toUtf8());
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

    QProcess map;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), copy);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    map.setProcessEnvironment(env);
    map.start(bench::builtProgram("Mapdesk"), {});
    QByteArray out;
    while (map.waitForStarted(10000) && !out.contains("Mapdesk ready") && map.waitForReadyRead(60000)) {
        out += map.readAllStandardOutput();
    }
    if (!out.contains("Mapdesk ready")) {
        state.SkipWithError("Mapdesk did not start");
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
    map.terminate();
    map.waitForFinished(5000);
}
BENCHMARK(GroupSolveOfRuns)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
