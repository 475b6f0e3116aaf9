// The demo district holds together: counts agree with rows, runs name real stops, students live on
// the streets and inside their school's boundary, and the same number gives the same district.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "installation/demo/demo_district.h"
#include "installation/installer.h"
#include "platform/db/database.h"
#include "tests/support/installation_fixture.h"

namespace zv::install {
namespace {

// Builds demo installations and checks them from outside, with SQL on their databases and with
// shapelib on their map files. The row checks mostly count rows that break a rule and expect 0.
// The map checks measure coordinates from the database against street lines, school areas and walk
// zones, so the two sources must agree. The last test fills several installations and compares
// digests of their contents. The geometry helpers work on plain degrees, with longitude as x and
// latitude as y, and only the distance to a street is turned into metres.
constexpr double MetresPerDegree = 111320.0;

qint64 count(db::Connection& db, const char* sql) {
    return db.scalar(db::Sql(sql)).toLongLong();
}

// One straight piece of a street, from (x0, y0) to (x1, y1) in degrees.
struct Line {
    double x0, y0, x1, y1;
};

// Cuts each shape into its consecutive vertex pairs, so a street of 4 vertices gives 3 lines. A
// file that cannot be opened gives an empty list, which the caller has to refuse.
std::vector<Line> readStreets(const QString& base) {
    std::vector<Line> lines;
    SHPHandle shp = SHPOpen(QFile::encodeName(base).constData(), "rb");
    if (!shp) {
        return lines;
    }
    int n = 0;
    SHPGetInfo(shp, &n, nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
        SHPObject* o = SHPReadObject(shp, i);
        // Written as v + 1 < nVertices, the condition also skips shapes with no vertex or a single
        // one.
        for (int v = 0; v + 1 < o->nVertices; ++v) {
            lines.push_back({o->padfX[v], o->padfY[v], o->padfX[v + 1], o->padfY[v + 1]});
        }
        // Shapelib allocates each object it reads, and the caller has to free it.
        SHPDestroyObject(o);
    }
    SHPClose(shp);
    return lines;
}

// Metres from a point to the nearest line, degrees scaled at the town's latitude.
double metresToNearest(const std::vector<Line>& lines, double lon, double lat) {
    // Meridians draw together towards the poles: near 42.58 N a degree of longitude is about
    // 82,000 m against 111,320 m for one of latitude.
    const double kx = MetresPerDegree * std::cos(lat * M_PI / 180.0);
    // With no lines at all this huge value is returned, so a check for a small distance fails.
    double best = 1e300;
    for (const Line& l : lines) {
        // Both ends are taken relative to the point, which puts the point at the origin and makes
        // the distance a plain length.
        const double ax = (l.x0 - lon) * kx, ay = (l.y0 - lat) * MetresPerDegree;
        const double bx = (l.x1 - lon) * kx, by = (l.y1 - lat) * MetresPerDegree;
        const double dx = bx - ax, dy = by - ay;
        // t is where the perpendicular from the point meets the line, as a share of its length,
        // held to 0..1 so that beyond an end the end itself counts. For a = (-10, 5) and b = (30,
        // 5), t = 400 / 1600 = 0.25, the nearest place is (0, 5) and the distance 5.
        const double t = std::clamp(-(ax * dx + ay * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    }
    return best;
}

TEST(DemoDistrict, CountsAgreeWithTheirRows) {
    // Declared before the connection, the installation is destroyed after it, so the database is
    // closed first.
    auto demo = test::TempInstallation::demo(400);
    auto z = db::Connection::open(demo->path(DatabaseFile::Routing));
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM STUDENT"), 400);
    EXPECT_GE(count(*z, "SELECT COUNT(*) FROM SCHOOL"), 4);
    EXPECT_GT(count(*z, "SELECT COUNT(*) FROM RUN"), 0);
    // Every stop and trip type carries the number of trips assigned to it.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM STOP_RIDEKIND SR JOIN STOP S ON S.INT_STOPID = SR.INT_STOPID "
              "WHERE S.STOPTYPE = 'REGULAR' AND SR.NUM_STUDENTS <> (SELECT COUNT(*) FROM STU_ADDR_RIDEKIND T "
              "WHERE T.INT_STOPID = SR.INT_STOPID AND T.RIDEKIND = SR.RIDEKIND)"),
        0);
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND SR JOIN QRY_NUMPASSENGERS Q ON Q.INT_STOPID = "
                    "SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND WHERE Q.NUMPASSENGERS <> SR.NUM_STUDENTS"),
              0);
    // Trips lead to regular stops of the student's own school, each on a run of that trip type.
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND T JOIN STUDENT ST ON ST.INT_STUID = T.INT_STUID "
                    "LEFT JOIN STOP S ON S.INT_STOPID = T.INT_STOPID WHERE S.INT_STOPID IS NULL OR "
                    "S.STOPTYPE <> 'REGULAR' OR S.SCHOOL <> ST.SCHOOL"),
              0);
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STUDENT WHERE ELIGIBILITY = 'ELIGIBLE' AND INT_STUID NOT IN "
                    "(SELECT INT_STUID FROM STU_ADDR_RIDEKIND)"),
              0);
    // Runs name stops that exist, in an unbroken sequence, in time order, with their totals.
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND SR LEFT JOIN STOP S ON S.INT_STOPID = SR.INT_STOPID "
                    "WHERE S.INT_STOPID IS NULL"),
              0);
    // A count equal to the highest RUNSEQ shows up gaps: stops numbered 1, 2, 4 count 3 but reach
    // 4.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM RUN R WHERE TOTAL_STOPS <> (SELECT COUNT(*) FROM STOP_RIDEKIND SR "
              "WHERE SR.RUN = R.RUN) OR TOTAL_STOPS <> (SELECT MAX(RUNSEQ) FROM STOP_RIDEKIND SR WHERE "
              "SR.RUN = R.RUN) OR TOTAL_STUDENTS <> (SELECT SUM(NUM_STUDENTS) FROM STOP_RIDEKIND SR WHERE "
              "SR.RUN = R.RUN) OR RIDEKIND <> (SELECT MIN(RIDEKIND) FROM STOP_RIDEKIND SR WHERE SR.RUN = "
              "R.RUN)"),
        0);
    // Pairs each stop with the next number in its run; equal times are allowed. A gap in the
    // numbers would leave a pair out, so this relies on the sequence check above.
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND A JOIN STOP_RIDEKIND B ON A.RUN = B.RUN AND "
                    "B.RUNSEQ = A.RUNSEQ + 1 WHERE B.TIME_AT_STOP < A.TIME_AT_STOP"),
              0);
    EXPECT_EQ(count(*z,
                    "SELECT COUNT(*) FROM RUN R JOIN STOP_RIDEKIND SR ON SR.RUN = R.RUN AND SR.RUNSEQ = 1 "
                    "WHERE SR.TIME_AT_STOP <> R.STARTTIME OR SR.INT_STOPID <> R.FirstStop"),
              0);
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM RUN WHERE PICKUP = 1 AND ENDTIME >= BELLTIME"), 0)
        << "morning runs arrive before the bell";
    // A rider is on board for no longer than the whole run, so limiting the run's total time
    // limits every ride.
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM RUN WHERE TOTAL_TIME > (SELECT MAXRIDETIME FROM DISTRICT)"), 0)
        << "no rider sits longer than the district allows";
    // Routes: their runs never overlap, and their vehicles, staff and garages exist.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM RUN A JOIN RUN B ON A.INT_ROUTEID = B.INT_ROUTEID AND A.RUN < B.RUN "
              "WHERE A.STARTTIME < B.ENDTIME AND B.STARTTIME < A.ENDTIME"),
        0);
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM ROUTE R LEFT JOIN VEHICLE V ON V.VEHICLE = R.VEHICLE LEFT JOIN "
              "EMPLOYEE E ON E.EMPNUM = R.EMPNUM LEFT JOIN STOP G ON G.INT_STOPID = R.GARAGE_STOPID WHERE "
              "V.VEHICLE IS NULL OR E.EMPTYPE <> 'DRIVER' OR G.STOPTYPE <> 'GARAGE'"),
        0);
    // The overlap check joins runs on INT_ROUTEID, and NULL equals nothing in SQL, so a run
    // without a route would pass it unnoticed.
    EXPECT_EQ(count(*z, "SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID IS NULL"), 0);
    // Follows the grade to its AGETIER and from there to the school's own tiers. A break at either
    // join leaves SA.SCHOOL NULL and the student is counted.
    EXPECT_EQ(
        count(*z,
              "SELECT COUNT(*) FROM STUDENT S LEFT JOIN GRADE G ON G.GRADE = S.GRADE LEFT JOIN "
              "SCHOOL_AGETIER SA ON SA.SCHOOL = S.SCHOOL AND SA.AGETIER = G.AGETIER WHERE SA.SCHOOL IS NULL"),
        0)
        << "each student's grade belongs to a grade group of the school";
}

