// The eligibility and assignment windows through the real map: Cancel, the messages, the run checks.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <memory>

#include "students/map/assign_stop_window.h"
#include "students/map/eligibility_window.h"
#include "tests/students/map_desk.h"
#include "tests/support/mapdesk_process.h"

namespace zv::students {
namespace {

using test::MapDesk;

// The inner query binds the age tier, render() turns it into plain text, and the outer Sql takes
// that text with no arguments of its own. The window therefore receives a finished statement and
// needs no value handed over beside it.
db::Sql groupSelection(const QString& agetier) {
    return db::Sql(
        db::Sql("SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR ON "
                "STUDENT.INT_STUID = STU_ADDR.INT_STUID INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE "
                "WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND GRADE.AGETIER = ?",
                {agetier})
            .render());
}

// Takes a snapshot with one line per student, such as "12|ELIGIBLE|LINC|name". The fixed order by
// INT_STUID lets two snapshots be compared as whole lists, and CHANGEDBY is included so that a
// write which leaves the code alone but changes that column still shows.
QStringList codes(db::Connection& routing) {
    QStringList rows;
    routing.forEach(
        db::Sql("SELECT INT_STUID, ELIGIBILITY, SCHOOL, CHANGEDBY FROM STUDENT ORDER BY INT_STUID"),
        [&](const db::Row& row) {
            rows << row.text("INT_STUID") + u'|' + row.text("ELIGIBILITY") + u'|' + row.text("SCHOOL") +
                        u'|' + row.text("CHANGEDBY");
        });
    return rows;
}

class MapWindows : public ::testing::Test {
protected:
    // The observers are set through free functions and so outlast the fixture. One left in place
    // would run in the next test's window, with captures that may be gone by then.
    void TearDown() override {
        setEligibilityWindowObserver({});
        setAssignStopWindowObserver({});
    }
    MapDesk desk;
    // Declared after desk because it needs the desk's configuration directory. Members are
    // destroyed in reverse order, so the map program is stopped before its installation goes. The
    // pointer lets a test end the program early with reset().
    std::unique_ptr<test::MapdeskProcess> map =
        std::make_unique<test::MapdeskProcess>(desk.inst->configDir());
    db::Connection& routing = desk.routing();
    // Takes the first age tier in sort order, so the tests do not depend on a particular name. It
    // reads through routing and must stay declared below it.
    QString group =
        routing.scalar(db::Sql("SELECT AGETIER FROM AGETIER ORDER BY AGETIER LIMIT 1")).toString();
};

TEST_F(MapWindows, CancelInTheEligibilityWindowChangesNoStudent) {
    ASSERT_TRUE(map->ready());
    // Gives all students one known code, so the snapshot taken next starts from the same state
    // whatever the test data held.
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'ELIGIBLE'"));
    const QStringList before = codes(routing);
    setEligibilityWindowObserver([](EligibilityWindow& window) {
        EXPECT_TRUE(window.isVisible());
        // The observer only queues the click. The zero timer fires once an event loop runs again,
        // and by then the check is expected to be under way. With the window as context object,
        // the timer is dropped if the window is destroyed first.
        QTimer::singleShot(0, &window, [&window] {
            EXPECT_TRUE(window.running());
            window.findChild<QPushButton*>("cmdCancel")->click();
        });
    });
    const EligibilityOutcome outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), {}, group});
    EXPECT_EQ(outcome.status, EligibilityStatus::Cancelled);
    EXPECT_FALSE(outcome.enrollmentWritten);
    EXPECT_TRUE(desk.messages.sawText("User stopped Boundry checking process."));
    EXPECT_EQ(codes(routing), before);

    // The next check starts afresh.
    setEligibilityWindowObserver({});
    // The observer had to be removed first, or it would press Cancel in this run too. The request
    // is the same as before, so success here shows that the cancelled state was not kept.
    EXPECT_TRUE(runEligibilityWindow(desk.ctx, {groupSelection(group), {}, group}).success());
}

TEST_F(MapWindows, TheEligibilityWindowNamesWhatIsMissing) {
    ASSERT_TRUE(map->ready());
    // The stored value is one full path, while the message names file and folder apart: "walk.shp"
    // and "/nowhere/zones/", with the final slash kept.
    routing.execute(db::Sql(
        "UPDATE AGETIER SET GIS_WALKBNDRYFILENAME = '/nowhere/zones/walk.shp' WHERE AGETIER = ?", {group}));
    EligibilityOutcome outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), {}, group});
    EXPECT_EQ(outcome.status, EligibilityStatus::WalkZoneFileMissing);
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "No Boundry Found");
    EXPECT_TRUE(
        desk.messages.sawText("boundary file walk.shp exists and resides in the path /nowhere/zones/."));

    // Without this, sawText could be satisfied by a message from the case before.
    desk.messages.clear();
    // The second field is a grade and the third an age tier. With the age tier empty the boundary
    // row is sought by grade, and the message says "grade 99". The next case fills only the age
    // tier and gets the "agetier" wording.
    outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), "99", {}});  // no such grade
    EXPECT_EQ(outcome.status, EligibilityStatus::NoBoundaryRow);
    EXPECT_TRUE(desk.messages.sawText("Oops, no boundry was found for the grade 99"));

    desk.messages.clear();
    outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), {}, "NOGROUP"});
    EXPECT_EQ(outcome.status, EligibilityStatus::NoBoundaryRow);
    EXPECT_TRUE(desk.messages.sawText("Oops, no boundry was found for the agetier NOGROUP"));

    desk.messages.clear();
    // The walk zone path set above still points nowhere, yet the expected status is
    // NoEnrollmentFile. A missing district file name is thus reported ahead of a walk zone file
    // that cannot be found.
    routing.execute(
        db::Sql("UPDATE AGETIER SET GIS_DISTRICTBNDRYFILENAME = NULL WHERE AGETIER = ?", {group}));
    outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), {}, group});
    EXPECT_EQ(outcome.status, EligibilityStatus::NoEnrollmentFile);
    EXPECT_TRUE(desk.messages.sawText("Please provide the path and name of the boundry"));
}

