// The student's trip list, the candidate stops, and the student window's stop assignment through
// the real map.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "students/map/assign_stop_window.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_queries.h"
#include "tests/students/trips_fixture.h"

namespace zv::students {
namespace {

// Tests of this fixture work on the database alone. GoogleTest builds a new fixture object for
// each test, so each one starts from its own TripsOnTheMap.
class TripRows : public ::testing::Test {
protected:
    test::TripsOnTheMap t;
    // Members are initialised in the order they are declared, so t has to stay above the reference
    // that is bound to its connection.
    db::Connection& routing = t.routing;
};

// The rider's two trips at address 1 are joined by two at address 2, and the list is expected by
// address and then by trip type: rows[0] is AM at address 1, rows[2] and rows[3] are AM and PM at
// address 2.
TEST_F(TripRows, ListEveryTripOfEveryAddressWithItsStopRunRouteAndBus) {
    const qint64 stu = t.rider();
    const qint64 stop = t.stopOf({stu, 1, "AM"});
    // stopOf gives 0 for a trip without a stop and -1 for a missing trip. Either would leave the
    // join below with nothing to compare against.
    ASSERT_GT(stop, 0);
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1) VALUES (?, 2, 'SITTER', "
                "'9 Elm St')",
                {stu}));
    // Neither trip can be joined to a STOP row. A listing that required the stop would return two
    // rows instead of four.
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES "
                "(?, 2, 'AM', NULL), (?, 2, 'PM', 999999)",
                {stu, stu}));
    const std::vector<StudentTripRow> rows = studentTripRows(routing, stu);
    // An ASSERT, since the checks below index up to rows[3].
    ASSERT_EQ(rows.size(), 4u);

    // The expected texts are read from the tables by a separate query, so the test doesn't depend
    // on particular demo values. Run and route are left joins, so a stop whose run has no route
    // still yields a row.
    const auto sr = routing.firstRow(db::Sql(
        "SELECT STOP.STOPID, STOP.DESCRIPTION, STOP.ADDR1, SR.RUN, ROUTE.ROUTEID, ROUTE.VEHICLE FROM STOP "
        "INNER "
        "JOIN STOP_RIDEKIND AS SR ON SR.INT_STOPID = STOP.INT_STOPID LEFT JOIN RUN ON RUN.RUN = SR.RUN LEFT "
        "JOIN "
        "ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID WHERE STOP.INT_STOPID = ? AND SR.RIDEKIND = 'AM'",
        {stop}));
    ASSERT_TRUE(sr);
    const StudentTripRow& am = rows[0];
    EXPECT_EQ(am.ridekind, "AM");
    EXPECT_EQ(am.stopId, sr->text("STOPID"));
    EXPECT_EQ(am.stopDesc, sr->text("DESCRIPTION"));
    EXPECT_EQ(am.stopAddr, sr->text("ADDR1"));
    EXPECT_EQ(am.run, sr->text("RUN"));
    EXPECT_EQ(am.route, sr->text("ROUTEID"));
    EXPECT_EQ(am.bus, sr->text("VEHICLE"));
    EXPECT_TRUE(am.stopTime.endsWith(" AM")) << am.stopTime.toStdString();  // shown, "7:05:00 AM"
    EXPECT_EQ(am.addrType, "ELIGIBLE");
    EXPECT_EQ(am.addressId, 1);
    EXPECT_EQ(am.intStopId, stop);

    // The second address: a trip without a stop, and one whose stop is gone.
    EXPECT_EQ(rows[2].stuAddr, "9 Elm St");
    EXPECT_EQ(rows[2].addrType, "SITTER");
    EXPECT_EQ(rows[2].stopId, "");
    // A NULL stop is read as 0, the same "no stop" value that stopOf uses.
    EXPECT_EQ(rows[2].intStopId, 0);
    EXPECT_EQ(rows[3].ridekind, "PM");
    EXPECT_EQ(rows[3].stopId, "");
    EXPECT_EQ(rows[3].run, "");
    // The stored id survives although the stop's texts are empty. An empty stopId with a non-zero
    // intStopId therefore tells a vanished stop from a trip that never had one, which shows 0.
    EXPECT_EQ(rows[3].intStopId, 999999);
}

