// The work tables of the run reports: stop rows with their actions, student rows at their own and
// their school's stop, and the counts per stop.

#include <gtest/gtest.h>

#include "reports/preparation/run_preparation.h"
#include "reports/processor/run_report_processor.h"
#include "tests/reports/report_context.h"

namespace zv::test {
namespace {

using reports::Prep_Students;
using reports::PrepStops;
using reports::Update_StopCounts;

// Adds the ride kinds the tests share, numbered 0 to 3 and 7. The first four lead to the actions
// pick up, unload, transfer on and transfer off; 7 is none of them and gives a stop no action. The
// tests then add stops, runs, entries and students, in that order because the later rows refer to
// the earlier ones, and call prepare() to fill the work tables.
struct Prepared : ReportContext {
    Prepared() {
        school = routing().scalar("SELECT SCHOOL FROM SCHOOL ORDER BY SCHOOL LIMIT 1").toString();
        addRidekind("ZPU", 0);
        addRidekind("ZDO", 1);
        addRidekind("ZXO", 2);
        addRidekind("ZXU", 3);
        addRidekind("ZODD", 7);
    }
    // Runs the three steps in the order they depend on: the counts are written into the stop rows
    // from the student rows, so both must exist. Without students the stop step is told so, and
    // the counting is left out.
    void prepare(const QString& run, bool pickup, bool students = true) {
        PrepStops(ctx, {run, pickup, reports::StatusMode::None, 0, !students, true});
        if (students) {
            Prep_Students(ctx, {run, reports::StatusMode::None, 0, true});
            Update_StopCounts(ctx);
        }
    }
    // Sorted by sequence, so an index is the place of the stop on the run's way.
    db::Rows stops() { return work().rows("SELECT * FROM TEMP_RUNSTOPS ORDER BY RunSeq"); }
    QString school;
};

TEST(PrepStops, MergesAStopThatFollowsItselfAndSetsTheActions) {
    Prepared p;
    const qint64 a = p.addStop("A1"), b = p.addStop("B1"), odd = p.addStop("C1");
    const qint64 school = p.addStop("S1", "SCHOOL", p.school);
    // A directional stop gets no row in the work table: sequence 9 is missing from the expected
    // rows.
    const qint64 turn = p.addStop("D1", "DIRECTIONAL");
    p.addRun("ZR1", true);
    p.addEntry("ZR1", a, "ZPU", 4);
    p.addEntry("ZR1", a, "ZDO", 5);  // merged into 4
    p.addEntry("ZR1", a, "ZPU", 6);  // not found at 5, same stop as before: skipped
    p.addEntry("ZR1", b, "ZDO", 7);
    p.addEntry("ZR1", b, "ZXO", 8);  // merged the other way
    p.addEntry("ZR1", turn, "ZPU", 9);
    p.addEntry("ZR1", odd, "ZODD", 10);
    p.addEntry("ZR1", school, "ZPU", 11);
    p.addEntry("ZR1", a, "ZXU", 12);  // the same stop again, after others: a row of its own
    p.prepare("ZR1", true, false);

    // Nine entries become five rows: 5 merges into 4, 6 is skipped, 8 merges into 7, and 9 is
    // directional.
    const db::Rows rows = p.stops();
    ASSERT_EQ(rows.size(), 5u);
    struct Expected {
        qint64 seq;
        const char* action;
    };
    // The two combined texts differ in the capital L, depending on which of the two rides came
    // first, and are compared exactly. The school stop is entered with a pick-up ride but reads
    // "UnLoad", because students get off there on a pick-up run.
    const Expected expected[] = {
        {4, "Pickup and UnLoad"}, {7, "Pickup and Unload"}, {10, ""}, {11, "UnLoad"}, {12, "UnLoad"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].integer("RunSeq"), expected[i].seq);
        EXPECT_EQ(rows[i].text("Action"), QString::fromLatin1(expected[i].action)) << expected[i].seq;
    }
    // A run on no route: one space in the route's and employees' columns, empty route texts.
    for (const char* column : {"RouteID", "Vehicle", "EmpNum", "Aid_EmpNum", "EmpName", "Aid_EmpName"})
        EXPECT_EQ(rows[0].text(column), " ") << column;
    EXPECT_EQ(rows[0].text("Pathclan"), "");
    EXPECT_EQ(rows[0].text("RunDesc"), "Run ZR1");
    // The counting step did not run, so nothing has been added up yet.
    EXPECT_EQ(rows[0].integer("Pickup"), 0);

