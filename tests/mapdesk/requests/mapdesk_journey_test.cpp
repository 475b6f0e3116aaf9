// The worked examples of the map requests, through the real program over the real link.

#include "tests/mapdesk/support/mapdesk_fixture.h"

#include "platform/maplink/map_request.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"

#include "platform/maplink/map_link_name.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <map>
#include <random>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

#include "platform/maplink/map_link.h"
#include "tests/support/other_user.h"
#include "tests/support/programs.h"

using namespace zv;
using namespace zv::test;
using maplink::MapArgument;

namespace {

// A bool argument becomes a flag and any other kind goes out as text through toString, so a number
// has to be passed as the string the requester would send, such as " 1320" with its leading space.
// totalShown is handed on to buildMapRequest unchanged.
QString request(const QString& script, std::initializer_list<QVariant> arguments, bool totalShown = false) {
    std::vector<MapArgument> list;
    for (const QVariant& a : arguments) {
        list.push_back(a.typeId() == QMetaType::Bool ? MapArgument::ofFlag(a.toBool())
                                                     : MapArgument::ofText(a.toString()));
    }
    return maplink::buildMapRequest(script, list, totalShown);
}

// Splits a result file at CRLF. The terminator after the last row leaves one empty piece at the
// end, which is dropped: "a\r\nb\r\n" gives a and b, and an empty text gives an empty list. Only
// one piece is dropped, so a further blank row at the end would still show up and fail a
// comparison.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

// Each test gets its own installation and its own running map, so it starts with no layer shown
// and no result file from another test. Layers do persist between the requests of one test, which
// is why the order of showPoints calls matters below.
class MapdeskJourney : public ::testing::Test {
protected:
    MapdeskInstallation install;
    // Declared after install because it is built from it. Members are destroyed in reverse order,
    // so the map ends before the installation it works on goes away.
    LinkedMapdesk map{install};

    // Uses EXPECT, so a refused request is reported with its text and its reply while the test
    // carries on. A later file comparison may then fail only as a result of the first refusal.
    void expectOk(const QString& text) {
        const maplink::MapReply reply = map.send(text);
        EXPECT_TRUE(reply.ok()) << text.toStdString() << "\n -> " << reply.line().toStdString();
    }
    // Puts the rows of the SQL on the named layer. Showing a layer again under the same name
    // replaces its points, and the tests rely on this to change the students or stops between two
    // assignments.
    void showPoints(const QString& layer, const QString& legend, const QString& sql, bool zoom = true) {
        expectOk(request(QStringLiteral("Show.ShowPoints"),
                         {layer, true, install.prog() + legend, sql, QStringLiteral("MS Access Zivavid"),
                          install.connectionText(), zoom}));
    }
    // Only builds the request text; the caller sends it. The script is a parameter because the
    // plain and the parcel form take the same ten arguments, and kind tells which sort of record
    // the rows are. The last three numbers go as text with a leading space.
    QString geocode(const QString& script, const QString& sql, const QString& kind) {
        return request(script,
                       {QStringLiteral("MS Access Zivavid"), install.connectionText(), sql, install.prog(),
                        QStringLiteral("ADDR1"), kind, QStringLiteral("ZIP"), QStringLiteral(" 80"),
                        QStringLiteral(" 60"), QStringLiteral(" 30")},
                       true);
    }
    // Builds the request for the Students and Stops layers as they stand, so both have to be shown
    // before it is sent. The keys are spelled Int_ here while the tables' columns and the result
    // header use INT_: field names are matched without regard to case.
    QString assignStop(const QString& feet) {
        return request(QStringLiteral("AssignStop"),
                       {QStringLiteral("Int_STUID"), QStringLiteral("Int_STOPID"), feet, install.prog()});
    }
};

// Picks third graders in SelStu who have an ELIGIBLE address and whose eligibility code is flagged
// for update. The nested SELECTs and the TRUE literal have to pass through the map's database
// layer just as a requester writes them. XPOS and YPOS come from the address table and place the
// points.
const QString EligibleStudents = QStringLiteral(
    "SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = "
    "STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND STUDENT.INT_STUID IN (SELECT INT_STUID "
    "FROM SelStu "
    "WHERE GRADE = '3') AND STUDENT.ELIGIBILITY IN (SELECT ELIGIBILITY FROM ELIGIBILITY WHERE "
    "UPDATE_ELIGIBILITY = TRUE)");

}  // namespace

