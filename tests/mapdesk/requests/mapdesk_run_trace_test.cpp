// SolveRun through the real program: the run's files for the batch program, which the map then
// starts, and which calls back with the totals.

#include "tests/mapdesk/support/mapdesk_fixture.h"

#include "platform/system/files.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::test;

namespace {

// Rows come back in RUNSEQ order, which the map needs to trace the stops in sequence. The text
// holds no '|', so it can stand as one field of the record below. The run goes between the quotes
// as it is, so a run name must not contain an apostrophe.
QString runSql(const QString& run) {
    return QStringLiteral(
               "SELECT STOP.STOPID, STOP.STOPTYPE, STOP.SCHOOL, STOP.DESCRIPTION, STOP.ADDR1, STOP.XPos, "
               "STOP.YPos, "
               "STOP_RIDEKIND.RIDEKIND, STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.NUM_STUDENTS, "
               "STOP_RIDEKIND.LOAD_TIME, STOP.INT_STOPID FROM STOP INNER JOIN STOP_RIDEKIND ON "
               "STOP.INT_STOPID = "
               "STOP_RIDEKIND.INT_STOPID WHERE STOP_RIDEKIND.RUN = '%1' ORDER BY STOP_RIDEKIND.RUNSEQ")
        .arg(run);
}

// Writes the file that SolveRun works from, so it has to be called before each request for a
// different run. Its one record has eight fields joined by '|': the run, its SQL, the program
// folder, two .avl paths, a number, the connection name and the database path. The database is
// asked for as zivavid.mdb although the installation creates Zivavid.mdb, so the map must find it
// whatever the case.
void writeRunsFile(const MapdeskInstallation& install, const QString& run) {
    const QString record = QStringList{run,
                                       runSql(run),
                                       install.prog(),
                                       install.prog() + QStringLiteral("arun.avl"),
                                       install.prog() + QStringLiteral("runstop.avl"),
                                       QStringLiteral("72"),
                                       QStringLiteral("MS Access Zivavid"),
                                       install.data() + QStringLiteral("zivavid.mdb")}
                               .join(u'|');
    // An empty line stands before the record and another after it, so these tests also cover a
    // reader that has to pass over them.
    sys::writeFileAtomically(install.prog() + QStringLiteral("Runs.txt"),
                             ("\r\n" + record + "\r\n\r\n").toUtf8());
}

// The text must end with a line end, or the last real line is dropped. Empty text, which is also
// what a missing file reads as, gives an empty list.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.pop_back();  // after the last line end
    return lines;
}

// The last argument is the cost, "seconds" or "miles" in these tests; the program folder comes
// first and ends with a slash.
QString solveRun(const MapdeskInstallation& install, const QString& cost) {
    return QStringLiteral("av.Run(\"SolveRun\", {\"%1\", \"1\", \"YES\", \"%2\"})").arg(install.prog(), cost);
}

}  // namespace

// The run goes 2000 ft along Main St and 2000 ft up Oak Ave. Each leg is 2000 / 5280 = 0.38 mi,
// and the whole 4000 / 5280 = 0.76 mi; the total of 110 sec is the two legs' 55 added.
TEST(MapdeskRunTrace, WritesTheRunFilesAndStartsTheBatchProgram) {
    MapdeskInstallation install;
    install.installFakeLegmill();
    LinkedMapdesk map(install);
    writeRunsFile(install, QStringLiteral("R1"));
    // A single space stands where a shapefile could be named. The request succeeds and the run
    // below still travels Oak Ave.
    EXPECT_TRUE(map.send(QStringLiteral("av.Run(\"CloseStreets\", {True, \" \", \"%1closedstreets.avl\"})")
                             .arg(install.prog()))
                    .ok());
    const maplink::MapReply reply = map.send(solveRun(install, QStringLiteral("seconds")));
    ASSERT_TRUE(reply.ok()) << reply.line().toStdString();

    const QStringList distance = linesOf(install.readProgFile(QStringLiteral("R1.txt")));
    const QStringList time = linesOf(install.readProgFile(QStringLiteral("R1time.txt")));
    // Lines are picked by index from here on, so a wrong count has to end the test at once.
    ASSERT_EQ(distance.size(), 16) << distance.join(u'\n').toStdString();
    ASSERT_EQ(time.size(), distance.size());
    EXPECT_EQ(distance[0], QStringLiteral("Starting from G1 @ 100 Main St"));
    // The side of the turn is left open here; the street is what counts.
    EXPECT_TRUE(distance[1].endsWith(QStringLiteral(" onto Main St"))) << distance[1].toStdString();
    EXPECT_EQ(distance[2], QStringLiteral("  Travel for  0.38 mi"));
    EXPECT_EQ(time[2], QStringLiteral("  Travel for  55 sec"));
    EXPECT_TRUE(distance[3].startsWith(QStringLiteral("Turn "))) << distance[3].toStdString();
    EXPECT_TRUE(distance[3].endsWith(QStringLiteral(" into S41 @ Main St & Oak Ave")));
    EXPECT_EQ(distance[4], QString());
    EXPECT_EQ(distance[5], QString());
    EXPECT_EQ(distance[6], QStringLiteral("Starting from S41 @ Main St & Oak Ave"));
    EXPECT_TRUE(distance[9].endsWith(QStringLiteral(" into S50 @ 300 Oak Ave")));
    EXPECT_EQ(distance[11], QStringLiteral("Total length of this run: 0.76 mi"));
    EXPECT_EQ(time[11], QStringLiteral("Total length of this run:      110 sec"));
    // After the total come three empty lines and the closing line, at indexes 12 to 15.
    EXPECT_EQ(distance.mid(12),
              (QStringList{QString(), QString(), QString(), QStringLiteral("End of directions")}));
    // Both reports must match line for line; just the lines that carry a figure in miles or
    // seconds may differ.
    for (int i = 0; i < distance.size(); ++i) {
        if (!distance[i].startsWith(QStringLiteral("  Travel")) &&
            !distance[i].startsWith(QStringLiteral("Total"))) {
            EXPECT_EQ(distance[i], time[i]) << "line " << i;
        }
    }
    // RUNSEQ renumbered from 0; Null numbers written as 0.
    EXPECT_EQ(linesOf(install.readProgFile(QStringLiteral("R1stops.txt"))),
              (QStringList{QStringLiteral("G1,AM,0,1000,1000,0,0,60,100 Main St,GARAGE"),
                           QStringLiteral("S41,AM,1,3000,1000,4,1,41,Main St & Oak Ave,REGULAR"),
                           QStringLiteral("S50,AM,2,3000,3000,0,2,50,300 Oak Ave,SCHOOL")}));
    EXPECT_EQ(install.readProgFile(QStringLiteral("RUNNAME.TXT")), QStringLiteral("R1.txt\r\n"));
    EXPECT_TRUE(install.progFileExists(QStringLiteral("R1.dbf")));

    // The batch program starts and sends the totals back while the map keeps serving.
    ASSERT_TRUE(eventually([&] { return install.progFileExists(QStringLiteral("legmill_started.txt")); }));
    // The script writes this file before legmill_started.txt, so it is complete once the wait
    // above has ended.
    EXPECT_EQ(install.readProgFile(QStringLiteral("legmill_update.txt")).trimmed(), QStringLiteral("OK"));
    // RunDone.txt is how a run that was not saved is told, as the next test shows, so it must be
    // absent here.
    EXPECT_FALSE(install.progFileExists(QStringLiteral("RunDone.txt")));
}

