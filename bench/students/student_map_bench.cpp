// The student map operations on the large demo district, through the built Mapdesk, each in its
// live progress window and with the database writes: the eligibility of every student (each grade
// group's enrollment and walk-zone tests) and the stop of every trip (the student search's Assign
// Stops after a trip-type search of the whole district, beside its bare work: one nearest-stop pass
// over all trips and their writes). Both rewrite the district's codes and trips to what the map
// finds. Make the district first, or let scripts/bench make it:
//
//     build/bin/zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR build/bin/bench_students --benchmark_filter='Eligibility|Assign'

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHash>

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "geo/street_paths.h"
#include "mapdesk/requests/map_settings.h"
#include "mapdesk/requests/street_map.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/map/eligibility_window.h"
#include "students/search/student_program.h"
#include "students/search/student_search_window.h"

namespace {

using namespace zv;

QStringList column(db::Connection& routing, const char* sql) {
    QStringList values;
    routing.forEach(db::Sql(sql), [&](const db::Row& row) { values << row.at(0).toString(); });
    return values;
}

void BM_EligibilityAllStudents(benchmark::State& state) {
    bench::BenchDistrict district(students::studentsStartOptions());
    bench::BenchMapdesk map(district);
    if (!bench::ready(state, district, &map)) {
        return;
    }
    db::Connection& routing = district.routing();
    const QStringList groups = column(routing, "SELECT AGETIER FROM AGETIER ORDER BY AGETIER");
    students::EligibilityWindow window(district.ctx);
    int changed = 0;
    bool allDone = true;
    double mapCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'ELIGIBLE'"));
        state.ResumeTiming();
        changed = 0;
        for (const QString& group : groups) {
            const db::Sql selection(
                db::Sql(
                    "SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR ON "
                    "STUDENT.INT_STUID = STU_ADDR.INT_STUID INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE "
                    "WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND GRADE.AGETIER = ?",
                    {group})
                    .render());
            const double mapBefore = map.cpuSeconds();
            const students::EligibilityOutcome outcome = window.run({selection, {}, group});
            mapCpu += map.cpuSeconds() - mapBefore;
            allDone = allDone && outcome.success();
            changed += outcome.changed;
        }
    }
    state.counters["rows_written"] = changed;
    state.counters["walkers"] =
        routing.scalar(db::Sql("SELECT COUNT(*) FROM STUDENT WHERE ELIGIBILITY = 'WALKZONE'")).toDouble();
    state.counters["map_cpu_s"] = benchmark::Counter(mapCpu, benchmark::Counter::kAvgIterations);
    if (!allDone) {
        state.SkipWithError("the eligibility of a grade group did not finish");
    }
}
BENCHMARK(BM_EligibilityAllStudents)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The bare work of Assign Stops, in seconds: for each trip type one nearest-stop pass along the
// streets from every trip's address to the type's active regular stops (within the widest reach of
// the grade groups), then the trips and the stops' counts written in one transaction. The street
// file is loaded first, as the running map holds it.
double bareAssignment(bench::BenchDistrict& district) {
    db::Connection& routing = district.routing();
    const auto streets = mapdesk::loadStreetMap(mapdesk::loadMapSettings(district.ctx.paths.configDir));
    QElapsedTimer timer;
    timer.start();
    const double reach = routing.scalar(db::Sql("SELECT MAX(DIST_TOSTOP) FROM AGETIER")).toDouble();
    struct Trip {
        qint64 stuId, addressId;
        QString ridekind;
        qint64 stop = 0;
    };
    std::vector<Trip> trips;
    QHash<QPair<qint64, QString>, int> counts;
    for (const QString& ridekind : column(routing, "SELECT DISTINCT RIDEKIND FROM STU_ADDR_RIDEKIND")) {
        std::vector<geo::Point> stops;
        std::vector<int64_t> stopIds;
        routing.forEach(
            db::Sql("SELECT STOP.INT_STOPID, STOP.XPOS, STOP.YPOS FROM STOP INNER JOIN "
                    "STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID WHERE "
                    "STOP_RIDEKIND.RIDEKIND = ? AND STOP.STOPTYPE = 'REGULAR' AND STOP.ACTIVE = 1 "
                    "AND STOP.XPOS <> 0 AND STOP.YPOS <> 0",
                    {ridekind}),
            [&](const db::Row& row) {
                stopIds.push_back(row.integer("INT_STOPID"));
                stops.push_back({row.value("XPOS").toDouble(), row.value("YPOS").toDouble()});
            });
        const std::size_t first = trips.size();
        std::vector<geo::Point> points;
        routing.forEach(db::Sql("SELECT T.INT_STUID, T.ADDRESSID, A.XPOS, A.YPOS FROM STU_ADDR_RIDEKIND AS T "
                                "INNER JOIN STU_ADDR AS A ON A.INT_STUID = T.INT_STUID AND A.ADDRESSID = "
                                "T.ADDRESSID WHERE T.RIDEKIND = ? AND A.XPOS <> 0 AND A.YPOS <> 0",
                                {ridekind}),
                        [&](const db::Row& row) {
                            trips.push_back({row.integer("INT_STUID"), row.integer("ADDRESSID"), ridekind});
                            points.push_back({row.value("XPOS").toDouble(), row.value("YPOS").toDouble()});
                        });
        const std::vector<geo::NearestStop> nearest =
            geo::findNearestStopsAlongStreets(streets->network, stops, points, reach, {}, stopIds);
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i].stop >= 0) {
                trips[first + i].stop = stopIds[static_cast<std::size_t>(nearest[i].stop)];
                ++counts[{trips[first + i].stop, ridekind}];
            }
        }
    }
    db::Transaction tx(routing);
    for (const Trip& t : trips) {
        routing.execute(
            db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = ? WHERE INT_STUID = ? AND ADDRESSID = ? AND "
                    "RIDEKIND = ?",
                    {t.stop == 0 ? QVariant() : QVariant(t.stop), t.stuId, t.addressId, t.ridekind}));
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        routing.execute(
            db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = ? WHERE INT_STOPID = ? AND RIDEKIND = ?",
                    {it.value(), it.key().first, it.key().second}));
    }
    tx.commit();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_AssignAllTrips(benchmark::State& state) {
    bench::BenchDistrict district(students::studentsStartOptions());
    bench::BenchMapdesk map(district);
    if (!bench::ready(state, district, &map)) {
        return;
    }
    bench::CountedMessages messages;  // the run checks' messages are counted, not shown
    db::Connection& routing = district.routing();
    // The search window's Assign Stops after a trip-type Find Now of the whole district: its status
    // line tells each group, and the list is searched again at the end.
    students::StudentSearchWindow window(district.ctx, students::studentSearchActions(district.ctx));
    window.show();
    window.cmdReset_Click();
    window.findChild<ui::CheckBox*>(QStringLiteral("chkRIDEKINDS"))->setTickedByCode(true);
    window.cmdSearch_Click();
    const auto unassign = [&] {
        routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL"));
        routing.execute(db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 0"));
    };
    double mapCpu = 0;
    double seconds = 0;
    double bare = 0;
    // The bare pass and the window's Assign Stops side by side in each iteration, from the same state.
    for (auto _ : state) {
        unassign();
        bare += bareAssignment(district);
        unassign();
        messages.shown = 0;
        const double mapBefore = map.cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        window.cmdAssignStops_Click();
        const double s = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(s);
        seconds += s;
        mapCpu += map.cpuSeconds() - mapBefore;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_s"] = bare / iterations;
    state.counters["ratio"] = seconds / bare;
    state.counters["map_cpu_s"] = benchmark::Counter(mapCpu, benchmark::Counter::kAvgIterations);
    state.counters["trips_assigned"] =
        routing.scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STOPID > 0")).toDouble();
    state.counters["trips"] = routing.scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND")).toDouble();
    state.counters["messages"] = messages.shown;
    const double drift =
        routing
            .scalar(db::Sql("SELECT COUNT(*) FROM STOP_RIDEKIND AS SR LEFT JOIN QRY_NUMPASSENGERS "
                            "AS Q ON Q.INT_STOPID = SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND "
                            "WHERE coalesce(SR.NUM_STUDENTS, 0) <> coalesce(Q.NUMPASSENGERS, 0)"))
            .toDouble();
    state.counters["counts_off"] = drift;
    if (state.counters["trips_assigned"] == 0) {
        state.SkipWithError("Assign Stops assigned no trip");
    }
}
BENCHMARK(BM_AssignAllTrips)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime()
    ->Apply(bench::repeated<3>);

}  // namespace
