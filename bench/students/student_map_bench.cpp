// The student map operations on the large demo district, through the built Mapdesk, each in its
// live progress window and with the database writes: the eligibility of every student (each grade
// group's enrollment and walk-zone tests) and the stop of every trip (the student search's Assign
// Stops after a trip-type search of the whole district). Both rewrite the district's codes and trips to what
// the map finds. Make the district first, or let scripts/bench make it:
//
//     build/bin/zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR build/bin/bench_students --benchmark_filter='Eligibility|Assign'

#include <benchmark/benchmark.h>

#include "bench/support/bench_district.h"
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
    bench::BenchMapdesk map;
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
    state.counters["all_done"] = allDone ? 1 : 0;
    state.counters["map_cpu_s"] = benchmark::Counter(mapCpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EligibilityAllStudents)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_AssignAllTrips(benchmark::State& state) {
    bench::BenchDistrict district(students::studentsStartOptions());
    bench::BenchMapdesk map;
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
    double mapCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL"));
        routing.execute(db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 0"));
        messages.shown = 0;
        state.ResumeTiming();
        const double mapBefore = map.cpuSeconds();
        window.cmdAssignStops_Click();
        mapCpu += map.cpuSeconds() - mapBefore;
    }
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
}
BENCHMARK(BM_AssignAllTrips)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