// The expected places follow from the house numbers. Main St runs east along y 1000, its 100 block
// from x 1000 to 3000, so 150 lies at 1000 + 50 * 20 = 2000 and 110 at 1200. Oak Ave runs north
// along x 3000 from y 1000, so 250 lies at y 2000 and 300 at y 3000.
TEST_F(MapdeskJourney, GeocodesStudentsStopsAndSchools) {
    expectOk(geocode(
        QStringLiteral("Geo.BatchGeoCode"),
        QStringLiteral(
            "SELECT * FROM STU_ADDR WHERE STU_ADDR.INT_STUID = 17 AND STU_ADDR.PLACEKIND = 'ELIGIBLE'"),
        QStringLiteral("Student")));
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("Match.txt"))),
              (QStringList{QStringLiteral("KEY,X,Y,MATCH"), QStringLiteral("17,2000,1000,150 MAIN ST")}));
    // The flag file is what tells a waiting requester that Match.txt is whole.
    EXPECT_EQ(install.readProgFile(QStringLiteral("GeoDone.txt")), QStringLiteral("Done\r\n"));

    // The same file is written again. One header and a single row for 17 show that a new geocoding
    // replaces the earlier result and does not add to it.
    expectOk(geocode(QStringLiteral("Geo.BatchGeoCode"), QStringLiteral("SELECT * FROM STU_ADDR"),
                     QStringLiteral("Student")));
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("Match.txt"))),
              (QStringList{QStringLiteral("KEY,X,Y,MATCH"), QStringLiteral("17,2000,1000,150 MAIN ST"),
                           QStringLiteral("18,3000,2000,250 OAK AVE"),
                           QStringLiteral("20,1200,1000,110 MAIN ST")}));

    expectOk(geocode(QStringLiteral("Geo.BatchGeoCode"),
                     QStringLiteral("SELECT STOP.* FROM STOP WHERE STOP.STOPTYPE = 'REGULAR'"),
                     QStringLiteral("Stop")));
    // Stops are keyed by their text id (S41), not by INT_STOPID. S41 is an intersection, so its
    // row ends after the coordinates with no matched address and no trailing comma; a reader of
    // Match.txt must accept rows of three fields as well as four.
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("Match.txt"))),
              (QStringList{QStringLiteral("KEY,X,Y,MATCH"), QStringLiteral("S41,3000,1000"),
                           QStringLiteral("S42,3000,2600,280 OAK AVE")}));

    expectOk(geocode(QStringLiteral("Geo.BatchGeoCode_Parcel"),
                     QStringLiteral("SELECT * FROM SCHOOL WHERE SCHOOL.SCHOOL = 'LINC'"),
                     QStringLiteral("School")));
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("Match.txt"))),
              (QStringList{QStringLiteral("KEY,X,Y,MATCH"), QStringLiteral("LINC,3000,3000,300 OAK AVE")}));
}

TEST_F(MapdeskJourney, TestsStudentsAgainstBoundariesAndWalkZones) {
    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"), EligibleStudents);
    expectOk(request(QStringLiteral("Boundry.GetStudentsInSchools"),
                     {install.gis() + QStringLiteral("elem.shp"), QStringLiteral("Enrollment"),
                      QStringLiteral("elem.shp"), install.prog()}));
    // One row for each student and area that holds the student, with no header. Student 17 lies
    // where two areas overlap and so appears twice, once for LINC and once for WASH.
    EXPECT_EQ(install.readProgFile(QStringLiteral("BndryRes.txt")),
              QStringLiteral("17,LINC\r\n17,WASH\r\n18,LINC\r\n20,WASH\r\n"));
    EXPECT_EQ(install.readProgFile(QStringLiteral("BndryDone.txt")), QStringLiteral("Done\r\n"));

    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"), EligibleStudents);
    // The requester's empty templates are there already, in another case: they are reused.
    QFile::rename(install.prog() + QStringLiteral("BndryRes.txt"),
                  install.prog() + QStringLiteral("bndryres.TXT"));
    expectOk(request(QStringLiteral("Boundry.GetStudentsInSchools"),
                     {install.gis() + QStringLiteral("walk.shp"), QStringLiteral("Enrollment"),
                      QStringLiteral("walk.shp"), install.prog()}));
    // The renamed file still held the four rows of the first request, so reading exactly one row
    // shows that the old content was replaced. The check after it makes sure no second file was
    // created under the usual spelling.
    EXPECT_EQ(install.readProgFile(QStringLiteral("bndryres.TXT")), QStringLiteral("18,LINC\r\n"));
    EXPECT_FALSE(QFile::exists(install.prog() + QStringLiteral("BndryRes.txt")));
}

