// Home stops and the run suggestion on the demo district; the suggestion through the real map.

#include <gtest/gtest.h>

#include "students/trips/home_stop_store.h"
#include "students/trips/student_trips.h"
#include "tests/students/trips_fixture.h"

namespace zv::students {
namespace {

using test::studentOnWindow;

// Each test gets a rider and that student's window data, read when the fixture is built. Later
// changes to the STUDENT row don't reach student, which a test may also edit for itself.
class HomeStop : public ::testing::Test {
protected:
    int stops() { return routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP")).toInt(); }
    // A second rider of the same school, moved to the first one's address.
    qint64 sibling() {
        // The lowest id among the other riders of the school, so the choice is the same at every
        // call.
        const qint64 other =
            routing
                .scalar(
                    db::Sql("SELECT MIN(S.INT_STUID) FROM STUDENT AS S INNER JOIN STU_ADDR_RIDEKIND AS T ON "
                            "T.INT_STUID = S.INT_STUID WHERE S.SCHOOL = ? AND S.INT_STUID <> ?",
                            {t.schoolOf(stu), stu}))
                .toLongLong();
        routing.execute(
            db::Sql("UPDATE STU_ADDR SET XPOS = (SELECT XPOS FROM STU_ADDR WHERE INT_STUID = ?), YPOS = "
                    "(SELECT YPOS FROM STU_ADDR WHERE INT_STUID = ?) WHERE INT_STUID = ?",
                    {stu, stu, other}));
        // Lower case and surrounding blanks make the address differ as text from the first
        // student's. The existing stop is found only if the comparison ignores both.
        routing.execute(db::Sql("UPDATE STUDENT SET ADDR1 = ? WHERE INT_STUID = ?",
                                {"  " + student.addr1.toLower() + " ", other}));
        // A home stop takes only trips that have no stop, so the sibling's are freed here.
        t.clearStop({other, 1, "AM"});
        t.clearStop({other, 1, "PM"});
        return other;
    }

    test::TripsOnTheMap t;
    db::Connection& routing = t.routing;
    qint64 stu = t.rider();
    // The initialisers build on each other: routing needs t, stu needs t, and student needs
    // routing and stu. Reordering these members would read one before it is set.
    StudentOnWindow student = studentOnWindow(routing, stu);
};

// Each refusal must give exactly one message and leave both the number of stops and all trips as
// they were.
TEST_F(HomeStop, IsRefusedWithoutAPositionATripOrATripWithoutAStop) {
    // The setup statement takes the rider's id as its single parameter.
    struct Case {
        const char* setup;
        const char* title;
    };
    // The third case moves the trips to address 7, so the eligible address has none left. In the
    // last one the trips keep the stops they have, so there is nothing for a home stop to take.
    const Case cases[] = {
        {"UPDATE STU_ADDR SET XPOS = 0 WHERE INT_STUID = ?", "Address Not Geocode"},
        {"UPDATE STU_ADDR SET PLACEKIND = 'SITTER' WHERE INT_STUID = ?",
         "Address Not Geocode"},  // no ELIGIBLE
        {"UPDATE STU_ADDR_RIDEKIND SET ADDRESSID = 7 WHERE INT_STUID = ?",
         "No Trip Types"},  // only elsewhere
        {"UPDATE STUDENT SET HOME_STOP = 0 WHERE INT_STUID = ?",
         "Home Stop Not Created"},  // every trip has one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case gets its own fixture, since the updates would otherwise pile up and an earlier
        // refusal would hide a later one.
        test::TripsOnTheMap fresh;
        const qint64 id = fresh.rider();
        fresh.routing.execute(db::Sql(QString::fromLatin1(c.setup), {id}));
        // Counted after the setup, as is the snapshot of the trips, so that the setup's own change
        // isn't taken for one made by CreateHomeStop.
        const int before = fresh.routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP")).toInt();
        const QStringList trips = fresh.allTrips();
        EXPECT_FALSE(CreateHomeStop(fresh.desk.ctx, studentOnWindow(fresh.routing, id), nullptr));
        ASSERT_EQ(fresh.desk.messages.shown().size(), 1u);
        EXPECT_EQ(fresh.desk.messages.shown()[0].title, c.title);
        EXPECT_EQ(fresh.routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP")).toInt(), before);
        EXPECT_EQ(fresh.allTrips(), trips);
    }
}

// Follows one new stop through all it should write: the stop row, the stop of both trips at
// address 1, and a count and load time for each trip type.
TEST_F(HomeStop, ANewStopAtTheEligibleAddressTakesItsTripsWithoutAStop) {
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    // A trip of another address is not the home stop's.
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1) VALUES (?, 2, 'SITTER', "
                "'9 Elm St')",
                {stu}));
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) VALUES (?, 2, 'AM')", {stu}));
    // The added blanks must not reach the stop, whose ADDR1 is compared with the trimmed text
    // below.
    student.addr1 = "  " + student.addr1 + " ";
    // Answers are queued before the call that asks for them.
    t.desk.messages.answer(sys::Answer::No);  // no run suggestion
    const int before = stops();
    ASSERT_TRUE(CreateHomeStop(t.desk.ctx, student, nullptr));
    ASSERT_EQ(stops(), before + 1);
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Suggest Run");

