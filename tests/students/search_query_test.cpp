// The student search's query on a real routing database: which students each criterion finds, the
// modes, the order, the refusals, and that the text kept for the map runs as the bound query does.

#include <gtest/gtest.h>

#include "students/map/eligibility_store.h"
#include "students/search/student_list_layouts.h"
#include "students/search/student_search_query.h"
#include "tests/students/map_desk.h"
#include "tests/students/search_fixture.h"

namespace zv::students {
namespace {

using test::addSearchStudent;
using test::SearchStudent;

// Each test adds its own students and narrows the search to them by last name, so the demo
// district's students do not affect the expected lists.
class SearchQuery : public ::testing::Test {
protected:
    // The criteria that find only this test's students.
    static StudentSearchCriteria ours() {
        StudentSearchCriteria c;
        c.lastName = QStringLiteral("Zq");
        return c;
    }
    // The STUID of every row the query finds, in order; the rendered text must find the same.
    QStringList found(const StudentSearchCriteria& c) {
        // The builder returns either a query or a refusal. If it refuses, the check records a
        // failure and std::get then throws, which ends the test.
        const auto built = buildStudentSearch(c);
        EXPECT_TRUE(std::holds_alternative<StudentSearchQuery>(built));
        const StudentSearchQuery& q = std::get<StudentSearchQuery>(built);
        QStringList bound, rendered;
        // The query runs twice, once with bound values and once as rendered text. Comparing the
        // ordered lists catches a value that is quoted or converted differently in the text, such
        // as an apostrophe or a decimal.
        routing.forEach(q.sql(), [&](const db::Row& r) { bound << r.text("STUID"); });
        routing.forEach(db::Sql(q.sql().render()), [&](const db::Row& r) { rendered << r.text("STUID"); });
        EXPECT_EQ(bound, rendered);
        return bound;
    }
    test::MapDesk desk;
    db::Connection& routing = desk.routing();
};

// Four students differ in the fields the criteria test, and each case adds one criterion or pair
// to the common search. A row in the wrong place therefore points to a single condition.
TEST_F(SearchQuery, EachCriterionFindsItsStudents) {
    addSearchStudent(routing,
                     {.stuId = "Z1", .lastName = "Zqo'hara", .addr1 = "12 ELM ST", .distSchool = 1.0});
    // An x of 0 counts as not on the map even though y is set. The street has "ELM" in the middle,
    // so it is found only by a search in the entire address.
    addSearchStudent(routing, {.stuId = "Z2",
                               .lastName = "Zqbrown",
                               .addr1 = "5 OAK ELM AVE",
                               .school = "H001",
                               .grade = "10",
                               .distSchool = 2.0,
                               .x = 0.0});
    // Z3 has an x but no y, which makes it match both map criteria, and it is the only inactive
    // student.
    addSearchStudent(routing, {.stuId = "Z3",
                               .lastName = "Zqgreen",
                               .firstName = "Bo",
                               .distSchool = 0.19,
                               .x = 5.0,
                               .y = std::nullopt,
                               .active = false,
                               .userDate1 = "2025-09-02",
                               .pupilsyncStatus = "C"});
    // The update status here is a blank and not Null, so that ALL can be seen to skip blanks as
    // well.
    addSearchStudent(routing, {.stuId = "Z4",
                               .lastName = "Zqwhite",
                               .school = "E002",
                               .eligibility = "WALKZONE",
                               .distSchool = 2.5,
                               .pupilsyncStatus = " "});

    // The setter changes criteria that already hold the last name and the sort, so a case may also
    // overwrite them, as the apostrophe case does.
    struct Case {
        const char* name;
        std::function<void(StudentSearchCriteria&)> set;
        QStringList expected;
    };
    // The distances are 1.0, 2.0, 0.19 and 2.5 for Z1 to Z4. From 1 to 2 therefore keeps Z1 and Z2
    // at the very bounds, from 1.5 keeps Z2 and Z4, and up to 0.19 keeps Z3, whose stored value
    // equals the bound.
    const std::vector<Case> cases = {
        {"nothing more", [](auto&) {}, {"Z1", "Z2", "Z3", "Z4"}},
        {"an apostrophe stays inside the value", [](auto& c) { c.lastName = "ZQO'H"; }, {"Z1"}},
        {"first name begins with", [](auto& c) { c.firstName = "b"; }, {"Z3"}},
        {"address begins with", [](auto& c) { c.address = "12 elm"; }, {"Z1", "Z3", "Z4"}},
        {"address anywhere",
         [](auto& c) {
             // Both fields are needed: "elm" starts none of the streets, so without the second the
             // search would find nobody.
             c.address = "elm";
             c.entireAddress = true;
         },
         {"Z1", "Z2", "Z3", "Z4"}},
        {"student number", [](auto& c) { c.stuId = " z2 "; }, {"Z2"}},
        {"schools, in any case",
         [](auto& c) {
             // The lower-case code must still find the student stored under H001.
             c.schools = {"h001", "E002"};
         },
         {"Z2", "Z4"}},
        {"eligibility", [](auto& c) { c.eligibility = "WALKZONE"; }, {"Z4"}},
        {"grade group joins the grades", [](auto& c) { c.agetier = "HIGH"; }, {"Z2"}},
        {"not on map", [](auto& c) { c.notOnMap = true; }, {"Z2", "Z3"}},
        {"on map tests x only", [](auto& c) { c.onMap = true; }, {"Z1", "Z3", "Z4"}},
        {"both map boxes: x set, y not", [](auto& c) { c.onMap = c.notOnMap = true; }, {"Z3"}},
        {"active only", [](auto& c) { c.activeOnly = true; }, {"Z1", "Z2", "Z4"}},
        {"inactive only", [](auto& c) { c.inactiveOnly = true; }, {"Z3"}},
        {"distance bounds are inclusive",
         [](auto& c) {
             c.distanceFrom = "1";
             c.distanceTo = "2";
         },
         {"Z1", "Z2"}},
        {"a lower bound alone", [](auto& c) { c.distanceFrom = " 1.5"; }, {"Z2", "Z4"}},
        {"two decimals compare as stored", [](auto& c) { c.distanceTo = "0.19"; }, {"Z3"}},
        {"a user date as typed", [](auto& c) { c.userDate[0] = "9/2/2025"; }, {"Z3"}},
        {"update status ALL skips blanks", [](auto& c) { c.updateStatus = "ALL"; }, {"Z3"}},
        {"update status CHANGED", [](auto& c) { c.updateStatus = "CHANGED"; }, {"Z3"}},
        {"any other update status adds nothing",
         [](auto& c) { c.updateStatus = "SOME"; },
         {"Z1", "Z2", "Z3", "Z4"}},
    };
    for (const Case& k : cases) {
        // The criteria are built anew for each case, so nothing set by one case reaches the next.
        StudentSearchCriteria c = ours();
        // Sorting by STUID fixes the row order, which the comparison of lists depends on.
        c.sort[0] = {"STUDENT.STUID", false};
        k.set(c);
        EXPECT_EQ(found(c), k.expected) << k.name;
    }
}

TEST_F(SearchQuery, PlainModeNeedsTheEligibleAddressAndTripModeListsEveryTrip) {
    const qint64 a = addSearchStudent(routing, {.stuId = "Z1"});
    test::addStudentAddress(routing, a, 2, "DAYCARE");
    test::addStudentTrip(routing, a, 1, "AM");
    test::addStudentTrip(routing, a, 2, "PM");
    const qint64 b = addSearchStudent(routing, {.stuId = "Z2"});
    // The student's only address is no longer the ELIGIBLE one. That removes Z2 from the plain
    // search but not from the trip search, where its trip still counts.
    routing.execute(db::Sql("UPDATE STU_ADDR SET PLACEKIND = 'DAYCARE' WHERE INT_STUID = ?", {b}));
    test::addStudentTrip(routing, b, 1, "AM");

    StudentSearchCriteria c = ours();
    // The trip type as second level also fixes the order among the trips of one student.
    c.sort = {{{"STUDENT.STUID", false}, {"STU_ADDR_RIDEKIND.RIDEKIND", false}, {}}};
    EXPECT_EQ(found(c), QStringList({"Z1"}));
    c.tripTypeMode = true;
    // One row for each trip: Z1 has AM and PM, Z2 has AM.
    EXPECT_EQ(found(c), QStringList({"Z1", "Z1", "Z2"}));
    // The trip type is given in lower case and must still match PM, which only Z1 has.
    c.ridekinds = {"pm"};
    EXPECT_EQ(found(c), QStringList({"Z1"}));

    // Trip mode with no criterion has no WHERE at all.
    StudentSearchCriteria all;
    all.tripTypeMode = true;
    const auto q = std::get<StudentSearchQuery>(buildStudentSearch(all));
    EXPECT_FALSE(q.sql().text.contains("WHERE"));
    // The whole query is counted as a subquery and compared with a count written by hand. The join
    // to GRADE belongs to that count: a student whose grade has no GRADE row is in neither.
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT COUNT(*) FROM (" + q.sql().text + ")")).toInt(),
        routing
            .scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND INNER JOIN STUDENT USING (INT_STUID) "
                            "INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE"))
            .toInt());
}

