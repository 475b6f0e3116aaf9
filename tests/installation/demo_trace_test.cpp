// The demo district's runs are traced along its own streets and saved by the batch run program's
// stages: real times, miles, directions and dead head, and nothing left in the program folder.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>

#include "foundation/context.h"
#include "geo/street_network.h"
#include "geo/street_paths.h"
#include "installation/demo/demo_district.h"
#include "installation/installer.h"
#include "installation/layout.h"
#include "mapdesk/requests/map_settings.h"
#include "mapdesk/requests/run_trace_request.h"
#include "platform/db/database.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/store/run_row_store.h"
#include "runs/store/stop_store.h"
#include "runwork/pipeline/map_requests.h"
#include "runwork/pipeline/stages.h"

namespace zv::install {
namespace {

// Callers hand this a COUNT or a single flag, and toLongLong turns the first value into a number.
// Most checks count the rows that break a rule and expect 0, so a failure prints how many rows
// broke it.
qint64 count(db::Connection& db, const char* sql) {
    return db.scalar(db::Sql(sql)).toLongLong();
}

// One traced district of 400 students for the whole suite.
struct TracedDemo {
    // Must stay declared before layout: members are initialised in order of declaration, and
    // layout's initialiser already needs dir.path(). The folder is also removed last, after layout
    // is gone.
    QTemporaryDir dir;
    Layout layout = createInstallation(dir.path() + QStringLiteral("/demo"));
    // The body runs after the member initialisers, so the installation exists by the time the
    // district is filled and traced.
    TracedDemo() { fillDemoDistrict(layout, 400, DemoRuns::Traced); }
    QString path(DatabaseFile file) const { return layout.database(file); }
    QString folder(Folder f) const { return layout.folder(f); }
    QString configDir() const { return layout.root(); }
};

class DemoTrace : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the TEST_F cases share one
    // installation. A test that writes to its databases must leave the rows as it found them, or
    // the result of another test depends on the order they run in.
    static void SetUpTestSuite() { demo = new TracedDemo; }
    static void TearDownTestSuite() {
        // Deleting the object also deletes its QTemporaryDir, which removes the installation from
        // the disk.
        delete demo;
        demo = nullptr;
    }
    static TracedDemo* demo;
};
TracedDemo* DemoTrace::demo = nullptr;

TEST_F(DemoTrace, EveryRunIsTracedAlongTheStreets) {
    auto z = db::Connection::open(demo->path(DatabaseFile::Routing));
    // Guards the checks that follow: they expect a count of 0, which an empty RUN table would
    // satisfy as well.
    ASSERT_GT(count(*z, "SELECT COUNT(*) FROM RUN"), 0);
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM RUN WHERE REGENERATE <> 0"), 0);
    // NOT binds more loosely than > in SQL, so NOT TOTAL_MILES > 0 means NOT (TOTAL_MILES > 0) and
    // picks out a total that is zero or negative.
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM RUN WHERE NOT TOTAL_MILES > 0 OR NOT TOTAL_TIME > 0"), 0);
    // Times rise along the sequence; every stop after the first is reached over some distance.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM STOP_RIDEKIND A JOIN STOP_RIDEKIND B ON A.RUN = B.RUN AND "
              "B.RUNSEQ = A.RUNSEQ + 1 WHERE NOT B.TIME_AT_STOP > A.TIME_AT_STOP OR NOT B.DIST_TOSTOP > 0 "
              "OR NOT B.TIME_TOSTOP > 0"),
        0);
    // The cumulative figures run from the stop (its own load included) to the end of the run.
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND A JOIN STOP_RIDEKIND B ON A.RUN = B.RUN AND "
                    "B.RUNSEQ = A.RUNSEQ + 1 WHERE ABS(A.CUM_MILES - B.CUM_MILES - B.DIST_TOSTOP) > 0.011 OR "
                    "ABS(A.CUM_TIME - B.CUM_TIME - B.TIME_TOSTOP - A.LOAD_TIME) > 0.011"),
              0);
    // Nothing is left to drive after the stop with the highest RUNSEQ, so its figures must be
    // exactly 0, without a tolerance. With legs of 1.20 and 0.80 miles the three stops carry 2.00,
    // 0.80 and 0.
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND SR WHERE SR.RUNSEQ = (SELECT MAX(RUNSEQ) FROM "
                    "STOP_RIDEKIND L WHERE L.RUN = SR.RUN) AND (SR.CUM_MILES <> 0 OR SR.CUM_TIME <> 0)"),
              0);
    // The first stop has RUNSEQ 0 and the whole run ahead of it, so its remaining miles must equal
    // the run's total. The limit of 0.011 lets the two differ by one hundredth, but not by two.
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM RUN R JOIN STOP_RIDEKIND SR ON SR.RUN = R.RUN AND SR.RUNSEQ = 0 "
                    "WHERE ABS(SR.CUM_MILES - R.TOTAL_MILES) > 0.011"),
              0);
    // Directions: each run's start and its total.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM RUN R WHERE NOT EXISTS (SELECT 1 FROM RUNDIR D WHERE D.RUN = R.RUN AND "
              "D.LineType = 'Start') OR (SELECT COUNT(*) FROM RUNDIR D WHERE D.RUN = R.RUN AND "
              "D.LineType = 'Total') <> 1"),
        0);
    // Dead head: the matrix is filled and every routed run has its figures.
    auto cross = db::Connection::open(demo->path(DatabaseFile::Deadhead));
    // One pair of places with both a time and a distance is enough here; the figures of the runs
    // themselves are checked next.
    EXPECT_GT(
        count(*cross, "SELECT COUNT(*) FROM DEADHEAD_CROSS WHERE TRAVEL_MINUTES > 0 AND TRAVEL_MILES > 0"),
        0);
    // Runs without an INT_ROUTEID are passed over. The IS NULL tests stand apart because comparing
    // a null with -2 gives null in SQL, not true, and such a row would slip through the comparison
    // alone.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID IS NOT NULL AND (DEADHEAD_BEFORE_TIME = -2 OR "
              "DEADHEAD_AFTER_TIME = -2 OR DEADHEAD_BEFORE_TIME IS NULL OR DEADHEAD_MILES_BEFORE IS NULL)"),
        0);
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM ROUTE WHERE DEADERROR <> 0"), 0);
    // Reads the flag itself rather than counting rows, so the value in SYSTEM has to be 0.
    EXPECT_EQ(count(*z, "SELECT NEEDDEADHEADBUILD FROM SYSTEM"), 0);
}