    const qint64 home = t.stopOf({stu, 1, "AM"});
    // Both trip types share the one new stop, which is why the number of stops grew by one and not
    // by two.
    EXPECT_EQ(t.stopOf({stu, 1, "PM"}), home);
    EXPECT_EQ(t.stopOf({stu, 2, "AM"}), 0);
    const auto s = routing.firstRow(db::Sql("SELECT * FROM STOP WHERE INT_STOPID = ?", {home}));
    // The visible STOPID is the internal id written as text.
    EXPECT_EQ(s->text("STOPID"), QString::number(home));
    EXPECT_EQ(s->text("STOPTYPE"), "REGULAR");
    EXPECT_EQ(s->text("SCHOOL"), student.school);
    EXPECT_EQ(s->text("DESCRIPTION"), student.lastName + ", " + student.firstName + " ID#" + student.stuId);
    EXPECT_EQ(s->text("ADDR1"), student.addr1.trimmed());
    EXPECT_EQ(s->text("CREATEDBY"), "USER");
    EXPECT_NE(s->real("XPOS"), 0.0);
    EXPECT_EQ(routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP WHERE STOPID = 'HALVEX'")).toInt(), 0);
    EXPECT_EQ(t.countAt(home, "AM"), 1);
    EXPECT_EQ(t.countAt(home, "PM"), 1);
    // The load time of the new row comes from the district's setting.
    EXPECT_EQ(routing
                  .scalar(db::Sql(
                      "SELECT LOAD_TIME FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = 'AM'", {home}))
                  .toDouble(),
              routing.scalar(db::Sql("SELECT LOAD_TIME FROM DISTRICT")).toDouble());
    EXPECT_EQ(t.countDrift(), QStringList());
}

// The first student's home stop is made first, then a sibling at the same address is offered it
// and says Yes, and later No. The other school's stop has the same address in upper case, so only
// its school keeps it from being offered.
TEST_F(HomeStop, ASiblingOfTheSchoolIsOfferedTheStopWhateverTheCaseOfItsAddress) {
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    // Another school's stop at the same address is never offered.
    routing.execute(
        db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, SCHOOL, ADDR1) VALUES ('X1', 'REGULAR', 'ELSEWHERE', "
                "?)",
                {student.addr1.toUpper()}));
    t.desk.messages.answer(sys::Answer::No);
    ASSERT_TRUE(CreateHomeStop(t.desk.ctx, student, nullptr));
    const qint64 home = t.stopOf({stu, 1, "AM"});
    const qint64 other = sibling();
    // Taken before the sibling joins, to show later that sharing the stop adds no trip type rows.
    const int rows =
        routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {home})).toInt();

    t.desk.messages.clear();
    // Answers are used in the order of the questions: the existing stop first, the run suggestion
    // second.
    t.desk.messages.answer(sys::Answer::Yes);  // use the existing stop
    t.desk.messages.answer(sys::Answer::No);   // no suggestion
    ASSERT_TRUE(CreateHomeStop(t.desk.ctx, studentOnWindow(routing, other), nullptr));
    ASSERT_EQ(t.desk.messages.shown().size(), 2u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Stop Exists");
    EXPECT_EQ(t.desk.messages.shown()[0].text,
              "A Stop at this location for school " + student.school +
                  " already exists.  Would you like to use the existing stop?");
    EXPECT_EQ(t.stopOf({other, 1, "AM"}), home);
    EXPECT_EQ(t.stopOf({other, 1, "PM"}), home);
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {home})).toInt(),
        rows);
    // The existing AM row is counted up from 1 to 2 instead of a second row being added.
    EXPECT_EQ(t.countAt(home, "AM"), 2);

    // No: a stop of its own, though the offered one stays.
    t.clearStop({other, 1, "AM"});
    // Clearing brings the home stop's counts back from 2 to 1 and gives the sibling trips without
    // a stop again.
    t.clearStop({other, 1, "PM"});
    t.desk.messages.clear();
    t.desk.messages.answer(sys::Answer::No);
    t.desk.messages.answer(sys::Answer::No);
    const int before = stops();
    ASSERT_TRUE(CreateHomeStop(t.desk.ctx, studentOnWindow(routing, other), nullptr));
    EXPECT_EQ(stops(), before + 1);
    EXPECT_NE(t.stopOf({other, 1, "AM"}), home);
    // Still the first student alone: the sibling's new stop carries its own count.
    EXPECT_EQ(t.countAt(home, "AM"), 1);
    EXPECT_EQ(t.countDrift(), QStringList());
}

// As with any fixture holding the map process, t comes first because map takes its configuration
// directory and stu its lowest rider.
class RunSuggestionOnTheMap : public ::testing::Test {
protected:
    test::TripsOnTheMap t;
    test::MapdeskProcess map{t.desk.inst->configDir()};
    db::Connection& routing = t.routing;
    qint64 stu = t.rider();
};

