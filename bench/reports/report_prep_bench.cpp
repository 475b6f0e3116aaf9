// The run reports on a large district: one run's stop-and-student report prepared and laid out, and
// the same for the first N runs of the district (N = 250, 500, 1000, 2000), with progress.
//
// The district is an installation made by `zivavid-install --dir DIR --demo --students 100000`;
// ZIVAVID_BENCH_DIR names DIR. Its work tables are refilled.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "bench/support/bench_district.h"
#include "foundation/connections.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/layouts/standard_layouts.h"
#include "reports/processor/custom_report.h"

namespace {

using namespace zv;

struct Counter final : reports::StatusWindow {
    int updates = 0;
    void setStatusText(const QString&, const QColor&) override { ++updates; }
    void setOverallProgress(double) override { ++updates; }
    void setStepProgress(double) override { ++updates; }
    void setBarsVisible(bool, bool) override {}
};

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

struct District {
    AppContext ctx;
    QTemporaryDir layouts;
    bool ok = false;
    std::vector<QString> runs;

    District() {
        const QString dir = bench::districtFolder();
        if (!QFile::exists(dir + "/data/zivavid.mdb"))
            return;
        ctx.paths.dataPath = dir + "/data/";
        ctx.paths.progPath = dir + "/prog/";
        ctx.paths.productPath = dir + "/product/";
        for (const reports::StandardLayoutFile& file : reports::standardLayoutFiles()) {
            QFile out(layouts.filePath(file.name));
            out.open(QIODevice::WriteOnly);
            out.write(file.text);
        }
        ctx.paths.reportPath = layouts.path() + "/";
        // The trace of a large report would grow log.txt by 80 MB a run of this benchmark.
        ctx.paths.progPath = layouts.path() + "/";
        QFile::copy(dir + "/prog/RouteWrk.mdb", layouts.filePath("RouteWrk.mdb"));
        OpenZivavidDatabase(ctx, Databases::firstFour());
        ctx.connection(Database::Zivavid)
            .forEach("SELECT RUN FROM RUN ORDER BY RUN",
                     [&](const db::Row& row) { runs.push_back(row.text("RUN")); });
        ok = true;
    }
};

District& district() {
    static District d;
    return d;
}

reports::CatalogueEntry stopAndStudentReport() {
    return {"Run / Student List Report",
            "",
            "RunStopStudent.rpx",
            "RunStopStudentSub.rpx",
            " ",
            " ",
            "RunStopStudent"};
}

void report(benchmark::State& state, bool openRun, bool layOut = true) {
    District& d = district();
    if (!d.ok) {
        state.SkipWithError("no large district: make one with zivavid-install --demo --students 100000");
        return;
    }
    const int count = openRun ? 1 : std::min<int>(int(state.range(0)), int(d.runs.size()));
    QStringList selected;
    for (int i = 0; i < count; ++i)
        selected << d.runs[size_t(i)];
    reports::RunReportProcessor prep(d.ctx);
    prep.NeedLoop = !openRun;
    prep.selection = [&] {
        return reports::RunSelection{
            db::Sql("SELECT RUN.* FROM RUN WHERE " + reports::runListCondition("RUN.RUN", selected)), {}};
    };
    prep.openRun = [&] {
        const db::Row run = *d.ctx.connection(Database::Zivavid)
                                 .firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {selected.front()}));
        return reports::OpenRun{run.text("RUN"), run.flag("PICKUP"), run.integer("TOTAL_STOPS"),
                                run.integer("TOTAL_STUDENTS")};
    };
    Counter progress;
    int pages = 0;
    for (auto _ : state) {
        if (!layOut) {
            prep.RptAlias = stopAndStudentReport().alias;
            benchmark::DoNotOptimize(prep.Process_Reports(&progress));
            continue;
        }
        const reports::CustomReport rpt =
            reports::runCustomReport(d.ctx, stopAndStudentReport(), prep, "Bench", &progress);
        pages = rpt.pages.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["runs"] = count;
    state.counters["pages"] = pages;
    state.counters["progress_updates"] = progress.updates;
    state.counters["peak_rss_MB"] = double(residentKb()) / 1024.0;
}

void BM_OneRunStopsAndStudents(benchmark::State& state) {
    report(state, true);
}
BENCHMARK(BM_OneRunStopsAndStudents)->Unit(benchmark::kMillisecond);

void BM_SelectionStopsAndStudents(benchmark::State& state) {
    report(state, false);
}
BENCHMARK(BM_SelectionStopsAndStudents)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One run's report from Print in the "Reports" window to its pages shown in the preview.
void BM_OneRunOnScreen(benchmark::State& state) {
    District& d = district();
    if (!d.ok) {
        state.SkipWithError("no large district");
        return;
    }
    reports::ChooserSettings settings;
    settings.group = QStringLiteral("RUNS");
    settings.needLoop = false;
    reports::CustomReportChooser chooser(d.ctx, settings);
    chooser.setSources({}, [&] {
        const db::Row run = *d.ctx.connection(Database::Zivavid)
                                 .firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {d.runs.front()}));
        return std::optional<reports::OpenRun>(reports::OpenRun{
            run.text("RUN"), run.flag("PICKUP"), run.integer("TOTAL_STOPS"), run.integer("TOTAL_STUDENTS")});
    });
    chooser.loadReports();
    for (size_t i = 0; i < chooser.entries().size(); ++i)
        if (chooser.entries()[i].alias == QLatin1String("RunStopStudent"))
            chooser.reportList()->setCurrentIndex(int(i));
    chooser.show();
    for (auto _ : state) {
        if (!chooser.print()) {
            state.SkipWithError("the report failed");
            return;
        }
        QApplication::processEvents();  // the preview paints its first page
    }
    if (auto* preview = reports::CustomReportChooser::viewer())
        preview->close();
}
BENCHMARK(BM_OneRunOnScreen)->Unit(benchmark::kMillisecond);

// The work tables alone, without the layout.
void BM_SelectionPreparationOnly(benchmark::State& state) {
    report(state, false, false);
}
BENCHMARK(BM_SelectionPreparationOnly)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