// Distances are measured along the streets, not in a straight line. Each step shows new layers or
// changes the closure and reads AsgnRes.txt again, which every assignment rewrites in full.
TEST_F(MapdeskJourney, AssignsStopsAlongTheStreets) {
    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"),
               QStringLiteral(
                   "SELECT selstu.* FROM selstu LEFT JOIN ELIGIBILITY ON selstu.ELIGIBILITY = "
                   "ELIGIBILITY.ELIGIBILITY "
                   "WHERE ((selstu.SCHOOL='LINC') AND (selstu.RIDEKIND='AM') AND (selstu.AGETIER='ELEM') AND "
                   "(ELIGIBILITY.ELIGIBLE=True));"));
    showPoints(
        QStringLiteral("Stops"), QStringLiteral("stops.avl"),
        QStringLiteral(
            "SELECT STOP.* FROM STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID "
            "WHERE ((STOP_RIDEKIND.RIDEKIND ='AM') AND (STOP.STOPTYPE = 'REGULAR') AND (STOP.ACTIVE = "
            "TRUE));"));
    // Student 17 at (2000, 1000) is 1000 ft from stop 41 at (3000, 1000), and student 18 at (3000,
    // 2000) is 600 ft from stop 42 at (3000, 2600). Student 20 at (1200, 1000) is 1800 ft from
    // stop 41, past the limit of 1320, so the row stays but with an empty stop and 0 feet.
    expectOk(assignStop(QStringLiteral(" 1320")));
    EXPECT_EQ(
        linesOf(install.readProgFile(QStringLiteral("AsgnRes.txt"))),
        (QStringList{QStringLiteral("INT_STUID,ADDRESSID,INT_STOPID,FEET"), QStringLiteral("17,1,41,1000"),
                     QStringLiteral("18,1,42,600"), QStringLiteral("20,1,,0")}));
    EXPECT_EQ(install.readProgFile(QStringLiteral("AsgnDone.txt")), QStringLiteral("Done\r\n"));

    // Closure: stop 42 alone, reached along Oak Ave until a CloseStreets without a legend shuts it.
    showPoints(QStringLiteral("Students"), QStringLiteral("students.avl"),
               QStringLiteral("SELECT * FROM SelStu WHERE INT_STUID = 17"));
    showPoints(QStringLiteral("Stops"), QStringLiteral("stops.avl"),
               QStringLiteral("SELECT * FROM STOP WHERE INT_STOPID = 42"));
    // The way to stop 42 goes 1000 ft along Main St to the corner and 1600 ft up Oak Ave, 2600 in
    // all. The limit is wide enough that only a closed street can make the stop unreachable in the
    // next step.
    expectOk(assignStop(QStringLiteral(" 5280")));
    // value(1) gives an empty string when the row is absent, so a short file fails the comparison
    // and does not stop the program.
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("AsgnRes.txt"))).value(1),
              QStringLiteral("17,1,42,2600"));
    expectOk(request(QStringLiteral("CloseStreets"),
                     {true, install.gis() + QStringLiteral("closed.shp"), QString()}));
    expectOk(assignStop(QStringLiteral(" 5280")));
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("AsgnRes.txt"))).value(1),
              QStringLiteral("17,1,,0"));
    // The closure held for that one assignment.
    expectOk(assignStop(QStringLiteral(" 5280")));
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("AsgnRes.txt"))).value(1),
              QStringLiteral("17,1,42,2600"));

    // Distance to school, the batch form.
    showPoints(
        QStringLiteral("Students"), QStringLiteral("students.avl"),
        QStringLiteral("SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.ADDRESSID FROM STUDENT "
                       "INNER JOIN STU_ADDR "
                       "ON STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE (STU_ADDR.PLACEKIND='ELIGIBLE')"));
    showPoints(
        QStringLiteral("Stops"), QStringLiteral("stops.avl"),
        QStringLiteral("SELECT STOP.* FROM STOP WHERE (STOP.STOPTYPE='SCHOOL') AND (STOP.SCHOOL='LINC')"));
    // The limit is 25 miles, so each student reaches the school stop 50 at (3000, 3000). Student
    // 20 travels 1800 ft along Main St and 2000 ft up Oak Ave, which makes 3800.
    expectOk(assignStop(QStringLiteral(" 132000")));
    EXPECT_EQ(
        linesOf(install.readProgFile(QStringLiteral("AsgnRes.txt"))),
        (QStringList{QStringLiteral("INT_STUID,ADDRESSID,INT_STOPID,FEET"), QStringLiteral("17,1,50,3000"),
                     QStringLiteral("18,1,50,1000"), QStringLiteral("20,1,50,3800")}));
    // Distance 0 finds no stop.
    expectOk(assignStop(QStringLiteral(" 0")));
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("AsgnRes.txt"))).value(1),
              QStringLiteral("17,1,,0"));
}