    // On a drop-off run the school stop is where students are picked up.
    p.prepare("ZR1", false, false);
    // Row 3 is the school stop at sequence 11. The second preparation replaced the rows of the
    // first.
    EXPECT_EQ(p.stops()[3].text("Action"), "Pickup");
    // The trace: a start line and twenty lines a row.
    QFile log(p.ctx.paths.progPath + "log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // The log holds both preparations, one after the other: 2 * (1 + 5 * 20) = 202 lines.
    EXPECT_EQ(lines.size(), 2 * (1 + 5 * 20));
    // Index 0 is the start line, so index 11 is the eleventh line of the first row.
    EXPECT_EQ(lines[11], "In Prepstops - writing rsStops!Run: Run ZR1");
}

TEST(PrepStudents, WritesOwnAndSchoolStopRowsWithoutALimitOnSchoolStops) {
    Prepared p;
    const qint64 home = p.addStop("H1");
    p.addRun("ZR2", true);
    p.addEntry("ZR2", home, "ZPU", 1);
    p.addEntry("ZR2", home, "ZXO", 2);
    p.addEntry("ZR2", home, "ZXU", 3);
    // Twenty-five school stops; only the last serves the students' school.
    qint64 schoolStop = 0;
    // After the loop schoolStop holds the ID of the last stop, the one with the students' school.
    // It sits at sequence 34, behind 24 others.
    for (int i = 0; i < 25; ++i) {
        const QString code = i == 24 ? p.school : QStringLiteral("ZZ%1").arg(i);
        schoolStop = p.addStop(QStringLiteral("S%1").arg(i), "SCHOOL", code);
        p.addEntry("ZR2", schoolStop, "ZPU", 10 + i);
    }
    // Four students give five rows. Pick and On get a row at home and one at school, Off gets the
    // home row alone, and Nowhere, whose school has no stop on the run, gets none at all, not even
    // at home.
    const qint64 picked = p.addStudent("Pick", p.school, home, "ZPU", true);
    p.addStudent("On", p.school, home, "ZXO");
    p.addStudent("Off", p.school, home, "ZXU");
    p.addStudent("Nowhere", "NOSUCHSCHOOL", home, "ZPU");
    p.prepare("ZR2", true);

    const db::Rows rows = p.work().rows("SELECT * FROM TEMP_STUSTOP ORDER BY rowid");
    ASSERT_EQ(rows.size(), 5u);
    QStringList seen;
    for (const db::Row& r : rows)
        seen << QStringLiteral("%1 %2 %3")
                    .arg(r.text("StudName"), r.text("Action"),
                         r.integer("Int_STOPID") == home ? "home" : "school");
    // Sorted so that the comparison does not depend on the order in which the rows were written.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"Ann Off XU home", "Ann On XO home", "Ann On XO school", "Ann Pick P home",
                                 "Ann Pick U school"}));
    const db::Row pick = *p.work().firstRow(
        db::Sql("SELECT * FROM TEMP_STUSTOP WHERE INT_STUID = ? AND Action = 'U'", {picked}));
    EXPECT_EQ(pick.integer("Int_STOPID"), schoolStop);
    EXPECT_EQ(pick.text("Addr1"), "7 Trip Ln Pick");  // the trip's address; transfers carry the student's
    EXPECT_EQ(pick.text("Frequency"), "TTh");         // Thursday stays on by default
    EXPECT_EQ(pick.integer("special_needs"), 1);
    EXPECT_EQ(pick.text("phone"), "(555) 123-4567");

    // Counts: the home stop's row gets every group of its students.
    const db::Row homeRow = p.stops()[0];
    EXPECT_EQ(homeRow.integer("Pickup"), 1);
    EXPECT_EQ(homeRow.integer("TransferOn"), 1);
    EXPECT_EQ(homeRow.integer("Unload"), 1);
    EXPECT_EQ(homeRow.integer("totalstus"), 3);
}

