// The search window's "Assign Stops" through the real map: trip mode first, one request a group,
// and its end messages.

#include <gtest/gtest.h>

#include "students/trips/search_assign_stops.h"
#include "students/trips/student_trips.h"
#include "tests/students/trips_fixture.h"

namespace zv::students {
namespace {

const QString SelectList = QStringLiteral(
    "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
    "MAIN_ADDR, "
    "STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, STU_ADDR.ADDRESSID, "
    "STU_ADDR.PLACEKIND, STU_ADDR.XPOS, STU_ADDR.YPOS");

// The search's query in trip mode, and in plain mode, for the students of one school.
db::Sql tripSearch(const QString& school) {
    return db::Sql(
        SelectList +
            QStringLiteral(
                ", GRADE.AGETIER, STU_ADDR_RIDEKIND.RIDEKIND, STU_ADDR_RIDEKIND.INT_STOPID, STOP.STOPID, "
                "QRY_STOPRUNROUTE.TIME_AT_STOP, QRY_STOPRUNROUTE.RUN FROM STUDENT INNER JOIN STU_ADDR ON "
                "STUDENT.INT_STUID = STU_ADDR.INT_STUID INNER JOIN STU_ADDR_RIDEKIND ON STU_ADDR.INT_STUID = "
                "STU_ADDR_RIDEKIND.INT_STUID AND STU_ADDR.ADDRESSID = STU_ADDR_RIDEKIND.ADDRESSID LEFT JOIN "
                "STOP ON STU_ADDR_RIDEKIND.INT_STOPID = STOP.INT_STOPID LEFT JOIN QRY_STOPRUNROUTE ON "
                "STU_ADDR_RIDEKIND.INT_STOPID = QRY_STOPRUNROUTE.INT_STOPID AND STU_ADDR_RIDEKIND.RIDEKIND = "
                "QRY_STOPRUNROUTE.RIDEKIND INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE WHERE "
                "(STUDENT.SCHOOL = ?) ORDER By STUDENT.LASTNAME"),
        {school});
}
db::Sql plainSearch(const QString& school) {
    return db::Sql(
        SelectList + QStringLiteral(" FROM (STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = "
                                    "STU_ADDR.INT_STUID) WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND "
                                    "(STUDENT.SCHOOL = ?)"),
        {school});
}

class SearchAssign : public ::testing::Test {
protected:
    // Takes every AM and PM trip of the school's students off its stop.
    void clearSchool() {
        routing.forEach(
            db::Sql("SELECT T.INT_STUID, T.ADDRESSID, T.RIDEKIND FROM STU_ADDR_RIDEKIND AS T INNER JOIN "
                    "STUDENT AS S ON S.INT_STUID = T.INT_STUID WHERE S.SCHOOL = ?",
                    {school}),
            [&](const db::Row& r) {
                trips.push_back({r.integer("INT_STUID"), r.integer("ADDRESSID"), r.text("RIDEKIND")});
            });
        for (const TripKey& trip : trips) {
            t.clearStop(trip);
        }
    }
    int withStop() {
        int n = 0;
        for (const TripKey& trip : trips) {
            n += t.stopOf(trip) > 0 ? 1 : 0;
        }
        return n;
    }