// Both stop layers have to be shown first: one row is written for each pair of destination and end
// point. The garage, stop 60, is in both layers and so is also paired with itself.
TEST_F(MapdeskJourney, WritesTheDeadHeadMatrix) {
    showPoints(QStringLiteral("Stops_Dest"), QStringLiteral("stops.avl"),
               QStringLiteral("Select STOP.* FROM STOP WHERE STOP.DESTINATION_STOP=TRUE OR "
                              "STOP.STOPTYPE='SCHOOL' OR STOP.STOPTYPE='GARAGE'"));
    showPoints(QStringLiteral("Stops_Orig"), QStringLiteral("stops.avl"),
               QStringLiteral("Select STOP.* FROM STOP WHERE STOP.RUNENDPOINT=TRUE"));
    // Written out by hand without the space after the comma that other raw requests here have; the
    // map accepts both spellings.
    expectOk(QStringLiteral("av.Run(\"AssignDead\",{\"%1\"})").arg(install.prog()));
    // The reply may come before the matrix is written, so the test waits for the flag before it
    // reads anything. The miles flag is checked at once, without a wait: it must already be there
    // when the seconds flag appears.
    ASSERT_TRUE(eventually([&] { return install.progFileExists(QStringLiteral("DeadResSDone.txt")); }));
    EXPECT_TRUE(install.progFileExists(QStringLiteral("DeadResSDone_Miles.txt")));
    // Destinations 50 (school) and 60 (garage); end points 41 and 60. Travel along Main St and Oak Ave at 25
    // mph.
    const QStringList seconds = linesOf(install.readProgFile(QStringLiteral("DeadResS.txt")));
    const QStringList miles = linesOf(install.readProgFile(QStringLiteral("DeadResS_Miles.txt")));
    // Two destinations by two end points plus the header make five lines. ASSERT ends the test
    // here on a wrong count, since the checks below index into the lists.
    ASSERT_EQ(seconds.size(), 5);
    ASSERT_EQ(miles.size(), 5);
    EXPECT_EQ(seconds[0], QStringLiteral("DEST,ORIG,SECONDS"));
    EXPECT_EQ(miles[0], QStringLiteral("DEST,ORIG,MILES"));
    EXPECT_EQ(seconds[1], QStringLiteral("50,41,55"));  // 2000 ft at 25 mph
    // 2000 / 5280 = 0.379, written with two decimals.
    EXPECT_EQ(miles[1], QStringLiteral("50,41,0.38"));
    // The garage is 4000 ft from the school: 2000 along Main St and 2000 up Oak Ave. At 36.67 ft a
    // second that is 109.09 s, written as 109, while the 54.5 s of the row before becomes 55, so
    // seconds are rounded to the nearest whole.
    EXPECT_EQ(seconds[2], QStringLiteral("50,60,109"));
    EXPECT_EQ(miles[3], QStringLiteral("60,41,0.38"));
    // Destinations form the outer loop and end points the inner one, so the garage paired with
    // itself comes last, at no distance.
    EXPECT_EQ(seconds[4], QStringLiteral("60,60,0"));
}