TEST(UpdateStopCounts, TotalIsTheSumOfTheStopsGroups) {
    Prepared p;
    const qint64 home = p.addStop("H2");
    const qint64 other = p.addStop("H3");
    // This is a drop-off run, yet the students with the pick-up kind still count as Pickup at
    // their stop.
    p.addRun("ZR3", false);
    p.addEntry("ZR3", home, "ZPU", 1);
    p.addEntry("ZR3", home, "ZXU", 2);
    p.addEntry("ZR3", other, "ZPU", 3);
    for (int i = 0; i < 5; ++i)
        p.addStudent(QStringLiteral("P%1").arg(i), p.school, home, "ZPU");
    for (int i = 0; i < 2; ++i)
        p.addStudent(QStringLiteral("X%1").arg(i), p.school, home, "ZXU");
    p.prepare("ZR3", false);
    const db::Rows rows = p.stops();
    // The two entries at the first stop share a row, so three entries give two rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].integer("Pickup"), 5);
    EXPECT_EQ(rows[0].integer("Unload"), 2);
    EXPECT_EQ(rows[0].integer("TransferOn"), 0);
    // The total is 5 + 2 + 0 = 7.
    EXPECT_EQ(rows[0].integer("totalstus"), 7);
    // Where no student was counted the total stays NULL and is not set to 0.
    EXPECT_TRUE(rows[1].isNull("totalstus"));  // a stop without students
}

// The work tables of a selection of two runs, whole: a pick-up run on a route with a driver, whose
// first stop merges the entry after it and whose school stop takes the students' second rows, and a
// drop-off run on no route that visits a stop twice.
TEST(RunReportPreparation, TheWorkTablesOfASelectionHoldTheseRows) {
    Prepared p;
    p.ctx.connection(Database::Trip)
        .execute("INSERT INTO EMPLOYEE (EMPNUM, FIRSTNAME, LASTNAME) VALUES (7001, 'Dana', 'Ruiz')");
    p.routing().execute(
        "INSERT INTO ROUTE (ROUTEID, VEHICLE, EMPNUM, PATHCLAN, COMMENT) VALUES ('ZRT', 'V9', 7001, ' North "
        "', "
        "'late')");
    // Has to be read right after the ROUTE insert, before the stops and runs below insert rows of
    // their own.
    const qint64 route = p.routing().lastInsertId();
    const qint64 a = p.addStop("A7"), b = p.addStop("B7");
    const qint64 school = p.addStop("S7", "SCHOOL", p.school);
    p.addRun("ZS1", true);
    p.addRun("ZS2", false);
    // Only ZS1 is put on the route; ZS2 stays without one to show the blank route and employee
    // columns.
    p.routing().execute(db::Sql("UPDATE RUN SET INT_ROUTEID = ? WHERE RUN = 'ZS1'", {route}));
    p.addEntry("ZS1", a, "ZPU", 1);
    p.addEntry("ZS1", a, "ZDO", 2);
    p.addEntry("ZS1", b, "ZXO", 3);
    p.addEntry("ZS1", school, "ZPU", 4);
    p.addEntry("ZS2", school, "ZDO", 1);
    p.addEntry("ZS2", b, "ZDO", 2);
    p.addEntry("ZS2", a, "ZDO", 3);
    // The same stop again, with another in between, so it is not merged and gets a second row.
    p.addEntry("ZS2", b, "ZXU", 4);
    p.addStudent("Amos", p.school, a, "ZPU");
    p.addStudent("Bea", p.school, b, "ZXO", true);
    p.addStudent("Cy", p.school, b, "ZDO");
    p.addStudent("Di", p.school, b, "ZXU");

    // The alias and the selection are both set before Process_Reports, which takes what to prepare
    // and for which runs from them.
    reports::RunReportProcessor processor(p.ctx);
    processor.RptAlias = QStringLiteral("RunStopStudent");
    processor.selection = [] {
        return reports::RunSelection{db::Sql("SELECT RUN.* FROM RUN WHERE RUN.RUN IN ('ZS1', 'ZS2')"), {}};
    };
    processor.Process_Reports();

    // Turns each row into one string. NULL is written as "-", so it can be told from an empty
    // text, seen as "||", and from a single space, seen as "| |".
    auto table = [&](const char* sql) {
        QStringList rows;
        p.work().forEach(sql, [&](const db::Row& row) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i)
                cells << (row.at(i).isNull() ? QStringLiteral("-") : row.at(i).toString());
            rows << cells.join(u'|');
        });
        return rows;
    };
    const QString st = QString::number(school), sa = QString::number(a), sb = QString::number(b);
    // At S7 on ZS1, Amos getting off and Bea's transfer give 0|1|1|2. On ZS2, Cy and Di are both
    // counted as unloading at the first visit to B7; the second visit keeps NULL, although Di's
    // kind of ride is entered there. The path text was stored with spaces around it and comes out
    // trimmed.
    const QStringList stops = table(
        "SELECT Run, RunSeq, StopID, Action, RouteID, Vehicle, EmpName, Aid_EmpName, Pathclan, ROUTECOMMENT, "
        "Pickup, Unload, TransferOn, totalstus FROM TEMP_RUNSTOPS ORDER BY rowid");
    EXPECT_EQ(stops, (QStringList{
                         "ZS1|1|A7|Pickup and UnLoad|ZRT|V9|Ruiz, Dana| |North|late|1|0|0|1",
                         "ZS1|3|B7|Pickup|ZRT|V9|Ruiz, Dana| |North|late|0|0|1|1",
                         "ZS1|4|S7|UnLoad|ZRT|V9|Ruiz, Dana| |North|late|0|1|1|2",
                         "ZS2|1|S7|Pickup| | | | |||1|0|0|1",
                         "ZS2|2|B7|UnLoad| | | | |||0|2|0|2",
                         "ZS2|3|A7|UnLoad| | | | |||0|0|0|-",
                         "ZS2|4|B7|UnLoad| | | | |||0|0|0|-",
                     }));
    // In rowid order each student's own stop comes before the school stop. The transfer students
    // carry the home address, the others that of the trip, and Di, who transfers off, has no row
    // at the school.
    const QStringList students = table(
        "SELECT Run, StudName, Action, Int_STOPID, Addr1, Frequency, special_needs FROM TEMP_STUSTOP ORDER "
        "BY "
        "rowid");
    EXPECT_EQ(students, (QStringList{
                            "ZS1|Ann Amos|P|" + sa + "|7 Trip Ln Amos|TTh|0",
                            "ZS1|Ann Amos|U|" + st + "|7 Trip Ln Amos|TTh|0",
                            "ZS1|Ann Bea|XO|" + sb + "|9 Home Rd|TTh|1",
                            "ZS1|Ann Bea|XO|" + st + "|9 Home Rd|TTh|1",
                            "ZS2|Ann Cy|U|" + sb + "|7 Trip Ln Cy|TTh|0",
                            "ZS2|Ann Cy|P|" + st + "|7 Trip Ln Cy|TTh|0",
                            "ZS2|Ann Di|XU|" + sb + "|9 Home Rd|TTh|0",
                        }));
}

