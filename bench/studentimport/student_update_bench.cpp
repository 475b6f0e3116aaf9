// The student update on the large district (100,000 students), from its export a week later (one in
// 20 moved, one in 50 new, one in 100 gone), each on copies in a temporary folder:
//
//     build/bin/zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR build/bin/bench_studentimport
//
// BM_ConvertAndImportFixedWidth converts the fixed-width export into the standard layout and imports
// it into PUPILSYNC. BM_ConfigureAndImportBesideShell does the same (the converter's "Configure and
// Import") and BM_ImportBesideShell the import alone, each beside the database shell's ".import" of
// the same rows into the same table and index, in the same iteration; their argument is how many
// times over the export is taken (1: 101,000 students), so that the time a line shows it linear.
// BM_UpdateEveryFieldSwitch merges it with the switch of every field it brings on, addresses always, missing
// students inactive, their stops removed and both kinds of trips rebuilt (the copy of the routing database,
// its students with a DOWNLOAD address each, is made outside the timing). BM_ChangedReports lays out the six
// reports an update prints afterwards. BM_NewStudentsWithoutAddress merges the same export with every number
// new and every first address line blank, as a settings file that maps the address to nothing gives it: each
// row is left out with its "No Address" box. BM_EveryStudentNew merges it with every number new, so that each
// of its rows makes a student; its counter is how far the peak of the process's memory rose meanwhile.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "bench/support/peak_memory.h"
#include "installation/demo/demo_export.h"
#include "installation/layout.h"
#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "studentimport/converter/conversion.h"
#include "studentimport/converter/pupilsync_import.h"
#include "studentimport/converter/text_lines.h"
#include "studentimport/update/update_engine.h"
#include "studentimport/update/update_reports.h"

namespace {

using namespace zv;
using namespace zv::studentimport;

struct Copies {
    QTemporaryDir dir;
    install::Layout district{bench::districtFolder()};
    QString exportSettings;
    QString pupilsync = dir.filePath("Pupilsync.mdb");
    QString standard = dir.filePath("standard.txt");
    bool ready = false;

    Copies() {
        if (!QFile::exists(district.settingsFile())) {
            return;
        }
        exportSettings = district.root() + "/district-export/students-fixed.con";
        if (!QFile::exists(exportSettings)) {
            install::writeDemoExport(district);
        }
        ready = QFile::copy(district.database(install::DatabaseFile::StudentUpdate), pupilsync);
    }
    ConvertSettings settings() const {
        ConvertSettings s = readSettingsFile(exportSettings);
        s.setDestPath(standard);
        return s;
    }
    // The export imported once, or the benchmark skipped without a district.
    bool imported(benchmark::State& state) {
        if (!ready) {
            state.SkipWithError("no large district in ZIVAVID_BENCH_DIR");
            return false;
        }
        const ConvertSettings s = settings();
        convertFile(s, checkLayout(s).layout);
        importStandardFile(standard, pupilsync);
        return true;
    }
    // A fresh copy of the routing database, as if its students had come through earlier downloads:
    // each has its DOWNLOAD address beside the ELIGIBLE one, so that a move is a critical change.
    // Its links still name the district's other files.
    std::unique_ptr<db::Connection> routingCopy() {
        const QString copy = dir.filePath("zivavid.mdb");
        QFile::remove(copy);
        QFile::copy(district.database(install::DatabaseFile::Routing), copy);
        auto routing = db::Connection::open(copy);
        routing->execute(
            db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ADDR2, CITY, STATE, ZIP) "
                    "SELECT INT_STUID, 2, 'DOWNLOAD', ADDR1, ADDR2, CITY, STATE, ZIP FROM STU_ADDR WHERE "
                    "PLACEKIND = 'ELIGIBLE'"));
        return routing;
    }
};

// The switches of every field the export brings (a download that most rows lack a ticked field in is
// refused).
UpdateOptions everySwitch() {
    UpdateOptions o;
    FieldSwitches& f = o.fields;
    f.birthdate = f.gender = true;
    o.addressRule = AddressRule::Always;
    o.inactive = InactiveRule::SetMissingInactive;
    o.removeStops = true;
    o.trips = TripRebuild::Both;
    return o;
}

