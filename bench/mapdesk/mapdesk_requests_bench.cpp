// The map's requests end to end, in process: the SQL read, the work on the street network and the
// result files, on a synthetic town of 120 by 120 blocks (28,560 street segments, feet) with
// 100,000 students and 2,000 stops.

#include "geo/shapefile.h"
#include "mapdesk/requests/map_desk.h"
#include "platform/db/database.h"
#include "platform/maplink/map_request.h"
#include "platform/system/files.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <random>

namespace {

using namespace zv;
using maplink::MapArgument;

constexpr int Blocks = 120;
constexpr double BlockFeet = 300;
constexpr int Students = 100000;
constexpr int Stops = 2000;

// 11, 12 and 13 take TH in every hundred, so they are tested on the last two digits before the
// last digit decides: 111 gives 111TH, but 121 gives 121ST.
std::string ordinal(int n) {
    const int tens = n % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "TH"
                         : n % 10 == 1              ? "ST"
                         : n % 10 == 2              ? "ND"
                         : n % 10 == 3              ? "RD"
                                                    : "TH";
    return std::to_string(n) + suffix;
}

// Builds a small installation in a temporary folder and answers requests on it. The constructor's
// order counts: the folders come before the files written into them, and route.ini before the
// settings read from it.
class Town {
public:
    Town() {
        for (const char* folder : {"config", "prog", "data", "gis"}) {
            QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
        }
        writeStreets();
        writeZones();
        writeDatabase();
        // These values must agree with the files written above: StreetFilename with streets.shp,
        // and StreetName with the field "Name" of the street table.
        const QString ini =
            QStringLiteral(
                "[AppPaths]\r\ndatapath=%1\r\nprogpath=%2\r\n[WebAppPaths]\r\nMapDatapath=%3\r\n"
                "[WebMapVals]\r\nStreetFilename=streets\r\nStreetName=Name\r\nPreDir=\r\nStreetType="
                "\r\nSufDir=\r\n")
                .arg(folder("data"), folder("prog"), folder("gis"));
        sys::writeFileAtomically(folder("config") + QStringLiteral("route.ini"), ini.toUtf8());
        m_state.settings = mapdesk::loadMapSettings(folder("config"));
        // Asked for here so that work done on the first call falls into the set-up and not into a
        // benchmark's loop.
        m_state.streets();
    }

    // Ends in a slash, so callers append a file name directly.
    QString folder(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)) + u'/'; }

    // The request is written out as text and handed over as text, so the times include reading it
    // back as well as the work.
    maplink::MapReply answer(const QString& script, std::vector<MapArgument> arguments) {
        return m_desk.answerText(maplink::buildMapRequest(script, arguments));
    }
    void showPoints(const QString& layer, const QString& sql) {
        answer(QStringLiteral("Show.ShowPoints"),
               {MapArgument::ofText(layer), MapArgument::ofFlag(true),
                MapArgument::ofText(QStringLiteral("x.avl")), MapArgument::ofText(sql),
                MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                MapArgument::ofText(QStringLiteral("DATABASE='%1'").arg(folder("data"))),
                MapArgument::ofFlag(false)});
    }

