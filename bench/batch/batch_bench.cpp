// The batch utilities on the large district (1,986 runs, 486 routes, 100,000 students), each on a copy of
// its databases so that the district is left as it was (the copy is an installation of its own, whose
// map serves it):
//
//     zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR bench_batch
//
// - the whole dead-head preparation: end points, the travel matrix through the map program, the matrix
//   stored, the dead head of every route;
// - the passenger recount of every stop, beside the bare UPDATE ... SELECT count(*) that gives the same
//   counts (its time and the ratio are counters of the recount);
// - renumbering a run of 60 stops and 200 students, forth and back.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <variant>

#include "batch/deadhead/dead_head_map_request.h"
#include "batch/deadhead/run_end_points.h"
#include "batch/deadhead/travel_matrix.h"
#include "batch/recount/passenger_recount.h"
#include "batch/renumber/run_renumber.h"
#include "bench/support/bench_district.h"
#include "platform/maplink/map_link.h"
#include "platform/system/files.h"
#include "runs/groups/all_routes_dead_head.h"

namespace {

using namespace zv;

struct Copy {
    QTemporaryDir dir;  // route.ini, data/ and prog/; the map folder stays the district's
    Paths paths;        // dataPath: the copied databases; progPath: the folder of the map's results
    std::unique_ptr<db::Connection> zivavid, deadCross;
    bool ok = false;
};

std::unique_ptr<Copy> copyDistrict() {
    auto copy = std::make_unique<Copy>();
    const QString data = bench::districtFolder() + QStringLiteral("data/");
    QDir(copy->dir.path()).mkpath(QStringLiteral("data"));
    QDir(copy->dir.path()).mkpath(QStringLiteral("prog"));
    copy->paths.dataPath = copy->dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
    copy->paths.progPath = copy->dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
    for (const char* name : {"zivavid.mdb", "DEADCROSS.mdb"}) {
        if (!QFile::copy(data + QLatin1String(name), copy->paths.dataPath + QLatin1String(name))) {
            return copy;
        }
    }
    // The district's settings, its data and program folders moved to the copy.
    const std::optional<QByteArray> ini =
        sys::readFile(bench::districtFolder() + QStringLiteral("route.ini"));
    if (!ini) {
        return copy;
    }
    QString settings = QString::fromUtf8(*ini);
    settings.replace(
        QRegularExpression(QStringLiteral("^datapath=.*$"),
                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("datapath=") + copy->paths.dataPath);
    settings.replace(
        QRegularExpression(QStringLiteral("^progpath=.*$"),
                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("progpath=") + copy->paths.progPath);
    sys::writeFileAtomically(copy->dir.filePath(QStringLiteral("route.ini")), settings.toUtf8());
    copy->zivavid = db::Connection::open(copy->paths.dataPath + QStringLiteral("zivavid.mdb"));
    copy->deadCross = db::Connection::open(copy->paths.dataPath + QStringLiteral("DEADCROSS.mdb"));
    copy->ok = true;
    return copy;
}

void BM_DeadHeadPreparation(benchmark::State& state) {
    auto copy = copyDistrict();
    bench::BenchMapdesk map(copy->dir.path() + u'/');
    if (!copy->ok || !map.ready()) {
        state.SkipWithError("no large district at ZIVAVID_BENCH_DIR, or its map did not start");
        return;
    }
    maplink::MapLink link(maplink::mapLinkName(copy->dir.path() + u'/'));
    qint64 pairs = 0;
    batch::EndPointResult ends;
    runs::DeadHeadBuildResult routes;
    for (auto _ : state) {
        ends = batch::identifyRunEndPoints(*copy->zivavid);
        batch::clearDeadHeadResults(copy->paths.progPath);
        for (const maplink::MapRequest& request : batch::deadHeadMapRequests(copy->paths)) {
            if (!link.send(request, 60000).ok()) {
                state.SkipWithError("the map refused a request");
                return;
            }
        }
        while (!batch::deadHeadResultsDone(copy->paths.progPath)) {
            QThread::msleep(5);
        }
        const auto read = [&](const QString& name) {
            return sys::readFile(sys::joinPath(copy->paths.progPath, name));
        };
        const auto parsed =
            batch::parseTravelMatrix(read(batch::DeadHeadSecondsFile), read(batch::DeadHeadMilesFile));
        if (!std::holds_alternative<batch::TravelMatrix>(parsed)) {
            state.SkipWithError(qPrintable(std::get<batch::TravelMatrixProblem>(parsed).text));
            return;
        }
        pairs = batch::storeTravelMatrix(*copy->deadCross, std::get<batch::TravelMatrix>(parsed).rows);
        routes = runs::recalculateAllRoutesDeadHead(*copy->zivavid, *copy->deadCross,
                                                    QDateTime::currentDateTime());
    }
    state.counters["runs"] = static_cast<double>(ends.runs);
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["routes"] = routes.routes;
}
BENCHMARK(BM_DeadHeadPreparation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