TEST_F(MapdeskJourney, ASecondDeadHeadMatrixGivesUpTheFirst) {
    // A requester that asks again (a second copy of the dead-head program, or its window opened
    // anew) clears the files while the first matrix is still being written: the first one's flags
    // would tell it that the second one's half-written files were whole.
    const auto stops = [](int count, int spacing) {
        return QStringLiteral(
                   "SELECT n AS INT_STOPID, 1000 + %2 * n AS XPOS, 1000 AS YPOS FROM (WITH RECURSIVE "
                   "c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) SELECT n FROM c)")
            .arg(count)
            .arg(spacing);
    };
    const QString assignDead = QStringLiteral("av.Run(\"AssignDead\",{\"%1\"})").arg(install.prog());
    showPoints(QStringLiteral("Stops_Dest"), QStringLiteral("stops.avl"), stops(400, 1));
    showPoints(QStringLiteral("Stops_Orig"), QStringLiteral("stops.avl"), stops(400, 3));
    // The first matrix has 400 * 400 = 160000 rows and the second 1200 * 400 = 480000, so the line
    // count tells which one a file holds and whether it is complete.
    expectOk(assignDead);
    showPoints(QStringLiteral("Stops_Dest"), QStringLiteral("stops.avl"), stops(1200, 1));
    const QStringList names{QStringLiteral("DeadResS.txt"), QStringLiteral("DeadResS_Miles.txt"),
                            QStringLiteral("DeadResSDone.txt"), QStringLiteral("DeadResSDone_Miles.txt")};
    // Cleared before the second request and not after it, as the requester does. From here on a
    // flag may only come from the second matrix; one written late by the first would end the wait
    // below too early and the counts would fall short.
    for (const QString& name : names) {
        QFile::remove(install.prog() + name);
    }
    expectOk(assignDead);
    ASSERT_TRUE(eventually([&] { return install.progFileExists(names[2]); }));
    EXPECT_TRUE(install.progFileExists(names[3]));
    const QStringList seconds = linesOf(install.readProgFile(names[0]));
    EXPECT_EQ(seconds.size(), 1 + 1200 * 400);
    // Destination 1 lies at x 1001 and end point 1 at x 1003. Two feet take about 0.05 s, which
    // rounds to 0.
    EXPECT_EQ(seconds.value(1), QStringLiteral("1,1,0"));
    EXPECT_EQ(linesOf(install.readProgFile(names[1])).size(), 1 + 1200 * 400);
}