private:
    void writeStreets() {
        geo::ShapeTable streets;
        streets.kind = geo::ShapeKind::Line;
        // The values of each record below are given in this order.
        streets.field_names = {"FromLeft", "ToLeft", "FromRight", "ToRight", "LeftZone", "RightZone", "Name"};
        // 120 blocks need 121 lines of street each way, hence the <=. Each pass of the inner loop
        // adds one block of a street and one of an avenue, 29,040 segments in all.
        for (int row = 0; row <= Blocks; ++row) {
            for (int col = 0; col < Blocks; ++col) {
                const double y = row * BlockFeet;
                // Streets run along x. Block 3 of row 4 is 5TH ST at y = 1200, with 301 to 399 on
                // the left and 300 to 398 on the right.
                geo::appendShapeRecord(
                    streets, {{{col * BlockFeet, y}, {(col + 1) * BlockFeet, y}}},
                    {std::to_string(100 * col + 1), std::to_string(100 * col + 99), std::to_string(100 * col),
                     std::to_string(100 * col + 98), "", "", ordinal(row + 1) + " ST"});
                const double x = row * BlockFeet;
                // The same numbering turned by a right angle: the row now sets x, and the avenue
                // runs along y.
                geo::appendShapeRecord(
                    streets, {{{x, col * BlockFeet}, {x, (col + 1) * BlockFeet}}},
                    {std::to_string(100 * col + 1), std::to_string(100 * col + 99), std::to_string(100 * col),
                     std::to_string(100 * col + 98), "", "", ordinal(row + 1) + " AVE"});
            }
        }
        streets.projection = geo::projectionTextOfMapUnits(geo::MapUnits::Feet);
        geo::writeShapefile((folder("gis") + QStringLiteral("streets.shp")).toStdString(), streets);
    }
    void writeZones() {
        // 64 attendance zones in an 8 by 8 pattern.
        geo::ShapeTable zones;
        zones.kind = geo::ShapeKind::Polygon;
        zones.field_names = {"SCHOOL"};
        // 120 blocks of 300 feet divided by 8 make zones of 4,500 feet a side.
        const double side = Blocks * BlockFeet / 8;
        for (int i = 0; i < 64; ++i) {
            // The remainder picks the column and the quotient the row: zone 13 is column 5, row 1,
            // with its corner at 22,500 and 4,500.
            const double x0 = (i % 8) * side;
            const double y0 = (i / 8) * side;
            // The ring runs clockwise, as a shapefile's outer rings do, and repeats its first
            // corner to close.
            geo::appendShapeRecord(
                zones, {{{x0, y0}, {x0, y0 + side}, {x0 + side, y0 + side}, {x0 + side, y0}, {x0, y0}}},
                {"Z" + std::to_string(i)});
        }
        geo::writeShapefile((folder("gis") + QStringLiteral("zones.shp")).toStdString(), zones);
    }
    void writeDatabase() {
        auto db = db::Connection::create(folder("data") + QStringLiteral("Zivavid.mdb"));
        db->executeScript(
            QStringLiteral("CREATE TABLE STU_ADDR (INT_STUID INTEGER, ADDRESSID INTEGER, ADDR1 TEXT, ZIP "
                           "TEXT, XPOS REAL, YPOS REAL);"
                           "CREATE TABLE STOP (INT_STOPID INTEGER, STOPID TEXT, XPOS REAL, YPOS REAL);"));
        // A fixed seed, so that runs with the same standard library time the same students and
        // stops.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> block(0, Blocks - 1);
        std::uniform_int_distribution<int> house(0, 48);
        std::uniform_real_distribution<double> along(0.02, 0.98);
        // One transaction spans all 102,000 inserts and is committed at the end.
        auto transaction = db->transaction();
        for (int i = 0; i < Students; ++i) {
            const int row = block(random);
            const int col = block(random);
            // Even numbers from 0 to 96 past the block's hundred, which lie in the right side's
            // range: block 3 with house 12 gives 324.
            const int number = 100 * col + 2 * house(random);
            std::string address = std::to_string(number) + " " + ordinal(row + 1) + " ST";
            if (i % 10 == 0) {
                // The fourth character from the end is the last letter of the ordinal: "324 5TH
                // ST" becomes "324 5TX ST".
                address[address.size() - 4] = 'X';  // a typing slip in one of ten
            }
            // Drawn apart from the house number, so the stored point lies on the right block but
            // not at the place the number would give. It sits 20 feet below the line, on the
            // street's right-hand, even side.
            const double x = (col + along(random)) * BlockFeet;
            db->execute(db::Sql("INSERT INTO STU_ADDR VALUES (?, 1, ?, '', ?, ?)",
                                {i + 1, QString::fromStdString(address), x, row * BlockFeet - 20}));
        }
        for (int i = 0; i < Stops; ++i) {
            // Stops lie on the line of a street itself, at a random place along a block.
            db->execute(db::Sql("INSERT INTO STOP VALUES (?, ?, ?, ?)",
                                {i + 1, QStringLiteral("S%1").arg(i + 1),
                                 (block(random) + along(random)) * BlockFeet, block(random) * BlockFeet}));
        }
        transaction.commit();
    }

    // Declared first, so the folder exists before the other members are made and is removed after
    // they are gone.
    QTemporaryDir m_dir;
    mapdesk::MapState m_state;
    mapdesk::MapEvents m_events;
    mapdesk::MapDesk m_desk{m_state, m_events};
};

// Built on first use and shared, so layers shown by one benchmark are still there for the next.
// Each benchmark fetches it before its loop to keep the building out of the times.
Town& town() {
    static Town t;
    return t;
}

void BM_ShowPoints_100000Students(benchmark::State& state) {
    Town& t = town();
    for (auto _ : state) {
        t.showPoints(QStringLiteral("Students"), QStringLiteral("SELECT * FROM STU_ADDR"));
    }
}
BENCHMARK(BM_ShowPoints_100000Students)->Unit(benchmark::kMillisecond);