void BM_ConvertAndImportFixedWidth(benchmark::State& state) {
    Copies copies;
    if (!copies.ready) {
        state.SkipWithError("no large district in ZIVAVID_BENCH_DIR");
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        const ConvertSettings s = copies.settings();
        convertFile(s, checkLayout(s).layout);
        rows = importStandardFile(copies.standard, copies.pupilsync).rows;
    }
    state.counters["lines"] = static_cast<double>(rows);
}
BENCHMARK(BM_ConvertAndImportFixedWidth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The export `times` over, its standard file, and the rows the import stores as a CSV file for the
// shell, with a fresh update database for the shell to import into.
struct ShellImport {
    QString settingsFile;
    ConvertSettings settings;
    QString csv;
    QString shellDatabase;
    QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    qint64 rows = 0;

    // False with the reason when something is missing.
    bool prepare(Copies& copies, int times, QString& why) {
        if (!copies.ready) {
            why = QStringLiteral("no large district in ZIVAVID_BENCH_DIR");
            return false;
        }
        if (shell.isEmpty()) {
            why = QStringLiteral("the database shell sqlite3 is not installed");
            return false;
        }
        settings = copies.settings();
        const auto source = sys::readFile(settings.sourcePath().trimmed());
        if (!source) {
            why = QStringLiteral("the district's export cannot be read");
            return false;
        }
        QByteArray many;
        for (int i = 0; i < times; ++i) {
            many += *source;
        }
        const QString exportCopy = copies.dir.filePath(QStringLiteral("export.txt"));
        sys::writeFileAtomically(exportCopy, many);
        settings.setSourcePath(exportCopy);
        convertFile(settings, checkLayout(settings).layout);
        QFile standard(copies.standard);
        QFile out(copies.dir.filePath(QStringLiteral("rows.csv")));
        if (!standard.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            why = QStringLiteral("the standard file or the CSV file cannot be opened");
            return false;
        }
        csv = out.fileName();
        QByteArray text;
        forEachTextLineOf(standard, [&](QByteArrayView line, qint64 number) {
            if (!hasStudentId(line)) {
                return true;
            }
            QStringList fields;
            for (const QVariant& v : standardLineValues(line, number)) {
                fields << QLatin1Char('"') + v.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                              QLatin1Char('"');
            }
            text += fields.join(QLatin1Char(',')).toUtf8() + '\n';
            ++rows;
            if (text.size() > (1 << 20)) {
                out.write(text);
                text.clear();
            }
            return true;
        });
        out.write(text);
        out.close();
        shellDatabase = copies.dir.filePath(QStringLiteral("shell.mdb"));
        QFile::remove(shellDatabase);
        if (!QFile::copy(copies.district.database(install::DatabaseFile::StudentUpdate), shellDatabase)) {
            why = QStringLiteral("the update database cannot be copied");
            return false;
        }
        return true;
    }
    // The shell's import of the same rows, the earlier ones deleted first, as the converter does.
    QString importByShell() const {
        QProcess process;
        process.start(shell, {QStringLiteral("-bail"), shellDatabase});
        process.write(
            QStringLiteral("DELETE FROM PUPILSYNC;\n.import --csv %1 PUPILSYNC\n").arg(csv).toUtf8());
        process.closeWriteChannel();
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            return QStringLiteral("sqlite3 failed: ") +
                   QString::fromLocal8Bit(process.readAllStandardError());
        }
        return {};
    }
};