// All the bad requests go to one map, one after another, so each case also shows that the one
// before it left the map able to answer. The Students layer must not be shown in this test,
// because the last case depends on its absence.
TEST_F(MapdeskJourney, RefusesBadRequestsAndKeepsRunning) {
    struct Case {
        QString text;
        int number;
    };
    const QString conn = install.connectionText();
    // Everything but the SQL is valid, so a refusal can only be due to the statement. One of them
    // hides a DELETE behind a proper SELECT.
    auto points = [&](const QString& sql) {
        return request(QStringLiteral("Show.ShowPoints"),
                       {QStringLiteral("Stops"), true, QStringLiteral("stops.avl"), sql,
                        QStringLiteral("MS Access Zivavid"), conn, false});
    };
    const std::vector<Case> cases = {
        {QStringLiteral("av.Run(\"ShowMap\", {oops})"), maplink::ErrMalformedRequest},
        {QStringLiteral("av.Run(\"Format.Disk\", {})"), maplink::ErrUnknownScript},
        {QStringLiteral("av.Run(\"AssignStop\", {\"Int_STUID\"})"), maplink::ErrWrongArguments},
        {points(QStringLiteral("DELETE FROM STOP")), ErrDatabase},
        {points(QStringLiteral("SELECT * FROM STOP; DELETE FROM STOP")), ErrDatabase},
        {points(QStringLiteral("SELECT * FROM NOSUCHTABLE")), ErrDatabase},
        {request(QStringLiteral("CloseStreets"), {true, install.gis() + QStringLiteral("missing.shp"),
                                                  install.prog() + QStringLiteral("closedstreets.avl")}),
         ErrFileNotFound},
        {request(QStringLiteral("Boundry.GetStudentsInSchools"),
                 {install.gis() + QStringLiteral("elem.shp"), QStringLiteral("Enrollment"),
                  QStringLiteral("elem.shp"), install.prog()}),
         maplink::ErrWrongArguments},  // no Students layer yet
    };
    for (const Case& c : cases) {
        const maplink::MapReply reply = map.send(c.text);
        EXPECT_EQ(reply.status, maplink::MapReply::Status::Failed) << c.text.toStdString();
        EXPECT_EQ(reply.number, c.number) << c.text.toStdString() << " -> " << reply.line().toStdString();
    }
    // The error numbers alone would not show that the DELETE statements had no effect, so the
    // stops are counted in the database itself.
    EXPECT_EQ(install.db().scalar("SELECT COUNT(*) FROM STOP").toInt(), 4);
    EXPECT_FALSE(install.progFileExists(QStringLiteral("BndryDone.txt")));

    // A geocoding whose SQL fails leaves no result and no flag.
    const maplink::MapReply geocoded =
        map.send(geocode(QStringLiteral("Geo.BatchGeoCode"), QStringLiteral("UPDATE STU_ADDR SET XPOS = 0"),
                         QStringLiteral("Student")));
    EXPECT_FALSE(geocoded.ok());
    // No geocoding has succeeded in this test, so a Match.txt found here could only come from the
    // failed one.
    EXPECT_FALSE(install.progFileExists(QStringLiteral("Match.txt")));
    EXPECT_FALSE(install.progFileExists(QStringLiteral("GeoDone.txt")));

    // Folders and databases outside the installation are refused with their error reply: a request
    // cannot make the map run a program, read a database or leave files elsewhere.
    QTemporaryDir outside;
    // A run is laid ready in the outside folder, so SolveRun has something to find there and the
    // refusal must be about the place. The listing after the loop must show this file alone: none
    // of the requests may have left a result or a flag.
    sys::writeFileAtomically(
        outside.filePath(QStringLiteral("Runs.txt")),
        "R1|SELECT 1|" + QFile::encodeName(outside.path()) + "/||||MS Access Zivavid|x\r\n");
    // Each request names the outside folder in a different role: as the folder of the runs, as the
    // folder for results, and inside the connection text. The database named there does not exist,
    // yet the answer must be the permission error and not one about a missing file.
    for (const QString& refused :
         {request(QStringLiteral("SolveRun"), {outside.path() + u'/', QStringLiteral("1"),
                                               QStringLiteral("YES"), QStringLiteral("seconds")}),
          request(QStringLiteral("AssignStop"), {QStringLiteral("Int_STUID"), QStringLiteral("Int_STOPID"),
                                                 QStringLiteral(" 1320"), outside.path() + u'/'}),
          request(QStringLiteral("Show.ShowPoints"),
                  {QStringLiteral("Stops"), true, QStringLiteral("stops.avl"),
                   QStringLiteral("SELECT * FROM STOP"), QStringLiteral("MS Access Zivavid"),
                   QStringLiteral("DATABASE='%1/Zivavid.mdb'").arg(outside.path()), true})}) {
        const maplink::MapReply reply = map.send(refused);
        EXPECT_EQ(reply.number, ErrPermissionDenied) << reply.line().toStdString();
    }
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{QStringLiteral("Runs.txt")});

    // Garbage on the link: each line gets an error reply, and the map goes on.
    QLocalSocket raw;
    raw.connectToServer(maplink::mapLinkName(install.config()));
    ASSERT_TRUE(raw.waitForConnected(5000));
    // The fixed seed gives the same bytes on every run, so a line that causes trouble can be
    // reproduced.
    std::mt19937 random(99);
    int lines = 0;
    for (int i = 0; i < 200; ++i) {
        QByteArray junk = "av.Run(\"Show";
        // Adds 0 to 39 bytes of any value, including zero bytes and bytes that are not valid
        // UTF-8.
        for (int k = static_cast<int>(random() % 40); k > 0; --k) {
            junk += static_cast<char>(random() % 256);
        }
        // The replacement covers the opening text too, so the line holds no double quote at all
        // and begins av.Run('Show.
        junk.replace('"', '\'');  // an open quote would swallow the line end
        // Each write must be exactly one line, or the number of replies would no longer match the
        // number of lines sent.
        junk.replace('\r', ' ').replace('\n', ' ');
        raw.write(junk + "\n");
        ++lines;
    }
    raw.flush();
    // Kept outside the lambda because eventually calls it repeatedly and the replies arrive in
    // batches; the count adds up over the calls until it reaches 200.
    int replies = 0;
    EXPECT_TRUE(eventually([&] {
        while (raw.canReadLine()) {
            EXPECT_TRUE(raw.readLine().startsWith("ERR "));
            ++replies;
        }
        return replies == lines;
    }));
    EXPECT_TRUE(map.running());
    EXPECT_TRUE(map.send(request(QStringLiteral("ShowMap"), {QString()})).ok());
    // The same requests sent from the command line must give the same reply lines as the link
    // does, for a success and for an unknown script.
    EXPECT_EQ(map.sendFromCommandLine(QStringLiteral("av.Run(\"ShowMap\", {\"\"})")), QStringLiteral("OK"));
    EXPECT_TRUE(map.sendFromCommandLine(QStringLiteral("av.Run(\"Nope\", {})"))
                    .startsWith(QStringLiteral("ERR 438")));
}

