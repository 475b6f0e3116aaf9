// The batch utilities on the large district (1,986 runs, 486 routes, 100,000 students), each on a copy of
// its databases so that the district is left as it was (the copy is an installation of its own, whose
// map serves it):
//
//     zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR bench_batch
//
// - the whole dead-head preparation: end points, the travel matrix through the map program, the matrix
//   read and stored, the dead head of every route, beside the map's own computing of the matrix; and the
//   reading of result files of up to a million pairs, good or with a garbled last line;
// - the passenger recount of every stop, beside the bare UPDATE ... SELECT count(*) that gives the same
//   counts (its time and the ratio are counters of the recount);
// - renumbering a run of 60 stops and 200 students, forth and back.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <variant>

#include "batch/deadhead/dead_head_map_request.h"
#include "batch/deadhead/run_end_points.h"
#include "batch/deadhead/travel_matrix.h"
#include "batch/recount/passenger_recount.h"
#include "batch/renumber/run_renumber.h"
#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"
#include "installation/layout.h"
#include "platform/maplink/map_link.h"
#include "platform/system/files.h"
#include "runs/groups/all_routes_dead_head.h"

namespace {

using namespace zv;

struct Copy {
    bench::DistrictCopy district;  // its route.ini names its own data and program folders
    Paths paths;  // dataPath: the copied databases; progPath: the folder of the map's results
    std::unique_ptr<db::Connection> zivavid, deadCross;
    bool ok = false;
};

std::unique_ptr<Copy> copyDistrict() {
    auto copy = std::make_unique<Copy>();
    if (!copy->district.ok()) {
        return copy;
    }
    const install::Layout layout(QDir::cleanPath(copy->district.folder()));
    copy->paths.dataPath = layout.folder(install::Folder::Data) + QLatin1Char('/');
    copy->paths.progPath = layout.folder(install::Folder::Program) + QLatin1Char('/');
    copy->zivavid = db::Connection::open(layout.database(install::DatabaseFile::Routing));
    copy->deadCross = db::Connection::open(layout.database(install::DatabaseFile::Deadhead));
    copy->ok = true;
    return copy;
}

// The whole preparation as Idlemiles runs its four steps, beside its bare counterpart in the same
// iteration: the map computing the travel matrix (from the request to both done flags). The time is the
// whole preparation's, map included; bare_ms is the map's, and ratio the one over the other. Repeated, with
// the min and the median of each.
void BM_DeadHeadPreparation(benchmark::State& state) {
    auto copy = copyDistrict();
    bench::BenchMapdesk map(copy->district.folder());
    if (!copy->ok || !map.ready()) {
        state.SkipWithError("no large district at ZIVAVID_BENCH_DIR, or its map did not start");
        return;
    }
    maplink::MapLink link(maplink::mapLinkName(copy->district.folder()));
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    qint64 pairs = 0;
    batch::EndPointResult ends;
    runs::DeadHeadBuildResult routes;
    double mapSeconds = 0, parseSeconds = 0, wholeSeconds = 0, endSeconds = 0, storeSeconds = 0,
           routeSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ends = batch::identifyRunEndPoints(*copy->zivavid);
        endSeconds += since(start);
        batch::clearDeadHeadResults(copy->paths.progPath);
        const Clock::time_point mapStart = Clock::now();
        for (const maplink::MapRequest& request : batch::deadHeadMapRequests(copy->paths)) {
            if (!link.send(request, 60000).ok()) {
                state.SkipWithError("the map refused a request");
                return;
            }
        }
        while (!batch::deadHeadResultsDone(copy->paths.progPath)) {
            QThread::msleep(1);
        }
        mapSeconds += since(mapStart);
        const auto read = [&](const QString& name) {
            return sys::readFile(sys::joinPath(copy->paths.progPath, name));
        };
        const Clock::time_point parseStart = Clock::now();
        const auto parsed =
            batch::parseTravelMatrix(read(batch::DeadHeadSecondsFile), read(batch::DeadHeadMilesFile));
        parseSeconds += since(parseStart);
        if (!std::holds_alternative<batch::TravelMatrix>(parsed)) {
            state.SkipWithError(qPrintable(std::get<batch::TravelMatrixProblem>(parsed).text));
            return;
        }
        const Clock::time_point storeStart = Clock::now();
        pairs = batch::storeTravelMatrix(*copy->deadCross, std::get<batch::TravelMatrix>(parsed).rows);
        storeSeconds += since(storeStart);
        if (pairs == 0) {
            state.SkipWithError("the map gave no pairs");
            return;
        }
        const Clock::time_point routeStart = Clock::now();
        routes = runs::recalculateAllRoutesDeadHead(*copy->zivavid, *copy->deadCross,
                                                    QDateTime::currentDateTime());
        routeSeconds += since(routeStart);
        const double whole = since(start);
        wholeSeconds += whole;
        state.SetIterationTime(whole);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["runs"] = static_cast<double>(ends.runs);
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["routes"] = routes.routes;
    state.counters["bare_ms"] = 1000 * mapSeconds / iterations;
    state.counters["ends_ms"] = 1000 * endSeconds / iterations;
    state.counters["parse_ms"] = 1000 * parseSeconds / iterations;
    state.counters["store_ms"] = 1000 * storeSeconds / iterations;
    state.counters["routes_ms"] = 1000 * routeSeconds / iterations;
    state.counters["ratio"] = wholeSeconds / mapSeconds;
}
BENCHMARK(BM_DeadHeadPreparation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime()
    ->Apply(bench::repeated<5>);

// Result files of `pairs` pairs as the map writes them, with a garbled line at the end when asked: the
// parse reads them through once, so its time grows with their size and no faster.
std::pair<QByteArray, QByteArray> travelFiles(qint64 pairs, bool garbledAtEnd) {
    QByteArray seconds = "DEST,ORIG,SECONDS\r\n";
    QByteArray miles = "DEST,ORIG,MILES\r\n";
    seconds.reserve(pairs * 20);
    miles.reserve(pairs * 22);
    for (qint64 i = 0; i < pairs; ++i) {
        const QByteArray pair = QByteArray::number(1000 + i % 500) + ',' + QByteArray::number(i) + ',';
        seconds += pair + QByteArray::number(60 + i % 900) + "\r\n";
        miles += pair + QByteArray::number(0.25 + static_cast<double>(i % 97) / 10, 'f', 2) + "\r\n";
    }
    if (garbledAtEnd) {
        seconds += "12;garbled\r\n";
        miles += "12;garbled\r\n";
    }
    return {seconds, miles};
}

void BM_TravelMatrixParse(benchmark::State& state) {
    const qint64 pairs = state.range(0);
    const bool garbled = state.range(1) != 0;
    const auto [seconds, miles] = travelFiles(pairs, garbled);
    for (auto _ : state) {
        const auto parsed = batch::parseTravelMatrix(seconds, miles);
        const auto* matrix = std::get_if<batch::TravelMatrix>(&parsed);
        // Good files give every pair; a garbled line refuses the whole.
        if (garbled ? matrix != nullptr : (matrix == nullptr || std::ssize(matrix->rows) != pairs)) {
            state.SkipWithError("the parse did not give what the files hold");
            return;
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(pairs);
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TravelMatrixParse)
    ->ArgsProduct({{125000, 250000, 500000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Every stop trip type's count, for telling that the two passes agree.
QString counts(db::Connection& db) {
    return db
        .scalar(
            "SELECT group_concat(ID || ':' || coalesce(NUM_STUDENTS, 0), ',') FROM (SELECT ID, "
            "NUM_STUDENTS FROM STOP_RIDEKIND ORDER BY ID)")
        .toString();
}

void bareRecount(db::Connection& db) {
    db::Transaction tx(db);
    db.execute(
        "UPDATE STOP_RIDEKIND SET NUM_STUDENTS = (SELECT count(*) FROM STU_ADDR_RIDEKIND AS T WHERE "
        "T.INT_STOPID = "
        "STOP_RIDEKIND.INT_STOPID AND T.RIDEKIND = STOP_RIDEKIND.RIDEKIND)");
    tx.commit();
}

void BM_PassengerRecount(benchmark::State& state) {
    auto copy = copyDistrict();
    if (!copy->ok) {
        state.SkipWithError("no large district at ZIVAVID_BENCH_DIR");
        return;
    }
    db::Connection& db = *copy->zivavid;
    // Stale counts everywhere, as after a bulk deletion of trips.
    db.execute("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = 0 WHERE INT_STUID % 10 = 0");
    bareRecount(db);
    const QString expected = counts(db);
    double bareMs = 0, recountMs = 0;
    batch::RecountResult result;
    for (auto _ : state) {
        state.PauseTiming();
        db.execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = NUM_STUDENTS + 1");
        state.ResumeTiming();
        QElapsedTimer pass;
        pass.start();
        result = batch::recountPassengers(db, QStringLiteral("2025-09-02 07:05:00"));
        recountMs += static_cast<double>(pass.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (counts(db) != expected) {
            state.SkipWithError("the recount and the bare update disagree");
            return;
        }
        db.execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = NUM_STUDENTS + 1");
        QElapsedTimer bare;
        bare.start();
        bareRecount(db);
        bareMs += static_cast<double>(bare.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["trips"] =
        static_cast<double>(db.scalar("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND").toLongLong());
    state.counters["rows"] = static_cast<double>(result.matched + result.reset);
    state.counters["bare_ms"] = bareMs / iterations;
    state.counters["recount_ms"] = recountMs / iterations;
    state.counters["ratio"] = recountMs / bareMs;
}
BENCHMARK(BM_PassengerRecount)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RenumberRun(benchmark::State& state) {
    auto copy = copyDistrict();
    if (!copy->ok) {
        state.SkipWithError("no large district at ZIVAVID_BENCH_DIR");
        return;
    }
    db::Connection& db = *copy->zivavid;
    // The run with the most riders, grown to 60 stops with copies of its last stop row.
    const QString run =
        db.scalar(
              "SELECT SR.RUN FROM STU_ADDR_RIDEKIND T JOIN STOP_RIDEKIND SR ON SR.INT_STOPID = "
              "T.INT_STOPID AND SR.RIDEKIND = T.RIDEKIND GROUP BY SR.RUN ORDER BY COUNT(*) DESC "
              "LIMIT 1")
            .toString();
    while (db.scalar(db::Sql("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = ?", {run})).toInt() < 60) {
        db.execute(
            db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ) SELECT INT_STOPID, "
                    "RIDEKIND, RUN, RUNSEQ + 1 FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ DESC LIMIT 1",
                    {run}));
    }
    // And 200 riders: trips of its trip type moved onto its first stop.
    const auto first =
        db.firstRow(db::Sql("SELECT INT_STOPID, RIDEKIND FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY "
                            "RUNSEQ LIMIT 1",
                            {run}));
    const auto riders = [&] {
        return db
            .scalar(
                db::Sql("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND T JOIN STOP_RIDEKIND SR ON SR.INT_STOPID = "
                        "T.INT_STOPID AND SR.RIDEKIND = T.RIDEKIND WHERE SR.RUN = ?",
                        {run}))
            .toLongLong();
    };
    db.execute(
        db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = ? WHERE rowid IN (SELECT T.rowid FROM "
                "STU_ADDR_RIDEKIND T WHERE T.RIDEKIND = ? AND T.INT_STOPID NOT IN (SELECT INT_STOPID FROM "
                "STOP_RIDEKIND WHERE RUN = ?) LIMIT ?)",
                {first->integer(QStringLiteral("INT_STOPID")), first->text(QStringLiteral("RIDEKIND")), run,
                 200 - riders()}));
    const qint64 students = riders();
    const QString other = run + QStringLiteral("-N");
    QString from = run, to = other;
    for (auto _ : state) {
        batch::renumberRun(db, from, to);
        std::swap(from, to);
    }
    state.counters["stops"] =
        db.scalar(db::Sql("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = ?", {from})).toDouble();
    state.counters["students"] = static_cast<double>(students);
    state.counters["directions"] =
        db.scalar(db::Sql("SELECT COUNT(*) FROM RUNDIR WHERE RUN = ?", {from})).toDouble();
}
BENCHMARK(BM_RenumberRun)->Unit(benchmark::kMillisecond);

}  // namespace
