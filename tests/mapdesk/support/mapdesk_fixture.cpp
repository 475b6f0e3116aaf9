/*
 * Builds a small installation in a folder of its own, with settings, street and zone shapes and a
 * database, and runs the real map program on it. The shapes and the stop and student rows share
 * one set of coordinates in feet, so moving a street or stop in one place means changing the
 * other. The installation must exist before the map is started, because both the process and the
 * name of the link to it come from its config folder. Tests then send requests over the link or
 * through a second process, and read the results from the program folder.
 */
#include "tests/mapdesk/support/mapdesk_fixture.h"

#include "geo/shapefile.h"
#include "platform/maplink/map_link_name.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace zv::test {

namespace {

// Main St runs east from (1000,1000) and Oak Ave north from their shared corner at (3000,1000).
// House numbers spread evenly over the 2000 ft: 150 Main St is halfway, at x = 2000, and 280 Oak
// Ave is at y = 2600. The rows in Schema use these same positions.
void writeStreets(const QString& path) {
    geo::ShapeTable streets;
    streets.kind = geo::ShapeKind::Line;
    streets.field_names = {"FromLeft",  "ToLeft", "FromRight", "ToRight", "LeftZone",
                           "RightZone", "Prefix", "Name",      "Type",    "Suffix"};
    geo::appendShapeRecord(streets, {{{1000, 1000}, {3000, 1000}}},
                           {"101", "201", "100", "200", "55501", "55501", "", "Main", "St", ""});
    geo::appendShapeRecord(streets, {{{3000, 1000}, {3000, 3000}}},
                           {"201", "301", "200", "300", "55501", "55501", "", "Oak", "Ave", ""});
    // States that the coordinates are feet, which the miles in the reports depend on.
    streets.projection = geo::projectionTextOfMapUnits(geo::MapUnits::Feet);
    using T = geo::ShapeFieldType;
    // One type for each field name, in the same order; the house numbers are integers and the rest
    // is text.
    geo::writeShapefile(path.toStdString(), streets,
                        {T::Integer, T::Integer, T::Integer, T::Integer, T::Text, T::Text, T::Text, T::Text,
                         T::Text, T::Text});
}

// Clockwise rectangle, as outer rings are stored.
std::vector<geo::Point> rectangle(double x0, double y0, double x1, double y1) {
    // The first corner is repeated to close the ring. The order is clockwise only while x0 < x1
    // and y0 < y1.
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

void writePolygons(const QString& path,
                   const std::vector<std::pair<std::string, std::vector<geo::Point>>>& zones) {
    geo::ShapeTable table;
    table.kind = geo::ShapeKind::Polygon;
    table.field_names = {"SCHOOL"};
    for (const auto& [school, ring] : zones) {
        geo::appendShapeRecord(table, {ring}, {school});
    }
    geo::writeShapefile(path.toStdString(), table);
}

// The line has the same two ends as Oak Ave in writeStreets and must be moved together with it.
void writeClosedOakAve(const QString& path) {
    geo::ShapeTable table;
    table.kind = geo::ShapeKind::Line;
    table.field_names = {"NOTE"};
    geo::appendShapeRecord(table, {{{3000, 1000}, {3000, 3000}}}, {"works"});
    geo::writeShapefile(path.toStdString(), table);
}

// Codes and names are mostly NOCASE, so a comparison with 'linc' finds 'LINC'. Some rows are edge
// cases: student 19 and the school have no position, stop 42 is on no run, and R1 skips from
// RUNSEQ 1 to 3. SelStu is filled from STUDENT and STU_ADDR, so its insert must come after theirs.
const char* const Schema = R"(
CREATE TABLE STUDENT (INT_STUID INTEGER, STUID TEXT COLLATE NOCASE, LASTNAME TEXT COLLATE NOCASE, SCHOOL TEXT COLLATE NOCASE,
  GRADE TEXT COLLATE NOCASE, ELIGIBILITY TEXT COLLATE NOCASE);
CREATE TABLE STU_ADDR (INT_STUID INTEGER, ADDRESSID INTEGER, PLACEKIND TEXT COLLATE NOCASE, ADDR1 TEXT COLLATE NOCASE,
  ZIP TEXT COLLATE NOCASE, XPOS REAL, YPOS REAL);
CREATE TABLE SelStu (INT_STUID INTEGER, ADDRESSID INTEGER, SCHOOL TEXT COLLATE NOCASE, GRADE TEXT COLLATE NOCASE,
  RIDEKIND TEXT COLLATE NOCASE, AGETIER TEXT COLLATE NOCASE, ELIGIBILITY TEXT COLLATE NOCASE, XPOS REAL, YPOS REAL);
CREATE TABLE ELIGIBILITY (ELIGIBILITY TEXT COLLATE NOCASE, ELIGIBLE INTEGER, UPDATE_ELIGIBILITY INTEGER);
CREATE TABLE STOP (INT_STOPID INTEGER, STOPID TEXT COLLATE NOCASE, STOPTYPE TEXT COLLATE NOCASE, SCHOOL TEXT COLLATE NOCASE,
  DESCRIPTION TEXT, ADDR1 TEXT COLLATE NOCASE, ZIP TEXT, XPOS REAL, YPOS REAL, ACTIVE INTEGER, DESTINATION_STOP INTEGER,
  RUNENDPOINT INTEGER);
CREATE TABLE STOP_RIDEKIND (INT_STOPID INTEGER, RIDEKIND TEXT COLLATE NOCASE, RUN TEXT COLLATE NOCASE, RUNSEQ INTEGER,
  NUM_STUDENTS INTEGER, LOAD_TIME REAL);
CREATE TABLE SCHOOL (SCHOOL TEXT COLLATE NOCASE, SCHOOLNAME TEXT, ADDR1 TEXT COLLATE NOCASE, ZIP TEXT, XPOS REAL, YPOS REAL);

INSERT INTO STUDENT VALUES (17,'A17','Adams','LINC','3','ELIGIBLE'), (18,'A18','Baker','LINC','3','ELIGIBLE'),
  (19,'A19','Cole','LINC','3','ELIGIBLE'), (20,'A20','Dunn','LINC','3','ELIGIBLE');
INSERT INTO STU_ADDR VALUES (17,1,'ELIGIBLE','150 Main St','55501',2000,1000), (18,1,'ELIGIBLE','250 Oak Ave','55501',3000,2000),
  (19,1,'ELIGIBLE','9 Nowhere Rd','55501',NULL,NULL), (20,1,'ELIGIBLE','110 Main St','55501',1200,1000);
INSERT INTO SelStu SELECT s.INT_STUID, a.ADDRESSID, s.SCHOOL, s.GRADE, 'AM', 'ELEM', s.ELIGIBILITY, a.XPOS, a.YPOS
  FROM STUDENT s JOIN STU_ADDR a ON a.INT_STUID = s.INT_STUID;
INSERT INTO ELIGIBILITY VALUES ('ELIGIBLE',1,1);
INSERT INTO STOP VALUES (41,'S41','REGULAR','','Main and Oak','Main St & Oak Ave','55501',3000,1000,1,0,1),
  (42,'S42','REGULAR','','Oak','280 Oak Ave','55501',3000,2600,1,0,0),
  (50,'S50','SCHOOL','LINC','Lincoln','300 Oak Ave','55501',3000,3000,1,1,0),
  (60,'G1','GARAGE','','Depot','100 Main St','55501',1000,1000,1,1,1);
INSERT INTO STOP_RIDEKIND VALUES (41,'AM','R1',1,4,1), (42,'AM','',0,2,1.5), (50,'AM','R1',3,0,2), (60,'AM','R1',0,0,0);
INSERT INTO SCHOOL VALUES ('LINC','Lincoln','300 Oak Ave','55501',NULL,NULL);
)";

}  // namespace