// The map must start and stay up with an unreadable street file: showing stops works, and a
// geocoding fails with a reply and leaves no flag.
TEST(MapdeskWithoutStreets, AnswersWhatNeedsNoStreetsAndRefusesTheRest) {
    MapdeskInstallation install;
    // A shapefile begins with a header of 100 bytes, so 60 bytes cut it off inside the header.
    // This has to happen before the map is started on the next line.
    QFile::resize(install.gis() + QStringLiteral("streets.shp"), 60);
    LinkedMapdesk map(install);
    const QString conn = install.connectionText();
    EXPECT_TRUE(map.send(maplink::buildMapRequest(
                             QStringLiteral("Show.ShowPoints"),
                             {MapArgument::ofText(QStringLiteral("Stops")), MapArgument::ofFlag(true),
                              MapArgument::ofText(QStringLiteral("stops.avl")),
                              MapArgument::ofText(QStringLiteral("SELECT * FROM STOP")),
                              MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                              MapArgument::ofText(conn), MapArgument::ofFlag(true)}))
                    .ok());
    const maplink::MapReply geocoded = map.send(maplink::buildMapRequest(
        QStringLiteral("Geo.BatchGeoCode"),
        {MapArgument::ofText(QStringLiteral("MS Access Zivavid")), MapArgument::ofText(conn),
         MapArgument::ofText(QStringLiteral("SELECT * FROM STU_ADDR")), MapArgument::ofText(install.prog()),
         MapArgument::ofText(QStringLiteral("ADDR1")), MapArgument::ofText(QStringLiteral("Student")),
         MapArgument::ofText(QStringLiteral("ZIP")), MapArgument::ofText(QStringLiteral(" 80")),
         MapArgument::ofText(QStringLiteral(" 60")), MapArgument::ofText(QStringLiteral(" 30"))}));
    EXPECT_FALSE(geocoded.ok());
    EXPECT_FALSE(install.progFileExists(QStringLiteral("GeoDone.txt")));
    EXPECT_TRUE(map.running());
}