// A work file whose link to the routing file is gone (moved files): the preparation reads the routing
// file of the program's own connection.
TEST(RunReportPreparation, AWorkFileWithoutItsLinkReadsTheProgramsRoutingFile) {
    Prepared p;
    const qint64 a = p.addStop("A8");
    p.addRun("ZS3", true);
    p.addEntry("ZS3", a, "ZPU", 1);
    p.addStudent("Eve", p.school, a, "ZPU");
    // Detached after the data is in place, so the routing rows exist but can no longer be reached
    // through the work connection.
    p.work().execute("DETACH DATABASE zivavid");
    reports::RunReportProcessor processor(p.ctx);
    processor.RptAlias = QStringLiteral("RunStopStudent");
    processor.selection = [] {
        return reports::RunSelection{db::Sql("SELECT RUN.* FROM RUN WHERE RUN.RUN = 'ZS3'"), {}};
    };
    processor.Process_Reports();
    EXPECT_EQ(p.work().scalar("SELECT totalstus FROM TEMP_RUNSTOPS WHERE Run = 'ZS3'").toInt(), 1);
    // The run has no school stop, so Eve has a single row and the query needs no condition.
    EXPECT_EQ(p.work().scalar("SELECT StudName FROM TEMP_STUSTOP").toString(), "Ann Eve");
}

TEST(TripFrequency, JoinsTheWeekdayLetters) {
    struct Case {
        bool days[7];
        const char* expected;
    };
    // The days run from Monday to Sunday. Thursday and Sunday take two letters, which keeps them
    // apart from Tuesday and Saturday. With no day set the result is one space, not an empty text.
    const Case cases[] = {{{true, true, true, true, true, false, false}, "MTWThF"},
                          {{false, false, false, false, false, false, false}, " "},
                          {{false, true, false, true, false, false, false}, "TTh"},
                          {{false, false, false, false, false, true, true}, "SSu"}};
    for (const Case& c : cases)
        EXPECT_EQ(reports::tripFrequency(c.days), QString::fromLatin1(c.expected));
}

}  // namespace
}  // namespace zv::test
