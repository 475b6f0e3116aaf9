// From "OK" in the stops window to the traced run handed back to the editor, for a run of 30 stops,
// with the real map and the real batch program as processes: the map traces the run and starts
// Legmill, which saves it and writes RunDone.txt; the wait takes it over. Must stay within 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "bench/support/bench_district.h"
#include "foundation/context.h"
#include "installation/demo/demo_district.h"
#include "installation/installer.h"
#include "platform/ui/controls.h"
#include "runs/editor/run_editor_role.h"
#include "runs/stops/work_with_stops_window.h"

namespace {

using namespace zv;

// The run editor as far as the stops window asks of it; the take-over is what ends the timing.
class Editor final : public runs::RunEditorRole {
public:
    Editor() : m_status(new ui::StatusLine(QStringLiteral("StatusLine"), &m_window)) {}
    QString id;
    bool takenOver = false;
    bool givenBack = false;
    QString runId() const override { return id; }
    QString runDescription() const override { return id; }
    bool isSaved() const override { return true; }
    bool mapEnabled() const override { return true; }
    runs::RunHandOffValues handOffValues() override {
        runs::RunHandOffValues v;
        v.runId = id;
        v.capacity = 60;
        v.closedStreetFile = QStringLiteral(" ");
        v.calcTime = 7 * 3600;
        return v;
    }
    bool saveRun() override { return true; }
    bool markForTracingAndSave() override { return true; }
    void rebuildStopList() override {}
    void rebuildLists() override {}
    void stopRowSaved(int) override {}
    bool retimeFromStop(long long, int) override { return true; }
    std::optional<runs::RunStopRow> selectedStopRow() const override { return std::nullopt; }
    void setWaitingForMap(bool) override {}
    void giveBackAfterTrace() override { givenBack = true; }
    void takeOverTracedRun() override { takenOver = true; }
    ui::StatusLine& statusLine() override { return *m_status; }
    QWidget* editorWindow() override { return &m_window; }

private:
    QWidget m_window;
    ui::StatusLine* m_status;
};

void StopsOkToSavedRun30Stops(benchmark::State& state) {
    if (!QFileInfo::exists(bench::builtProgram("Mapdesk")) ||
        !QFileInfo::exists(bench::builtProgram("Legmill"))) {
        state.SkipWithError("Mapdesk or Legmill is not built");
        return;
    }
    QTemporaryDir dir;
    const install::Layout layout = install::createInstallation(dir.path() + QStringLiteral("/inst"));
    install::fillDemoDistrict(layout, 2000);
    qputenv("ZIVAVID_CONFIG_DIR", layout.root().toUtf8());
    AppContext ctx;
    ctx.errorHandlingOn = false;
    ctx.paths.dataPath = layout.folder(install::Folder::Data) + QLatin1Char('/');
    ctx.paths.progPath = layout.folder(install::Folder::Program) + QLatin1Char('/');
    ctx.paths.configDir = layout.root() + QLatin1Char('/');  // names the map's link
    ctx.zivavid = db::Connection::open(layout.database(install::DatabaseFile::Routing));
    ctx.work = db::Connection::open(layout.database(install::DatabaseFile::Work));
    ctx.trip = db::Connection::open(layout.database(install::DatabaseFile::Trip));
    ctx.userId = QStringLiteral("ADMIN");

    // A run of 30 morning stops that lie on the map, taken from the demo's runs.
    ctx.zivavid->execute(
        "INSERT INTO RUN (RUN, DESCRIPTION, TIMETOUSE, STARTTIME) VALUES ('B30', 'Bench', "
        "'Start Time', '07:00:00')");
    ctx.zivavid->execute(
        "UPDATE STOP_RIDEKIND SET RUN = 'B30', RUNSEQ = ID WHERE ID IN (SELECT SR.ID FROM STOP_RIDEKIND SR "
        "JOIN STOP "
        "USING (INT_STOPID) WHERE TRIM(STOP.STOPTYPE) = 'REGULAR' COLLATE NOCASE AND SR.RIDEKIND = 'AM' AND "
        "COALESCE(STOP.XPOS, 0) <> 0 AND COALESCE(STOP.YPOS, 0) <> 0 ORDER BY STOP.XPOS LIMIT 30)");

    bench::BenchMapdesk map(layout.root());
    if (!bench::mapAnswers(state, map, ctx)) {
        return;
    }

    Editor editor;
    editor.id = QStringLiteral("B30");
    int failures = 0;
    for (auto _ : state) {
        editor.takenOver = editor.givenBack = false;
        QPointer<runs::WorkWithStopsWindow> window = runs::openWorkWithStops(ctx, editor, {}, nullptr);
        auto* list = ui::find<ui::MultiColumnList>(window.data(), QStringLiteral("StopList"));
        list->setSelected(list->rowCount() - 1, true);
        window->MoveUp_Click();
        // Timed from OK.
        window->ExitAddRun_Click();
        QDeadlineTimer deadline(30000);
        while (!editor.takenOver && !editor.givenBack && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        failures += editor.takenOver ? 0 : 1;
        state.PauseTiming();
        // Let the sweep end before the next hand-off writes its files.
        QDeadlineTimer swept(10000);
        while (QFileInfo::exists(ctx.paths.progPath + QStringLiteral("B30.dbf")) && !swept.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["stops"] =
        ctx.zivavid->scalar("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = 'B30'").toInt();
    state.counters["dirLines"] = ctx.zivavid->scalar("SELECT COUNT(*) FROM RUNDIR WHERE RUN = 'B30'").toInt();
    if (failures > 0) {
        state.SkipWithError(QStringLiteral("%1 of %2 hand-offs did not end in the traced run taken over")
                                .arg(failures)
                                .arg(state.iterations())
                                .toStdString()
                                .c_str());
    }
}
BENCHMARK(StopsOkToSavedRun30Stops)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
