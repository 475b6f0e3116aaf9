// The eligibility check through the real map on the demo district.

#include <gtest/gtest.h>

#include "students/map/eligibility_window.h"
#include "tests/students/map_desk.h"
#include "tests/support/mapdesk_process.h"

namespace zv::students {
namespace {

using test::MapDesk;

// The inner Sql binds the group and is rendered to plain text, which is then wrapped in a new Sql
// without parameters. The window thus gets a selection that already carries its value in the text.
db::Sql groupSelection(const QString& agetier) {
    return db::Sql(
        db::Sql("SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR ON "
                "STUDENT.INT_STUID = STU_ADDR.INT_STUID INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE "
                "WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND GRADE.AGETIER = ?",
                {agetier})
            .render());
}

// Takes a snapshot by INT_STUID, with code and school joined as "ELIGIBILITY|SCHOOL". One string
// comparison then covers both fields, and the bar marks where the code ends.
QHash<qint64, QString> codes(db::Connection& routing) {
    QHash<qint64, QString> result;
    routing.forEach(db::Sql("SELECT INT_STUID, ELIGIBILITY, SCHOOL FROM STUDENT"), [&](const db::Row& row) {
        result.insert(row.integer("INT_STUID"), row.text("ELIGIBILITY") + u'|' + row.text("SCHOOL"));
    });
    return result;
}

TEST(EligibilityThroughTheMap, WalkersAreExactlyThoseInTheWalkZonesAndTheRestMovesByTheBoundaries) {
    MapDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    db::Connection& routing = desk.routing();
    // Must be read before the updates below, since these values are the expected results for every
    // student from 6 on.
    const QHash<qint64, QString> demo = codes(routing);  // the demo's riders ELIGIBLE, walkers WALKZONE

    // Everybody starts eligible; a few students get a case of their own.
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'ELIGIBLE'"));
    // The update names no PLACEKIND, so it moves every address row of student 1, including the
    // ELIGIBLE one that groupSelection reads.
    routing.execute(db::Sql("UPDATE STU_ADDR SET XPOS = XPOS + 5 WHERE INT_STUID = 1"));  // far outside
    routing.execute(
        db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'OTHER' WHERE INT_STUID = 2"));  // not updatable
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'BOGUS' WHERE INT_STUID = 3"));  // no such code
    routing.execute(db::Sql("UPDATE STUDENT SET SCHOOL = NULL WHERE INT_STUID = 4"));  // takes its school
    // Student 5 is said to go to a school of another grade group: inside none of its boundaries.
    const QString otherSchool =
        routing
            .scalar(db::Sql(
                "SELECT SCHOOL FROM SCHOOL_AGETIER WHERE AGETIER <> (SELECT GRADE.AGETIER FROM STUDENT "
                "INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE WHERE INT_STUID = 5) LIMIT 1"))
            .toString();
    routing.execute(db::Sql("UPDATE STUDENT SET SCHOOL = ? WHERE INT_STUID = 5", {otherSchool}));

    // The list is complete before the first run, so no check is started from inside the forEach
    // callback.
    QStringList groups;
    routing.forEach(db::Sql("SELECT AGETIER FROM AGETIER ORDER BY AGETIER"),
                    [&](const db::Row& row) { groups << row.text("AGETIER"); });
    ASSERT_FALSE(groups.isEmpty());
    for (const QString& group : groups) {
        // Here the check is made by group: the second field stays empty and the third names the
        // group. The grade checks in the last test fill the second field and leave the third
        // empty.
        const EligibilityOutcome outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), {}, group});
        EXPECT_TRUE(outcome.success())
            << group.toStdString() << " " << int(outcome.status) << " " << outcome.errorText.toStdString();
        EXPECT_TRUE(outcome.enrollmentWritten);
    }

    const QHash<qint64, QString> after = codes(routing);
    int walkers = 0;
    for (auto it = demo.cbegin(); it != demo.cend(); ++it) {
        // Students 1 to 5 got cases of their own above and are checked one by one after the loop.
        if (it.key() <= 5) {
            continue;
        }
        // A student missing afterwards gives an empty string, which can't equal a demo value
        // because that holds at least the bar. A lost row therefore fails here too.
        EXPECT_EQ(after.value(it.key()).toStdString(), it.value().toStdString()) << "student " << it.key();
        walkers += it.value().startsWith(u"WALKZONE") ? 1 : 0;
    }
    // Everybody was set to ELIGIBLE before the runs. Without a walker in the demo, the loop above
    // could pass though no walk zone had been applied.
    EXPECT_GT(walkers, 0);
    // The bar in the prefix makes the whole code match, not just its beginning. The school behind
    // it is left open for students 1 to 3.
    EXPECT_TRUE(after.value(1).startsWith(u"OUT_DISTRICT|"));
    EXPECT_TRUE(after.value(2).startsWith(u"OTHER|"));
    EXPECT_TRUE(after.value(3).startsWith(u"BOGUS|"));
    EXPECT_EQ(after.value(4), demo.value(4));  // its own school again, ELIGIBLE or WALKZONE as before
    // Compares the whole value: the code changes, but the school that was set by hand stays,
    // unlike the NULL school of student 4, which is filled in.
    EXPECT_EQ(after.value(5), QStringLiteral("OUT_SCHOOL|") + otherSchool);
    EXPECT_EQ(routing.scalar(db::Sql("SELECT CHANGEDBY FROM STUDENT WHERE INT_STUID = 1")).toString(),
              QStringLiteral("ELIGIBILITYCHK"));
}

