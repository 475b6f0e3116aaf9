// The student window on the large demo district: opening a student (load, lists, layout), and one
// OK with its whole follow-up chain through the built Mapdesk (the address located, its
// eligibility and distance, the stops taken off and assigned again, the search list refreshed).
//
//     build/bin/zivavid-install --dir /tmp/sl --demo --students 100000
//     ZIVAVID_BENCH_DIR=/tmp/sl build/bin/bench_students --benchmark_filter=StudentWindow
//
// The save works on a student of its own, made at the start and removed with its trips at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/bench_district.h"
#include "foundation/startup.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "students/map/stop_counts.h"
#include "students/search/student_program.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window_frame.h"

namespace {

using namespace zv;

// The search window's part, as a user without one would see it: nothing to refresh.
struct QuietSearch final : students::StudentSearchRole {
    void refreshStudentList() override {}
    void selectStudentNumber(const QString&) override {}
    void setMapRequestRunning(bool) override {}
    void addUserFieldValue(const QString&, const QString&) override {}
};

// Every question answered Yes, every message closed.
struct YesToAll final : sys::MessageSink {
    YesToAll() : previous(sys::setMessageSink(this)) {}
    ~YesToAll() override { sys::setMessageSink(previous); }
    sys::Answer show(const sys::Message& m) override {
        return m.buttons == sys::Buttons::YesNo ? sys::Answer::Yes : sys::Answer::Ok;
    }
    sys::MessageSink* previous;
};

// The eligible, located student with the most trips that hold a stop.
qint64 busiestStudent(db::Connection& routing) {
    return routing
        .scalar(db::Sql(
            "SELECT T.INT_STUID FROM STU_ADDR_RIDEKIND T WHERE coalesce(T.INT_STOPID, 0) <> 0 GROUP BY "
            "T.INT_STUID ORDER BY COUNT(*) DESC, T.INT_STUID LIMIT 1"))
        .toLongLong();
}

void BM_StudentWindowOpen(benchmark::State& state) {
    bench::BenchDistrict district(students::studentsStartOptions());
    if (!bench::ready(state, district)) {
        return;
    }
    QuietSearch search;
    const qint64 id = busiestStudent(district.routing());
    int trips = 0;
    for (auto _ : state) {
        auto window =
            students::openStudentWindow(district.ctx, search, students::StudentWindowOpen::edit(id), nullptr);
        QApplication::processEvents();  // the first layout and paint
        state.PauseTiming();
        trips = window->findChild<QWidget*>(QStringLiteral("lstSTU_ADDR_RIDEKIND")) != nullptr
                    ? static_cast<int>(students::studentTripRows(district.routing(), id).size())
                    : 0;
        delete window.data();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["trips"] = trips;
}
BENCHMARK(BM_StudentWindowOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StudentWindowSaveWithChain(benchmark::State& state) {
    bench::BenchDistrict district(students::studentsStartOptions());
    bench::BenchMapdesk map(district);
    if (!bench::ready(state, district, &map)) {
        return;
    }
    db::Connection& routing = district.routing();
    const QString mode = routing.scalar(db::Sql("SELECT SENDQORAP FROM DISTRICT")).toString();
    routing.execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = ''"));
    // Two addresses of students who ride: the bench student moves between them.
    std::vector<db::Row> homes = routing.rows(db::Sql(
        "SELECT S.GRADE, S.SCHOOL, A.ADDR1, A.ZIP FROM STUDENT S INNER JOIN STU_ADDR A ON A.INT_STUID = "
        "S.INT_STUID "
        "AND A.PLACEKIND = 'ELIGIBLE' WHERE S.ELIGIBILITY = 'ELIGIBLE' AND coalesce(A.XPOS, 0) <> 0 AND "
        "S.INT_STUID IN (SELECT INT_STUID FROM STU_ADDR_RIDEKIND WHERE coalesce(INT_STOPID, 0) <> 0) ORDER "
        "BY "
        "S.INT_STUID LIMIT 2"));
    students::StudentRecord bench;
    bench.stuId = QStringLiteral("BENCH-SAVE");
    bench.firstName = QStringLiteral("Bench");
    bench.lastName = QStringLiteral("Save");
    bench.grade = homes[0].text("GRADE");
    bench.school = homes[0].text("SCHOOL");
    bench.eligibility = QStringLiteral("ELIGIBLE");
    bench.addr1 = homes[1].text("ADDR1");
    bench.zip = homes[1].text("ZIP");
    const qint64 id =
        students::writeStudent(routing, bench, {.isNew = true, .writeActive = true}, sys::now()).intStuId;
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ZIP) VALUES (?, 1, "
                "'ELIGIBLE', ?, ?)",
                {id, bench.addr1, bench.zip}));

    YesToAll answers;
    QuietSearch search;
    int saves = 0;
    {
        auto window =
            students::openStudentWindow(district.ctx, search, students::StudentWindowOpen::edit(id), nullptr);
        auto* addr1 = window->findChild<QLineEdit*>(QStringLiteral("txtADDR1"));
        auto* zip = window->findChild<QLineEdit*>(QStringLiteral("txtZIP"));
        // The map loads its streets on the first request; that is not the student's save.
        window->cmdOK_Click();
        for (auto _ : state) {
            const db::Row& home = homes[static_cast<size_t>(saves % 2)];
            addr1->setText(home.text("ADDR1"));
            zip->setText(home.text("ZIP"));
            window->cmdOK_Click();
            ++saves;
        }
        delete window.data();
    }
    state.counters["trips"] = static_cast<double>(students::studentTripRows(routing, id).size());
    state.counters["assigned"] =
        routing
            .scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND "
                            "coalesce(INT_STOPID, 0) <> 0",
                            {id}))
            .toDouble();
    // Leave the district as it was: the trips with their counts, the addresses, the student.
    for (const students::StudentTripRow& trip : students::studentTripRows(routing, id)) {
        students::deleteTrip(routing, {id, trip.addressId, trip.ridekind}, text::isoStamp(sys::now()));
    }
    routing.execute(db::Sql("DELETE FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id}));
    routing.execute(db::Sql("DELETE FROM STU_ADDR WHERE INT_STUID = ?", {id}));
    routing.execute(db::Sql("DELETE FROM STUDENT WHERE INT_STUID = ?", {id}));
    routing.execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = ?", {mode}));
}
BENCHMARK(BM_StudentWindowSaveWithChain)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

}  // namespace