// The folders come first, since everything after is written into them. File names are appended
// straight to data(), prog() and gis(), which therefore have to end with a slash.
MapdeskInstallation::MapdeskInstallation() {
    for (const char* folder : {"config", "prog", "data", "gis"}) {
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    }
    const QString ini =
        QStringLiteral(
            "[AppPaths]\r\ndatapath=%1\r\nprogpath=%2\r\nQORpath=%2\r\n"
            "[AppSettings]\r\nMAPSoftware=Zivavid Map\r\n"
            "[WebAppPaths]\r\nMapDatapath=%3\r\n"
            "[WebMapVals]\r\nStreetFilename=streets\r\nFromLeft=FromLeft\r\nToLeft=ToLeft\r\n"
            "FromRight=FromRight\r\nToRight=ToRight\r\nLeftZone=LeftZone\r\nRightZone=RightZone\r\n"
            "PreType=PreType\r\nOffset=0\r\n")
            .arg(data(), prog(), gis());
    sys::writeFileAtomically(QDir(config()).filePath(QStringLiteral("route.ini")), ini.toUtf8());
    writeStreets(gis() + QStringLiteral("streets.shp"));
    // The zones overlap: student 17 at (2000,1000) lies in both, student 18 at (3000,2000) in LINC
    // alone, and student 20 at (1200,1000) in WASH alone although the school is LINC.
    writePolygons(gis() + QStringLiteral("elem.shp"),
                  {{"LINC", rectangle(1500, 500, 4000, 3500)}, {"WASH", rectangle(500, 500, 2500, 1500)}});
    // This smaller zone holds student 18 but not student 17.
    writePolygons(gis() + QStringLiteral("walk.shp"), {{"LINC", rectangle(2500, 1500, 3500, 3500)}});
    writeClosedOakAve(gis() + QStringLiteral("closed.shp"));
    m_db = db::Connection::create(data() + QStringLiteral("Zivavid.mdb"));
    m_db->executeScript(QString::fromLatin1(Schema));
}