TEST(DemoDistrict, EveryoneLivesOnAStreetInsideTheirSchoolsBoundary) {
    auto demo = test::TempInstallation::demo(400);
    const std::vector<Line> streets = readStreets(demo->folder(Folder::Map) + QStringLiteral("streets"));
    // Stops here when the streets could not be read, instead of failing once for every coordinate
    // below.
    ASSERT_GT(streets.size(), 100u);
    auto z = db::Connection::open(demo->path(DatabaseFile::Routing));
    int checked = 0;
    z->forEach(
        "SELECT XPOS, YPOS FROM STU_ADDR UNION ALL SELECT XPOS, YPOS FROM STOP UNION ALL "
        "SELECT XPOS, YPOS FROM SCHOOL",
        [&](const db::Row& row) {
            const double lon = row.real(QStringLiteral("XPOS"));
            const double lat = row.real(QStringLiteral("YPOS"));
            // A wide frame around the town, 42.38 to 42.78 N and 88.15 to 87.55 W, which swapped
            // or zero coordinates would miss.
            EXPECT_NEAR(lat, 42.58, 0.2);
            EXPECT_NEAR(lon, -87.85, 0.3);
            EXPECT_LT(metresToNearest(streets, lon, lat), 20.0) << lon << " " << lat;
            ++checked;
        });
    EXPECT_GT(checked, 400);

    // The boundary files are named by the grade groups and hold each school once.
    for (const db::Row& tier : z->rows("SELECT AGETIER, GIS_DISTRICTBNDRYFILENAME FROM AGETIER")) {
        const QString path = tier.text(QStringLiteral("GIS_DISTRICTBNDRYFILENAME"));
        // The stored path must be a full one inside this installation's own map folder.
        ASSERT_TRUE(path.startsWith(demo->folder(Folder::Map))) << path.toStdString();
        // The same path serves both calls, since shapelib puts its own extension in place of the
        // one given.
        DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
        SHPHandle shp = SHPOpen(QFile::encodeName(path).constData(), "rb");
        ASSERT_TRUE(dbf && shp) << path.toStdString();
        const int field = DBFGetFieldIndex(dbf, "SCHOOL");
        // Row i of the .dbf describes shape i of the .shp, so one index serves both files.
        for (int i = 0; i < DBFGetRecordCount(dbf); ++i) {
            // Shapelib returns a pointer into a buffer that its next read may overwrite, so the
            // text is copied at once.
            const QString school = QString::fromLatin1(DBFReadStringAttribute(dbf, i, field));
            SHPObject* area = SHPReadObject(shp, i);
            // Areas are rectangles: their bounds are the test.
            const auto outside =
                z->scalar(db::Sql("SELECT COUNT(*) FROM STUDENT S JOIN STU_ADDR A ON A.INT_STUID = "
                                  "S.INT_STUID WHERE S.SCHOOL = ? AND "
                                  "(A.XPOS < ? OR A.XPOS > ? OR A.YPOS < ? OR A.YPOS > ?)",
                                  {school, area->dfXMin, area->dfXMax, area->dfYMin, area->dfYMax}));
            EXPECT_EQ(outside.toInt(), 0) << school.toStdString();
            SHPDestroyObject(area);
        }
        DBFClose(dbf);
        SHPClose(shp);
    }
}

