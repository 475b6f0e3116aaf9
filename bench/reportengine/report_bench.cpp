// The stop-and-student report of a large district: runs grouped a page each, their stops, and a
// students subreport under every stop. Measures layout (pages a second, and how the cost grows with
// the number of runs) and PDF export (pages a second).

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench/support/peak_memory.h"
#include "report_fixture.h"
#include "reportengine/export.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"

using namespace zv::report;

namespace {

// Times layout and export of one report over a generated database. One shared District holds the
// database and the layout files in a temporary folder. The layout benchmarks run the report inside
// the timed loop, while the export benchmarks lay out a document beforehand and time the writing
// of it. The scripted case builds its Report by hand, because it changes the layout in memory
// first. main creates the Qt application before any benchmark runs.
constexpr int kRuns = 2000;
constexpr int kStops = 10;
constexpr int kStudents = 3;

struct District {
    QTemporaryDir dir;
    District() {
        test::makeRunDatabase(dir.filePath("work.db"), kRuns, kStops, kStudents);
        test::writeText(dir.filePath("RunStops.rpx"), test::stopLayoutXml());
        test::writeText(dir.filePath("students.rpx"), test::studentLayoutXml());
    }
    std::unique_ptr<Report> report(int runs) const {
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), dir.filePath("work.db"));
        auto r = Report::load(dir.filePath("RunStops.rpx"));
        r->setDataSource(source);
        // The bound is compared as text, so the number is padded to four digits: 250 gives R0250,
        // which sorts before R1000, whereas R250 would sort after R2000. Past 9999 the ids grow a
        // digit and text order no longer follows the number.
        r->setSql(zv::db::Sql(
            "SELECT STOPS.*, RUNS.DESCRIPTION AS RUNDESC FROM STOPS JOIN RUNS ON RUNS.RUN = STOPS.RUN "
            "WHERE STOPS.RUN <= ? ORDER BY STOPS.RUN, STOPS.RUNSEQ",
            {QStringLiteral("R%1").arg(runs, 4, 10, QLatin1Char('0'))}));
        return r;
    }
};

const District& district() {
    // Built on the first call. The benchmarks call it ahead of their loops, so making the database
    // is not timed.
    static District d;
    return d;
}

void LayoutStopStudentReport(benchmark::State& state) {
    const int runs = int(state.range(0));
    auto report = district().report(runs);
    int progressCalls = 0;
    report->setProgress([&](const Progress&) {
        ++progressCalls;
        return true;
    });
    int pages = 0;
    double peakRise = 0;
    for (auto _ : state) {
        zv::bench::PeakMemory peak;
        if (!peak.start(state)) {
            return;
        }
        // The document is freed at the end of each pass, so the measured time includes releasing
        // its pages. The memory reading below is taken while it is still alive.
        Document document = report->run();
        pages = document.pageCount();
        benchmark::DoNotOptimize(document.pages.data());
        peakRise = std::max(peakRise, peak.riseMegabytes());
    }
    state.counters["runs"] = runs;
    state.counters["pages"] = pages;
    // Each pass makes the same pages, and kIsRate divides the product by the measured time: 120
    // pages over 5 passes in 2 s give 300 pages a second.
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rise_MB"] = peakRise;
    // The callback counts across all passes, so the total is divided back to calls per run of the
    // report.
    state.counters["progress_calls"] = double(progressCalls) / double(state.iterations());
    state.SetComplexityN(runs);
}
BENCHMARK(LayoutStopStudentReport)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same report with a script on every row, as the fixed layouts have: the stop remembered in
// FetchData, a text and a visibility set in Detail_Format.
void LayoutWithScriptEvents(benchmark::State& state) {
    Layout layout = readLayoutFile(district().dir.filePath("RunStops.rpx"));
    // Replaces the script in memory only; the shared file stays as it is for the other benchmarks.
    // The global stop carries the id from one event to the other: 12 shows txtSeq, 13 hides it.
    layout.script = QStringLiteral(
        "var stop = 0;\n"
        "function FetchData(eof) { if (!eof) stop = Fields('INT_STOPID'); }\n"
        "function Detail_Format() { txtAddr.Text = Fields('ADDR1') + ' #' + stop; txtSeq.Visible = stop % 2 "
        "== 0; }\n");
    Report report(layout, district().dir.filePath("RunStops.rpx"));
    auto source = std::make_shared<SqliteDataSource>();
    source->add(QString(), district().dir.filePath("work.db"));
    report.setDataSource(source);
    int pages = 0;
    double peakRise = 0;
    for (auto _ : state) {
        zv::bench::PeakMemory peak;
        if (!peak.start(state)) {
            return;
        }
        pages = report.run().pageCount();
        peakRise = std::max(peakRise, peak.riseMegabytes());
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rise_MB"] = peakRise;
}
BENCHMARK(LayoutWithScriptEvents)->Unit(benchmark::kMillisecond)->Iterations(1);

void ExportPdf(benchmark::State& state) {
    // Static and ahead of the loop, so the layout is done once and left out of the timing. The
    // Report is a temporary that ends with this statement, so the document has to stand without
    // it.
    static const Document document = district().report(kRuns)->run();
    QTemporaryDir dir;
    for (auto _ : state)
        exportPdf(document, dir.filePath("QORReport.PDF"));
    state.counters["pages"] = document.pageCount();
    state.counters["pages/s"] = benchmark::Counter(double(document.pageCount()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void ExportExcel(benchmark::State& state) {
    static const Document document = district().report(500)->run();
    QTemporaryDir dir;
    for (auto _ : state)
        exportExcel(document, dir.filePath("QORReport.XLSX"));
    state.counters["pages/s"] = benchmark::Counter(double(document.pageCount()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(ExportExcel)->Unit(benchmark::kMillisecond)->Iterations(3);

void ExportTiff(benchmark::State& state) {
    static const Document document = district().report(100)->run();
    QTemporaryDir dir;
    for (auto _ : state)
        exportTiff(document, dir.filePath("QORReport.TIF"));
    state.counters["pages/s"] = benchmark::Counter(double(document.pageCount()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(ExportTiff)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