// Points one group's walk zone at a path that doesn't exist and blanks all codes. The run must
// fail at the walk zone, yet leave behind what the enrollment step wrote.
TEST(EligibilityThroughTheMap, AMissingWalkZoneKeepsTheEnrollmentResultsAndFails) {
    MapDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    db::Connection& routing = desk.routing();
    const QString group =
        routing.scalar(db::Sql("SELECT AGETIER FROM AGETIER ORDER BY AGETIER LIMIT 1")).toString();
    routing.execute(
        db::Sql("UPDATE AGETIER SET GIS_WALKBNDRYFILENAME = '/nowhere/walk.shp' WHERE AGETIER = ?", {group}));
    // Starting from NULL makes the enrollment result visible: a code found afterwards must have
    // been written by this run.
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = NULL"));
    const EligibilityOutcome outcome = runEligibilityWindow(desk.ctx, {groupSelection(group), {}, group});
    EXPECT_EQ(outcome.status, EligibilityStatus::WalkZoneFileMissing);
    EXPECT_FALSE(outcome.success());
    EXPECT_TRUE(outcome.enrollmentWritten);  // the student window reloads its fields
    EXPECT_EQ(outcome.file, QStringLiteral("/nowhere/walk.shp"));
    // Counts just the group that was checked, because the other groups are not in the selection
    // and may stay NULL. Unlike groupSelection, it does not join STU_ADDR, so it also covers
    // students without an ELIGIBLE address.
    const int blank =
        routing
            .scalar(db::Sql("SELECT COUNT(*) FROM STUDENT INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE "
                            "WHERE GRADE.AGETIER = ? AND STUDENT.ELIGIBILITY IS NULL",
                            {group}))
            .toInt();
    EXPECT_EQ(blank, 0);
}

TEST(EligibilityThroughTheMap, TheBatchChecksTheSearchsStudentsOfAGradeAndTheSingleCheckOne) {
    MapDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    db::Connection& routing = desk.routing();
    const QHash<qint64, QString> demo = codes(routing);
    // Grade and school are both read from the student with the lowest INT_STUID, so at least one
    // student has this combination.
    const QString grade =
        routing.scalar(db::Sql("SELECT GRADE FROM STUDENT ORDER BY INT_STUID LIMIT 1")).toString();
    const QString school =
        routing.scalar(db::Sql("SELECT SCHOOL FROM STUDENT ORDER BY INT_STUID LIMIT 1")).toString();
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'ELIGIBLE'"));
    // The search: the students of one school; the batch takes those of the grade.
    const int found = fillSelStu(
        routing,
        db::Sql("SELECT STUDENT.*, STU_ADDR.* FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = "
                "STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND STUDENT.SCHOOL = ?;",
                {school})
            .render());
    ASSERT_GT(found, 0);
    // The selection is given the grade but not the school. The limit to the school comes from the
    // search stored by fillSelStu, which therefore has to run first.
    const EligibilityOutcome outcome =
        runEligibilityWindow(desk.ctx, {batchEligibilitySelection(grade, {}), grade, {}});
    ASSERT_TRUE(outcome.success()) << outcome.errorText.toStdString();
    const QHash<qint64, QString> after = codes(routing);
    int checked = 0;
    routing.forEach(
        db::Sql("SELECT INT_STUID, SCHOOL, GRADE, CHANGEDBY FROM STUDENT"), [&](const db::Row& row) {
            const bool inBatch = row.text("SCHOOL") == school && row.text("GRADE") == grade;
            // Tests both directions: students in the batch must carry the mark and the others must
            // not. This needs demo rows that do not already have ELIGIBILITYCHK in CHANGEDBY.
            EXPECT_EQ(row.text("CHANGEDBY") == "ELIGIBILITYCHK", inBatch) << row.integer("INT_STUID");
            if (inBatch) {
                ++checked;
                EXPECT_EQ(after.value(row.integer("INT_STUID")), demo.value(row.integer("INT_STUID")));
            }
        });
    // With no student in the batch, the comparison with the demo values would never have run.
    EXPECT_GT(checked, 0);

    // One student, by its ELIGIBLE address; a code without a row is not updatable.
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'OUT_DISTRICT' WHERE INT_STUID = 7"));
    EXPECT_TRUE(eligibilityCodeUpdatable(routing, "OUT_DISTRICT"));
    // A blank code counts as updatable, so a student without a code can still be checked.
    EXPECT_TRUE(eligibilityCodeUpdatable(routing, " "));
    // OTHER and BOGUS are the codes that students 2 and 3 keep in the first test; this is the rule
    // that protects them.
    EXPECT_FALSE(eligibilityCodeUpdatable(routing, "OTHER"));
    EXPECT_FALSE(eligibilityCodeUpdatable(routing, "BOGUS"));
    const QString gradeOf7 =
        routing.scalar(db::Sql("SELECT GRADE FROM STUDENT WHERE INT_STUID = 7")).toString();
    // Student 7 starts from OUT_DISTRICT, which is updatable and differs from the demo's ELIGIBLE
    // and WALKZONE. Getting the demo value back therefore proves that the single check wrote it.
    ASSERT_TRUE(runEligibilityWindow(desk.ctx, {studentEligibilitySelection(7, 1), gradeOf7, {}}).success());
    EXPECT_EQ(codes(routing).value(7), demo.value(7));
}

}  // namespace
}  // namespace zv::students
