// The student map requests under a map that misbehaves: whatever happens during the wait, the wait
// window ends, the program goes on and nothing is written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/maplink/map_link_server.h"
#include "students/map/distance_to_school.h"
#include "students/map/eligibility_window.h"
#include "students/map/geocode_window.h"
#include "students/map/map_wait_window.h"
#include "tests/students/map_desk.h"
#include "tests/support/queries.h"

using namespace zv;
using namespace zv::students;

namespace {

enum class Fault { NeverAnswers, AnswersAfterCancel, MapDies, WindowClosed };

// A student map request: what it writes (for "nothing changed") and how it is started.
struct Caller {
    const char* name;
    std::function<QStringList(test::MapDesk&)> snapshot;
    // The map's full answer to the request, written just before its OK.
    std::function<void(test::MapDesk&)> writeAnswer;
    std::function<void(test::MapDesk&)> run;
};

MapWaitWindow* waitWindow() {
    return qobject_cast<MapWaitWindow*>(QApplication::activeModalWidget());
}

QStringList studentCodes(test::MapDesk& d) {
    return test::rowTexts(d.routing(), QStringLiteral("SELECT INT_STUID, ELIGIBILITY, SCHOOL, CHANGEDBY, "
                                                      "CHANGEDDT FROM STUDENT ORDER BY INT_STUID"));
}

const Caller Geocoding{"geocoding", [](test::MapDesk& d) { return d.snapshot("SCHOOL", "SCHOOL"); },
                       [](test::MapDesk& d) {
                           d.writeProgramFile("Match.txt", "KEY,X,Y,MATCH\r\nE001,1,2,A\r\nE002,3,4,B\r\n");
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
        const QString group =
            d.routing().scalar(db::Sql("SELECT AGETIER FROM AGETIER ORDER BY AGETIER LIMIT 1")).toString();
        const EligibilityOutcome outcome = runEligibilityWindow(
            d.ctx, {db::Sql("SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR "
                            "ON STUDENT.INT_STUID = STU_ADDR.INT_STUID"),
                    {},
                    group});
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
        EXPECT_EQ(outcome.measured, 0);
        EXPECT_FALSE(outcome.failedSchools.empty());
    }};

}  // namespace

TEST(StudentMapWaitFaults, NoFaultOfTheMapHangsCrashesOrWrites) {
    const Caller callers[] = {Geocoding, Eligibility, Distance, BatchDistance};
    const Fault faults[] = {Fault::NeverAnswers, Fault::AnswersAfterCancel, Fault::MapDies,
                            Fault::WindowClosed};
    for (const Caller& caller : callers) {
        for (const Fault fault : faults) {
            SCOPED_TRACE(std::string(caller.name) + " / fault " + std::to_string(static_cast<int>(fault)));
            test::MapDesk desk;
            if (fault == Fault::NeverAnswers) {
                desk.ctx.mapTimeoutMs = 1;  // the bound of every call ends the wait
            }
            std::vector<std::shared_ptr<maplink::MapCall>> held;
            bool cancelSeen = false;
            // The map's scripted moves end with this case: one still queued when the case is over
            // would act on a desk that is gone.
            QObject thisCase;
            desk.startMap();
            desk.answer = [&](const std::shared_ptr<maplink::MapCall>& call) {
                held.push_back(call);  // the map works on and does not answer by itself
                QTimer::singleShot(0, &thisCase, [&, call] {
                    MapWaitWindow* window = waitWindow();
                    switch (fault) {
                        case Fault::NeverAnswers:
                            break;
                        case Fault::AnswersAfterCancel:
                            ASSERT_NE(window, nullptr);
                            window->cmdCancel_Click();
                            cancelSeen = !window->running() || window->isHidden();
                            caller.writeAnswer(desk);
                            call->reply(maplink::MapReply::okay());
                            break;
                        case Fault::MapDies:
                            desk.stopMap();
                            break;
                        case Fault::WindowClosed:
                            ASSERT_NE(window, nullptr);
                            window->close();
                            break;
                    }
                });
            };
            const QStringList before = caller.snapshot(desk);
            caller.run(desk);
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
