// How the designer and the report documents feel: the largest standard layout opened and drawn, a
// 500-page preview until its first page is drawn (by the engine alone, and through the designer's
// worker), and a 1,000-page report document saved and loaded.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/designer/layout_designer.h"
#include "reportengine/designer/preview_run.h"
#include "reportengine/document_file.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/viewer/report_viewer.h"

using namespace zv::report;

namespace {

// The largest layout file among the standard ones.
QString largestStandardLayout() {
    // QDir::Size sorts the biggest file first, so the front entry is the one wanted. A folder
    // without any .rpx file gives an empty path.
    const QFileInfoList files = QDir(QStringLiteral(ZIVAVID_LAYOUT_DIR))
                                    .entryInfoList({QStringLiteral("*.rpx")}, QDir::Files, QDir::Size);
    return files.isEmpty() ? QString() : files.front().absoluteFilePath();
}

// The temporary folder holds the database and both layouts under fixed names, and its files last
// as long as this object does, so whatever reads them has to finish before it is destroyed.
struct Runs {
    QTemporaryDir dir;
    Runs() {
        test::makeRunDatabase(dir.filePath("work.db"), 1000, 10, 3);
        test::writeText(dir.filePath("RunStops.rpx"), test::stopLayoutXml());
        test::writeText(dir.filePath("students.rpx"), test::studentLayoutXml());
    }
    // The runs up to `last`, a page or more each.
    Document pages(int last) const {
        // Each call makes its own data source and loads the layout again, so one call leaves
        // nothing behind for the next and the method can stay const.
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), dir.filePath("work.db"));
        auto report = Report::load(dir.filePath("RunStops.rpx"));
        report->setDataSource(source);
        // RUN is compared as text, so the key is padded with zeros to four digits: 500 becomes
        // "R0500" and 1000 becomes "R1000", which sort as the numbers do. A `last` above 9999
        // would break that order.
        report->setSql(
            zv::db::Sql("SELECT STOPS.*, RUNS.DESCRIPTION AS RUNDESC FROM STOPS JOIN RUNS ON "
                        "RUNS.RUN = STOPS.RUN WHERE STOPS.RUN <= ? ORDER BY STOPS.RUN, STOPS.RUNSEQ",
                        {QStringLiteral("R%1").arg(last, 4, 10, QLatin1Char('0'))}));
        return report->run();
    }
};

// Built at the first call and shared by the benchmarks after it, so the database is filled once
// per process.
const Runs& runs() {
    static Runs r;
    return r;
}

void OpenLargestStandardLayoutDrawn(benchmark::State& state) {
    const QString path = largestStandardLayout();
    // One designer serves all the iterations, so the loop times loading and drawing but not the
    // making of the window.
    LayoutDesigner designer;
    designer.resize(1280, 720);
    for (auto _ : state) {
        designer.load(path);
        // Grabbing renders the widget into a pixmap, which makes the drawing part of the measured
        // time without a window on the screen.
        QPixmap drawn = designer.grab();
        benchmark::DoNotOptimize(drawn);
    }
    state.SetLabel(QFileInfo(path).fileName().toStdString());
    // Counted after the loop from the layout loaded last, so the counting is not timed.
    state.counters["controls"] = [&] {
        int n = 0;
        for (const Section* s : designer.currentLayout().sections())
            n += int(s->controls.size());
        return n;
    }();
}
BENCHMARK(OpenLargestStandardLayoutDrawn)->Unit(benchmark::kMillisecond);

// From the run of the report to its first page drawn in the viewer.
void PreviewFirstPageOf500Pages(benchmark::State& state) {
    ReportViewer viewer;
    viewer.resize(1000, 700);
    int pages = 0;
    for (auto _ : state) {
        Document document = runs().pages(int(state.range(0)));
        // The page count has to be read before the document is moved into the viewer.
        pages = document.pageCount();
        viewer.setDocument(std::move(document));
        QPixmap drawn = viewer.grab();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PreviewFirstPageOf500Pages)->Arg(500)->Unit(benchmark::kMillisecond);

// The same through the designer's preview: prepared on its worker, the pages handed back, drawn.
void PreviewRunFirstPageOf500Pages(benchmark::State& state) {
    ReportViewer viewer;
    viewer.resize(1000, 700);
    const Runs& r = runs();
    // The layout is read once, outside the timing, and its own SQL is replaced. Here the last
    // run's key is written into the text instead of being bound: 500 gives 'R0500'.
    Layout layout = readLayoutFile(r.dir.filePath("RunStops.rpx"));
    layout.sql = QStringLiteral(
                     "SELECT STOPS.*, RUNS.DESCRIPTION AS RUNDESC FROM STOPS JOIN RUNS ON RUNS.RUN = "
                     "STOPS.RUN WHERE STOPS.RUN <= '%1' ORDER BY STOPS.RUN, STOPS.RUNSEQ")
                     .arg(QStringLiteral("R%1").arg(int(state.range(0)), 4, 10, QLatin1Char('0')));
    int pages = 0;
    for (auto _ : state) {
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), r.dir.filePath("work.db"));
        // A run is used for one preview, so each iteration makes a new one with a new data source;
        // the making of both is timed.
        PreviewRun run({layout, r.dir.filePath("RunStops.rpx"), source});
        bool done = false;
        // Both signals are connected before start(), so that an early result cannot be missed.
        QObject::connect(&run, &PreviewRun::finished, [&](const Document& document) {
            pages = document.pageCount();
            viewer.setDocument(document);
            done = true;
        });
        // A failure has to set `done` too, or the loop below would wait for ever.
        QObject::connect(&run, &PreviewRun::failed, [&](int, const QString&) { done = true; });
        run.start();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QPixmap drawn = viewer.grab();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PreviewRunFirstPageOf500Pages)->Arg(500)->Unit(benchmark::kMillisecond);

void SaveDocumentOf1000Pages(benchmark::State& state) {
    // The report is run before the loop, so the time is that of saving alone. Each iteration
    // writes the same path, and the size read afterwards is that of the last file.
    const Document document = runs().pages(1000);
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.rdf");
    for (auto _ : state)
        saveDocument(document, path);
    state.counters["pages"] = document.pageCount();
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(SaveDocumentOf1000Pages)->Unit(benchmark::kMillisecond);

void LoadDocumentOf1000Pages(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.rdf");
    // The file is written once before the loop, so neither running the report nor saving it counts
    // towards the loading time.
    saveDocument(runs().pages(1000), path);
    int pages = 0;
    for (auto _ : state) {
        Document loaded = loadDocument(path);
        pages = loaded.pageCount();
        benchmark::DoNotOptimize(loaded.pages.data());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(LoadDocumentOf1000Pages)->Unit(benchmark::kMillisecond);

}  // namespace
