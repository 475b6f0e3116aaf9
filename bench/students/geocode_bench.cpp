// Geocoding every stop of the large demo district: the request to the map program, its answer and
// the database write in one transaction, as the stop search's Geocode runs it. Make the district
// first (it is not changed, save the stops' markers):
//
//     build/bin/zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR build/bench/students/bench_students
//
// BM_GeocodeAllStops runs the built Mapdesk on the district; BM_WriteGeocodedStops measures only
// what the suite does with the answer (reading Match.txt, matching, writing). BM_GeocodeAllStudents
// is the student search's Geocode on a search of every student: its live window, the map's answer
// and the positions written (the students stay where the map finds them).

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include "bench/support/bench_district.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "students/map/geocode_request.h"
#include "students/map/geocode_store.h"
#include "students/search/student_program.h"
#include "students/search/student_search_window.h"

namespace {

using namespace zv;

StartOptions stopsProgram() {
    return {.programName = QStringLiteral("Stops"),
            .title = QStringLiteral("Stops"),
            .startupModule = QStringLiteral("mdlStops"),
            .databases = Databases::all(),
            .usesMap = true};
}

const db::Sql AllStops("SELECT STOP.* FROM STOP");

// One geocoding request, waited for here: the benchmark has no window to wait in.
students::GeocodeOutcome geocode(AppContext& ctx, maplink::MapLink& link, const db::Sql& selection,
                                 students::GeocodeTheme theme) {
    students::GeocodeRequest request(ctx, selection, theme);
    if (!request.prepare()) {
        return {.status = students::GeocodeStatus::NothingSelected};
    }
    auto* chain = new maplink::MapChain(link);
    request.addTo(*chain);
    maplink::MapReply reply = maplink::MapReply::cancelled();
    QEventLoop loop;
    QObject::connect(chain, &maplink::MapChain::finished, &loop, [&](const maplink::MapReply& r) {
        reply = r;
        loop.quit();
    });
    chain->start();
    loop.exec();
    return request.answer(reply);
}

void BM_GeocodeAllStops(benchmark::State& state) {
    bench::BenchDistrict district(stopsProgram());
    bench::BenchMapdesk map(district);
    if (!bench::ready(state, district, &map)) {
        return;
    }
    maplink::MapLink link(maplink::mapLinkName(district.ctx.paths.configDir));
    // The map loads its streets on the first request; that is not the stops' geocoding.
    geocode(district.ctx, link, db::Sql("SELECT STOP.* FROM STOP WHERE INT_STOPID = 1"),
            students::GeocodeTheme::Stops);
    students::GeocodeOutcome outcome;
    for (auto _ : state) {
        outcome = geocode(district.ctx, link, AllStops, students::GeocodeTheme::Stops);
    }
    state.counters["stops"] = outcome.located + outcome.emptied;
    state.counters["located"] = outcome.located;
    if (outcome.located == 0) {
        state.SkipWithError("the map located no stop");
    }
}
BENCHMARK(BM_GeocodeAllStops)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WriteGeocodedStops(benchmark::State& state) {
    bench::BenchDistrict district(stopsProgram());
    if (!bench::ready(state, district)) {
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

void BM_GeocodeAllStudents(benchmark::State& state) {
    bench::BenchDistrict district(students::studentsStartOptions());
    bench::BenchMapdesk map(district);
    if (!bench::ready(state, district, &map)) {
        return;
    }
    {
        // The map loads its streets on the first request; that is not the students' geocoding.
        maplink::MapLink link(maplink::mapLinkName(district.ctx.paths.configDir));
        geocode(
            district.ctx, link,
            db::Sql("SELECT STUDENT.INT_STUID, STU_ADDR.ADDRESSID, STU_ADDR.ADDR1, STU_ADDR.ZIP FROM STUDENT "
                    "INNER JOIN STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE STUDENT.INT_STUID = "
                    "(SELECT MIN(INT_STUID) FROM STUDENT)"),
            students::GeocodeTheme::Students);
    }
    bench::CountedMessages messages;
    // The search window's Geocode after Find Now with nothing chosen (the list's row limit is answered).
    students::StudentSearchWindow window(district.ctx, students::StudentSearchActions{});
    window.show();
    window.cmdReset_Click();
    window.cmdSearch_Click();
    db::Connection& routing = district.routing();
    double mapCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // What this click writes is told by its marker.
        routing.execute(db::Sql("UPDATE STU_ADDR SET CHANGEDBY = NULL WHERE CHANGEDBY = 'GEOCODER'"));
        messages.shown = 0;
        state.ResumeTiming();
        const double mapBefore = map.cpuSeconds();
        window.cmdGeocode_Click();
        mapCpu += map.cpuSeconds() - mapBefore;
    }
    state.counters["map_cpu_s"] = benchmark::Counter(mapCpu, benchmark::Counter::kAvgIterations);
    state.counters["students"] =
        routing.scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR WHERE CHANGEDBY = 'GEOCODER'")).toDouble();
    state.counters["located"] =
        routing
            .scalar(
                db::Sql("SELECT COUNT(*) FROM STU_ADDR WHERE CHANGEDBY = 'GEOCODER' AND XPOS IS NOT NULL"))
            .toDouble();
    state.counters["messages"] = messages.shown;
    if (state.counters["located"] == 0) {
        state.SkipWithError("the map located no student");
    }
}
BENCHMARK(BM_GeocodeAllStudents)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