TEST_F(MapWindows, TheAssignmentWindowShowsTheRunChecksOfTheRunsWhoseCountsRose) {
    ASSERT_TRUE(map->ready());
    routing.execute(db::Sql("UPDATE DISTRICT SET CHECKRUNNUMPASS = 1"));
    // With every size at 1 and no overfill allowed, a run with two passengers is already over its
    // limit, so ordinary test data is enough to raise warnings.
    desk.ctx.connection(Database::Trip)
        .execute(db::Sql("UPDATE FLEETKIND SET HIGH = 1, MEDIUM = 1, LOW = 1, HIGHOVERFILL = 0, "
                         "MEDIUMOVERFILL = 0, LOWOVERFILL = 0"));
    const QString school =
        routing.scalar(db::Sql("SELECT SCHOOL FROM SCHOOL ORDER BY SCHOOL LIMIT 1")).toString();
    // Students lose their morning stops and the stop counts go to zero together. The assignment
    // then starts from a consistent empty state, and each student placed raises a count, which is
    // what brings a run up for checking.
    routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL WHERE RIDEKIND = 'AM'"));
    routing.execute(db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 0 WHERE RIDEKIND = 'AM'"));
    StopAssignment request;
    request.students =
        db::Sql(db::Sql("SELECT STUDENT.INT_STUID, STU_ADDR.ADDRESSID, STU_ADDR.XPOS, STU_ADDR.YPOS FROM "
                        "STUDENT INNER JOIN "
                        "STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE STUDENT.SCHOOL = ? AND "
                        "STUDENT.ELIGIBILITY = 'ELIGIBLE'",
                        {school})
                    .render());
    request.stops =
        db::Sql(db::Sql("SELECT STOP.* FROM STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID = "
                        "STOP_RIDEKIND.INT_STOPID WHERE STOP_RIDEKIND.RIDEKIND = 'AM' AND STOP.SCHOOL = ? "
                        "AND STOP.STOPTYPE = 'REGULAR'",
                        {school})
                    .render());
    // Unlike the two selections above, this one keeps its argument bound and is not rendered to
    // text first.
    request.trips = db::Sql(
        "SELECT T.* FROM STU_ADDR_RIDEKIND AS T INNER JOIN STUDENT ON T.INT_STUID = STUDENT.INT_STUID "
        "WHERE STUDENT.SCHOOL = ? AND T.RIDEKIND = 'AM'",
        {school});
    request.distanceFeet = 5000;
    const AssignOutcome outcome = runAssignStopWindow(desk.ctx, request);
    ASSERT_EQ(outcome.status, AssignStatus::Assigned) << outcome.errorText.toStdString();
    // This has to be an ASSERT, because the first message is read by index below. Each warning in
    // the outcome is expected to have been shown as one message.
    ASSERT_FALSE(outcome.runWarnings.empty());
    EXPECT_EQ(desk.messages.shown().size(), outcome.runWarnings.size());
    EXPECT_EQ(desk.messages.shown()[0].title, "Run Has Too Many Passengers");
    EXPECT_TRUE(desk.messages.shown()[0].text.startsWith("Run: "));
    // The warnings are stored as well as shown, so the table must hold passenger rows after the
    // run.
    EXPECT_GT(
        routing.scalar(db::Sql("SELECT COUNT(*) FROM RUNWARNING WHERE WarningType = 'PASSENGERS'")).toInt(),
        0);

    // Without a map: its message once, and nothing changes.
    desk.messages.clear();
    // Clears the stops assigned by the first run. The count of zero at the end then proves that
    // the failed call assigned no one.
    routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL WHERE RIDEKIND = 'AM'"));
    // The destructor waits for the program to end, so the next call, made with the same request,
    // meets no running map.
    map.reset();
    const AssignOutcome failed = runAssignStopWindow(desk.ctx, request);
    EXPECT_EQ(failed.status, AssignStatus::Failed);
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Unable to find ArcView");
    EXPECT_EQ(routing
                  .scalar(db::Sql(
                      "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE RIDEKIND = 'AM' AND INT_STOPID > 0"))
                  .toInt(),
              0);
}

}  // namespace
}  // namespace zv::students