// Counts how many edges a ray from the point towards larger x crosses; an odd number means inside.
// In a square from 0 to 10, the point (4, 5) crosses only the side at x = 10 and is inside, while
// (12, 5) crosses none. j trails i and starts at the last vertex, which brings in the closing
// edge. All vertices are taken as one ring.
bool insidePolygon(const SHPObject* polygon, double x, double y) {
    bool inside = false;
    for (int i = 0, j = polygon->nVertices - 1; i < polygon->nVertices; j = i++) {
        const double xi = polygon->padfX[i], yi = polygon->padfY[i];
        const double xj = polygon->padfX[j], yj = polygon->padfY[j];
        // The first half asks whether the edge's ends lie on different sides of y, which also
        // keeps yj - yi from being zero in the division. An end exactly at y counts as below, so a
        // corner shared by two edges is not crossed twice.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

TEST(DemoDistrict, WalkersLiveInsideTheWalkZoneTheMapSees) {
    auto demo = test::TempInstallation::demo(400);
    auto z = db::Connection::open(demo->path(DatabaseFile::Routing));
    int walkers = 0;
    int riders = 0;
    for (const db::Row& tier : z->rows("SELECT GIS_WALKBNDRYFILENAME FROM AGETIER")) {
        // Kept in a variable because constData() points into it for both opens and the message.
        const QByteArray path = QFile::encodeName(tier.text(QStringLiteral("GIS_WALKBNDRYFILENAME")));
        DBFHandle dbf = DBFOpen(path.constData(), "rb");
        SHPHandle shp = SHPOpen(path.constData(), "rb");
        ASSERT_TRUE(dbf && shp) << path.constData();
        for (int i = 0; i < DBFGetRecordCount(dbf); ++i) {
            const QString school =
                QString::fromLatin1(DBFReadStringAttribute(dbf, i, DBFGetFieldIndex(dbf, "SCHOOL")));
            SHPObject* zone = SHPReadObject(shp, i);
            z->forEach(
                db::Sql(
                    "SELECT S.ELIGIBILITY, A.XPOS, A.YPOS FROM STUDENT S JOIN STU_ADDR A ON A.INT_STUID = "
                    "S.INT_STUID WHERE S.SCHOOL = ?",
                    {school}),
                [&](const db::Row& row) {
                    const bool walks = row.text(QStringLiteral("ELIGIBILITY")) == QLatin1String("WALKZONE");
                    // Works both ways: a walker must be inside the zone, and a student with any
                    // other eligibility outside it.
                    EXPECT_EQ(insidePolygon(zone, row.real(QStringLiteral("XPOS")),
                                            row.real(QStringLiteral("YPOS"))),
                              walks)
                        << school.toStdString();
                    (walks ? walkers : riders)++;
                });
            // The callback above reads the zone, so it can be freed only after the query has run.
            SHPDestroyObject(zone);
        }
        DBFClose(dbf);
        SHPClose(shp);
    }
    EXPECT_GT(walkers, 0);
    EXPECT_GT(riders, 0);
    // Each student must turn up once. One whose school is in no walk file would be missing from
    // the sum, and one whose school is in two would count twice.
    EXPECT_EQ(walkers + riders, 400);
}

// Hashes the rows of the listed tables from both databases, then the bytes of three map files, in
// a fixed order, so equal contents give equal digests.
QByteArray contentDigest(const Layout& layout) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (DatabaseFile file : {DatabaseFile::Routing, DatabaseFile::Trip}) {
        auto db = db::Connection::open(layout.database(file), db::OpenMode::ReadOnly);
        for (const char* table : {"STUDENT", "STU_ADDR", "STU_ADDR_RIDEKIND", "STOP", "STOP_RIDEKIND", "RUN",
                                  "ROUTE", "SCHOOL", "EMPLOYEE", "VEHICLE"}) {
            // EMPLOYEE and VEHICLE are left out for the routing database even where it has them,
            // so they enter the digest only through the trip database.
            if (!db->hasTable(QString::fromLatin1(table)) ||
                (file == DatabaseFile::Routing &&
                 (QByteArray(table) == "EMPLOYEE" || QByteArray(table) == "VEHICLE"))) {
                continue;
            }
            // SQL promises no order without ORDER BY, and the digest depends on it. The main.
            // prefix keeps the query to the opened file's own table, not one of an attached
            // database.
            db->forEach(
                db::Sql(QStringLiteral("SELECT * FROM main.%1 ORDER BY rowid").arg(QLatin1String(table))),
                [&](const db::Row& row) {
                    for (int i = 0; i < row.size(); ++i) {
                        hash.addData(row.at(i).toString().toUtf8());
                        // The separator keeps neighbouring values apart: "1", "23" and "12", "3"
                        // would otherwise hash alike.
                        hash.addData("|");
                    }
                });
        }
    }
    for (const char* shape : {"streets.shp", "streets.dbf", "elementary_walk.shp"}) {
        QFile file(layout.folder(Folder::Map) + QLatin1String(shape));
        file.open(QIODevice::ReadOnly);
        hash.addData(file.readAll());
    }
    return hash.result();
}

TEST(DemoDistrict, TheSameNumberGivesTheSameDistrict) {
    QTemporaryDir tmp;
    std::vector<QByteArray> digests;
    for (const auto& [name, students] : {std::pair{"a", 250}, {"b", 250}, {"c", 251}}) {
        // Each installation has its own folder, so its stored paths differ. AGETIER, where the
        // boundary file paths are kept, is not among the digested tables.
        const Layout layout = createInstallation(tmp.path() + QLatin1Char('/') + QLatin1String(name));
        const DemoFigures figures = fillDemoDistrict(layout, students);
        EXPECT_EQ(figures.students, students);
        digests.push_back(contentDigest(layout));
    }
    EXPECT_EQ(digests[0], digests[1]);
    // One student more must change the digest, which shows that the equality above does not come
    // from a digest blind to the contents.
    EXPECT_NE(digests[0], digests[2]);
}

}  // namespace
}  // namespace zv::install