TEST_F(SearchQuery, TripCriteriaFindStopsRunsAndOtherSchools) {
    // Takes some regular stop of the school from the demo district. If there is none the result is
    // 0, which the assertions below catch before the stops are used.
    const auto stop = [&](const char* school) {
        return routing
            .scalar(db::Sql("SELECT INT_STOPID FROM STOP WHERE SCHOOL = ? AND STOPTYPE = 'REGULAR' LIMIT 1",
                            {QString::fromLatin1(school)}))
            .toLongLong();
    };
    const qint64 own = stop("E001");
    const qint64 other = stop("E002");
    ASSERT_GT(own, 0);
    ASSERT_GT(other, 0);
    const qint64 a = addSearchStudent(routing, {.stuId = "Z1"});
    // Z1 belongs to E001, the default school. Its AM stop is at its own school and its PM stop at
    // E002, so only the PM trip is at a different one.
    test::addStudentTrip(routing, a, 1, "AM", own);
    test::addStudentTrip(routing, a, 1, "PM", other);
    const qint64 b = addSearchStudent(routing, {.stuId = "Z2"});
    // The stop is stored as 0 and not as Null, and the trip must still count as one without a
    // stop.
    test::addStudentTrip(routing, b, 1, "AM", 0);

    StudentSearchCriteria c = ours();
    c.tripTypeMode = true;
    c.sort[0] = {"STUDENT.STUID", false};
    c.withoutStop = true;
    EXPECT_EQ(found(c), QStringList({"Z2"}));
    c.withoutStop = false;
    c.stopAtDifferentSchool = true;
    c.schools = {"E001"};
    EXPECT_EQ(found(c), QStringList({"Z1"}));
    c.schools = {};
    // The criterion compares a stop's school with one chosen school, so both none and two are
    // refused.
    EXPECT_EQ(std::get<StudentSearchRefusal>(buildStudentSearch(c)),
              StudentSearchRefusal::DifferentSchoolNeedsOneSchool);
    c.schools = {"E001", "E002"};
    EXPECT_EQ(std::get<StudentSearchRefusal>(buildStudentSearch(c)),
              StudentSearchRefusal::DifferentSchoolNeedsOneSchool);

    // A stop criterion alone is a trip search.
    StudentSearchCriteria byStop = ours();
    // The criterion takes the visible STOPID, so it is looked up from the internal key.
    byStop.stopId = routing.scalar(db::Sql("SELECT STOPID FROM STOP WHERE INT_STOPID = ?", {own})).toString();
    // Trip mode was not switched on here; the layout follows from the stop criterion.
    EXPECT_EQ(layoutOf(byStop), StudentListLayout::TripType);
    EXPECT_EQ(found(byStop), QStringList({"Z1"}));
}

