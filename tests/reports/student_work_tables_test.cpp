// The work tables of the student reports: who is taken, which trips and what each row carries,
// after the report preparation and after the export (read back by the stock sqlite3 shell).

#include <gtest/gtest.h>

#include <QProcess>

#include "foundation/connections.h"
#include "platform/system/error.h"
#include "reports/students/student_work_tables.h"
#include "tests/reports/student_district.h"

namespace zv::test {
namespace {

using reports::exportStudentTables;
using reports::Prep_TempSelStus;

// One row a trip: "student|stop|ridekind|id?|run|vehicle|driver|frequency|M T W Th F".
QStringList trips(StudentDistrict& d, const QString& prefix) {
    QStringList rows;
    for (const db::Row& r : d.work().rows(db::Sql(
             QStringLiteral(
                 "SELECT INT_STUID, %1INT_STOPID, %1Ridekind, %1ID IS NOT NULL AS HASID, %1RUN, %1VEHICLE, "
                 "%1DRIVERRPTNAME, %1FREQUENCY, MONDAY || TUESDAY || WEDNESDAY || THURSDAY || FRIDAY AS "
                 "DAYS, "
                 "CATEGORY FROM StuStopTimes_%1 WHERE INT_STUID IN (%2, %3, %4) ORDER BY rowid")
                 .arg(prefix)
                 .arg(d.alpha)
                 .arg(d.bea)
                 .arg(d.cid))))
        rows << QStringList{r.text("INT_STUID"),
                            r.text(prefix + "INT_STOPID"),
                            r.text(prefix + "Ridekind"),
                            r.text("HASID"),
                            r.text(prefix + "RUN"),
                            r.text(prefix + "VEHICLE"),
                            r.text(prefix + "DRIVERRPTNAME"),
                            r.text(prefix + "FREQUENCY"),
                            r.text("DAYS"),
                            r.text("CATEGORY")}
                    .join('|');
    return rows;
}

QString n(qint64 id) {
    return QString::number(id);
}

TEST(StudentWorkTables, ThePreparationTakesEachStudentOnceWithAllTheirTrips) {
    StudentDistrict d;
    // ALPHA twice, apart (a search sorted by stop), and a student deleted since the search.
    Prep_TempSelStus(d.ctx, d.selectionOf({d.alpha, d.cid, d.alpha, d.bea, 999999}));

    QStringList students;
    for (const db::Row& r : d.work().rows("SELECT * FROM TempSelStus ORDER BY rowid"))
        students << QStringList{r.text("INT_STUID"), r.text("StuName"), r.text("SchoolName"),
                                r.text("FirstName"), r.text("DISTSCHOOL")}
                        .join('|');
    const QString e002 = d.routing().scalar("SELECT SCHOOLNAME FROM SCHOOL WHERE SCHOOL = 'E002'").toString();
    EXPECT_EQ(students, (QStringList{n(d.alpha) + "|ALPHA, Ann|" + e002 + "| Ann |1.5",
                                     n(d.cid) + "|CID, Cy|NOT FOUND| Cy |1.5",
                                     n(d.bea) + "|, Bea|NOT FOUND| Bea |1.5"}));

    // A run with its route gives vehicle and driver; the school stop's two runs give two rows; a trip
    // without a stop, at a vanished stop or of a transfer type gives none.
    EXPECT_EQ(
        trips(d, "pu"),
        (QStringList{
            n(d.alpha) + "|" + n(d.runStop) + "|AM|1|ZR1|" + d.vehicle + "|" + d.driver + "|MTWThF|11111|0",
            n(d.cid) + "|" + n(d.runStop) + "|AM|1|ZR1|" + d.vehicle + "|" + d.driver + "||00000|0",
            n(d.cid) + "|" + n(d.schoolStop) + "|AM2|1|ZR1|" + d.vehicle + "|" + d.driver + "|MWF|10101|0",
            n(d.cid) + "|" + n(d.schoolStop) + "|AM2|1|ZR2|| |MWF|10101|0"}));
    // A stop on no run: no entry, run, vehicle or driver, and a driver name of one blank.
    EXPECT_EQ(trips(d, "do"), (QStringList{n(d.alpha) + "|" + n(d.lonelyStop) + "|PM|0||| |TTh|01010|1"}));
    const db::Row pickup = *d.work().firstRow(
        db::Sql("SELECT * FROM StuStopTimes_pu WHERE INT_STUID = ? ORDER BY rowid", {d.alpha}));
    EXPECT_EQ(pickup.real("puCUMTIME"), 12.5);
    EXPECT_EQ(pickup.text("puSTOPID"), "ZS1");
    EXPECT_EQ(pickup.text("puSTOPDESC"), "Stop ZS1");
    EXPECT_EQ(pickup.text("puPlacekind"), "ELIGIBLE");
    EXPECT_EQ(pickup.text("puSTUADDR1"), "9 Ann Rd");
    EXPECT_EQ(pickup.text("puRUNDESC"), "Run ZR1");
    EXPECT_FALSE(pickup.isNull("puROUTEID"));
    EXPECT_FALSE(pickup.isNull("puDRIVERLASTNAME"));
}

TEST(StudentWorkTables, EveryPreparationEmptiesTheTablesFirst) {
    StudentDistrict d;
    Prep_TempSelStus(d.ctx, d.selectionOf({d.alpha}));
    ASSERT_EQ(d.count("SELECT COUNT(*) FROM TempSelStus"), 1);
    // The student window's one student after a search: only that student remains.
    Prep_TempSelStus(d.ctx, d.selectionOf({d.cid}));
    EXPECT_EQ(d.count("SELECT group_concat(INT_STUID) FROM TempSelStus"), d.cid);
    EXPECT_EQ(
        d.count(QStringLiteral("SELECT COUNT(*) FROM StuStopTimes_do WHERE INT_STUID = %1").arg(d.alpha)), 0);
    // No selection at all (no search yet), or one without rows: empty tables, not the last report's.
    for (const db::Sql& none : {db::Sql(), db::Sql("SELECT INT_STUID FROM STUDENT WHERE 1 = 0")}) {
        Prep_TempSelStus(d.ctx, d.selectionOf({d.alpha}));
        Prep_TempSelStus(d.ctx, none);
        EXPECT_EQ(
            d.count("SELECT (SELECT COUNT(*) FROM TempSelStus) + (SELECT COUNT(*) FROM StuStopTimes_pu) + "
                    "(SELECT COUNT(*) FROM StuStopTimes_do)"),
            0);
    }
}

TEST(StudentWorkTables, AFailingPreparationKeepsTheLastReportsRows) {
    StudentDistrict d;
    Prep_TempSelStus(d.ctx, d.selectionOf({d.alpha}));
    EXPECT_THROW(Prep_TempSelStus(d.ctx, db::Sql("SELECT INT_STUID FROM NO_SUCH_TABLE")), Error);
    d.work().execute(
        "CREATE TRIGGER Refuse BEFORE INSERT ON StuStopTimes_pu BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(Prep_TempSelStus(d.ctx, d.selectionOf({d.cid})), Error);
    EXPECT_EQ(d.count("SELECT group_concat(INT_STUID) FROM TempSelStus"), d.alpha) << "one transaction";
}

// The work tables as the stock sqlite3 shell reads them.
QStringList shell(StudentDistrict& d, const QString& sql) {
    QProcess p;
    p.start("sqlite3", {"-separator", "|", databaseFile(d.ctx.paths, Database::Work), sql});
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(StudentExport, WritesTheFoundStudentsAndEveryTripWithAStop) {
    StudentDistrict d;
    // A search in trip-type mode lists ALPHA twice; CID comes between; a student was deleted since.
    const qint64 found[] = {d.alpha, d.alpha, d.cid, d.alpha, 999999};
    exportStudentTables(d.ctx, found);

    EXPECT_EQ(shell(d,
                    "SELECT INT_STUID, StuID, LastName, School, StuName IS NULL, SchoolName IS NULL, "
                    "DISTSCHOOL IS NULL FROM TempSelStus ORDER BY rowid"),
              (QStringList{n(d.alpha) + "|ZANN|ALPHA|E002|1|1|1", n(d.cid) + "|ZCY|CID|ZZZ|1|1|1"}));
    // The trips of every student with a stop, found or not; the export's columns only.
    const int districtPickups =
        d.routing()
            .scalar(
                "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND JOIN RIDEKIND USING (RIDEKIND) "
                "JOIN STOP USING (INT_STOPID) JOIN STU_ADDR USING (INT_STUID, ADDRESSID) "
                "LEFT JOIN STOP_RIDEKIND USING (INT_STOPID, RIDEKIND) "
                "WHERE CATEGORY = 0 AND ifnull(INT_STOPID, 0) <> 0")
            .toInt();
    EXPECT_GT(districtPickups, 4);
    EXPECT_EQ(shell(d, "SELECT COUNT(*) FROM StuStopTimes_pu"),
              QStringList{QString::number(districtPickups)});
    EXPECT_EQ(shell(d, QStringLiteral(
                           "SELECT puRidekind, puRUN, puVEHICLE, puFREQUENCY, TUESDAY, puCUMTIME IS NULL, "
                           "puDRIVERRPTNAME IS NULL, puSTOPDESC FROM StuStopTimes_pu WHERE INT_STUID = %1 "
                           "ORDER BY rowid")
                           .arg(d.cid)),
              (QStringList{"AM|ZR1|" + d.vehicle + "||0|1|1|Stop ZS1",
                           "AM2|ZR1|" + d.vehicle + "|MWF|0|1|1|Stop ZSCH", "AM2|ZR2||MWF|0|1|1|Stop ZSCH"}));
    EXPECT_EQ(
        shell(d, QStringLiteral("SELECT doRidekind, doID IS NULL, doRUN IS NULL, doFREQUENCY, CATEGORY FROM "
                                "StuStopTimes_do WHERE INT_STUID IN (%1, %2)")
                     .arg(d.alpha)
                     .arg(d.bea)),
        QStringList{"PM|1|1|TTh|1"})
        << "no transfer, no trip without a stop or at a vanished stop";
}

TEST(StudentExport, EveryRowOfASearchLargerThanTheListIsExported) {
    StudentDistrict d;
    std::vector<qint64> found;
    for (const db::Row& r : d.routing().rows("SELECT INT_STUID FROM STUDENT ORDER BY LASTNAME DESC"))
        found.push_back(r.integer("INT_STUID"));
    const size_t students = found.size();
    for (qint64 gone = 1'000'000; found.size() < 40'000; ++gone)
        found.push_back(gone);  // rows of students deleted since
    found.push_back(found.front());
    exportStudentTables(d.ctx, found);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM TempSelStus"), int(students));
    EXPECT_EQ(d.count("SELECT INT_STUID FROM TempSelStus ORDER BY rowid LIMIT 1"), found.front())
        << "in the search's order";
}

TEST(StudentExport, AnEmptyListWritesNothing) {
    StudentDistrict d;
    exportStudentTables(d.ctx, std::initializer_list<qint64>{d.alpha});
    exportStudentTables(d.ctx, {});
    EXPECT_EQ(shell(d, "SELECT INT_STUID FROM TempSelStus"), QStringList{n(d.alpha)});
}

}  // namespace
}  // namespace zv::test