// Puts a shell script where the map looks for the batch program, so it must be called before
// SolveRun. The script goes to its own folder first so that its files land there, and finds
// Mapdesk through ZIVAVID_BIN_DIR, which it must inherit. It writes legmill_started.txt last, as
// the sign that the reply to its request is already on disk.
void MapdeskInstallation::installFakeLegmill() {
    const QString script = QStringLiteral(
        "#!/bin/sh\n"
        "cd \"$(dirname \"$0\")\"\n"
        "\"$ZIVAVID_BIN_DIR/Mapdesk\" --send 'TotalShown = av.Run(\"Form.RunStop.UpdateCost\", {\"Total "
        "Distance of Run: "
        "0.95 mi\", \"Total Driving Time of Run: 2.3 Min\"})' > legmill_update.txt\n"
        "echo started > legmill_started.txt\n");
    const QString path = prog() + QStringLiteral("Legmill");
    sys::writeFileAtomically(path, script.toUtf8());
    // Without the right to execute, the script could not be started as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A missing file reads as empty text, just like an empty one; progFileExists tells them apart. The
// name may differ in case from the one on disk.
QString MapdeskInstallation::readProgFile(const QString& name) const {
    return QString::fromUtf8(sys::readFile(sys::resolveCaseBlind(prog() + name)).value_or(QByteArray()));
}

bool MapdeskInstallation::progFileExists(const QString& name) const {
    return QFile::exists(sys::resolveCaseBlind(prog() + name));
}

// If the map did not become ready there is no link, and send answers with a failure, so a test
// fails on its reply and not on a null pointer.
LinkedMapdesk::LinkedMapdesk(const MapdeskInstallation& installation) : m_process(installation.config()) {
    if (m_process.ready()) {
        m_link = std::make_unique<maplink::MapLink>(maplink::mapLinkName(installation.config()));
    }
}

// Closes the link while the map process is still there, whatever the order of the members.
LinkedMapdesk::~LinkedMapdesk() {
    m_link.reset();
}

maplink::MapReply LinkedMapdesk::send(const QString& request, int timeoutMs) {
    if (!m_link) {
        return maplink::MapReply::failure(ErrMapNotRunning, QStringLiteral("Mapdesk did not start"));
    }
    return m_link->send(request, timeoutMs);
}

// Sends from a second process that has the map's environment, and returns what it printed. If it
// cannot start, the result is empty.
QString LinkedMapdesk::sendFromCommandLine(const QString& request) {
    QProcess sender;
    sender.setProcessEnvironment(m_process.environment());
    // The arguments are passed without a shell, so the quotes inside a request need no escaping.
    sender.start(builtProgram(QStringLiteral("Mapdesk")), {QStringLiteral("--send"), request});
    // Its wait runs while this test serves nothing, so the reply comes from the map process alone.
    sender.waitForFinished(20000);
    return QString::fromUtf8(sender.readAllStandardOutput()).trimmed();
}

}  // namespace zv::test
