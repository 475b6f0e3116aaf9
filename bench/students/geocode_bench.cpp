// Geocoding every stop of the large demo district: the request to the map program, its answer and
// the database write in one transaction, as the stop search's Geocode runs it. Make the district
// first (it is not changed, save the stops' markers):
//
//     build/bin/zivavid-install --dir /tmp/sl --demo --students 100000
//     ZIVAVID_BENCH_DIR=/tmp/sl build/bench/students/bench_students
//
// BM_GeocodeAllStops runs the built Mapdesk on the district; BM_WriteGeocodedStops measures only
// what the suite does with the answer (reading Match.txt, matching, writing).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>

#include "foundation/startup.h"
#include "platform/maplink/map_link.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "students/map/geocode_request.h"
#include "students/map/geocode_store.h"

namespace {

using namespace zv;

QString districtFolder() {
    const QString dir = qEnvironmentVariable("ZIVAVID_BENCH_DIR", QStringLiteral("/tmp/sl"));
    return QDir(dir).absolutePath() + u'/';
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_students";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct District {
    AppContext ctx;
    bool ready = false;

    District() {
        application();
        qputenv("ZIVAVID_CONFIG_DIR", districtFolder().toUtf8());
        ctx.endProcess = [](int) {};
        const StartOptions options{.programName = QStringLiteral("Stops"),
                                   .title = QStringLiteral("Stops"),
                                   .startupModule = QStringLiteral("mdlStops"),
                                   .databases = Databases::all(),
                                   .usesMap = true};
        ready = QFile::exists(districtFolder() + QStringLiteral("route.ini")) &&
                prepareProgram(ctx, options, {}) == StartResult::Ready;
    }
};

const db::Sql AllStops("SELECT STOP.* FROM STOP");

class Mapdesk {
public:
    Mapdesk() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), districtFolder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(ZIVAVID_BIN_DIR "/Mapdesk"), {});
        QByteArray out;
        while (!out.contains("Mapdesk ready") && m_process.waitForReadyRead(30000)) {
            out += m_process.readAllStandardOutput();
        }
        ready = out.contains("Mapdesk ready");
    }
    ~Mapdesk() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    bool ready = false;

private:
    QProcess m_process;
};

void BM_GeocodeAllStops(benchmark::State& state) {
    District district;
    if (!district.ready) {
        state.SkipWithError("no large district: run zivavid-install --dir /tmp/sl --demo --students 100000");
        return;
    }
    Mapdesk map;
    if (!map.ready) {
        state.SkipWithError("Mapdesk did not start");
        return;
    }
    maplink::MapLink link(maplink::mapLinkName(district.ctx.paths.configDir));
    // The map loads its streets on the first request; that is not the stops' geocoding.
    students::geocodeSelection(district.ctx, link, db::Sql("SELECT STOP.* FROM STOP WHERE INT_STOPID = 1"),
                               students::GeocodeTheme::Stops);
    students::GeocodeOutcome outcome;
    for (auto _ : state) {
        outcome = students::geocodeSelection(district.ctx, link, AllStops, students::GeocodeTheme::Stops);
    }
    state.counters["stops"] = outcome.located + outcome.emptied;
    state.counters["located"] = outcome.located;
}
BENCHMARK(BM_GeocodeAllStops)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WriteGeocodedStops(benchmark::State& state) {
    District district;
    if (!district.ready) {
        state.SkipWithError("no large district: run zivavid-install --dir /tmp/sl --demo --students 100000");
        return;
    }
    db::Connection& routing = district.ctx.connection(Database::Zivavid);
    const auto records = students::readGeocodeRecords(routing, AllStops, students::GeocodeTheme::Stops);
    // An answer that locates every stop where it stands.
    QByteArray match = "KEY,X,Y,MATCH\r\n";
    routing.forEach(db::Sql("SELECT STOPID, XPOS, YPOS, ADDR1 FROM STOP"), [&](const db::Row& row) {
        match += QStringLiteral("%1,%2,%3,%4\r\n")
                     .arg(row.text("STOPID").trimmed(), QString::number(row.real("XPOS"), 'f', 9),
                          QString::number(row.real("YPOS"), 'f', 9), row.text("ADDR1").replace(u',', u' '))
                     .toUtf8();
    });
    sys::writeFileAtomically(sys::joinPath(district.ctx.paths.progPath, QStringLiteral("Match.txt")), match);
    students::GeocodeOutcome outcome;
    for (auto _ : state) {
        const auto fresh = students::readGeocodeRecords(routing, AllStops, students::GeocodeTheme::Stops);
        outcome = students::applyMatchFile(routing, district.ctx.paths.progPath,
                                           students::GeocodeTheme::Stops, fresh, sys::now());
    }
    state.counters["stops"] = static_cast<double>(records.size());
    state.counters["located"] = outcome.located;
}
BENCHMARK(BM_WriteGeocodedStops)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