    test::TripsOnTheMap t;
    db::Connection& routing = t.routing;
    QString school = t.schoolOf(t.rider());
    std::vector<TripKey> trips;
};

TEST_F(SearchAssign, APlainSearchIsSwitchedToTripsAndEveryGroupIsAssigned) {
    test::MapdeskProcess map(t.desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    clearSchool();
    ASSERT_FALSE(isTripModeSearch(routing, plainSearch(school)));
    ASSERT_TRUE(isTripModeSearch(routing, tripSearch(school)));
    int searched = 0;
    int refreshed = 0;
    QStringList status;
    SearchAssignmentHooks hooks;
    hooks.refreshSearch = [&] { ++refreshed; };
    hooks.status = [&](const QString& text, const QColor&) { status << text; };
    assignStopsForSearch(
        t.desk.ctx, plainSearch(school),
        [&]() -> std::optional<db::Sql> {
            ++searched;
            return tripSearch(school);
        },
        nullptr, hooks);
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(refreshed, 1);
    ASSERT_FALSE(t.desk.messages.shown().empty());
    EXPECT_EQ(t.desk.messages.shown().back().title, "Assignment Complete");
    EXPECT_EQ(withStop(), static_cast<int>(trips.size()));
    EXPECT_EQ(t.countDrift(), QStringList());
    EXPECT_TRUE(status.contains("Sending students for " + school + " and AM to the map..."));
    EXPECT_TRUE(status.contains("Sending stops for " + school + " and PM to the map..."));
    EXPECT_TRUE(status.contains(QString()));  // hidden after each group
    // SelStu holds the trips with all their columns.
    EXPECT_EQ(routing.scalar(db::Sql("SELECT COUNT(*) FROM SelStu WHERE RIDEKIND IS NULL OR AGETIER IS NULL"))
                  .toInt(),
              0);
}

// A write of the PM groups that fails: their trips, or a run check of theirs (after the trips, the
// counts and that run's warnings were written).
struct GroupFault {
    const char* trigger;
    const char* message;
};

class SearchAssignFault : public SearchAssign, public ::testing::WithParamInterface<GroupFault> {};

TEST_P(SearchAssignFault, AGroupWhoseWriteFailsEndsTheBatchAndKeepsTheGroupsBefore) {
    test::MapdeskProcess map(t.desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    clearSchool();
    // An old passenger warning on each PM run, which a check of the run replaces.
    const char* const PmRuns = "(SELECT RUN FROM STOP_RIDEKIND WHERE RIDEKIND = 'PM' AND RUN IS NOT NULL)";
    routing.execute(db::Sql(QStringLiteral("INSERT INTO RUNWARNING (RUN, WarningType, WarningDateTime, "
                                           "WarningText) SELECT DISTINCT RUN, 'PASSENGERS', "
                                           "'2020-01-06T07:00:00', 'old' FROM %1")
                                .arg(PmRuns)));
    const auto pmChecks = [&] {
        QStringList rows;
        routing.forEach(
            db::Sql(QStringLiteral("SELECT RUN, TOTAL_STUDENTS FROM RUN WHERE RUN IN %1 UNION ALL "
                                   "SELECT RUN || WarningDateTime, WarningText FROM RUNWARNING WHERE "
                                   "RUN IN %1 ORDER BY 1, 2")
                        .arg(PmRuns)),
            [&](const db::Row& r) { rows << r.textAt(0) + u'=' + r.textAt(1); });
        return rows;
    };
    const QStringList pmBefore = pmChecks();
    ASSERT_TRUE(pmBefore.join(u' ').contains(QStringLiteral("=old")));
    // The groups come by trip type: AM before PM.
    routing.execute(db::Sql(GetParam().trigger));
    int refreshed = 0;
    assignStopsForSearch(t.desk.ctx, tripSearch(school), {}, nullptr, {[&] { ++refreshed; }, {}});
    routing.execute(db::Sql("DROP TRIGGER NO_PM"));
    int am = 0;
    for (const TripKey& trip : trips) {
        if (trip.ridekind == "AM") {
            ++am;
            EXPECT_GT(t.stopOf(trip), 0);
        } else {
            EXPECT_EQ(t.stopOf(trip), 0);
        }
    }
    ASSERT_GT(am, 0);
    ASSERT_LT(am, static_cast<int>(trips.size()));
    EXPECT_EQ(t.countDrift(), QStringList());  // the PM counts were undone with their trips
    EXPECT_EQ(pmChecks(), pmBefore);           // and so were the PM runs' warnings
    ASSERT_GE(t.desk.messages.shown().size(), 2u);
    const auto& shown = t.desk.messages.shown();
    EXPECT_TRUE(shown[shown.size() - 2].text.contains(GetParam().message))
        << shown[shown.size() - 2].text.toStdString();
    EXPECT_EQ(shown.back().title, "Error Assigning Stops");
    EXPECT_EQ(refreshed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    TripsOrRunChecks, SearchAssignFault,
    ::testing::Values(GroupFault{"CREATE TRIGGER NO_PM BEFORE UPDATE OF INT_STOPID ON STU_ADDR_RIDEKIND WHEN "
                                 "NEW.RIDEKIND = 'PM' BEGIN SELECT RAISE(ABORT, 'PM trips are locked'); END",
                                 "PM trips are locked"},
                      // The check's last write: the run's warnings are replaced by then.
                      GroupFault{
                          "CREATE TRIGGER NO_PM BEFORE UPDATE OF TOTAL_STUDENTS ON RUN WHEN NEW.RUN IN "
                          "(SELECT RUN FROM STOP_RIDEKIND WHERE RIDEKIND = 'PM') BEGIN SELECT "
                          "RAISE(ABORT, 'PM runs are locked'); END",
                          "PM runs are locked"}));

TEST_F(SearchAssign, IneligibleStudentsAreNotAssigned) {
    test::MapdeskProcess map(t.desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    clearSchool();
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'WALKZONE' WHERE SCHOOL = ?", {school}));
    assignStopsForSearch(t.desk.ctx, tripSearch(school), {}, nullptr);
    EXPECT_EQ(withStop(), 0);
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Assignment Complete");
}

TEST_F(SearchAssign, NothingToAssignOrNoMapSaysSo) {
    // The forced search finds nothing: nothing is assigned, whatever the kept query was.
    assignStopsForSearch(
        t.desk.ctx, plainSearch(school), [] { return std::optional<db::Sql>(); }, nullptr);
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Select Students");

    // No map: the map's message, then the error instead of "Assignment Complete"; nothing changed.
    clearSchool();
    t.desk.messages.clear();
    const QStringList before = t.allTrips();
    int refreshed = 0;
    assignStopsForSearch(t.desk.ctx, tripSearch(school), {}, nullptr, {[&] { ++refreshed; }, {}});
    ASSERT_EQ(t.desk.messages.shown().size(), 2u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Unable to find ArcView");
    EXPECT_EQ(t.desk.messages.shown()[1].title, "Error Assigning Stops");
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(t.allTrips(), before);
}

}  // namespace
}  // namespace zv::students