TEST_F(SearchQuery, SpecialNeedsModeGivesARowPerCode) {
    // Only Z1 gets codes. Z2 is marked as having special needs without any, to show that such a
    // student is still listed.
    const qint64 a = addSearchStudent(routing, {.stuId = "Z1"});
    addSearchStudent(routing, {.stuId = "Z2"});
    routing.execute(db::Sql("UPDATE STUDENT SET SPECIAL_NEEDS = 1 WHERE LASTNAME LIKE 'Zq%'"));
    const QString code = routing.scalar(db::Sql("SELECT CAREFLAG_CODE FROM CAREFLAG LIMIT 1")).toString();
    const QString code2 =
        routing.scalar(db::Sql("SELECT CAREFLAG_CODE FROM CAREFLAG LIMIT 1 OFFSET 1")).toString();
    routing.execute(db::Sql("INSERT INTO STU_CAREFLAG VALUES (?, ?), (?, ?)", {a, code, a, code2}));

    StudentSearchCriteria c = ours();
    c.specialNeedsMode = true;
    c.agetier = "ELEM";
    c.sort[0] = {"STUDENT.STUID", false};
    // Two codes give Z1 two rows, and Z2 keeps one row with no code.
    EXPECT_EQ(found(c), QStringList({"Z1", "Z1", "Z2"}));
    const auto q = std::get<StudentSearchQuery>(buildStudentSearch(c));
    EXPECT_EQ(q.layout, StudentListLayout::SpecialNeeds);
    // The fields are looked up by name, because the list's cells read them from the row that way.
    const db::Row first = *routing.firstRow(q.sql());
    EXPECT_TRUE(first.has("AGETIER"));
    EXPECT_TRUE(first.has("CAREFLAG_CODE"));
    EXPECT_TRUE(first.has("Comments"));
    c.careflags = {code2};
    // Choosing a code leaves only the row with that code, so Z1 appears once and Z2 is gone.
    EXPECT_EQ(found(c), QStringList({"Z1"}));
}

