// The maintenance programs' work on the large district, each beside the stock tools doing the same job
// in the same run: the backup of the two shared files into the archive (the stock way: sqlite3 .backup
// of each, then zip -q of the copies), the checked restore of that archive (unzip, then
// pragma integrity_check of each file) and the compacting of the routing file (sqlite3 VACUUM on a copy).
// Each prints the stock tools' time and the ratio of ours to theirs.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>

#include "bench/support/bench_district.h"
#include "dbtools/archive/zip_archive.h"
#include "dbtools/backup/backup_store.h"
#include "dbtools/database/db_file.h"
#include "dbtools/restore/restore_files.h"
#include "dbtools/shared/start_options.h"
#include "foundation/connections.h"
#include "platform/system/error.h"

namespace {

using namespace zv;

// A stock tool's run, timed; a tool that fails throws, so that its benchmark reports the failure.
double run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    }
    return timer.nsecsElapsed() / 1e9;
}

// Runs one benchmark's iterations; a failure of its work or of a stock tool ends it with the error
// instead of a time.
template <typename Body>
void reportingFailures(benchmark::State& state, Body&& body) {
    try {
        body();
    } catch (const Error& e) {
        state.SkipWithError(qPrintable(e.description()));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Reports our time per iteration, and the stock tools' time and the ratio as counters.
struct Comparison {
    benchmark::State& state;
    double ours = 0;
    double stock = 0;
    void add(double oursSeconds, double stockSeconds) {
        state.SetIterationTime(oursSeconds);
        ours += oursSeconds;
        stock += stockSeconds;
    }
    ~Comparison() {
        if (stock > 0) {
            state.counters["stock_s"] = benchmark::Counter(stock / static_cast<double>(state.iterations()));
            state.counters["ratio"] = benchmark::Counter(ours / stock);
        }
    }
};

void BM_BackupOfTheTwoFiles(benchmark::State& state) {
    bench::BenchDistrict district(dbtools::backupOptions());
    if (!bench::ready(state, district)) {
        return;
    }
    const QString routing = databaseFile(district.ctx.paths, Database::Zivavid);
    const QString trip = databaseFile(district.ctx.paths, Database::Trip);
    Comparison compare{state};
    reportingFailures(state, [&] {
        for (auto _ : state) {
            QTemporaryDir ours;
            QTemporaryDir stock;
            // As the window writes it: telling how far it is, and able to be cancelled.
            int told = 0;
            const dbtools::ArchiveWatch watch{[&](double) { ++told; },
                                              std::make_shared<std::atomic_bool>(false)};
            const double oursSeconds =
                timed([&] { dbtools::writeBackup(district.ctx.paths, ours.path(), watch); });
            const dbtools::ArchiveReader written(ours.filePath("QORBACK.ZIP"));
            for (const char* entry : {"Zivavid.mdb", "trip.mdb"}) {
                if (!written.find(QString::fromLatin1(entry))) {
                    throw std::runtime_error(std::string("the backup holds no ") + entry);
                }
            }
            if (told == 0) {
                throw std::runtime_error("the backup told nothing of how far it was");
            }
            const double stockSeconds =
                run("sqlite3", {routing, ".backup '" + stock.filePath("Zivavid.mdb") + "'"}) +
                run("sqlite3", {trip, ".backup '" + stock.filePath("trip.mdb") + "'"}) +
                run("zip", {"-q", "QORBACK.ZIP", "Zivavid.mdb", "trip.mdb"}, stock.path());
            compare.add(oursSeconds, stockSeconds);
        }
    });
}
BENCHMARK(BM_BackupOfTheTwoFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckedRestoreOfTheArchive(benchmark::State& state) {
    bench::BenchDistrict district(dbtools::backupOptions());
    if (!bench::ready(state, district)) {
        return;
    }
    QTemporaryDir source;
    const QString archive = dbtools::writeBackup(district.ctx.paths, source.path());
    Comparison compare{state};
    reportingFailures(state, [&] {
        for (auto _ : state) {
            // Into an empty folder: the extraction and the checks, without kept copies of live files.
            QTemporaryDir ours;
            QTemporaryDir stock;
            const double oursSeconds = timed([&] {
                const auto prepared =
                    dbtools::prepareRestore(archive, {{dbtools::SharedFile::Routing, ours.path() + "/"},
                                                      {dbtools::SharedFile::Trip, ours.path() + "/"}});
                dbtools::putInPlace(prepared);
            });
            const double stockSeconds =
                run("unzip", {"-q", archive, "-d", stock.path()}) +
                run("sqlite3", {stock.filePath("Zivavid.mdb"), "pragma integrity_check"}) +
                run("sqlite3", {stock.filePath("trip.mdb"), "pragma integrity_check"});
            compare.add(oursSeconds, stockSeconds);
        }
    });
}
BENCHMARK(BM_CheckedRestoreOfTheArchive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompactingTheRoutingFile(benchmark::State& state) {
    bench::BenchDistrict district(dbtools::backupOptions());
    if (!bench::ready(state, district)) {
        return;
    }
    const QString routing = databaseFile(district.ctx.paths, Database::Zivavid);
    bench::CountedMessages messages;
    Comparison compare{state};
    reportingFailures(state, [&] {
        for (auto _ : state) {
            QTemporaryDir scratch;
            QFile::copy(routing, scratch.filePath("ours.mdb"));
            QFile::copy(routing, scratch.filePath("stock.mdb"));
            dbtools::DbFile file;
            const double oursSeconds = timed([&] {
                file.OpenDB(scratch.filePath("ours.mdb"), false, false);
                benchmark::DoNotOptimize(file.ZevavadDatabase());
                file.CloseDB();
            });
            const double stockSeconds = run("sqlite3", {scratch.filePath("stock.mdb"), "VACUUM"});
            compare.add(oursSeconds, stockSeconds);
        }
    });
    if (messages.shown > 0) {
        state.SkipWithError("the compacting reported an error");
    }
}
BENCHMARK(BM_CompactingTheRoutingFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