// Of the four stops added, 90001 is active, regular and of O'NEIL, 90002 is inactive, 90003 has
// the type SCHOOL and 90004 belongs to another school. Each differs from 90001 in one respect of
// the stop itself, so a wrong result points to one condition.
TEST_F(TripRows, CandidateStopsServeTheTripTypeAndOnlyTheSchoolWhenTheSwitchSaysSo) {
    // A school code with a quote travels to the map as a literal.
    routing.execute(
        db::Sql("INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE, SCHOOL, XPOS, YPOS, ACTIVE) VALUES "
                "(90001, '90001', 'REGULAR', 'O''NEIL', 1, 1, 1), (90002, '90002', 'REGULAR', 'O''NEIL', "
                "1, 1, 0), (90003, '90003', 'SCHOOL', 'O''NEIL', 1, 1, 1), (90004, '90004', 'REGULAR', "
                "'OTHER', 1, 1, 1)"));
    // All four stops have an AM row, so the trip type can't be what excludes 90002 and 90003. The
    // NULL run of 90004 for PM is the second form of "no run", beside the blank one of 90001.
    routing.execute(
        db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN) VALUES (90001, 'AM', ' '), "
                "(90002, 'AM', 'R1'), (90003, 'AM', 'R1'), (90004, 'AM', 'R9'), (90004, 'PM', NULL)"));
    struct Case {
        CandidateStopOptions options;
        QStringList stops;
    };
    // The two switches are "only this school" and "only stops on a run". With both off, AM finds
    // 90001 and 90004; asking for a run drops 90001, whose run is blank, and leaves 90004 with R9.
    const Case cases[] = {
        {{"AM", "O'NEIL", true, false}, {"90001"}},
        {{"AM", "O'NEIL", true, true}, {}},  // a run of one blank is no run
        {{"AM", "O'NEIL", false, false}, {"90001", "90004"}},
        {{"AM", "O'NEIL", false, true}, {"90004"}},
        {{"PM", "OTHER", true, false}, {"90004"}},
        {{"PM", "OTHER", true, true}, {}},
    };
    for (const Case& c : cases) {
        const db::Sql sql = candidateStopSelection(c.options);
        QStringList found;
        routing.forEach(renderedForMap(sql), [&](const db::Row& row) {
            // The demo district's own stops may match as well. Only the added ones have ids above
            // 90000, so the rest are passed over.
            if (row.integer("INT_STOPID") > 90000) {
                found << row.text("STOPID");
            }
        });
        // Lists are compared in order, so 90001 has to come before 90004. A failure prints the
        // rendered SQL of its case.
        EXPECT_EQ(found, c.stops) << sql.render().toStdString();
    }
}

// The map process is given the configuration directory of the desk inside t, so t must be declared
// first. Destruction runs in reverse, which ends the process object while the desk still exists.
class StudentAssignStops : public ::testing::Test {
protected:
    test::TripsOnTheMap t;
    test::MapdeskProcess map{t.desk.inst->configDir()};
    db::Connection& routing = t.routing;
};

// The same address is assigned three times: with cleared trips, then with a nearer stop of another
// school while the switch is on, and last with the switch off. Trips that already have a stop are
// chosen for again, which is what lets the last call move AM.
TEST_F(StudentAssignStops, EachTripOfTheAddressGetsAStopOfItsTypeAndOfTheSchoolWhenTheDistrictSaysSo) {
    ASSERT_TRUE(map.ready());
    const qint64 stu = t.rider();
    const QString school = t.schoolOf(stu);
    auto schoolOfStop = [&](qint64 stop) {
        return routing.scalar(db::Sql("SELECT SCHOOL FROM STOP WHERE INT_STOPID = ?", {stop})).toString();
    };
    routing.execute(db::Sql("UPDATE DISTRICT SET SCHOOLINSTOPASSIGN = 1"));
    // Both trips start without a stop, so the schools checked below belong to stops that this call
    // assigned.
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    ASSERT_TRUE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    EXPECT_TRUE(t.desk.messages.shown().empty());
    const qint64 am = t.stopOf({stu, 1, "AM"});
    const qint64 pm = t.stopOf({stu, 1, "PM"});
    EXPECT_EQ(schoolOfStop(am), school);
    EXPECT_EQ(schoolOfStop(pm), school);
    EXPECT_EQ(t.countDrift(), QStringList());

    // A stop of another school at the student's door is no candidate; switched off, it is the nearest.
    routing.execute(
        db::Sql("INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE, SCHOOL, XPOS, YPOS) SELECT 90001, "
                "'90001', 'REGULAR', 'ELSEWHERE', XPOS, YPOS FROM STU_ADDR WHERE INT_STUID = ? AND "
                "ADDRESSID = 1",
                {stu}));
    // The new stop serves AM only, so the PM trip must keep its stop in the last round. Its count
    // starts at 0 because no trip uses it yet, which keeps countDrift empty.
    routing.execute(
        db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, NUM_STUDENTS) VALUES (90001, 'AM', 0)"));
    ASSERT_TRUE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), am);
    routing.execute(db::Sql("UPDATE DISTRICT SET SCHOOLINSTOPASSIGN = 0"));
    ASSERT_TRUE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    // The stop was given the address's own coordinates, so nothing can be nearer once the school
    // no longer matters.
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), 90001);
    EXPECT_EQ(t.stopOf({stu, 1, "PM"}), pm);
    EXPECT_EQ(t.countDrift(), QStringList());
}