TEST_F(SearchQuery, SortLevelsStopAtTheFirstEmptyOne) {
    addSearchStudent(routing, {.stuId = "Z1", .lastName = "Zqa", .firstName = "B"});
    addSearchStudent(routing, {.stuId = "Z2", .lastName = "Zqa", .firstName = "A"});
    // The capitals test the comparison: by character code "ZQB" would come before "Zqa", but the
    // expected order ignores case.
    addSearchStudent(routing, {.stuId = "Z3", .lastName = "ZQB", .firstName = "A"});
    StudentSearchCriteria c = ours();
    c.sort = {{{"STUDENT.LASTNAME", true}, {"STUDENT.FIRSTNAME", false}, {}}};
    // Descending by last name puts Z3 first. Z2 and Z1 share a last name, so the first names A and
    // B decide between them in ascending order.
    EXPECT_EQ(found(c), QStringList({"Z3", "Z2", "Z1"}));
    // A third level without a second is not used; nor is a field that is not a column name.
    c.sort = {{{"STUDENT.LASTNAME", false}, {}, {"STUDENT.FIRSTNAME", false}}};
    // The empty second level ends the list, so the first name on the third level must not appear
    // in the text.
    EXPECT_TRUE(std::get<StudentSearchQuery>(buildStudentSearch(c))
                    .sql()
                    .text.endsWith(" ORDER BY STUDENT.LASTNAME"));
    c.sort = {{{"STUDENT.LASTNAME; DROP TABLE STUDENT", false}, {}, {}}};
    // A column name cannot be bound as a value and has to go into the text itself. A field that
    // does not have the form of a column name is therefore dropped, and here the whole ORDER BY
    // with it.
    EXPECT_FALSE(std::get<StudentSearchQuery>(buildStudentSearch(c)).sql().text.contains("ORDER BY"));
}

TEST_F(SearchQuery, UnreadableBoundsAndDatesAreRefused) {
    // A number must fill the whole field, so "2 miles" is refused despite its leading 2, and a
    // date must exist in the calendar, which 13/45/2025 does not. Each field has a refusal of its
    // own, so the message can name it.
    const std::vector<std::pair<std::function<void(StudentSearchCriteria&)>, StudentSearchRefusal>> cases = {
        {[](auto& c) { c.distanceFrom = "one"; }, StudentSearchRefusal::DistanceFromNotANumber},
        {[](auto& c) { c.distanceTo = "2 miles"; }, StudentSearchRefusal::DistanceToNotANumber},
        {[](auto& c) { c.userDate[0] = "soon"; }, StudentSearchRefusal::UserDate1NotADate},
        {[](auto& c) { c.userDate[1] = "13/45/2025"; }, StudentSearchRefusal::UserDate2NotADate},
    };
    for (const auto& [set, refusal] : cases) {
        StudentSearchCriteria c = ours();
        set(c);
        const auto built = buildStudentSearch(c);
        // This has to be an assertion, because the next line would throw on a query.
        ASSERT_TRUE(std::holds_alternative<StudentSearchRefusal>(built));
        EXPECT_EQ(std::get<StudentSearchRefusal>(built), refusal);
        EXPECT_FALSE(refusalMessage(refusal).text.isEmpty());
    }
}

