// The rules of the boundary answer, the assignment answer and the passenger counts.

#include <gtest/gtest.h>

#include "students/map/assign_rules.h"
#include "students/map/eligibility_rules.h"
#include "students/map/eligibility_store.h"
#include "students/map/stop_counts.h"
#include "tests/students/map_desk.h"

namespace zv::students {
namespace {

// Feeds small answer texts to the parsers, passes the parsed lines to the planning functions and
// compares the resulting plans, all without a database; the tests of the passenger counts use a
// demo district instead. The planners only compute: eligibility changes come back in the plan,
// while the assignment planner also updates the trips and stop rows handed to it. The table here
// gives each eligibility code and whether a student who has it may be changed, and both
// eligibility passes share it.
const EligibilityCodes Codes{
    {"ELIGIBLE", true}, {"WALKZONE", true}, {"OUT_SCHOOL", true}, {"OUT_DISTRICT", true}, {"OTHER", false}};

// Returns code and school joined by a bar, or "unchanged" if the plan does not list the student. A
// listed student may carry the values it had before: 17 starts as ELIGIBLE at LINC and comes back
// as "ELIGIBLE|LINC".
QString result(const EligibilityPlan& plan, qint64 id) {
    for (const EligibilityStudent& s : plan.changed) {
        if (s.stuId == id) {
            return s.eligibility + u'|' + s.school;
        }
    }
    return QStringLiteral("unchanged");
}

TEST(EligibilityRules, EnrollmentPassCases) {
    struct Case {
        const char* name;
        EligibilityStudent student;
        QByteArray file;
        QString expected;
    };
    // A line for the student's own school wins wherever it stands, so 17 stays ELIGIBLE in both
    // orders. Lines for other schools only give OUT_SCHOOL, and no line at all gives OUT_DISTRICT.
    // A blank code may be changed, but OTHER and unknown codes may not. The stored school is
    // replaced only when blank: "linc " matches LINC and is kept as it is.
    const Case cases[] = {
        {"own school and another, own first",
         {17, "ELIGIBLE", "LINC"},
         "17,LINC\n17,WASH\n",
         "ELIGIBLE|LINC"},
        {"own school and another, other first",
         {17, "ELIGIBLE", "LINC"},
         "17,WASH\r\n17,LINC\r\n",
         "ELIGIBLE|LINC"},
        {"another school only", {20, "ELIGIBLE", "LINC"}, "20,WASH\n", "OUT_SCHOOL|LINC"},
        {"on no line", {19, "ELIGIBLE", "LINC"}, "", "OUT_DISTRICT|LINC"},
        {"blank code on no line", {19, "", "LINC"}, "", "OUT_DISTRICT|LINC"},
        {"no school takes the first, upper-cased", {21, "", " "}, "21,wash\n21,LINC\n", "ELIGIBLE|WASH"},
        {"school compared trimmed and case-blind",
         {22, "OUT_SCHOOL", "linc "},
         "22, LINC\n",
         "ELIGIBLE|linc "},
        {"not updatable", {23, "OTHER", "LINC"}, "23,WASH\n", "unchanged"},
        {"unknown code is left alone", {24, "BOGUS", "LINC"}, "24,WASH\n", "unchanged"},
    };
    for (const Case& c : cases) {
        const auto lines = parseBoundaryFile(c.file);
        // An empty text is a valid answer with no lines, unlike an unreadable one, so the "on no
        // line" cases pass this check.
        ASSERT_TRUE(lines) << c.name;
        const EligibilityPlan plan = planEnrollment({c.student}, *lines, Codes);
        EXPECT_FALSE(plan.mismatch) << c.name;
        EXPECT_EQ(result(plan, c.student.stuId), c.expected) << c.name;
    }
}

TEST(EligibilityRules, WalkZonePassCases) {
    // Only an ELIGIBLE student with a line for the own school becomes WALKZONE, here 18. Student
    // 20 has the matching line but is OUT_SCHOOL, and 25 has a blank code, so neither moves; the
    // enrollment pass must have set ELIGIBLE first.
    const std::vector<EligibilityStudent> students{{18, "ELIGIBLE", "LINC"},
                                                   {17, "ELIGIBLE", "LINC"},
                                                   {20, "OUT_SCHOOL", "LINC"},
                                                   {23, "OTHER", "LINC"},
                                                   {25, "", "LINC"}};
    const auto lines = parseBoundaryFile("18,LINC\n17,WASH\n20,LINC\n23,LINC\n25,LINC\n");
    ASSERT_TRUE(lines);
    const EligibilityPlan plan = planWalkZone(students, *lines, Codes);
    EXPECT_EQ(result(plan, 18), "WALKZONE|LINC");
    EXPECT_EQ(result(plan, 17), "unchanged");  // another school's walk zone
    EXPECT_EQ(result(plan, 20), "unchanged");
    EXPECT_EQ(result(plan, 23), "unchanged");
    EXPECT_EQ(result(plan, 25), "unchanged");
}

TEST(EligibilityRules, AForeignOrUnreadableLineWritesNothing) {
    // Student 99 is readable but not among the students asked about, so the lines parse and both
    // planners report a mismatch. An id that is no number already fails in the parser, for the
    // whole text.
    const auto foreign = parseBoundaryFile("17,LINC\n99,LINC\n");
    ASSERT_TRUE(foreign);
    EXPECT_TRUE(planEnrollment({{17, "ELIGIBLE", "LINC"}}, *foreign, Codes).mismatch);
    EXPECT_TRUE(planWalkZone({{17, "ELIGIBLE", "LINC"}}, *foreign, Codes).mismatch);
    EXPECT_FALSE(parseBoundaryFile("x7,LINC\n"));
}

TEST(AssignRules, LinesAgainstTrips) {
    const AssignFile file = parseAssignFile(
        "INT_STUID,ADDRESSID,INT_STOPID,FEET\r\n"
        "1,1,41,1000\r\n"  // no stop -> 41
        "2,1,42,600\r\n"   // 41 -> 42
        "3,1,41,10\r\n"    // already on 41
        "4,1,42,10\r\n"    // closed to updates
        "5,1,,0\r\n"       // taken off 42
        "1,1,41,1000\r\n"  // the same again: nothing
        "bad line\r\n"
        "9,1,41,5\r\n");  // no such trip
    // Only "bad line" counts as unreadable. The header is skipped, and the line for student 9 is
    // well formed although it matches no trip.
    EXPECT_EQ(file.unreadable, 1);
    // Each trip holds its key, its current stop (0 for none) and whether it may be changed.
    std::vector<AssignTrip> trips{{{1, 1, "AM"}, 0, true},
                                  {{2, 1, "AM"}, 41, true},
                                  {{3, 1, "AM"}, 41, true},
                                  {{4, 1, "AM"}, 41, false},
                                  {{5, 1, "AM"}, 42, true}};
    StopRows rows;
    rows.insert({41, "AM"}, StopRow{1, 3, "R1", false, false});
    rows.insert({42, "AM"}, StopRow{2, 0, "R2", false, false});  // already 0: never below
    // Trips and rows are changed in place, so the checks below read the new stops and counts from
    // the same variables.
    const AssignPlan plan = planAssignment(trips, file.lines, rows);
    EXPECT_EQ(trips[0].stop, 41);
    EXPECT_EQ(trips[1].stop, 42);
    EXPECT_EQ(trips[3].stop, 41);
    EXPECT_EQ(trips[4].stop, 0);
    // Students 1 and 2 are assigned. The repeated line for student 1 finds the trip already on 41,
    // so it adds neither to this number nor to the stop's count.
    EXPECT_EQ(plan.assigned, 2);
    EXPECT_EQ(plan.removed, 1);
    EXPECT_FALSE(plan.everyLineFoundAStop);
    // These are positions in trips, not student ids: 0, 1 and 4 stand for students 1, 2 and 5.
    EXPECT_EQ(plan.changedTrips, (std::vector<std::size_t>{0, 1, 4}));
    EXPECT_EQ(rows.value({41, "AM"}).count, 3);  // +1 for trip 1, -1 for trip 2
    EXPECT_EQ(rows.value({42, "AM"}).count, 0);  // +1 for trip 2, -1 for trip 5
    EXPECT_EQ(plan.runsToCheck, (std::vector<QString>{"R1", "R2"}));
}

TEST(AssignRules, AHeaderOnlyAnswerChangesNothing) {
    std::vector<AssignTrip> trips{{{1, 1, "AM"}, 41, true}};
    StopRows rows;
    const AssignPlan plan =
        planAssignment(trips, parseAssignFile("INT_STUID,ADDRESSID,INT_STOPID,FEET\r\n").lines, rows);
    // With no lines, no line lacks a stop, so the flag is true. The trip stays on 41: a missing
    // line is no removal, which takes a line with a blank stop.
    EXPECT_TRUE(plan.everyLineFoundAStop);
    EXPECT_TRUE(plan.changedTrips.empty());
    EXPECT_TRUE(parseAssignFile("").lines.empty());
}

TEST(AssignRules, FeetToMilesRoundsHalfToEven) {
    EXPECT_DOUBLE_EQ(feetToMiles(15840), 3.0);
    EXPECT_DOUBLE_EQ(feetToMiles(2640), 0.5);
    EXPECT_DOUBLE_EQ(feetToMiles(1000), 0.19);
    // 660 / 5280 is exactly 0.125, a tie between 0.12 and 0.13, and the even last digit wins. The
    // other values are no ties: 1000 / 5280 = 0.1894 gives 0.19.
    EXPECT_DOUBLE_EQ(feetToMiles(660), 0.12);  // 0.125
    EXPECT_DOUBLE_EQ(feetToMiles(3000), 0.57);
}

TEST(StopCounts, AnEmptyCountReadsZeroAndNoneGoesBelowZero) {
    test::MapDesk desk;
    db::Connection& routing = desk.routing();
    const auto row = routing.firstRow(
        db::Sql("SELECT ID, INT_STOPID, RIDEKIND FROM STOP_RIDEKIND WHERE RUN IS NOT NULL LIMIT 1"));
    ASSERT_TRUE(row);
    const qint64 stop = row->integer("INT_STOPID");
    const QString kind = row->text("RIDEKIND");
    // The count is emptied on purpose. Taking one off must read NULL as 0, stop at 0 instead of -1
    // and store that 0, so that adding one afterwards gives 1.
    routing.execute(
        db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = NULL WHERE ID = ?", {row->integer("ID")}));
    EXPECT_FALSE(changeNumStudentsAtStop(routing, stop, kind, -1, "2026-12-28 07:00:00").isEmpty());
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE ID = ?", {row->integer("ID")}))
            .toInt(),
        0);
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT CHANGEDBY FROM STOP_RIDEKIND WHERE ID = ?", {row->integer("ID")}))
            .toString(),
        "USER");
    changeNumStudentsAtStop(routing, stop, kind, +1, "2026-12-28 07:00:00");
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE ID = ?", {row->integer("ID")}))
            .toInt(),
        1);
    // An unknown stop changes nothing and returns an empty text, whereas the known stop with a run
    // returned a non-empty one.
    EXPECT_TRUE(changeNumStudentsAtStop(routing, 999999, kind, +1, "2026-12-28 07:00:00").isEmpty());
}

TEST(EligibilityStore, TheMapsSelectionsQuoteTheirValues) {
    // The values are written into the SQL text itself and params stays empty, so each quote inside
    // a value has to be doubled to remain part of the literal: O'K becomes 'O''K'.
    EXPECT_TRUE(batchEligibilitySelection("3'; DROP TABLE STUDENT; --", {})
                    .text.contains("GRADE = '3''; DROP TABLE STUDENT; --'"));
    EXPECT_TRUE(batchEligibilitySelection({}, "O'K").text.contains("AGETIER = 'O''K'"));
    EXPECT_TRUE(batchEligibilitySelection({}, "O'K").params.isEmpty());
    // The part starts at the first FROM in either case and runs to the end, so the later 'from'
    // inside the literal is left alone. It must be a whole word, which is why FROMAGE is passed
    // over.
    EXPECT_EQ(fromPart("select a from STUDENT where x = 'from'"), "from STUDENT where x = 'from'");
    EXPECT_EQ(fromPart("SELECT FROMAGE FROM T"), "FROM T");
}

}  // namespace
}  // namespace zv::students