// Three runs fail in one map process, each for its own reason. SolveRun itself still answers ok
// each time; the failure is told in RunDone.txt, and no report may be left behind.
TEST(MapdeskRunTrace, ARunThatCannotBeTracedIsNotSaved) {
    MapdeskInstallation install;
    install.installFakeLegmill();
    // Stop 42 has lost its position.
    install.db().executeScript(
        QStringLiteral("UPDATE STOP SET XPOS = NULL WHERE INT_STOPID = 42; INSERT INTO STOP_RIDEKIND VALUES "
                       "(60,'AM','R2',0,0,0), (42,'AM','R2',1,2,1);"));
    LinkedMapdesk map(install);
    writeRunsFile(install, QStringLiteral("R2"));
    EXPECT_TRUE(map.send(solveRun(install, QStringLiteral("miles"))).ok());
    EXPECT_EQ(install.readProgFile(QStringLiteral("RunDone.txt")), QStringLiteral("Run Not Saved.\r\n"));
    for (const char* name : {"R2.txt", "R2time.txt", "R2stops.txt", "R2.dbf", "RUNNAME.TXT"}) {
        EXPECT_FALSE(install.progFileExists(QString::fromLatin1(name))) << name;
    }
    // A stop a mile and a half from every street is off the network.
    install.db().executeScript(
        QStringLiteral("INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE, ADDR1, XPOS, YPOS) VALUES (43, "
                       "'S43', 'REGULAR', 'Far', 2000, 9000);"
                       "INSERT INTO STOP_RIDEKIND VALUES (60,'AM','R3',0,0,0), (43,'AM','R3',1,2,1);"));
    writeRunsFile(install, QStringLiteral("R3"));
    // The file from R2 has to go first, or its text would pass for the answer to R3. R3's rows
    // were added while the map was running, so stops must be read afresh for each request.
    QFile::remove(install.prog() + QStringLiteral("RunDone.txt"));
    EXPECT_TRUE(map.send(solveRun(install, QStringLiteral("seconds"))).ok());
    EXPECT_EQ(install.readProgFile(QStringLiteral("RunDone.txt")), QStringLiteral("Run Not Saved.\r\n"));
    EXPECT_FALSE(install.progFileExists(QStringLiteral("R3.txt")));

    // After a CloseStreets that fails, traces fail until the next one.
    writeRunsFile(install, QStringLiteral("R1"));
    // The fixture creates no nothere.shp. The run asked for next is R1, which traces well in the
    // first test, so its refusal comes from the failed closing and not from its stops.
    EXPECT_FALSE(map.send(QStringLiteral(
                              "av.Run(\"CloseStreets\", {True, \"%1nothere.shp\", \"%2closedstreets.avl\"})")
                              .arg(install.gis(), install.prog()))
                     .ok());
    QFile::remove(install.prog() + QStringLiteral("RunDone.txt"));
    EXPECT_TRUE(map.send(solveRun(install, QStringLiteral("seconds"))).ok());
    EXPECT_EQ(install.readProgFile(QStringLiteral("RunDone.txt")), QStringLiteral("Run Not Saved.\r\n"));
    EXPECT_FALSE(install.progFileExists(QStringLiteral("R1.txt")));
    // The script leaves this file when it runs, so none of the refused runs went on to start the
    // batch program.
    EXPECT_FALSE(install.progFileExists(QStringLiteral("legmill_started.txt")));
}