TEST_F(SearchQuery, TheKeptTextServesTheBatchesThatCutItAtFrom) {
    // The word FROM stands in a name and in the streets, and the criterion below searches for it,
    // so the rendered text has it inside a value as well as in its clause.
    addSearchStudent(routing, {.stuId = "Z1", .lastName = "Zqfrom", .addr1 = "1 FROM ST"});
    addSearchStudent(routing, {.stuId = "Z2", .addr1 = "2 FROM ST"});
    // Both modes are tried, since each builds a FROM part with different joins.
    for (const bool tripMode : {false, true}) {
        StudentSearchCriteria c = ours();
        c.address = "from";
        c.entireAddress = true;
        c.tripTypeMode = tripMode;
        const auto q = std::get<StudentSearchQuery>(buildStudentSearch(c));
        EXPECT_TRUE(q.fromPart.text.startsWith("FROM "));
        const QString text = q.sql().render();
        // Cutting the rendered text must give the same part that the builder kept separately. A
        // cut at the searched word "from" would start too late and differ.
        EXPECT_EQ(fromPart(text), db::Sql(q.fromPart).render());
    }
    StudentSearchCriteria c = ours();
    c.address = "from";
    c.entireAddress = true;
    // Both students have the word in their street, so the batch must put exactly these two into
    // its selection.
    EXPECT_EQ(fillSelStu(routing, std::get<StudentSearchQuery>(buildStudentSearch(c)).sql().render()), 2);
}

TEST_F(SearchQuery, TheListIsCutAtItsLimit) {
    {
        // One transaction around all the inserts replaces a commit for each statement, which keeps
        // a test with so many rows quick.
        db::Transaction tx(routing);
        // One more than the limit is the smallest number that must be cut.
        for (int i = 0; i < MaxListRows + 1; ++i) {
            addSearchStudent(routing, {.stuId = QStringLiteral("Z%1").arg(i)});
        }
        tx.commit();
    }
    auto q = std::get<StudentSearchQuery>(buildStudentSearch(ours()));
    StudentListRows rows = readStudentList(routing, q);
    EXPECT_TRUE(rows.cut);
    EXPECT_EQ(static_cast<int>(rows.rows.size()), MaxListRows);
    // Now exactly as many students are left as the limit allows. The list is just as long as
    // before, but it is complete, so only the flag tells the two apart. The same query is read
    // again without rebuilding it.
    routing.execute(db::Sql("DELETE FROM STUDENT WHERE STUID = 'Z0'"));
    rows = readStudentList(routing, q);
    EXPECT_FALSE(rows.cut);
    EXPECT_EQ(static_cast<int>(rows.rows.size()), MaxListRows);
}

// No database is needed here: the row is made by hand, with Null in several columns to show what
// an empty cell looks like.
TEST(SearchListCells, TheLayoutsShowTheirFields) {
    auto names = std::make_shared<QStringList>(
        QStringList{"INT_STUID", "STUID", "LASTNAME", "FIRSTNAME", "MAIN_ADDR", "ELIGIBILITY", "SCHOOL",
                    "GRADE", "DISTSCHOOL", "ADDR1", "RIDEKIND", "STOPID", "TIME_AT_STOP", "VEHICLE", "RUN"});
    // The values match the names above by position, so both lists must be changed together.
    const db::Row row(names, {7, "Z1", "Zq", QVariant(), "1 MAIN", "ELIGIBLE", "E001", "3", QVariant(),
                              "2 TRIP RD", "AM", QVariant(), "09:30:00", QVariant(), QVariant()});
    const QStringList plain = StudentListCells(row, StudentListLayout::Plain)(row);
    // A Null first name shows as a blank and a Null distance as 0. The student's key comes last,
    // after the visible fields.
    EXPECT_EQ(plain, QStringList({"Z1", "Zq", " ", "1 MAIN", "ELIGIBLE", "E001", "3", "0", "7"}));
    const QStringList trip = StudentListCells(row, StudentListLayout::TripType)(row);
    // The trip layout shows the trip's address in place of the main one, and the stored time
    // 09:30:00 as 9:30 AM. Missing stop, vehicle and run become blanks.
    EXPECT_EQ(trip, QStringList({"Z1", "Zq", " ", "2 TRIP RD", "ELIGIBLE", "E001", "3", "AM", " ", "9:30 AM",
                                 " ", " ", " ", "7"}));
    // Each column needs its cell: a differing number would put values under the wrong headings.
    EXPECT_EQ(studentListColumns(StudentListLayout::TripType).size(), trip.size());
    EXPECT_EQ(studentListColumns(StudentListLayout::Plain).size(), plain.size());
    EXPECT_EQ(studentListColumns(StudentListLayout::SpecialNeeds)[3].caption, "Addr1");
}

}  // namespace
}  // namespace zv::students