TEST_F(DemoTrace, LeavesNoWorkFilesInTheProgramFolder) {
    // The listing is taken once, as bare file names, and serves the checks below. They ignore
    // case, so a file left as runname.txt is found as well.
    const QStringList files = QDir(demo->folder(Folder::Program)).entryList(QDir::Files);
    EXPECT_FALSE(files.contains(QStringLiteral("RUNNAME.TXT"), Qt::CaseInsensitive));
    EXPECT_FALSE(files.contains(QStringLiteral("log.txt"), Qt::CaseInsensitive));
    EXPECT_FALSE(files.contains(QStringLiteral("RunDone.txt"), Qt::CaseInsensitive));
    EXPECT_FALSE(files.contains(QStringLiteral("valdone.txt"), Qt::CaseInsensitive));
    auto z = db::Connection::open(demo->path(DatabaseFile::Routing));
    for (const db::Row& row : z->rows("SELECT RUN FROM RUN")) {
        // Blanks around the id would end up inside the file name and the check would look for a
        // file that could not be there. Run "12 " gives 12.txt and 12stops.txt.
        const QString run = row.text(QStringLiteral("RUN")).trimmed();
        for (const QString& name : {run + QStringLiteral(".txt"), run + QStringLiteral("stops.txt")}) {
            EXPECT_FALSE(files.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        }
    }
    // The direction lines pass through a table of the work database too, and that has to be empty
    // again after the batch.
    auto work = db::Connection::open(demo->path(DatabaseFile::Work));
    EXPECT_EQ(count(*work, "SELECT COUNT(*) FROM TempRunDir"), 0);
}

// The rows of a run that a trace writes.
QStringList savedRows(db::Connection& z, const QString& run) {
    // Stop rows come first, then direction rows, as one string per row. Two states of a run can
    // then be compared as plain lists, where a missing, added or moved row shows up as well as a
    // changed value.
    QStringList rows;
    // ID settles the order of rows with the same RUNSEQ but is not among the compared columns.
    // Rows that were deleted and inserted again under new ids therefore still count as equal.
    for (const db::Row& r :
         z.rows({"SELECT INT_STOPID, RIDEKIND, RUNSEQ, TIME_AT_STOP, TIME_TOSTOP, DIST_TOSTOP, CUM_TIME, "
                 "CUM_MILES, RUN_PICKUP_SIDE FROM STOP_RIDEKIND WHERE RUN = ? ORDER BY RUNSEQ, ID",
                 {run}})) {
        QStringList fields;
        for (int i = 0; i < r.size(); ++i) {
            fields << r.at(i).toString();
        }
        rows << fields.join(u'|');
    }
    // Here ID alone gives the order, so the lines must have been written in the order in which
    // they are read.
    for (const db::Row& r :
         z.rows({"SELECT STOPID, INT_STOPID, LineType, LineText1, LineText2, LineDist, "
                 "LineTime, StopTurn, ShortText, ShortDist FROM RUNDIR WHERE RUN = ? ORDER BY ID",
                 {run}})) {
        QStringList fields;
        for (int i = 0; i < r.size(); ++i) {
            fields << r.at(i).toString();
        }
        rows << fields.join(u'|');
    }
    return rows;
}

// Stands in for the map when the stages run. A request fails the test but does not stop it,
// because ADD_FAILURE is not fatal, so the comparison of the rows still takes place.
class NoMap final : public runwork::MapRequests {
public:
    void send(const maplink::MapRequest&, int) override { ADD_FAILURE() << "nothing is sent to the map"; }
};

// Takes the path a person would take: trace one run, write its files and hand-off row, then run
// the three stages on it. The rows they save go back to the shared Routing database and must equal
// those the batch left there.
TEST_F(DemoTrace, ASavedRunIsWhatTracingItAgainGives) {
    AppContext ctx;
    ctx.zivavid = db::Connection::open(demo->path(DatabaseFile::Routing));
    ctx.trip = db::Connection::open(demo->path(DatabaseFile::Trip));
    const QString run = ctx.zivavid->scalar("SELECT RUN FROM RUN ORDER BY RUN DESC LIMIT 1").toString();
    const QStringList before = savedRows(*ctx.zivavid, run);
    // Keeps the final comparison from passing on two lists that are empty or nearly so.
    ASSERT_GT(before.size(), 10);

    // The map's trace of the run, its files in a folder of their own, and the editor's hand-off row.
    QTemporaryDir folder;
    // The slash is needed because file names are simply appended to this path.
    ctx.paths.progPath = folder.path() + QLatin1Char('/');
    // The stages work on a copy, so the Work database of the shared installation is left alone.
    QFile::copy(demo->path(DatabaseFile::Work), ctx.paths.progPath + QStringLiteral("RouteWrk.mdb"));
    ctx.work = db::Connection::open(ctx.paths.progPath + QStringLiteral("RouteWrk.mdb"));
    const mapdesk::MapSettings settings = mapdesk::loadMapSettings(demo->configDir());
    const geo::StreetNetwork network =
        geo::loadStreetNetwork(settings.streetFile.toStdString(), settings.fields);
    const mapdesk::TracedRun traced =
        mapdesk::traceRunStops(network, {}, ctx.zivavid->rows(runs::runStopStatement(run)),
                               mapdesk::pathCostOfText(runs::districtRunCost(*ctx.zivavid)), run);
    // files is empty when the run could not be traced, and it is dereferenced right after this.
    ASSERT_TRUE(traced.files) << traced.problem.toStdString();
    mapdesk::writeTracedRunFiles(ctx.paths.progPath, run, *traced.files);
    const std::optional<runs::RunRecord> header = runs::readRun(*ctx.zivavid, run);
    ASSERT_TRUE(header);
    const int capacity = runs::runCapacity(runs::readVehicleType(*ctx.trip, header->fleetkind, nullptr),
                                           header->capacity, header->overfill);
    // The row goes into the copied work database before the stages start, since they are given the
    // context and not these values.
    runs::Set_StartorEnd(
        *ctx.work,
        runs::startEndValues(run, capacity, false, header->timeToUse, header->startTime, header->endTime,
                             header->fleetkind, header->bellTime, header->pickup));

    runwork::PipelineState state;
    const runwork::PipelineLog log(ctx.paths.progPath);
    NoMap map;
    // The stages hand their results on through the same state, so they have to run in this order:
    // parse, validate, save.
    runwork::parseStage(ctx, state, log, map);
    runwork::validationStage(ctx, state, log, map);
    runwork::saveStage(ctx, state, log);

    // Saving has to replace the old rows. If it added to them, the list would be longer than
    // before.
    EXPECT_EQ(savedRows(*ctx.zivavid, run), before);
}

// What a driver reads: no stretch of 0.00 mi between streets, and "Turn back" at a stop only where the bus
// really turns round, judged from the headings of the streets it drives before and after.
TEST_F(DemoTrace, TheDirectionsTellNoEmptyStretchAndTurnBackOnlyWhereThePathReverses) {
    auto z = db::Connection::open(demo->path(DatabaseFile::Routing));
    // The blank before 0.00 matters: without it the pattern would also match a stretch of 10.00
    // mi.
    EXPECT_EQ(
        count(*z, "SELECT COUNT(*) FROM RUNDIR WHERE LineType = 'Detail' AND LineText1 LIKE '% 0.00 mi%'"),
        0);
    ASSERT_GT(count(*z, "SELECT COUNT(*) FROM RUNDIR WHERE LineType = 'Detail'"), 100);

    const mapdesk::MapSettings settings = mapdesk::loadMapSettings(demo->configDir());
    const geo::StreetNetwork network =
        geo::loadStreetNetwork(settings.streetFile.toStdString(), settings.fields);
    // Reads the heading a hair inside the piece, so that at a corner it is that of the part
    // driven, not of its neighbour. A piece driven along its segment and ending at 1.0 is probed
    // at 0.999999; one driven against it and ending at 0.0 is probed at 0.000001 and turned by
    // half a circle. The clamp keeps the probe within the segment.
    const auto heading = [&](const geo::RoutePiece& p, bool atEnd) {
        const double fraction = atEnd ? p.to_fraction : p.from_fraction;
        const double probe =
            std::clamp(fraction + (p.along ? (atEnd ? -1e-6 : 1e-6) : (atEnd ? 1e-6 : -1e-6)), 0.0, 1.0);
        const double h = geo::segmentHeading(network, p.segment, probe);
        return p.along ? h : h + M_PI;
    };
    // The first and last pieces long enough to tell a driver.
    const auto longPiece = [&](const geo::RouteLeg& leg, bool last) -> const geo::RoutePiece* {
        // The result points into leg.pieces and is null when no piece reaches MinStepFeet. A piece
        // from 0.6 to 0.2 of a 500 foot segment measures 200 feet; the absolute value is needed
        // because the fractions fall when the segment is driven backwards.
        const geo::RoutePiece* found = nullptr;
        for (const geo::RoutePiece& p : leg.pieces) {
            if (std::abs(p.to_fraction - p.from_fraction) * network.segment_feet[p.segment] >=
                geo::MinStepFeet) {
                found = &p;
                if (!last) {
                    break;
                }
            }
        }
        return found;
    };
    QStringList runIds;
    for (const db::Row& row : z->rows("SELECT RUN FROM RUN ORDER BY RUN")) {
        runIds << row.text(QStringLiteral("RUN"));
    }
    int legs = 0, turnsBack = 0;
    for (const QString& run : runIds) {
        const mapdesk::TracedRun traced =
            mapdesk::traceRunStops(network, {}, z->rows(runs::runStopStatement(run)),
                                   mapdesk::pathCostOfText(runs::districtRunCost(*z)), run);
        ASSERT_TRUE(traced.trace.found) << run.toStdString();
        const std::vector<geo::RouteLeg>& all = traced.trace.legs;
        for (std::size_t k = 0; k < all.size(); ++k) {
            ++legs;
            for (const geo::DirectionStep& step : all[k].steps) {
                // A leg with a single step may be shorter, since there is no other step it could
                // be joined to.
                EXPECT_TRUE(all[k].steps.size() == 1 || step.feet >= geo::MinStepFeet) << run.toStdString();
            }
            // The first leg has no street driven before it, so no turn can be judged there.
            const geo::RoutePiece* before = k > 0 ? longPiece(all[k - 1], true) : nullptr;
            const geo::RoutePiece* after = longPiece(all[k], false);
            if (!before || !after) {
                continue;
            }
            // remainder brings the difference into the range from minus to plus half a circle.
            // From 350 to 10 degrees the plain difference is 340, but the turn comes out as 20.
            const double degrees =
                std::abs(std::remainder(heading(*after, false) - heading(*before, true), 2 * M_PI)) * 180 /
                M_PI;
            const bool back = all[k].steps.front().turn == geo::Turn::Back;
            turnsBack += back;
            // Checked both ways: a reversal must be told, and nothing less than 150 degrees may be
            // told as one.
            EXPECT_EQ(back, degrees >= 150)
                << run.toStdString() << " leg " << k << ": " << degrees << " degrees";
        }
    }
    EXPECT_GT(legs, 50);
    // Integer division: with 51 legs the limit is 12, so at most 11 of them may turn back.
    EXPECT_LT(turnsBack, legs / 4);
}

// Everything the trace writes, and the runs it times.
QByteArray tracedDigest(const Layout& layout) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The first element spells out std::pair and so fixes the type of the list; the braces of the
    // second are converted to it.
    for (const auto& [file, tables] :
         {std::pair{DatabaseFile::Routing,
                    QStringList{"RUN", "STOP_RIDEKIND", "RUNDIR", "RUNWARNING", "RUNLOG", "ROUTE", "SYSTEM"}},
          {DatabaseFile::Deadhead, QStringList{"DEADHEAD_CROSS"}}}) {
        auto db = db::Connection::open(layout.database(file), db::OpenMode::ReadOnly);
        for (const QString& table : tables) {
            // Reading by rowid makes the digest depend on the order of the rows too, and SELECT *
            // takes in whatever columns a table has.
            db->forEach(db::Sql(QStringLiteral("SELECT * FROM main.%1 ORDER BY rowid").arg(table)),
                        [&](const db::Row& row) {
                            for (int i = 0; i < row.size(); ++i) {
                                hash.addData(row.at(i).toString().toUtf8());
                                // The separator keeps neighbouring values apart: without it 1 and
                                // 23 would hash the same as 12 and 3.
                                hash.addData("|");
                            }
                        });
        }
    }
    return hash.result();
}

TEST(DemoTraceDigest, TheSameNumberGivesTheSameTrace) {
    QTemporaryDir tmp;
    std::vector<QByteArray> digests;
    // Two districts of the same size in different folders, and one with a single student more.
    // Equal digests for the first two mean that neither the folder's name nor the moment of the
    // run gets into the rows.
    for (const auto& [name, students] : {std::pair{"a", 250}, {"b", 250}, {"c", 251}}) {
        const Layout layout = createInstallation(tmp.path() + QLatin1Char('/') + QLatin1String(name));
        fillDemoDistrict(layout, students, DemoRuns::Traced);
        digests.push_back(tracedDigest(layout));
    }
    EXPECT_EQ(digests[0], digests[1]);
    // Shows that the digest does notice a difference; one that missed the data would pass the
    // check above.
    EXPECT_NE(digests[0], digests[2]);
}

}  // namespace
}  // namespace zv::install