TEST(MapdeskLink, AnotherUsersListenerAtTheOldNameIsNotTakenForTheMapAndTheSocketGoesOnASignal) {
    // Where the squatter cannot be another user, it is one of ours: the map must not be looked for at the
    // old name whoever holds it.
    MapdeskInstallation install;
    const QString folder = QDir::cleanPath(QDir(install.config()).absolutePath());
    const QByteArray oldName =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/zivavid-map-")) +
        QCryptographicHash::hash((qEnvironmentVariable("USER") + u'\n' + folder).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(20);
    QFile::remove(QFile::decodeName(oldName));
    // The stand-in and its socket go however the test ends.
    struct Squatter {
        pid_t pid;
        QByteArray path;
        ~Squatter() {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            QFile::remove(QFile::decodeName(path));
        }
    } const squatter{
        test::anotherUser() ? test::listenAsAnotherUser(oldName) : test::listenAsThisUser(oldName), oldName};
    ASSERT_GT(squatter.pid, 0);
    ASSERT_TRUE(eventually([&] { return QFileInfo::exists(QFile::decodeName(oldName)); }));

    const QString linkName = maplink::mapLinkName(install.config());
    {
        LinkedMapdesk map(install);
        ASSERT_TRUE(map.running()) << "the map does not give up";
        maplink::MapLink link(linkName);
        // The map of this installation answers; an unknown script gets its error, which the stand-in
        // would never give.
        EXPECT_TRUE(link.send(request(QStringLiteral("ShowMap"), {QString()}), 20000).ok());
        EXPECT_TRUE(link.send(QStringLiteral("av.Run(\"Nope\", {})"), 20000).line().startsWith("ERR 438"));
        EXPECT_TRUE(QFileInfo::exists(linkName));
    }  // ended by SIGTERM
    EXPECT_FALSE(QFileInfo::exists(linkName)) << "the socket is removed when the map ends by a signal";

    // A map that is killed cannot remove it: the test's map process does, so no test leaves it behind.
    LinkedMapdesk killed(install);
    ASSERT_TRUE(killed.running());
    ASSERT_TRUE(QFileInfo::exists(linkName));
    kill(static_cast<pid_t>(killed.process().processId()), SIGKILL);
    // SIGKILL cannot be caught, so the map had no chance to clean up; the socket can only be gone
    // because of this call.
    killed.process().stop();
    EXPECT_FALSE(QFileInfo::exists(linkName));
}

// The installation's Offset and Squeeze place every geocoded house and stop on its side of the street
// and off the ends of its block; an intersection stays the node where the streets meet.
TEST(MapdeskGeocoding, PlacesHousesAndStopsOnTheirSideAtTheInstallationsOffsetAndSqueeze) {
    MapdeskInstallation install;
    const QString iniPath = QDir(install.config()).filePath(QStringLiteral("route.ini"));
    sys::IniFile ini = sys::IniFile::load(iniPath);
    ini.setValue(QStringLiteral("WebMapVals"), QStringLiteral("Offset"), QStringLiteral("10"));
    // Squeeze 10 takes a tenth of the block off each end. On Main St from x 1000 to 3000 the
    // houses then lie between 1200 and 2800, so 110 goes to 1200 + 0.1 * 1600 = 1360, where it was
    // 1200 without it, and 150 in the middle stays at 2000.
    ini.setValue(QStringLiteral("WebMapVals"), QStringLiteral("Squeeze"), QStringLiteral("10"));
    // Saved before the map is started, so the map finds both values in place from its first
    // request.
    ini.save();
    LinkedMapdesk map{install};
    // Sends the request and reads Match.txt back as key to x and y. The header is skipped and the
    // matched address ignored, so rows with and without it are read alike.
    const auto geocoded = [&](const QString& sql, const QString& kind) {
        const maplink::MapReply reply =
            map.send(request(QStringLiteral("Geo.BatchGeoCode"),
                             {QStringLiteral("MS Access Zivavid"), install.connectionText(), sql,
                              install.prog(), QStringLiteral("ADDR1"), kind, QStringLiteral("ZIP"),
                              QStringLiteral(" 80"), QStringLiteral(" 60"), QStringLiteral(" 30")}));
        EXPECT_TRUE(reply.ok()) << reply.line().toStdString();
        std::map<QString, std::pair<double, double>> places;
        for (const QString& line : linesOf(install.readProgFile(QStringLiteral("Match.txt"))).mid(1)) {
            const QStringList fields = line.split(u',');
            places[fields[0]] = {fields[1].toDouble(), fields[2].toDouble()};
        }
        return places;
    };
    struct Place {
        const char* key;
        double x, y;
    };
    const auto expectPlaces = [](const std::map<QString, std::pair<double, double>>& found,
                                 std::initializer_list<Place> wanted) {
        // The count is compared first, so a place too many fails as well as one missing. ASSERT
        // leaves only this lambda, and the test goes on with the next geocoding.
        ASSERT_EQ(found.size(), wanted.size());
        for (const Place& p : wanted) {
            SCOPED_TRACE(p.key);
            ASSERT_TRUE(found.count(QString::fromLatin1(p.key)));
            EXPECT_NEAR(found.at(QString::fromLatin1(p.key)).first, p.x, 1e-6);
            EXPECT_NEAR(found.at(QString::fromLatin1(p.key)).second, p.y, 1e-6);
        }
    };
    // 150 and 110 Main St on its south (even) side, 110 a tenth of the block in from 100; 250 Oak Ave on
    // the east side of the northward line.
    expectPlaces(geocoded(QStringLiteral("SELECT * FROM STU_ADDR"), QStringLiteral("Student")),
                 {{"17", 2000, 990}, {"18", 3010, 2000}, {"20", 1360, 990}});
    // 280 Oak Ave lies eight tenths up its block: 1200 + 0.8 * 1600 = 2480, with x moved 10 ft
    // east to 3010. S41 keeps the exact corner, as neither setting applies to an intersection.
    expectPlaces(geocoded(QStringLiteral("SELECT STOP.* FROM STOP WHERE STOP.STOPTYPE = 'REGULAR'"),
                          QStringLiteral("Stop")),
                 {{"S41", 3000, 1000}, {"S42", 3010, 2480}});
}