// Stands in for the row selected in the window, at address 1 only. No match gives nullopt, which
// suggestRunForTrip treats as nothing selected.
std::optional<StudentTripRow> rowOf(db::Connection& routing, qint64 stuId, const QString& kind) {
    for (const StudentTripRow& row : studentTripRows(routing, stuId)) {
        if (row.addressId == 1 && row.ridekind == kind) {
            return row;
        }
    }
    return std::nullopt;
}

TEST_F(RunSuggestionOnTheMap, NamesTheRunOfTheNearestStopOnARunAndWritesNothing) {
    ASSERT_TRUE(map.ready());
    // A suggestion is advice only, so the trips are compared with this snapshot after both calls.
    const QStringList trips = t.allTrips();
    const StudentOnWindow student = studentOnWindow(routing, stu);
    suggestRunForTrip(t.desk.ctx, student, rowOf(routing, stu, "AM"), nullptr);
    ASSERT_FALSE(t.desk.messages.shown().empty());
    const sys::Message& said = t.desk.messages.shown().back();
    ASSERT_EQ(said.title, "Suggested Run") << said.text.toStdString();
    // Splits the text at blanks and takes the second piece: "Run R1 might be" gives "R1". A run
    // name containing a blank would be cut short and fail the next comparison.
    const QString run = said.text.section(u' ', 1, 1);
    EXPECT_EQ(said.text, "Run " + run + " might be a good choice for this stop's AM trip.");
    EXPECT_GT(routing.scalar(db::Sql("SELECT COUNT(*) FROM RUN WHERE RUN = ?", {run})).toInt(), 0);
    EXPECT_EQ(t.allTrips(), trips);
    EXPECT_EQ(t.countDrift(), QStringList());

    // Far beyond five miles of any stop: none.
    t.desk.messages.clear();
    routing.execute(
        db::Sql("UPDATE STU_ADDR SET XPOS = XPOS + 2, YPOS = YPOS + 2 WHERE INT_STUID = ?", {stu}));
    // SuggestRun is called directly here, with a selection that yields the trip and its address
    // position, to check the result as well as the message. No suggestion is an empty string.
    EXPECT_EQ(
        SuggestRun(t.desk.ctx, "AM",
                   db::Sql("SELECT STUDENT.INT_STUID, STU_ADDR.ADDRESSID, STU_ADDR.XPOS, STU_ADDR.YPOS, "
                           "T.RIDEKIND, T.INT_STOPID, T.UPDATE_STOP FROM STUDENT INNER JOIN STU_ADDR ON "
                           "STU_ADDR.INT_STUID = STUDENT.INT_STUID INNER JOIN STU_ADDR_RIDEKIND AS T ON "
                           "T.INT_STUID = STU_ADDR.INT_STUID AND T.ADDRESSID = STU_ADDR.ADDRESSID WHERE "
                           "STUDENT.INT_STUID = ? AND T.RIDEKIND = 'AM'",
                           {stu}),
                   student.school),
        QString());
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "No Run Suggested");
    // The snapshot from the start still fits, because allTrips doesn't read the address's
    // coordinates.
    EXPECT_EQ(t.allTrips(), trips);
}

// The map's readiness isn't asserted, as both calls should end in a refusal.
TEST_F(RunSuggestionOnTheMap, NeedsASelectedTripOnTheMap) {
    const StudentOnWindow student = studentOnWindow(routing, stu);
    suggestRunForTrip(t.desk.ctx, student, std::nullopt, nullptr);
    // One missing coordinate is enough to count as not on the map; XPOS is left as it was.
    routing.execute(db::Sql("UPDATE STU_ADDR SET YPOS = NULL WHERE INT_STUID = ?", {stu}));
    suggestRunForTrip(t.desk.ctx, student, rowOf(routing, stu, "AM"), nullptr);
    ASSERT_EQ(t.desk.messages.shown().size(), 2u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Nothing Selected");
    EXPECT_EQ(t.desk.messages.shown()[1].title, "Address Not On Map");
}

// One question covers the whole stop, and then each trip type gets its own suggestion, AM before
// PM, which makes three messages.
TEST_F(RunSuggestionOnTheMap, AHomeStopOffersOneSuggestionATripType) {
    ASSERT_TRUE(map.ready());
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    ASSERT_TRUE(CreateHomeStop(t.desk.ctx, studentOnWindow(routing, stu), nullptr));  // Yes to the suggestion
    ASSERT_EQ(t.desk.messages.shown().size(), 3u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Suggest Run");
    // Only the end of the text is compared, since the run named depends on the demo data.
    EXPECT_TRUE(t.desk.messages.shown()[1].text.endsWith("for this stop's AM trip."));
    EXPECT_TRUE(t.desk.messages.shown()[2].text.endsWith("for this stop's PM trip."));
    EXPECT_EQ(t.countDrift(), QStringList());
}

}  // namespace
}  // namespace zv::students
