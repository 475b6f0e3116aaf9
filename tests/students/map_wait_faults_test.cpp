// The student map requests under a map that misbehaves: whatever happens during the wait, the wait
// window ends, the program goes on and nothing is written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/maplink/map_link_server.h"
#include "platform/ui/controls.h"
#include "students/map/distance_to_school.h"
#include "students/map/eligibility_window.h"
#include "students/map/geocode_window.h"
#include "students/map/map_wait_window.h"
#include "students/search/student_program.h"
#include "students/search/student_search_window.h"
#include "students/trips/student_trip_window.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_queries.h"
#include "tests/students/map_desk.h"
#include "tests/students/trips_fixture.h"
#include "tests/support/queries.h"

using namespace zv;
using namespace zv::students;

namespace {

// The ways a wait can go wrong, one for each branch of the switch in the test. A failure's trace
// shows the position in this list, counted from 0, so "fault 2" is MapDies.
enum class Fault { NeverAnswers, AnswersAfterCancel, MapDies, WindowClosed };

// A student map request: what it writes (for "nothing changed") and how it is started.
struct Caller {
    const char* name;
    // Taken before and after the run and compared as a whole, so its query needs a fixed row
    // order.
    std::function<QStringList(test::MapDesk&)> snapshot;
    // The map's full answer to the request, written just before its OK.
    std::function<void(test::MapDesk&)> writeAnswer;
    // Returns only when the request is over, and holds the caller's own checks of the outcome.
    std::function<void(test::MapDesk&)> run;
    // The request that the map holds; those before it are answered at once. Empty: the first.
    QString heldScript = {};
};

// Null when no modal window is open or when the open one is of another type, so it serves both to
// find the wait window and to show that it has gone.
MapWaitWindow* waitWindow() {
    return qobject_cast<MapWaitWindow*>(QApplication::activeModalWidget());
}

// The change marks are read along with the codes, so a write that stamps them shows even where it
// leaves the codes as they were.
QStringList studentCodes(test::MapDesk& d) {
    return test::rowTexts(d.routing(), QStringLiteral("SELECT INT_STUID, ELIGIBILITY, SCHOOL, CHANGEDBY, "
                                                      "CHANGEDDT FROM STUDENT ORDER BY INT_STUID"));
}

const Caller Geocoding{"geocoding", [](test::MapDesk& d) { return d.snapshot("SCHOOL", "SCHOOL"); },
                       [](test::MapDesk& d) {
                           // A complete answer with new positions, such as 1,2 for E001: if it
                           // were taken in after the cancel, the snapshot would differ.
                           d.writeProgramFile("Match.txt", "KEY,X,Y,MATCH\r\nE001,1,2,A\r\nE002,3,4,B\r\n");
                           // The done flag follows the result file, so that whoever sees the flag
                           // finds the result complete.
                           d.writeProgramFile("GeoDone.txt", "Done\r\n");
                       },
                       [](test::MapDesk& d) {
                           runGeocodeWindow(d.ctx, db::Sql("SELECT * FROM SCHOOL ORDER BY SCHOOL"),
                                            GeocodeTheme::Schools);
                       }};

const Caller Eligibility{
    "eligibility", studentCodes,
    [](test::MapDesk& d) {
        // Every student found outside the district.
        d.writeProgramFile("BndryRes.txt", "");
        d.writeProgramFile("BndryDone.txt", "Done\r\n");
    },
    [](test::MapDesk& d) {
        // Any tier will do; the sort makes the choice the same in each run.
        const QString group =
            d.routing().scalar(db::Sql("SELECT AGETIER FROM AGETIER ORDER BY AGETIER LIMIT 1")).toString();
        const EligibilityOutcome outcome = runEligibilityWindow(
            d.ctx, {db::Sql("SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR "
                            "ON STUDENT.INT_STUID = STU_ADDR.INT_STUID"),
                    {},
                    group});
        // The snapshot covers only the STUDENT table, so the outcome has to tell that no
        // enrollment was written.
        EXPECT_FALSE(outcome.success());
        EXPECT_FALSE(outcome.enrollmentWritten);
    }};

QStringList distances(test::MapDesk& d) {
    return test::rowTexts(d.routing(), QStringLiteral("SELECT INT_STUID, DISTSCHOOL FROM STUDENT ORDER BY "
                                                      "INT_STUID"));
}

// The map's measure of every student: 5280 feet to a stop.
void writeDistances(test::MapDesk& d) {
    QByteArray lines = "INT_STUID,ADDRESSID,INT_STOPID,FEET\r\n";
    for (const QString& id : test::rowTexts(d.routing(), QStringLiteral("SELECT INT_STUID FROM STUDENT"))) {
        // Student 7, for example, gets "7,1,1,5280". Address and stop are fixed at 1, since only
        // the distance is compared afterwards.
        lines += id.toUtf8() + ",1,1,5280\r\n";
    }
    d.writeProgramFile("AsgnRes.txt", lines);
    d.writeProgramFile("AsgnDone.txt", "Done\r\n");
}

// A located student of a school that has its school stop.
const char* const MeasurableStudent =
    "SELECT STUDENT.INT_STUID, STUDENT.SCHOOL FROM STUDENT INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = "
    "STUDENT.INT_STUID AND STU_ADDR.PLACEKIND = 'ELIGIBLE' INNER JOIN STOP ON STOP.SCHOOL = STUDENT.SCHOOL "
    "AND STOP.STOPTYPE = 'SCHOOL' WHERE coalesce(STU_ADDR.XPOS, 0) <> 0 ORDER BY STUDENT.INT_STUID LIMIT 1";

const Caller Distance{
    "distance", distances, writeDistances, [](test::MapDesk& d) {
        const auto student = d.routing().firstRow(db::Sql(MeasurableStudent));
        // Leaves only this lambda, not the test. The desk then sees no request, and the check on
        // held calls fails as well for each fault but NeverAnswers.
        ASSERT_TRUE(student.has_value());
        EXPECT_FALSE(
            distToSchoolSingle(d.ctx, student->integer("INT_STUID"), student->text("SCHOOL")).succeeded());
    }};

const Caller BatchDistance{
    "batch distance", distances, writeDistances, [](test::MapDesk& d) {
        const BatchDistanceOutcome outcome = distToSchool(
            d.ctx, QStringLiteral("SELECT STUDENT.*, STU_ADDR.* FROM STUDENT INNER JOIN STU_ADDR ON "
                                  "STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = "
                                  "'ELIGIBLE'"));
        // A failed batch must name the schools it could not measure, besides counting no student
        // as measured.
        EXPECT_EQ(outcome.measured, 0);
        EXPECT_FALSE(outcome.failedSchools.empty());
    }};

// The trips and the stops' counts.
QStringList tripsAndCounts(test::MapDesk& d) {
    // Trips and counts are joined into one list, so a single comparison catches a moved trip as
    // well as a count changed without one.
    return test::rowTexts(d.routing(),
                          QStringLiteral("SELECT INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID FROM "
                                         "STU_ADDR_RIDEKIND ORDER BY INT_STUID, ADDRESSID, RIDEKIND")) +
           test::rowTexts(d.routing(),
                          QStringLiteral("SELECT ID, NUM_STUDENTS FROM STOP_RIDEKIND ORDER BY ID"));
}

// Every student point at one stop, which would move every updatable trip.
void writeAssignAnswer(test::MapDesk& d) {
    const QString stop = d.routing().scalar(db::Sql("SELECT MAX(INT_STOPID) FROM STOP_RIDEKIND")).toString();
    QStringList lines{QStringLiteral("INT_STUID,ADDRESSID,INT_STOPID,FEET")};
    // DISTINCT because an address can have trips of several kinds, while the answer has one line
    // per student and address. With 40 as the highest stop, address 1 of student 7 gives
    // "7,1,40,10".
    d.routing().forEach(
        db::Sql("SELECT DISTINCT INT_STUID, ADDRESSID FROM STU_ADDR_RIDEKIND"), [&](const db::Row& r) {
            lines << QStringLiteral("%1,%2,%3,10").arg(r.text("INT_STUID"), r.text("ADDRESSID"), stop);
        });
    d.writeProgramFile("AsgnRes.txt", lines.join(u"\r\n").toUtf8() + "\r\n");
    d.writeProgramFile("AsgnDone.txt", "Done\r\n");
}

// A student with trips at a located address 1.
qint64 rider(test::MapDesk& d) {
    // The comparisons with 0 also drop rows whose position is NULL, as SQL does not count NULL <>
    // 0 as true. MIN settles on one student, the same for the call and for the row lookups in the
    // other callers.
    return d.routing()
        .scalar(db::Sql("SELECT MIN(T.INT_STUID) FROM STU_ADDR_RIDEKIND AS T INNER JOIN STU_ADDR AS A ON "
                        "A.INT_STUID = T.INT_STUID AND A.ADDRESSID = T.ADDRESSID WHERE T.ADDRESSID = 1 AND "
                        "T.RIDEKIND = 'AM' AND A.XPOS <> 0 AND A.YPOS <> 0"))
        .toLongLong();
}

// Address 1 is the one rider() vouches for. Requests with a script other than AssignStop get an OK
// at once, so the fault strikes the assignment itself and not a step before it.
const Caller StudentAssignment{
    "the student window's assignment", tripsAndCounts, writeAssignAnswer,
    [](test::MapDesk& d) { EXPECT_FALSE(AssignStops(d.ctx, rider(d), 1, nullptr)); },
    QStringLiteral("AssignStop")};

const Caller TripWindowAssignment{"the trip window's Auto Assign Stop", tripsAndCounts, writeAssignAnswer,
                                  [](test::MapDesk& d) {
                                      const qint64 stu = rider(d);
                                      std::optional<StudentTripRow> trip;
                                      // Looks for the same trip that rider() selects by, AM at
                                      // address 1, so a row is expected here.
                                      for (const StudentTripRow& row : studentTripRows(d.routing(), stu)) {
                                          if (row.addressId == 1 && row.ridekind == QLatin1String("AM")) {
                                              trip = row;
                                          }
                                      }
                                      ASSERT_TRUE(trip);
                                      StudentTripWindow window(d.ctx, test::studentOnWindow(d.routing(), stu),
                                                               trip);
                                      window.cmdAutoAssignStop_Click();
                                      EXPECT_FALSE(window.stored());
                                  },
                                  QStringLiteral("AssignStop")};

const Caller Suggestion{"the run suggestion", tripsAndCounts, writeAssignAnswer,
                        [](test::MapDesk& d) {
                            const qint64 stu = rider(d);
                            // No run is suggested when the assignment fails. In Qt a null QString
                            // equals an empty one, so either passes.
                            EXPECT_EQ(SuggestRun(d.ctx, "AM", studentTripSelection(stu, 1, "AM"),
                                                 test::studentOnWindow(d.routing(), stu).school),
                                      QString());
                        },
                        QStringLiteral("AssignStop")};

const Caller SearchAssignment{
    "the search's Assign Stops", tripsAndCounts, writeAssignAnswer,
    [](test::MapDesk& d) {
        StudentSearchWindow search(d.ctx, studentSearchActions(d.ctx));
        search.show();
        search.findChild<ui::CheckBox*>(QStringLiteral("chkRIDEKINDS"))->setTickedByCode(true);
        search.cmdSearch_Click();
        search.cmdAssignStops_Click();
        // This text reports success, so it must not appear after a fault. The desk is new for each
        // case, and a message from an earlier case cannot be mistaken for it.
        EXPECT_FALSE(d.messages.sawText(
            QStringLiteral("Stops were assigned to selected students if a stop within the required "
                           "distance for the students' ridekind and school was found.")));
    },
    QStringLiteral("AssignStop")};

}  // namespace

