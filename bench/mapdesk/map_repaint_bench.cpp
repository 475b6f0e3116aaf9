// One full repaint of the map window's canvas (1280 by 800) on an installation given by
// ZIVAVID_BENCH_DIR (such as the large demo district: zivavid-install --dir DIR --demo
// --students 100000), with its students, stops and schools on show: the whole district, a
// neighbourhood, and a street plan close in.

#include "mapdesk/requests/map_desk.h"
#include "mapdesk/window/map_canvas.h"
#include "mapdesk/window/map_window.h"
#include "platform/maplink/map_request.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>

namespace {

using namespace zv;
using maplink::MapArgument;

// Holds the map state, window and request desk together and fills the layers by the same requests
// text that the desk answers, so the canvas paints layers made from the installation's own tables.
class District {
public:
    explicit District(const QString& folder) {
        // The settings are filled in before the streets are loaded, as they come from the given
        // folder.
        m_state.settings = mapdesk::loadMapSettings(folder);
        m_window.loadStreets();
        const QString database = QStringLiteral("DATABASE='%1/data/zivavid.mdb'").arg(folder);
        const std::pair<const char*, const char*> layers[] = {
            {"Students",
             "SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT JOIN STU_ADDR ON "
             "STUDENT.INT_STUID = STU_ADDR.INT_STUID"},
            {"Stops", "SELECT * FROM STOP"},
            {"Schools", "SELECT * FROM SCHOOL"}};
        // The join gives the student rows the XPOS and YPOS columns of STU_ADDR; the other two
        // tables are read as they are.
        for (const auto& [name, sql] : layers) {
            m_desk.answerText(maplink::buildMapRequest(
                QStringLiteral("Show.ShowPoints"),
                {MapArgument::ofText(QString::fromLatin1(name)), MapArgument::ofFlag(true),
                 MapArgument::ofText(folder + QStringLiteral("/prog/") + QString::fromLatin1(name).toLower() +
                                     QStringLiteral(".avl")),
                 MapArgument::ofText(QString::fromLatin1(sql)),
                 MapArgument::ofText(QStringLiteral("MS Access Zivavid")), MapArgument::ofText(database),
                 MapArgument::ofFlag(false)}));
        }
        m_window.canvas()->resize(1280, 800);
        m_window.canvas()->zoomToEverything();
    }
    mapdesk::MapCanvas& canvas() { return *m_window.canvas(); }

private:
    // The order of these members matters: the window is built from the state, and the desk from
    // both. They are destroyed in reverse.
    mapdesk::MapState m_state;
    mapdesk::MapWindow m_window{m_state};
    mapdesk::MapDesk m_desk{m_state, m_window};
};

District* district() {
    // Built on the first call and shared by all three views, so the district is loaded once and
    // outside the timed loops. An unset variable leaves it null for the whole run.
    static std::unique_ptr<District> shared = [] {
        const QString folder = qEnvironmentVariable("ZIVAVID_BENCH_DIR");
        return folder.isEmpty() ? nullptr : std::make_unique<District>(folder);
    }();
    return shared.get();
}

void repaint(benchmark::State& state, double zoomIn) {
    District* town = district();
    if (town == nullptr) {
        state.SkipWithError("set ZIVAVID_BENCH_DIR to an installation");
        return;
    }
    // The canvas is shared and keeps the zoom of the view before, so each view starts again from
    // the whole district; otherwise 8 and 40 would build on each other.
    town->canvas().zoomToEverything();
    town->canvas().zoomBy(zoomIn);
    // Made once, so the loop times the painting and not the allocation.
    QImage image(town->canvas().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        town->canvas().render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    // Read after the loop, so they describe the view just painted and cost no measured time.
    state.counters["labels"] = static_cast<double>(town->canvas().streetLabels().size());
    state.counters["px_per_ft"] = town->canvas().pixelsPerFoot();
}

BENCHMARK_CAPTURE(repaint, whole_district, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, neighbourhood, 8.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, street_plan, 40.0)->Unit(benchmark::kMillisecond);

}  // namespace
