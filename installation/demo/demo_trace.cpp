#include "installation/demo/demo_trace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <thread>

#include "foundation/context.h"
#include "geo/street_network.h"
#include "mapdesk/requests/dead_head_request.h"
#include "mapdesk/requests/map_settings.h"
#include "mapdesk/requests/run_trace_request.h"
#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "runs/groups/all_routes_dead_head.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/handoff/run_work_files.h"
#include "runs/store/run_row_store.h"
#include "runs/store/run_stops_store.h"
#include "runs/store/stop_store.h"
#include "runwork/pipeline/exchange_files.h"
#include "runwork/pipeline/map_requests.h"
#include "runwork/pipeline/stages.h"

namespace zv::install::demo {
namespace {

const QString By = QStringLiteral("USER");
const QString StartTimeText = QStringLiteral("Start Time");

// The saved rows carry the demo's own date; a stage that waits waits as it always would.
class FixedClock final : public sys::Clock {
public:
    explicit FixedClock(QDateTime stamp) : m_stamp(std::move(stamp)), m_previous(sys::setClock(this)) {}
    ~FixedClock() override { sys::setClock(m_previous); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    QDateTime now() const override { return m_stamp; }
    void sleepMs(int milliseconds) override { m_previous->sleepMs(milliseconds); }

private:
    QDateTime m_stamp;
    sys::Clock* m_previous;
};

// The traced runs send nothing to the map: the hand-off asks for no totals and nothing is shown.
class NoMap final : public runwork::MapRequests {
public:
    void send(const maplink::MapRequest& request, int) override {
        throw Error(ErrMapNotRunning,
                    QStringLiteral("No map for %1 while the demo is traced").arg(request.script));
    }
};

// Runs `work(i)` for i in [0, n) on a few threads; each result goes to its own slot, so the order of
// the work does not matter.
template <class Work>
void inParallel(std::size_t n, const Work& work) {
    const std::size_t threads =
        std::min<std::size_t>({4, std::max(1u, std::thread::hardware_concurrency()), n});
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (std::size_t i = next++; i < n && !failed; i = next++) {
            try {
                work(i);
            } catch (...) {
                if (!failed.exchange(true)) {
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Where the trace's work files go: a memory-backed folder where the system has one (the pipeline
// writes and rereads thousands of small files), else the temporary folder.
QString scratchParent() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? memory.absoluteFilePath() : QDir::tempPath();
}

// The program folder of the trace: the work database and the exchange files, removed at the end.
std::unique_ptr<db::Connection> createWorkDatabase(const QString& folder) {
    auto work =
        db::Connection::create(folder + QString::fromLatin1(databaseFileInfo(DatabaseFile::Work).fileName));
    // A scratch file: nothing is lost when it is not on disk at every commit, and its rollback
    // journal needs no file of its own (each run's statements would make and remove one).
    work->execute(db::Sql(QStringLiteral("PRAGMA synchronous = OFF")));
    work->execute(db::Sql(QStringLiteral("PRAGMA journal_mode = MEMORY")));
    work->executeScript(schemaScript(DatabaseFile::Work));
    return work;
}

// The StartEnd row the group solve writes for a run.
void handOff(AppContext& ctx, const QString& runId) {
    const std::optional<runs::RunRecord> run = runs::readRun(*ctx.zivavid, runId);
    if (!run) {
        throw Error(ErrDatabase, QStringLiteral("Run %1 is not on record").arg(runId));
    }
    const QString type = run->fleetkind.trimmed();
    const std::optional<runs::VehicleType> vehicle =
        type.isEmpty() ? std::nullopt : runs::readVehicleType(*ctx.trip, type, nullptr);
    const int capacity = runs::runCapacity(vehicle, run->capacity, run->overfill);
    runs::Set_StartorEnd(
        *ctx.work, runs::startEndValues(runId, capacity, false, run->timeToUse, run->startTime, run->endTime,
                                        run->fleetkind, run->bellTime, run->pickup));
}

// The editor's take-over of a traced run: its times from the anchor, its totals from the stop list,
// and the header stored with REGENERATE off.
void takeOver(db::Connection& routing, const QString& runId, const QString& stamp) {
    std::optional<runs::RunRecord> run = runs::readRun(routing, runId);
    if (!run) {
        throw Error(ErrDatabase, QStringLiteral("Run %1 is not on record").arg(runId));
    }
    const bool fromStart = run->timeToUse.trimmed() == StartTimeText;
    const runs::TimeMode mode = fromStart ? runs::TimeMode::Start : runs::TimeMode::End;
    if (const std::optional<int> anchor = fromStart ? run->startTime : run->endTime) {
        if (const std::optional<runs::StopTimes> times = runs::calcRunTimes(routing, runId, mode, *anchor)) {
            (fromStart ? run->endTime : run->startTime) = times->otherEnd(mode);
        }
    }
    const runs::RunStopTotals totals = runs::totalsOf(runs::readRunStops(routing, runId));
    // The header keeps what its boxes show.
    auto shown = [](double value) { return text::leadingNumber(text::singleText(value)); };
    run->totalStops = totals.stops;
    run->totalStudents = totals.passengers;
    run->totalTime = shown(totals.rideTime);
    run->totalMiles = shown(totals.distance);
    run->regenerate = false;
    run->traceTakenIn = true;
    if (!runs::updateRun(routing, *run, false, By, stamp)) {
        throw Error(ErrDatabase, QStringLiteral("Run %1 could not be stored").arg(runId));
    }
}

// The map's files of one traced run, then the three stages, then the sweep of its work files.
void saveRun(AppContext& ctx, const QString& runId, const mapdesk::TracedRun& traced, const QString& stamp) {
    if (!traced.files) {
        throw Error(ErrDatabase,
                    QStringLiteral("Demo run %1 cannot be traced: %2").arg(runId, traced.problem));
    }
    const QString& prog = ctx.paths.progPath;
    mapdesk::writeTracedRunFiles(prog, runId, *traced.files);
    handOff(ctx, runId);
    runwork::PipelineState state;
    state.mode = runwork::RunMode::Together;
    state.checksRoutingFile = false;  // checked once, after the last run
    // The trace keeps no log: its work folder goes at the end, and a failure says what went wrong.
    const runwork::PipelineLog log([](const QString&) {});
    NoMap map;
    try {
        runwork::parseStage(ctx, state, log, map);
        runwork::validationStage(ctx, state, log, map);
        runwork::saveStage(ctx, state, log);
    } catch (const runwork::RunNotSaved& e) {
        throw Error(ErrDatabase, QStringLiteral("Demo run %1 was not saved: %2").arg(runId, e.description()));
    }
    runs::removeRunWorkFiles(prog, runId);
    takeOver(*ctx.zivavid, runId, stamp);
}

// DEADHEAD_CROSS as the dead-head preparation reads the map's two files: seconds become minutes;
// a destination off the streets is one row of -3.
struct CrossRow {
    int dest = 0;
    int endpoint = 0;
    double minutes = 0;
    double miles = 0;
};
std::optional<CrossRow> crossRow(const QString& secondsLine, const QString& milesLine) {
    const QStringList seconds = secondsLine.split(u',');
    const QStringList miles = milesLine.split(u',');
    if (seconds.size() != 3 || miles.size() != 3) {
        return std::nullopt;
    }
    CrossRow row;
    row.dest = seconds[0].toInt();
    if (seconds[1] == u"NONE FOUND") {
        row.endpoint = -3;
        row.minutes = -3;
        row.miles = -3;
        return row;
    }
    row.endpoint = seconds[1].toInt();
    row.minutes = seconds[2].toDouble() / 60.0;
    row.miles = miles[2].toDouble();
    return row;
}

// AssignDead on the district's destinations and run end points; returns the rows stored.
int fillDeadHeadMatrix(db::Connection& routing, db::Connection& deadCross,
                       const geo::StreetNetwork& network) {
    const mapdesk::PointLayer destinationLayer = mapdesk::makePointLayer(
        QStringLiteral("Stops_Dest"), QStringLiteral("stops.avl"),
        routing.rows(db::Sql(QStringLiteral("Select STOP.* FROM STOP WHERE STOP.DESTINATION_STOP=TRUE OR "
                                            "STOP.STOPTYPE='SCHOOL' OR STOP.STOPTYPE='GARAGE'"))));
    const mapdesk::PointLayer endLayer = mapdesk::makePointLayer(
        QStringLiteral("Stops_Orig"), QStringLiteral("stops.avl"),
        routing.rows(db::Sql(QStringLiteral("Select STOP.* FROM STOP WHERE STOP.RUNENDPOINT=TRUE"))));
    const std::vector<mapdesk::DeadHeadStop> destinations =
        mapdesk::placeDeadHeadStops(&destinationLayer, &network);
    const std::vector<mapdesk::DeadHeadStop> ends = mapdesk::placeDeadHeadStops(&endLayer, &network);
    std::vector<mapdesk::DeadHeadLines> lines;
    if (!destinations.empty() && !ends.empty()) {
        const std::vector<geo::StreetPlace> endPlaces = mapdesk::placedEnds(ends);
        lines.resize(destinations.size());
        inParallel(destinations.size(), [&](std::size_t i) {
            lines[i] = mapdesk::deadHeadLinesFrom(network, destinations[i], ends, endPlaces);
        });
        lines.push_back(mapdesk::deadHeadLinesOfUnplacedEnds(destinations, ends));
    }

    int stored = 0;
    db::Transaction transaction(deadCross);
    deadCross.execute(db::Sql(QStringLiteral("DELETE FROM DEADHEAD_CROSS")));
    for (const mapdesk::DeadHeadLines& part : lines) {
        for (qsizetype i = 0; i < part.seconds.size(); ++i) {
            const std::optional<CrossRow> row = crossRow(part.seconds[i], part.miles.value(i));
            if (!row) {
                throw Error(ErrDatabase,
                            QStringLiteral("A dead-head line cannot be read: %1").arg(part.seconds[i]));
            }
            deadCross.execute(db::Sql(QStringLiteral("INSERT INTO DEADHEAD_CROSS (DEST_INT_STOPID, "
                                                     "ENDPOINT_INT_STOPID, TRAVEL_MINUTES, TRAVEL_MILES) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {row->dest, row->endpoint, row->minutes, row->miles}));
            ++stored;
        }
    }
    transaction.commit();
    return stored;
}

}  // namespace

TraceFigures traceDemoRuns(const Layout& layout, const QDateTime& stamp) {
    const FixedClock clock(stamp);
    const QString stampText = text::isoStamp(stamp);
    const mapdesk::MapSettings settings = mapdesk::loadMapSettings(layout.root());
    const geo::StreetNetwork network =
        geo::loadStreetNetwork(settings.streetFile.toStdString(), settings.fields);

    QTemporaryDir scratch(scratchParent() + QStringLiteral("/zivavid-demo-trace-XXXXXX"));
    if (!scratch.isValid()) {
        throw Error(ErrPathNotFound,
                    QStringLiteral("No folder for the trace's work files: %1").arg(scratch.errorString()));
    }
    AppContext ctx;
    ctx.programName = QStringLiteral("Legmill");
    ctx.title = ctx.programName;
    ctx.paths.progPath = scratch.path() + QLatin1Char('/');
    ctx.zivavid = db::Connection::open(layout.database(DatabaseFile::Routing));
    ctx.trip = db::Connection::open(layout.database(DatabaseFile::Trip));
    ctx.work = createWorkDatabase(ctx.paths.progPath);

    TraceFigures figures;
    const QString cost = runs::districtRunCost(*ctx.zivavid);
    std::vector<QString> runIds;
    ctx.zivavid->forEach(
        db::Sql(QStringLiteral("SELECT RUN FROM RUN ORDER BY RUN")),
        [&](const db::Row& row) { runIds.push_back(row.text(QStringLiteral("RUN")).trimmed()); });
    std::vector<db::Rows> stopRows;
    stopRows.reserve(runIds.size());
    for (const QString& runId : runIds) {
        stopRows.push_back(ctx.zivavid->rows(runs::runStopStatement(runId)));
    }
    std::vector<mapdesk::TracedRun> traced(runIds.size());
    inParallel(runIds.size(), [&](std::size_t i) {
        traced[i] =
            mapdesk::traceRunStops(network, {}, stopRows[i], mapdesk::pathCostOfText(cost), runIds[i]);
    });

    // One transaction for the district: it is traced whole or not at all.
    db::Transaction transaction(*ctx.zivavid);
    for (std::size_t i = 0; i < runIds.size(); ++i) {
        saveRun(ctx, runIds[i], traced[i], stampText);
        ++figures.runs;
    }
    transaction.commit();
    ctx.zivavid->requireIntact();

    auto deadCross = db::Connection::open(layout.database(DatabaseFile::Deadhead));
    figures.deadHeadPairs = fillDeadHeadMatrix(*ctx.zivavid, *deadCross, network);
    const runs::DeadHeadBuildResult built =
        runs::recalculateAllRoutesDeadHead(*ctx.zivavid, *deadCross, stamp);
    figures.routes = built.routes;
    figures.failedRoutes = built.failedRoutes;
    return figures;
}

}  // namespace zv::install::demo
