// Stop assignment and the distance to school through the real map on the demo district.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <random>

#include "installation/layout.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "students/map/assign_request.h"
#include "students/map/distance_to_school.h"
#include "students/records/student_records.h"
#include "students/trips/student_trip_window.h"
#include "students/trips/student_trips.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window.h"
#include "students/window/student_window_frame.h"
#include "tests/students/map_desk.h"
#include "tests/students/trips_fixture.h"
#include "tests/students/window_desk.h"
#include "tests/support/mapdesk_process.h"

namespace zv::students {
namespace {

using test::MapDesk;

// The riders of a school for one trip type, as the batch assignment selects them.
StopAssignment schoolAssignment(db::Connection& routing, const QString& school, const QString& ridekind) {
    StopAssignment a;
    // The students' and stops' queries are run by the map, which gets plain text, so render()
    // writes the values into the SQL. The trips' query further down runs on the routing connection
    // and keeps its parameters.
    a.students = db::Sql(
        db::Sql(
            "SELECT STUDENT.INT_STUID, STU_ADDR.ADDRESSID, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT "
            "INNER JOIN STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID INNER JOIN STU_ADDR_RIDEKIND AS T "
            "ON "
            "T.INT_STUID = STU_ADDR.INT_STUID AND T.ADDRESSID = STU_ADDR.ADDRESSID WHERE STUDENT.SCHOOL = ? "
            "AND T.RIDEKIND = ? AND STU_ADDR.PLACEKIND = 'ELIGIBLE'",
            {school, ridekind})
            .render());
    // Joining by trip type leaves only active regular stops of this school that serve the same
    // trip type as the riders.
    a.stops = db::Sql(db::Sql("SELECT STOP.* FROM STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID = "
                              "STOP_RIDEKIND.INT_STOPID WHERE STOP_RIDEKIND.RIDEKIND = ? AND STOP.STOPTYPE = "
                              "'REGULAR' AND STOP.ACTIVE = 1 AND STOP.SCHOOL = ?",
                              {ridekind, school})
                          .render());
    a.trips = db::Sql(
        "SELECT T.* FROM STU_ADDR_RIDEKIND AS T INNER JOIN STUDENT ON STUDENT.INT_STUID = T.INT_STUID "
        "WHERE STUDENT.SCHOOL = ? AND T.RIDEKIND = ?",
        {school, ridekind});
    a.distanceFeet =
        routing
            .scalar(db::Sql("SELECT AGETIER.DIST_TOSTOP FROM SCHOOL_AGETIER INNER JOIN AGETIER ON "
                            "SCHOOL_AGETIER.AGETIER = AGETIER.AGETIER WHERE SCHOOL_AGETIER.SCHOOL = ?",
                            {school}))
            .toDouble();
    return a;
}

// Every stop's count against the number of its trips: the rows that differ.
QStringList countDrift(db::Connection& routing) {
    QStringList drift;
    // The left join keeps stops without passengers, and coalesce makes a missing number 0. A stop
    // with no count and no trips therefore agrees, while a count of 3 without trips is reported as
    // "12/AM: 3 for 0 trips". Just pairs with a STOP_RIDEKIND row are compared.
    routing.forEach(
        db::Sql("SELECT SR.INT_STOPID, SR.RIDEKIND, coalesce(SR.NUM_STUDENTS, 0) AS N, "
                "coalesce(Q.NUMPASSENGERS, 0) AS P FROM STOP_RIDEKIND AS SR LEFT JOIN QRY_NUMPASSENGERS "
                "AS Q ON Q.INT_STOPID = SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND "
                "WHERE coalesce(SR.NUM_STUDENTS, 0) <> coalesce(Q.NUMPASSENGERS, 0)"),
        [&](const db::Row& row) {
            drift << QStringLiteral("%1/%2: %3 for %4 trips")
                         .arg(row.text("INT_STOPID"), row.text("RIDEKIND"), row.text("N"), row.text("P"));
        });
    return drift;
}

QHash<qint64, qint64> tripStops(db::Connection& routing, const db::Sql& trips) {
    // Keyed by student alone, so the query must give one trip for each student, as it does for one
    // trip type on one address. A second row of the same student would replace the first.
    QHash<qint64, qint64> stops;
    routing.forEach(trips, [&](const db::Row& row) {
        stops.insert(row.integer("INT_STUID"), row.integer("INT_STOPID"));
    });
    return stops;
}

// The trips of the whole district, one text a row, for "nothing changed" checks.
QStringList allTrips(db::Connection& routing) {
    QStringList rows;
    // The fixed order makes two snapshots comparable as plain lists, and a trip without a stop is
    // written with 0, for example "12|1|AM|0".
    routing.forEach(db::Sql("SELECT INT_STUID, ADDRESSID, RIDEKIND, coalesce(INT_STOPID, 0) AS S FROM "
                            "STU_ADDR_RIDEKIND ORDER BY INT_STUID, ADDRESSID, RIDEKIND"),
                    [&](const db::Row& row) {
                        rows << QStringLiteral("%1|%2|%3|%4")
                                    .arg(row.text("INT_STUID"), row.text("ADDRESSID"), row.text("RIDEKIND"),
                                         row.text("S"));
                    });
    return rows;
}

// One assignment, as a window-less chain on the link, run to its end. With `cancelAt`, the user's
// Cancel comes during that wait: 0 the students' layer, 1 the stops', 2 "AssignStop".
AssignOutcome assign(MapDesk& desk, maplink::MapLink& link, const StopAssignment& request,
                     int cancelAt = -1) {
    // A QPointer turns null when the chain is destroyed. This function deletes the chain only on
    // the early return; once the steps are added, the chain is left to run to its end.
    QPointer<maplink::MapChain> chain = new maplink::MapChain(link);
    int waits = 0;
    AssignRequest assignment(desk.ctx, request, [&](const QString& text, const QColor&) {
        // The waits are recognised by their progress texts, so a change of wording there has to be
        // repeated here, or the cancel would never come.
        const bool wait = text == QLatin1String("Sending students to the map...") ||
                          text == QLatin1String("Sending stops to the map...") ||
                          text.startsWith(QLatin1String("Waiting for ArcView"));
        // The counter moves only on a wait. With cancelAt 1 the first wait compares 0 and passes,
        // and the second compares 1 and cancels; the default -1 never matches. Two zero timers,
        // one inside the other, put the cancel a turn of the event loop later, and with the chain
        // as their context they do nothing once it is gone.
        if (wait && waits++ == cancelAt) {
            // Once the step's request has gone out.
            QTimer::singleShot(0, chain,
                               [chain] { QTimer::singleShot(0, chain, &maplink::MapChain::cancel); });
        }
    });
    // prepare() can settle the request on its own, for instance when there are no students or no
    // stops. No step is then added and the map is not asked.
    if (const std::optional<AssignOutcome> early = assignment.prepare()) {
        delete chain.data();
        return *early;
    }
    assignment.addTo(*chain);
    // The request lives in this function, so the chain has to be run to its end before the
    // function returns.
    return assignment.answer(test::runToEnd(*chain));
}

// The lines of a measuring request to the stops, or none when it failed.
std::optional<std::vector<AssignLine>> measure(MapDesk& desk, maplink::MapLink& link, const db::Sql& students,
                                               const db::Sql& stops, double feet) {
    auto* chain = new maplink::MapChain(link);
    MeasureToStops request(desk.ctx, students, stops, feet);
    request.addTo(*chain);
    // A failed request gives no value at all, which a caller can tell from an answered request
    // with an empty list.
    if (!request.answer(test::runToEnd(*chain)).answered()) {
        return std::nullopt;
    }
    return request.lines();
}

using test::studentOnWindow;

// Answers every question Yes, except the offer to suggest a run, which would only tell.
class YesButNoSuggestion final : public sys::MessageSink {
public:
    // Takes over as the message sink for its own lifetime and puts the previous one back at the
    // end. Objects like this must therefore end in the reverse order of their creation, as locals
    // in nested blocks do.
    YesButNoSuggestion() : m_previous(sys::setMessageSink(this)) {}
    ~YesButNoSuggestion() override { sys::setMessageSink(m_previous); }
    sys::Answer show(const sys::Message& message) override {
        return message.title == QLatin1String("Suggest Run") ? sys::Answer::No : sys::Answer::Yes;
    }

private:
    sys::MessageSink* m_previous;
};

QString firstSchool(db::Connection& routing) {
    // The order makes every call, and so every test, work on the same school.
    return routing.scalar(db::Sql("SELECT SCHOOL FROM SCHOOL ORDER BY SCHOOL LIMIT 1")).toString();
}

// The order of the members matters: the map process and the link both take their address from the
// desk's configuration folder, so the desk is built first. Destruction runs the other way, so the
// link goes before the map and the map before the installation.
class AssignThroughTheMap : public ::testing::Test {
protected:
    MapDesk desk;
    test::MapdeskProcess map{desk.inst->configDir()};
    db::Connection& routing = desk.routing();
    maplink::MapLink link{maplink::mapLinkName(desk.ctx.paths.configDir)};
};

TEST_F(AssignThroughTheMap, RidersGetTheNearestStopsAlongTheStreetsAndTheCountsFollow) {
    ASSERT_TRUE(map.ready());
    // The counts must agree before the test begins, or a later difference would say nothing about
    // the assignment.
    ASSERT_EQ(countDrift(routing), QStringList());
    const QString school = firstSchool(routing);
    const StopAssignment request = schoolAssignment(routing, school, "AM");
    // Keeps the demo's own seats before they are cleared; they are the yardstick for the map's
    // choice below.
    const QHash<qint64, qint64> demo = tripStops(routing, request.trips);
    ASSERT_GT(demo.size(), 5);
    for (auto it = demo.cbegin(); it != demo.cend(); ++it) {
        // Goes through setTripStop and not plain SQL, because each stop's count has to go down
        // together with its trip. The check after the loop shows that it did.
        setTripStop(routing, {it.key(), 1, "AM"}, std::nullopt, "2026-01-01 00:00:00");
    }
    ASSERT_EQ(countDrift(routing), QStringList());

    const AssignOutcome outcome = assign(desk, link, request);
    ASSERT_EQ(outcome.status, AssignStatus::Assigned) << outcome.errorText.toStdString();
    EXPECT_TRUE(outcome.lastAssignResult());
    // Every rider had a stop in the demo and lost it above, so the number assigned must equal the
    // number of riders.
    EXPECT_EQ(outcome.assigned, demo.size());
    EXPECT_EQ(countDrift(routing), QStringList());
    // The demo seats riders at the lattice corner nearest as the crow flies; along the streets the
    // stop the map chose is never farther than that one.
    const QHash<qint64, qint64> after = tripStops(routing, request.trips);
    int same = 0;
    for (auto it = demo.cbegin(); it != demo.cend(); ++it) {
        if (after.value(it.key()) == it.value()) {
            ++same;
            continue;
        }
        // Just riders whose stop changed are measured, each against the old and the new stop. This
        // query too is rendered, as the map runs it.
        const db::Sql student(
            db::Sql("SELECT INT_STUID, ADDRESSID, XPOS, YPOS FROM STU_ADDR WHERE INT_STUID = ? "
                    "AND PLACEKIND = 'ELIGIBLE'",
                    {it.key()})
                .render());
        // Measures one rider to one stop, with a reach of 100000 feet so that the limit does not
        // decide the result. A missing answer, line or stop becomes 1e12, so a chosen stop without
        // a measurement loses against a measured one.
        auto feetTo = [&](qint64 stop) {
            const auto lines =
                measure(desk, link, student,
                        db::Sql(db::Sql("SELECT * FROM STOP WHERE INT_STOPID = ?", {stop}).render()), 100000);
            return lines && !lines->empty() && lines->front().stopId ? lines->front().feet : 1e12;
        };
        EXPECT_LE(feetTo(after.value(it.key())), feetTo(it.value())) << "student " << it.key();
    }
    // At least eight in ten riders must be back on their demo stop: of 40 riders, 32. Multiplying
    // both sides keeps the comparison in whole numbers.
    EXPECT_GE(same * 10, demo.size() * 8);

    // A second run changes nothing: every trip already has its stop.
    const AssignOutcome again = assign(desk, link, request);
    EXPECT_EQ(again.status, AssignStatus::Assigned);
    // The number counts trips that were changed, not riders who have a stop, so an unchanged
    // result gives 0 and still the status Assigned.
    EXPECT_EQ(again.assigned, 0);
}

TEST_F(AssignThroughTheMap, NoStopInReachTakesUpdatableTripsOffTheirStopsAndFails) {
    ASSERT_TRUE(map.ready());
    StopAssignment request = schoolAssignment(routing, firstSchool(routing), "AM");
    const QHash<qint64, qint64> demo = tripStops(routing, request.trips);
    // A QHash has no fixed order, so this is just some rider; the test needs one and does not care
    // which.
    const qint64 kept = demo.keyBegin().base().key();
    // With UPDATE_STOP at 0 the trip may not be changed, so this rider must keep the stop although
    // none is in reach.
    routing.execute(db::Sql(
        "UPDATE STU_ADDR_RIDEKIND SET UPDATE_STOP = 0 WHERE INT_STUID = ? AND RIDEKIND = 'AM'", {kept}));
    request.distanceFeet = 0;  // finds no stop
    const AssignOutcome outcome = assign(desk, link, request);
    EXPECT_EQ(outcome.status, AssignStatus::SomeWithoutStop);
    EXPECT_FALSE(outcome.lastAssignResult());
    // Everyone but the locked rider loses a stop: of 40 riders, 39.
    EXPECT_EQ(outcome.removed, demo.size() - 1);
    const QHash<qint64, qint64> after = tripStops(routing, request.trips);
    EXPECT_EQ(after.value(kept), demo.value(kept));
    EXPECT_EQ(countDrift(routing), QStringList());
}

TEST_F(AssignThroughTheMap, ClosedStreetsHoldForOneAssignmentOnly) {
    ASSERT_TRUE(map.ready());
    StopAssignment request = schoolAssignment(routing, firstSchool(routing), "AM");
    // Every street closed: nobody reaches a stop but along the street it lives on.
    const QDir folder(desk.inst->folder(install::Folder::Map));
    QString closed;
    for (const QString& name : folder.entryList({QStringLiteral("*.shp")})) {
        // Files named as district or walking boundaries by an age tier are passed over, and what
        // remains is taken as the street file. The leading % lets the stored value carry a folder
        // before the name.
        const bool boundary =
            routing
                .scalar(db::Sql("SELECT COUNT(*) FROM AGETIER WHERE GIS_DISTRICTBNDRYFILENAME LIKE ? "
                                "OR GIS_WALKBNDRYFILENAME LIKE ?",
                                {u'%' + name, u'%' + name}))
                .toInt() > 0;
        if (!boundary) {
            closed = folder.filePath(name);
        }
    }
    // Stops here if no street file was found, since a blank name would close nothing.
    ASSERT_FALSE(closed.isEmpty());
    request.closedStreetFile = closed;
    const AssignOutcome closedOutcome = assign(desk, link, request);
    EXPECT_EQ(closedOutcome.status, AssignStatus::SomeWithoutStop) << closedOutcome.errorText.toStdString();
    EXPECT_GT(closedOutcome.removed, 0);
    // The link and the map are the same as before, so closures left over from the first request
    // would show here as riders without a stop.
    request.closedStreetFile = QStringLiteral("  ");  // blank: none
    const AssignOutcome open = assign(desk, link, request);
    EXPECT_EQ(open.status, AssignStatus::Assigned);
    // If 10 riders lost their stop and 3 more were moved to one on their own street, up to 13
    // trips change back, so the number may exceed those removed.
    EXPECT_GE(open.assigned, closedOutcome.removed);  // also those moved to a stop on their own street
    EXPECT_EQ(countDrift(routing), QStringList());
}

TEST_F(AssignThroughTheMap, FailedOrCancelledRequestsChangeNoStudent) {
    ASSERT_TRUE(map.ready());
    StopAssignment request = schoolAssignment(routing, firstSchool(routing), "AM");
    // The AM trips start without stops, so even an assignment that gave riders their old stops
    // would show as a change. The counts are cleared in the next statement to match.
    routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL WHERE RIDEKIND = 'AM'"));
    routing.execute(db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 0 WHERE RIDEKIND = 'AM'"));
    const QStringList before = allTrips(routing);

    // The map refuses an unreadable closed-street file: nothing runs on the old layers.
    request.closedStreetFile = QStringLiteral("/nowhere/closed.shp");
    AssignOutcome outcome = assign(desk, link, request);
    EXPECT_EQ(outcome.status, AssignStatus::Failed);
    EXPECT_EQ(allTrips(routing), before);
    // Cleared so that each later failure has its own cause and not this file.
    request.closedStreetFile.clear();

    // A refused layer (SQL the map cannot run) ends the request before AssignStop.
    StopAssignment broken = request;
    // A copy is spoiled, so the original request stays usable for the cancels and the final run.
    broken.stops = db::Sql("SELECT STOP.* FROM STOP WHERE STOP.INT_STOPID > 0 AND STOP.NOSUCHCOLUMN = 1");
    outcome = assign(desk, link, broken);
    EXPECT_EQ(outcome.status, AssignStatus::Failed);
    EXPECT_EQ(allTrips(routing), before);

    // Cancel at each of the three waits.
    for (int at = 0; at < 3; ++at) {
        // The values 0, 1 and 2 stop the request at the students' layer, the stops' layer and the
        // assignment itself. Even the last must leave the trips as they were.
        outcome = assign(desk, link, request, at);
        EXPECT_EQ(outcome.status, AssignStatus::Cancelled) << at;
        EXPECT_EQ(allTrips(routing), before) << at;
    }

    // No map at all.
    maplink::MapLink nowhere(maplink::mapLinkName(desk.inst->configDir() + QStringLiteral("/elsewhere")));
    outcome = assign(desk, nowhere, request);
    EXPECT_EQ(outcome.status, AssignStatus::Failed);
    EXPECT_EQ(outcome.errorNumber, ErrMapNotRunning);
    EXPECT_EQ(allTrips(routing), before);

    // And the next request starts afresh.
    outcome = assign(desk, link, request);
    // The same request over the same link succeeds, so neither the refusals nor the cancels have
    // left the map or the link in a state that blocks later work.
    EXPECT_EQ(outcome.status, AssignStatus::Assigned);
    EXPECT_NE(allTrips(routing), before);
}

TEST_F(AssignThroughTheMap, DistanceToSchoolAlongTheStreets) {
    ASSERT_TRUE(map.ready());
    const QString school = firstSchool(routing);
    const qint64 stuId =
        routing.scalar(db::Sql("SELECT MIN(INT_STUID) FROM STUDENT WHERE SCHOOL = ?", {school})).toLongLong();
    // A second address far away is never measured.
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, XPOS, YPOS) SELECT INT_STUID, 2, "
                "'DOWNLOAD', XPOS + 1, YPOS + 1 FROM STU_ADDR WHERE INT_STUID = ?",
                {stuId}));
    // 99 marks a distance not yet measured. It lies outside the range accepted below, so a value
    // left unwritten cannot pass for a result.
    routing.execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = 99 WHERE SCHOOL = ?", {school}));
    const DistanceOutcome one = distToSchoolSingle(desk.ctx, stuId, school);
    ASSERT_TRUE(one.succeeded()) << one.errorText.toStdString();
    EXPECT_GT(one.miles, 0.0);
    EXPECT_LT(one.miles, 25.0);
    // The distance returned and the one stored with the student must be the same.
    EXPECT_DOUBLE_EQ(
        routing.scalar(db::Sql("SELECT DISTSCHOOL FROM STUDENT WHERE INT_STUID = ?", {stuId})).toDouble(),
        one.miles);