// Ours beside the shell's import; a failure of either is reported, not timed.
void besideShell(benchmark::State& state, bool convertToo) {
    Copies copies;
    ShellImport shell;
    QString why;
    try {
        if (!shell.prepare(copies, static_cast<int>(state.range(0)), why)) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    } catch (const Error& e) {
        state.SkipWithError(e.description().toStdString().c_str());
        return;
    }
    const CheckedLayout layout = checkLayout(shell.settings).layout;
    qint64 rows = 0;
    QString failure;
    bench::timeBesideBare(
        state,
        [&] {
            try {
                if (convertToo) {
                    convertFile(shell.settings, layout);
                }
                rows = importStandardFile(copies.standard, copies.pupilsync).rows;
            } catch (const Error& e) {
                failure = e.description();
            }
        },
        [&] {
            if (const QString shellFailure = shell.importByShell(); !shellFailure.isEmpty()) {
                failure = shellFailure;
            }
        });
    if (!failure.isEmpty() || rows != shell.rows) {
        state.SkipWithError(
            (failure.isEmpty() ? QStringLiteral("%1 rows imported of %2").arg(rows).arg(shell.rows) : failure)
                .toStdString()
                .c_str());
        return;
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ConfigureAndImportBesideShell(benchmark::State& state) {
    besideShell(state, true);
}
BENCHMARK(BM_ConfigureAndImportBesideShell)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Apply(bench::repeated<5>);

void BM_ImportBesideShell(benchmark::State& state) {
    besideShell(state, false);
}
BENCHMARK(BM_ImportBesideShell)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(1)
    ->Iterations(1)
    ->Apply(bench::repeated<5>);

// The update, or false with the benchmark stopped and the reason given.
bool updated(benchmark::State& state, db::Connection& routing, const QString& pupilsync,
             const UpdateOptions& o, UpdateOutcome& outcome) {
    try {
        outcome = runStudentUpdate(routing, pupilsync, o, QDateTime::currentDateTime());
        return true;
    } catch (const Error& e) {
        state.SkipWithError(e.description().toStdString().c_str());
        return false;
    }
}

void BM_UpdateEveryFieldSwitch(benchmark::State& state) {
    Copies copies;
    if (!copies.imported(state)) {
        return;
    }
    UpdateOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        auto routing = copies.routingCopy();
        state.ResumeTiming();
        if (!updated(state, *routing, copies.pupilsync, everySwitch(), outcome)) {
            return;
        }
    }
    state.counters["created"] = outcome.created;
    state.counters["marked"] = outcome.marked;
}
BENCHMARK(BM_UpdateEveryFieldSwitch)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NewStudentsWithoutAddress(benchmark::State& state) {
    Copies copies;
    if (!copies.imported(state)) {
        return;
    }
    db::Connection::open(copies.pupilsync)
        ->execute(db::Sql("UPDATE PUPILSYNC SET STUID = 'N' || STUID, ADDR1 = ''"));
    UpdateOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        auto routing = copies.routingCopy();
        state.ResumeTiming();
        // Without the address box: a download mostly without addresses is refused with it.
        UpdateOptions o;
        o.updateAddress = false;
        if (!updated(state, *routing, copies.pupilsync, o, outcome)) {
            return;
        }
    }
    state.counters["notices"] = static_cast<double>(outcome.notices.size());
}
BENCHMARK(BM_NewStudentsWithoutAddress)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EveryStudentNew(benchmark::State& state) {
    Copies copies;
    if (!copies.imported(state)) {
        return;
    }
    db::Connection::open(copies.pupilsync)->execute(db::Sql("UPDATE PUPILSYNC SET STUID = 'N' || STUID"));
    UpdateOutcome outcome;
    double rise = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto routing = copies.routingCopy();
        // What the copy and the import before it left in the allocator is handed back first.
        bench::PeakMemory peak;
        if (!peak.start(state)) {
            return;
        }
        state.ResumeTiming();
        if (!updated(state, *routing, copies.pupilsync, UpdateOptions(), outcome)) {
            return;
        }
        rise = peak.riseMegabytes();
    }
    state.counters["created"] = outcome.created;
    state.counters["peak_rise_MB"] = rise;
}
BENCHMARK(BM_EveryStudentNew)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChangedReports(benchmark::State& state) {
    Copies copies;
    if (!copies.imported(state)) {
        return;
    }
    auto routing = copies.routingCopy();
    UpdateOutcome outcome;
    if (!updated(state, *routing, copies.pupilsync, everySwitch(), outcome)) {
        return;
    }
    const UpdateReportKind kinds[] = {UpdateReportKind::StudentInfo,    UpdateReportKind::CriticalInfo,
                                      UpdateReportKind::ContactInfo,    UpdateReportKind::NewStudents,
                                      UpdateReportKind::AddressChanged, UpdateReportKind::Missing};
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (UpdateReportKind kind : kinds) {
            pages += runUpdateReport(routing->path(), *routing, {kind, ReportMode::Changed}, "District",
                                     QDateTime::currentDateTime())
                         .pageCount();
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ChangedReports)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