// Runs eight callers against four faults, 32 cases in all. Each case starts the request, lets the
// fault strike during the wait, and then checks that control came back, the wait window is gone
// and the data is as before.
TEST(StudentMapWaitFaults, NoFaultOfTheMapHangsCrashesOrWrites) {
    const Caller callers[] = {Geocoding,         Eligibility,          Distance,   BatchDistance,
                              StudentAssignment, TripWindowAssignment, Suggestion, SearchAssignment};
    const Fault faults[] = {Fault::NeverAnswers, Fault::AnswersAfterCancel, Fault::MapDies,
                            Fault::WindowClosed};
    for (const Caller& caller : callers) {
        for (const Fault fault : faults) {
            SCOPED_TRACE(std::string(caller.name) + " / fault " + std::to_string(static_cast<int>(fault)));
            // A new desk for each case keeps files, messages and a stopped map from reaching the
            // next one.
            test::MapDesk desk;
            if (fault == Fault::NeverAnswers) {
                // Has to be set before the request starts; with 1 ms the wait runs out by itself,
                // and the map need do nothing.
                desk.ctx.mapTimeoutMs = 1;  // the bound of every call ends the wait
            }
            // Keeps the unanswered calls alive until the case ends, and shows afterwards that a
            // request arrived.
            std::vector<std::shared_ptr<maplink::MapCall>> held;
            bool cancelSeen = false;
            // The map's scripted moves end with this case: one still queued when the case is over
            // would act on a desk that is gone.
            QObject thisCase;
            desk.startMap();
            desk.answer = [&](const std::shared_ptr<maplink::MapCall>& call) {
                // An exact comparison, unlike the prefix test in answerGeocoding. An empty
                // heldScript skips it, and then every request is held.
                if (!caller.heldScript.isEmpty() && call->request().script != caller.heldScript) {
                    call->reply(maplink::MapReply::okay());
                    return;
                }
                held.push_back(call);  // the map works on and does not answer by itself
                // The zero timer lets this handler return before the fault strikes from the event
                // loop. The call is captured by value because the parameter is a reference that
                // may not outlast the handler. thisCase is declared after the desk and the flags,
                // so it is destroyed before them and takes a queued move with it.
                QTimer::singleShot(0, &thisCase, [&, call] {
                    // May be null; only the two branches that act on the window insist on it.
                    MapWaitWindow* window = waitWindow();
                    switch (fault) {
                        case Fault::NeverAnswers:
                            break;
                        case Fault::AnswersAfterCancel:
                            ASSERT_NE(window, nullptr);
                            window->cmdCancel_Click();
                            // Read right after the click and before the answer exists, so it can
                            // only reflect the cancel and not the late reply.
                            cancelSeen = !window->running() || window->isHidden();
                            // The late answer is complete, files first and then the OK, so an
                            // unchanged snapshot means that it was ignored and not that it was
                            // lacking.
                            caller.writeAnswer(desk);
                            call->reply(maplink::MapReply::okay());
                            break;
                        case Fault::MapDies:
                            // The held call gets no reply at all; the wait has to end because the
                            // map is gone.
                            desk.stopMap();
                            break;
                        case Fault::WindowClosed:
                            ASSERT_NE(window, nullptr);
                            window->close();
                            // The map finishes late, for a link that is gone, and goes on serving.
                            caller.writeAnswer(desk);
                            call->reply(maplink::MapReply::okay());
                            break;
                    }
                });
            };
            // Taken from the same desk just before the run, so whatever differs later was written
            // by the request.
            const QStringList before = caller.snapshot(desk);
            caller.run(desk);
            // NeverAnswers is left out because its 1 ms can be over before the request gets to the
            // handler.
            if (fault != Fault::NeverAnswers) {
                EXPECT_FALSE(held.empty()) << "the request reached the map";
            }
            EXPECT_EQ(waitWindow(), nullptr) << "the wait window has ended";
            EXPECT_EQ(caller.snapshot(desk), before);
            EXPECT_EQ(desk.endedWith, -1) << "the program goes on";
            if (fault == Fault::AnswersAfterCancel) {
                EXPECT_TRUE(cancelSeen) << "Cancel ends the wait at once";
            }
        }
    }
}