    // Measures the whole school, the student from above included, with the query handed over as
    // rendered text.
    const BatchDistanceOutcome all = distToSchool(
        desk.ctx,
        db::Sql("SELECT STUDENT.*, STU_ADDR.* FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = "
                "STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND STUDENT.SCHOOL = ?",
                {school})
            .render());
    EXPECT_TRUE(all.failedSchools.empty());
    EXPECT_TRUE(all.lastAssignResult);
    EXPECT_GT(all.measured, 0);
    // The batch must reach the same distance for this student as the single request did.
    EXPECT_DOUBLE_EQ(
        routing.scalar(db::Sql("SELECT DISTSCHOOL FROM STUDENT WHERE INT_STUID = ?", {stuId})).toDouble(),
        one.miles);
    // No rider of the school may still carry the mark, so the batch has written every one of them.
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT COUNT(*) FROM STUDENT WHERE SCHOOL = ? AND DISTSCHOOL = 99", {school}))
            .toInt(),
        0);

    // A failed request writes nothing: here, no map listens where this installation's would.
    routing.execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = 7 WHERE INT_STUID = ?", {stuId}));
    // exchange() sets a folder for which no map runs and returns the real one. It is put back
    // right after the call, so the rest of the test works with the proper folder again.
    const QString configDir = std::exchange(desk.ctx.paths.configDir, desk.inst->configDir() + "/elsewhere");
    const DistanceOutcome failed = distToSchoolSingle(desk.ctx, stuId, school);
    desk.ctx.paths.configDir = configDir;
    EXPECT_EQ(failed.errorNumber, ErrMapNotRunning);
    EXPECT_TRUE(desk.messages.sawText("ArcView is not open."));
    // The 7 written before the call is still there, so the failure did not replace it with 0 or
    // another value.
    EXPECT_EQ(
        routing.scalar(db::Sql("SELECT DISTSCHOOL FROM STUDENT WHERE INT_STUID = ?", {stuId})).toDouble(),
        7.0);
}