void BM_AssignStop_100000Students_2000Stops(benchmark::State& state) {
    Town& t = town();
    // Both layers are put on show before the loop, so only the assigning is timed. Showing them
    // here also lets the benchmark run alone under a filter.
    t.showPoints(QStringLiteral("Students"), QStringLiteral("SELECT * FROM STU_ADDR"));
    t.showPoints(QStringLiteral("Stops"), QStringLiteral("SELECT * FROM STOP"));
    for (auto _ : state) {
        const auto reply =
            t.answer(QStringLiteral("AssignStop"),
                     {MapArgument::ofText(QStringLiteral("Int_STUID")),
                      MapArgument::ofText(QStringLiteral("Int_STOPID")),
                      MapArgument::ofText(QStringLiteral(" 1320")), MapArgument::ofText(t.folder("prog"))});
        // Reports the reply's own line, so that a refused request is not taken for a fast one.
        if (!reply.ok()) {
            state.SkipWithError(reply.line().toStdString().c_str());
        }
    }
}
BENCHMARK(BM_AssignStop_100000Students_2000Stops)->Unit(benchmark::kMillisecond);

void BM_BoundaryTest_100000Students_64Zones(benchmark::State& state) {
    Town& t = town();
    // The students must be on show before the zones are tested; the zones come from the file named
    // in the request.
    t.showPoints(QStringLiteral("Students"), QStringLiteral("SELECT * FROM STU_ADDR"));
    for (auto _ : state) {
        const auto reply = t.answer(
            QStringLiteral("Boundry.GetStudentsInSchools"),
            {MapArgument::ofText(t.folder("gis") + QStringLiteral("zones.shp")),
             MapArgument::ofText(QStringLiteral("Enrollment")),
             MapArgument::ofText(QStringLiteral("zones.shp")), MapArgument::ofText(t.folder("prog"))});
        if (!reply.ok()) {
            state.SkipWithError(reply.line().toStdString().c_str());
        }
    }
}
BENCHMARK(BM_BoundaryTest_100000Students_64Zones)->Unit(benchmark::kMillisecond);

void BM_BatchGeoCode_100000Students(benchmark::State& state) {
    Town& t = town();
    for (auto _ : state) {
        const auto reply = t.answer(
            QStringLiteral("Geo.BatchGeoCode"),
            {MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
             MapArgument::ofText(QStringLiteral("DATABASE='%1'").arg(t.folder("data"))),
             MapArgument::ofText(QStringLiteral("SELECT * FROM STU_ADDR")),
             MapArgument::ofText(t.folder("prog")), MapArgument::ofText(QStringLiteral("ADDR1")),
             MapArgument::ofText(QStringLiteral("Student")), MapArgument::ofText(QStringLiteral("ZIP")),
             MapArgument::ofText(QStringLiteral(" 80")), MapArgument::ofText(QStringLiteral(" 60")),
             MapArgument::ofText(QStringLiteral(" 30"))});
        if (!reply.ok()) {
            state.SkipWithError(reply.line().toStdString().c_str());
        }
    }
    // Read after the loop, from the file left by the last pass; a file that cannot be read counts
    // as empty text. Taking off 2 ties this figure to the layout of Match.txt, so a change there
    // has to be followed here.
    const QStringList lines =
        QString::fromUtf8(
            sys::readFile(t.folder("prog") + QStringLiteral("Match.txt")).value_or(QByteArray()))
            .split(u'\n');
    state.counters["matched"] = static_cast<double>(lines.size() - 2);
}
BENCHMARK(BM_BatchGeoCode_100000Students)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseRequest(benchmark::State& state) {
    const QString text = QStringLiteral(
        "TotalShown = av.Run(\"Geo.BatchGeoCode\", {\"MS Access Zivavid\",  "
        "\"DATABASE='/srv/data/Zivavid.mdb'\", \"SELECT * FROM "
        "STU_ADDR WHERE STU_ADDR.INT_STUID = 17 AND STU_ADDR.PLACEKIND = 'ELIGIBLE'\", \"/srv/prog/\", "
        "\"ADDR1\", \"Student\", \"ZIP\", "
        "\" 80\", \" 60\", \" 30\"})");
    for (auto _ : state) {
        // Keeps the parsed result in use, so the compiler cannot drop the call.
        benchmark::DoNotOptimize(maplink::parseMapRequest(text));
    }
}
BENCHMARK(BM_ParseRequest);

}  // namespace