// AM is handled before PM. It keeps the stop it gets even though the closed PM trip then ends the
// run.
TEST_F(StudentAssignStops, ATripClosedToUpdatesEndsTheAssignment) {
    ASSERT_TRUE(map.ready());
    const qint64 stu = t.rider();
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    routing.execute(db::Sql(
        "UPDATE STU_ADDR_RIDEKIND SET UPDATE_STOP = 0 WHERE INT_STUID = ? AND RIDEKIND = 'PM'", {stu}));
    // A closed trip is reported by a message but isn't a failure, so the result stays true.
    EXPECT_TRUE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    EXPECT_GT(t.stopOf({stu, 1, "AM"}), 0);
    EXPECT_EQ(t.stopOf({stu, 1, "PM"}), 0);
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Automatic Assignment not Permitted");

    // Closed at the first trip: no request, and no error for one that was never made.
    t.desk.messages.clear();
    routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET UPDATE_STOP = 0 WHERE INT_STUID = ?", {stu}));
    t.clearStop({stu, 1, "AM"});
    EXPECT_TRUE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), 0);
    // Both trips are closed now, yet there is one message: the first closed trip ends the run
    // before the second is looked at.
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Automatic Assignment not Permitted");
}

TEST_F(StudentAssignStops, AnyFailedRequestIsReportedAndNoneMadeIsNot) {
    ASSERT_TRUE(map.ready());
    const qint64 stu = t.rider();
    // An address without trips: nothing is asked and nothing is said.
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND) VALUES (?, 5, 'SITTER')", {stu}));
    EXPECT_TRUE(AssignStops(t.desk.ctx, stu, 5, nullptr));
    EXPECT_TRUE(t.desk.messages.shown().empty());

    // Three trips; the second has no stop to choose from, the others are assigned: still an error,
    // though the last request succeeded.
    routing.execute(db::Sql("INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION) VALUES ('MID', 'Midday')"));
    // MID comes between AM and PM, so the failing request is neither the first nor the last. A
    // result taken from the last request alone would wrongly be true.
    routing.execute(db::Sql(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) VALUES (?, 1, 'MID')", {stu}));
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    EXPECT_FALSE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    EXPECT_GT(t.stopOf({stu, 1, "AM"}), 0);
    EXPECT_EQ(t.stopOf({stu, 1, "MID"}), 0);
    EXPECT_GT(t.stopOf({stu, 1, "PM"}), 0);
    // Guards the calls to back() below, which need at least one message.
    ASSERT_FALSE(t.desk.messages.shown().empty());
    EXPECT_EQ(t.desk.messages.shown().back().title, "Error Assigning Stops");
    EXPECT_EQ(t.desk.messages.shown().back().text, "An error occurred assigning stops.");
    EXPECT_EQ(t.countDrift(), QStringList());
}

TEST_F(StudentAssignStops, ACancelledTripLeavesTheOthersTheirRequests) {
    ASSERT_TRUE(map.ready());
    const qint64 stu = t.rider();
    t.clearStop({stu, 1, "AM"});
    t.clearStop({stu, 1, "PM"});
    // The observer counts each window it is given. Only the first, for the AM trip, sees 0 here
    // and gets cancelled.
    int windows = 0;
    setAssignStopWindowObserver([&](AssignStopWindow& window) {
        if (windows++ == 0) {
            // The click is queued for the event loop, so it comes after the observer has returned.
            // With the window as context object, the timer is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, &window,
                               [&window] { window.findChild<QPushButton*>("cmdCancel")->click(); });
        }
    });
    // EXPECT rather than ASSERT, so that a failure still reaches the reset of the observer below.
    EXPECT_FALSE(AssignStops(t.desk.ctx, stu, 1, nullptr));
    // The observer refers to the local counter and would outlive it if it stayed installed after
    // the test.
    setAssignStopWindowObserver({});
    // The second window shows that cancelling AM did not keep PM from being requested.
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), 0);
    EXPECT_GT(t.stopOf({stu, 1, "PM"}), 0);
    EXPECT_TRUE(t.desk.messages.sawText("User stopped Assigning process."));
    EXPECT_EQ(t.desk.messages.shown().back().title, "Error Assigning Stops");
    EXPECT_EQ(t.countDrift(), QStringList());
}

}  // namespace
}  // namespace zv::students