TEST_F(AssignThroughTheMap, CountsEqualTheTripsAfterAnyRandomSequence) {
    ASSERT_TRUE(map.ready());
    // A fixed seed repeats the same picks from run to run, and the trace in the loop names seed,
    // step and operation, so a failure can be replayed.
    const unsigned seed = 20261228;
    std::mt19937 random(seed);
    // Gives 0 to n - 1. n must be above zero because it is the divisor, which is why callers check
    // for empty lists or use max(1, ...).
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QStringList schools;
    routing.forEach(db::Sql("SELECT SCHOOL FROM SCHOOL ORDER BY SCHOOL"),
                    [&](const db::Row& r) { schools << r.text("SCHOOL"); });
    const QStringList kinds{QStringLiteral("AM"), QStringLiteral("PM")};
    std::vector<qint64> stops;
    // Stops of every school and trip type are collected, so a pick need not suit the trip it is
    // used for. The trip window's refusals get exercised this way.
    routing.forEach(db::Sql("SELECT DISTINCT INT_STOPID FROM STOP_RIDEKIND"),
                    [&](const db::Row& r) { stops.push_back(r.integer("INT_STOPID")); });
    maplink::MapLink nowhere(maplink::mapLinkName(desk.inst->configDir() + QStringLiteral("/elsewhere")));
    auto randomTrip = [&]() -> std::optional<TripKey> {
        // Picks a trip by its position in a sorted list, so the same number finds the same row.
        // When earlier steps have deleted all trips, max() makes the offset 0, no row is found and
        // the caller skips its step.
        const auto row = routing.firstRow(db::Sql(
            "SELECT INT_STUID, ADDRESSID, RIDEKIND FROM STU_ADDR_RIDEKIND ORDER BY INT_STUID, RIDEKIND LIMIT "
            "1 OFFSET ?",
            {pick(std::max(1, routing.scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND")).toInt()))}));
        if (!row) {
            return std::nullopt;
        }
        return TripKey{row->integer("INT_STUID"), row->integer("ADDRESSID"), row->text("RIDEKIND")};
    };
    const QString now = QStringLiteral("2026-12-28 07:00:00");
    // The trip window wants the full row and not the key. Finding none matters, because the window
    // takes an empty value as a new trip.
    auto tripRow = [&](const TripKey& trip) -> std::optional<StudentTripRow> {
        for (const StudentTripRow& row : studentTripRows(routing, trip.stuId)) {
            if (row.addressId == trip.addressId && row.ridekind == trip.ridekind) {
                return row;
            }
        }
        return std::nullopt;
    };
    test::RecordingSearch search;
    for (int step = 0; step < 80; ++step) {
        const int op = pick(11);
        // Drawn in each step, also for operations that do not use it, as is the snapshot of the
        // trips that the cancelled and refused requests are compared with.
        StopAssignment request = schoolAssignment(routing, schools[pick(schools.size())], kinds[pick(2)]);
        const QStringList before = allTrips(routing);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " op " << op);
        switch (op) {
            case 0: {  // an assignment, sometimes with nothing in reach
                // 0 finds no stop, 400 feet may leave out some riders, and the last is the
                // school's own distance. Riders without a stop are thus a normal outcome here, and
                // just Failed is an error.
                const double distances[] = {0.0, 400.0, request.distanceFeet};
                request.distanceFeet = distances[pick(3)];
                const AssignOutcome outcome = assign(desk, link, request);
                EXPECT_NE(outcome.status, AssignStatus::Failed) << outcome.errorText.toStdString();
                break;
            }
            case 1: {  // a stop chosen by hand, or none
                if (const auto trip = randomTrip()) {
                    setTripStop(
                        routing, *trip,
                        pick(4) == 0 ? std::nullopt : std::optional<qint64>(stops[pick(stops.size())]), now);
                }
                break;
            }
            case 2: {  // a trip deleted
                if (const auto trip = randomTrip()) {
                    // A deleted trip must also leave its stop's count, or the check after the step
                    // finds one passenger too many.
                    deleteTrip(routing, *trip, now);
                }
                break;
            }
            case 3: {  // a cancelled assignment
                const AssignOutcome outcome = assign(desk, link, request, pick(3));
                // Without students or stops the request is settled before the first wait, so the
                // cancel has nothing to act on.
                if (outcome.status != AssignStatus::NoStudents && outcome.status != AssignStatus::NoStops) {
                    EXPECT_EQ(outcome.status, AssignStatus::Cancelled);
                }
                EXPECT_EQ(allTrips(routing), before);
                break;
            }
            case 4: {  // the map refuses, or is not there
                if (pick(2) == 0) {
                    request.closedStreetFile = QStringLiteral("/nowhere/closed.shp");
                    assign(desk, link, request);
                } else {
                    assign(desk, nowhere, request);
                }
                EXPECT_EQ(allTrips(routing), before);
                break;
            }
            case 5: {  // a trip given back, on a stop of its own
                // Students 1 to 300 are drawn. OR IGNORE leaves an existing trip alone, so the
                // step either brings back a deleted trip or moves one that is still there.
                const qint64 student = 1 + pick(300);
                routing.execute(
                    db::Sql("INSERT OR IGNORE INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) "
                            "VALUES (?, 1, 'AM')",
                            {student}));
                setTripStop(routing, {student, 1, "AM"}, stops[pick(stops.size())], now);
                break;
            }
            case 6: {  // the trip window: a stop typed (refused ones included) or removed, then OK
                const auto trip = randomTrip();
                if (!trip) {
                    // Leaves the switch and not the loop, so the counts are still checked for a
                    // skipped step.
                    break;
                }
                StudentTripWindow w(desk.ctx, studentOnWindow(routing, trip->stuId), tripRow(*trip));
                if (!w.loaded()) {
                    break;
                }
                // One time in three the trip is removed, otherwise a stop is typed and confirmed.
                if (pick(3) == 0) {
                    w.cmdRemove_Click();
                } else {
                    w.findChild<QLineEdit*>(QStringLiteral("txtSTOPID"))
                        ->setText(QString::number(stops[pick(stops.size())]));
                    // Setting the text moves no focus, so the handler that takes in the typed stop
                    // is called by hand, and before OK.
                    w.txtStopID_LostFocus();
                    w.cmdOK_Click();
                }
                break;
            }
            case 7: {  // a new trip in the trip window, with a stop or with the assignment it offers
                const auto trip = randomTrip();
                if (!trip) {
                    break;
                }
                // A second address, at the first one's place, so that a new trip has somewhere to go.
                routing.execute(db::Sql(
                    "INSERT OR IGNORE INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, CITY, STATE, "
                    "ZIP, "
                    "XPOS, YPOS) SELECT INT_STUID, 2, 'SITTER', ADDR1, CITY, STATE, ZIP, XPOS, YPOS FROM "
                    "STU_ADDR WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'",
                    {trip->stuId}));
                // No trip row is passed, which opens the window for a new trip.
                StudentTripWindow w(desk.ctx, studentOnWindow(routing, trip->stuId), std::nullopt);
                auto* tripTypes = w.findChild<ui::MultiColumnCombo*>(QStringLiteral("lstRidekind"));
                // An empty list would make pick() divide by zero. It can be empty when the student
                // has no trip type left to add.
                if (tripTypes->count() > 0) {
                    tripTypes->setCurrentIndex(pick(tripTypes->count()));
                }
                auto* addresses = w.findChild<ui::MultiColumnCombo*>(QStringLiteral("cmbGEOSTU_ADDR"));
                addresses->setCurrentIndex(pick(std::max(1, addresses->count())));
                // Three times in four a stop is typed; otherwise the field stays empty and OK
                // comes to the assignment that the window offers.
                if (pick(4) != 0) {
                    w.findChild<QLineEdit*>(QStringLiteral("txtSTOPID"))
                        ->setText(QString::number(stops[pick(stops.size())]));
                    w.txtStopID_LostFocus();
                }
                w.cmdOK_Click();
                break;
            }
            case 8: {  // the Stops tab's Delete in the student window
                const auto trip = randomTrip();
                if (!trip) {
                    break;
                }
                // The QPointer notices if the window is destroyed during the click. The delete at
                // the end of the step then gets a null pointer, which C++ allows.
                QPointer<StudentWindow> w =
                    openStudentWindow(desk.ctx, search, StudentWindowOpen::edit(trip->stuId), nullptr);
                ASSERT_FALSE(w.isNull());
                auto* list = w->findChild<ui::MultiColumnList*>(QStringLiteral("lstSTU_ADDR_RIDEKIND"));
                if (list->rowCount() > 0) {
                    const int row = pick(list->rowCount());
                    // The old selection is cleared first, so that Delete works on the picked row
                    // alone.
                    list->clearSelection();
                    list->setCurrentRow(row);
                    list->setSelected(row, true);
                    w->findChild<QPushButton*>(QStringLiteral("cmdDeleteStop"))->click();
                }
                delete w.data();
                break;
            }
            case 9: {  // a home stop for the ELIGIBLE address's trips without a stop
                if (const auto trip = randomTrip()) {
                    if (pick(2) == 0) {
                        setTripStop(routing, *trip, std::nullopt,
                                    now);  // something for the home stop to take
                    }
                    // Answers the questions of the home stop for this block only; the previous
                    // sink is back before the next step.
                    YesButNoSuggestion answers;
                    CreateHomeStop(desk.ctx, studentOnWindow(routing, trip->stuId), nullptr);
                }
                break;
            }
            case 10: {  // the save chain: trips taken off their stops, special-needs trips, the what-if reset
                const auto trip = randomTrip();
                if (!trip) {
                    break;
                }
                const StudentOnWindow s = studentOnWindow(routing, trip->stuId);
                switch (pick(3)) {
                    case 0:
                        takeAddressTripsOffStops(routing, s.intStuId, trip->addressId, now);
                        break;
                    case 1:
                        Add_SPECNEEDS_STUADDRRIDEKIND(
                            desk.ctx, s.intStuId, trip->addressId, s.school,
                            routing.scalar(db::Sql("SELECT AGETIER FROM GRADE WHERE GRADE = ?", {s.grade}))
                                .toString(),
                            nullptr);
                        break;
                    default:
                        resetWhatIfRecord(routing, s.intStuId, now);
                        break;
                }
                break;
            }
        }
        // Work that the step left in the event queue runs first, so its effect on the counts is
        // charged to this step and not to the next.
        QApplication::processEvents();
        // Ends the test at the first difference, because a wrong count would carry over and blame
        // later steps that did nothing wrong.
        ASSERT_EQ(countDrift(routing), QStringList());
    }
}

}  // namespace
}  // namespace zv::students
