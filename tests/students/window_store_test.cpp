// The student window's SQL and the checks of its OK, on a demo installation.

#include <gtest/gtest.h>

#include "installation/layout.h"
#include "students/window/student_record_store.h"
#include "students/window/student_save.h"
#include "tests/support/installation_fixture.h"

namespace zv::students {
namespace {

// The saves take their time from here and not from the system clock, so stamps can be compared as
// text: Now.addDays(2) is stored as 2025-09-04 07:05:00.
const QDateTime Now(QDate(2025, 9, 2), QTime(7, 5, 0));

// GoogleTest constructs the fixture anew for each test, so each test calls demo() and opens a
// connection of its own. The helpers write rows directly with SQL, so the functions under test
// start from a known state.
class StudentStore : public ::testing::Test {
protected:
    std::unique_ptr<test::TempInstallation> inst = test::TempInstallation::demo();
    // Must stay declared after inst: members are built in this order and destroyed in reverse, so
    // the path exists when the database opens and the connection closes before the installation
    // goes.
    std::unique_ptr<db::Connection> routing =
        db::Connection::open(inst->path(install::DatabaseFile::Routing));

    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return routing->scalar(db::Sql(sql, params));
    }
    // The blanks around the texts are deliberate, since the tests expect them trimmed: " Ada " is
    // read back as "Ada". Dates are typed month first, so 9/2/2015 is stored as 2015-09-02. The
    // grade is read from the demo's own GRADE table.
    StudentRecord typed() {
        StudentRecord s;
        s.stuId = QStringLiteral(" S-900 ");
        s.firstName = QStringLiteral(" Ada ");
        s.lastName = QStringLiteral("Byron ");
        s.grade = value("SELECT MIN(GRADE) FROM GRADE").toString();
        s.addr1 = QStringLiteral(" 12 Quarry Rd ");
        s.eligibility = QStringLiteral("ELIGIBLE");
        s.birthDate = QStringLiteral("9/2/2015");
        s.phone = QStringLiteral("(555) 123-4567");
        s.emergPhone = QStringLiteral("(555) 765-4321");
        s.gender = QStringLiteral("F");
        return s;
    }
    // A stop with a row for the trip type, on `run` (or none), holding `students` passengers.
    qint64 stop(const QString& ridekind, const QString& run, int students) {
        routing->execute(
            db::Sql("INSERT INTO STOP (STOPID, ADDR1, STOPTYPE) VALUES ('T1', 'Old Rd', 'REGULAR')"));
        // Read before the next insert, which would put its own key in place of the stop's.
        const qint64 id = routing->lastInsertId();
        // An empty run is stored as Null. RUNSEQ 3 and the time are there so that taking the stop
        // off its run has something to clear.
        routing->execute(
            db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, NUM_STUDENTS, RUNSEQ, "
                    "TIME_AT_STOP) VALUES (?, ?, ?, ?, 3, '07:05:00')",
                    {id, ridekind, run.isEmpty() ? QVariant() : QVariant(run), students}));
        return id;
    }
    // A stopId of 0 stores Null, a trip without a stop. NUM_STUDENTS is not touched, so a test
    // must give stop() a count that suits the trips it adds.
    void trip(qint64 stu, qint64 address, const QString& ridekind, qint64 stopId) {
        routing->execute(
            db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) "
                    "VALUES (?, ?, ?, ?)",
                    {stu, address, ridekind, stopId == 0 ? QVariant() : QVariant(stopId)}));
    }
    qint64 count(qint64 stopId, const QString& ridekind) {
        return value("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ?",
                     {stopId, ridekind})
            .toLongLong();
    }
    // Gives the student two addresses, 1 and 2, so that a test can work on the first and see that
    // the second is left alone. There are no trips yet.
    qint64 freshStudent() {
        routing->execute(db::Sql("INSERT INTO STUDENT (STUID, ADDR1) VALUES ('W1', '1 Main St')"));
        const qint64 id = routing->lastInsertId();
        routing->execute(
            db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1) VALUES (?, 1, "
                    "'ELIGIBLE', '1 Main St'), (?, 2, 'OTHER', '2 Side St')",
                    {id, id}));
        return id;
    }
};

TEST_F(StudentStore, ANewStudentWithAGeneratedNumberTakesItsKeyAndItsAuditColumns) {
    StudentSaveState state;  // new: ActiveAtLoad 100
    // The true asks for a generated number: the typed S-900 gives way to the row's own key, which
    // is known only once the row has been inserted.
    const StudentWritten w = saveStudentRow(*routing, typed(), state, true, Now);
    ASSERT_TRUE(w.found);
    EXPECT_EQ(w.stuId, QString::number(w.intStuId));
    const auto row = routing->firstRow(db::Sql("SELECT * FROM STUDENT WHERE INT_STUID = ?", {w.intStuId}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("STUID"), QString::number(w.intStuId)) << "HALVEX never stays";
    EXPECT_EQ(row->text("FIRSTNAME"), "Ada");
    EXPECT_EQ(row->text("ADDR1"), "12 Quarry Rd");
    EXPECT_EQ(row->text("BIRTHDATE"), "2015-09-02");
    EXPECT_EQ(row->text("CREATEDBY"), "USER");
    EXPECT_EQ(row->text("CREATEDDT"), "2025-09-02 07:05:00");
    // The 100 in ActiveAtLoad equals neither 0 nor 1, so the ticked box of a new student counts as
    // a change and gets its stamp.
    EXPECT_EQ(row->text("STATUSCHGDT"), "2025-09-02 07:05:00") << "the first save writes ACTIVE";
    EXPECT_TRUE(row->isNull("SCHOOL")) << "no school stores Null";
    EXPECT_EQ(row->text("GENDER"), "F");
    EXPECT_FALSE(w.homeStopNewlyAsked);
}

// Emptied dates and phones store Null; an untouched active box keeps its stamp; neither gender
// option keeps the stored gender; hidden user fields are neither written nor cleared.
TEST_F(StudentStore, AnEditedStudentStoresWhatTheWindowShows) {
    StudentSaveState state;
    const StudentWritten first = saveStudentRow(*routing, typed(), state, false, Now);
    // Written past the window: USER1 will be hidden and has to survive, although the record to be
    // saved holds no value for it; USER2 will be shown and replaced.
    routing->execute(
        db::Sql("UPDATE STUDENT SET USER1 = 'kept', USER2 = 'old' WHERE INT_STUID = ?", {first.intStuId}));
    StudentRecord s = typed();
    s.intStuId = first.intStuId;
    s.birthDate = QStringLiteral("  ");
    s.phone.clear();
    s.emergPhone = QStringLiteral(" ");
    s.gender.clear();
    s.homeStop = true;
    s.user[1] = QStringLiteral(" new ");
    s.userDate[0] = QStringLiteral("10/1/2025");
    state.isNew = false;
    // Equal to the ticked box, so this save sees no change of status. It runs a day later than the
    // first one, so a wrongly renewed stamp would show.
    state.activeAtLoad = 1;
    // The arrays count from 0 and the columns from 1: the true at index 1 shows USER2, and the one
    // at index 0 below shows USERDT1.
    state.userShown = {false, true, false, false, false};
    state.userDateShown = {true, false};
    const StudentWritten w = saveStudentRow(*routing, s, state, false, Now.addDays(1));
    const auto row = routing->firstRow(db::Sql("SELECT * FROM STUDENT WHERE INT_STUID = ?", {w.intStuId}));
    EXPECT_TRUE(row->isNull("BIRTHDATE"));
    EXPECT_TRUE(row->isNull("PHONE"));
    EXPECT_TRUE(row->isNull("EMERGPHONE"));
    EXPECT_EQ(row->text("GENDER"), "F");
    EXPECT_EQ(row->text("STATUSCHGDT"), "2025-09-02 07:05:00");
    EXPECT_EQ(row->text("USER1"), "kept");
    EXPECT_EQ(row->text("USER2"), "new");
    EXPECT_EQ(row->text("USERDT1"), "2025-10-01");
    EXPECT_TRUE(w.homeStopNewlyAsked);
    // USER2 comes first, then USERDT1. The date is reported as it was typed, 10/1/2025, while the
    // row holds 2025-10-01. The ASSERT keeps the indexes below in range.
    ASSERT_EQ(w.changedUserValues.size(), 2u);
    EXPECT_EQ(w.changedUserValues[0].field, "USER2");
    EXPECT_EQ(w.changedUserValues[1].value, "10/1/2025");

    // The active box unticked against what was loaded writes ACTIVE and a new stamp.
    s.active = false;
    saveStudentRow(*routing, s, state, false, Now.addDays(2));
    // The two columns are joined without a separator: "0" for inactive, then the stamp "2025-09-04
    // 07:05:00".
    EXPECT_EQ(value("SELECT ACTIVE || STATUSCHGDT FROM STUDENT WHERE INT_STUID = ?", {w.intStuId}).toString(),
              "02025-09-04 07:05:00");

    // A student deleted meanwhile is not written again.
    routing->execute(db::Sql("DELETE FROM STUDENT WHERE INT_STUID = ?", {w.intStuId}));
    // The record still carries its old key. The save must answer that nothing was found, and the
    // count below shows that it did not insert the row again either.
    EXPECT_FALSE(saveStudentRow(*routing, s, state, false, Now).found);
    EXPECT_EQ(value("SELECT COUNT(*) FROM STUDENT WHERE INT_STUID = ?", {w.intStuId}).toInt(), 0);
}

TEST(StudentChecks, TheFieldChecksRunInTheirOrder) {
    struct Case {
        QString addr1, lastName, firstName, grade, birthDate, userDate;
        const char* control;
    };
    // Each faulty row is right up to the field it names. The first has every field wrong and must
    // still name the address; the second also lacks first name and grade, yet names the last name.
    const Case cases[] = {
        {" ", "", "", "", "x", "x", "txtADDR1"},
        {"1 A St", " ", "", "", "", "", "txtLASTNAME"},
        {"1 A St", "B", "", "", "", "", "txtFIRSTNAME"},
        {"1 A St", "B", "C", "", "", "", "cmbGRADE"},
        {"1 A St", "B", "C", "05", "31/31/2020", "", "BIRTHDATE"},
        {"1 A St", "B", "C", "05", "", "soon", "USERDT2"},
        {"1 A St", "B", "C", "05", "9/2/2015", "", nullptr},
    };
    for (const Case& c : cases) {
        StudentRecord s;
        s.addr1 = c.addr1;
        s.lastName = c.lastName;
        s.firstName = c.firstName;
        s.grade = c.grade;
        s.birthDate = c.birthDate;
        s.userDate[1] = c.userDate;
        // Only the second user date is shown, which is why the cases fill userDate[1] and expect
        // USERDT2.
        const auto problem = checkStudentFields(s, {false, true});
        if (c.control == nullptr) {
            EXPECT_FALSE(problem) << problem->control.toStdString();
        } else {
            // Also guards the next line, which reads through the optional result.
            ASSERT_TRUE(problem) << c.control;
            EXPECT_EQ(problem->control, c.control);
        }
    }
    // A hidden user date is not checked.
    StudentRecord s;
    // Fills the four required fields, so that only the unreadable date could still be refused.
    s.addr1 = s.lastName = s.firstName = s.grade = QStringLiteral("x");
    s.userDate[0] = QStringLiteral("never");
    EXPECT_FALSE(checkStudentFields(s, {false, false}));
}

// The numbers are the student's own key and the key of the student already holding the number, 0
// for nobody. A result means refusal, so EXPECT_FALSE stands for an accepted number.
TEST(StudentChecks, ANumberIsUniqueAmongStudents) {
    EXPECT_FALSE(checkStudentNumber(true, 0, 0));
    EXPECT_TRUE(checkStudentNumber(true, 0, 7));
    EXPECT_FALSE(checkStudentNumber(false, 7, 7)) << "its own number";
    EXPECT_TRUE(checkStudentNumber(false, 7, 8));
}

TEST_F(StudentStore, ASpecialNeedIsHeldOnce) {
    EXPECT_TRUE(addStudentCareflag(*routing, 5, QStringLiteral("WC")));
    // Blanks and case make no new code: " wc " is WC again, so nothing is added and the list keeps
    // the first spelling.
    EXPECT_FALSE(addStudentCareflag(*routing, 5, QStringLiteral(" wc ")));
    EXPECT_EQ(studentCareflags(*routing, 5), std::vector<QString>{"WC"});
    removeStudentCareflag(*routing, 5, QStringLiteral("WC"));
    EXPECT_TRUE(studentCareflags(*routing, 5).empty());
}

// A home stop that only this student uses moves and may leave its run, which is traced again
// either way; a stop that another student uses stays where it is.
TEST_F(StudentStore, HomeStopLinesTellWhichStopsOthersUse) {
    const qint64 stu = freshStudent();
    const QString run = value("SELECT MIN(RUN) FROM RUN").toString();
    const qint64 own = stop(QStringLiteral("AM"), run, 1);
    const qint64 shared = stop(QStringLiteral("PM"), QString(), 2);
    trip(stu, 1, QStringLiteral("AM"), own);
    trip(stu, 1, QStringLiteral("PM"), shared);
    // Student 1 is the second passenger that makes the PM stop a shared one.
    trip(1, 1, QStringLiteral("PM"), shared);
    // Clears the mark on all runs, so that the 1 read at the end must come from the calls below.
    routing->execute(db::Sql("UPDATE RUN SET REGENERATE = 0"));

    const auto lines = homeStopLines(*routing, stu, 1);
    ASSERT_EQ(lines.size(), 2u);
    // The order of the lines is not relied on; each is picked by its stop's key.
    const auto ownLine = lines[0].intStopId == own ? lines[0] : lines[1];
    const auto sharedLine = lines[0].intStopId == own ? lines[1] : lines[0];
    EXPECT_FALSE(ownLine.usedByOthers);
    EXPECT_EQ(ownLine.run, run);
    EXPECT_TRUE(sharedLine.usedByOthers);

    moveStop(*routing, own, {" 9 New Rd ", "", "Town", "ST", "12345", "", QPointF(1.5, 2.5)});
    // Takes the key of the STOP_RIDEKIND row, not the stop's, so only this trip type leaves the
    // run. RUNSEQ goes from 3 to 0, and the run and time become Null.
    takeStopTripTypeOffRun(*routing, ownLine.stopRidekindId, ownLine.run);
    EXPECT_EQ(value("SELECT ADDR1 || '|' || XPOS FROM STOP WHERE INT_STOPID = ?", {own}).toString(),
              "9 New Rd|1.5");
    const auto sr =
        routing->firstRow(db::Sql("SELECT * FROM STOP_RIDEKIND WHERE ID = ?", {ownLine.stopRidekindId}));
    EXPECT_TRUE(sr->isNull("RUN"));
    EXPECT_TRUE(sr->isNull("TIME_AT_STOP"));
    EXPECT_EQ(sr->integer("RUNSEQ"), 0);
    EXPECT_EQ(sr->integer("NUM_STUDENTS"), 1) << "its count stays";
    EXPECT_EQ(value("SELECT REGENERATE FROM RUN WHERE RUN = ?", {run}).toInt(), 1);
}

// Yes to "stops already assigned" and the what-if reset lower each count once, never below 0.
TEST_F(StudentStore, TakingTripsOffTheirStopsKeepsTheCounts) {
    const qint64 stu = freshStudent();
    const qint64 a = stop(QStringLiteral("AM"), QString(), 3);
    const qint64 b = stop(QStringLiteral("PM"), QString(), 0);
    trip(stu, 1, QStringLiteral("AM"), a);
    trip(stu, 1, QStringLiteral("PM"), b);
    trip(stu, 2, QStringLiteral("AM"), a);
    EXPECT_TRUE(studentHasAssignedStops(*routing, stu));

    // Answers the number of trips taken off, here AM and PM of address 1. Stop a falls from 3 to
    // 2, as its other trip belongs to address 2; stop b stays at 0 and does not become -1.
    EXPECT_EQ(takeAddressTripsOffStops(*routing, stu, 1, QStringLiteral("2025-09-02 07:05:00")), 2);
    EXPECT_EQ(count(a, QStringLiteral("AM")), 2);
    EXPECT_EQ(count(b, QStringLiteral("PM")), 0);
    EXPECT_EQ(
        value("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND coalesce(INT_STOPID, 0) <> 0",
              {stu})
            .toInt(),
        1)
        << "the other address keeps its stop";

    // Gives the reset a school to clear and an eligibility to replace.
    routing->execute(
        db::Sql("UPDATE STUDENT SET SCHOOL = 'X', ELIGIBILITY = 'ELIGIBLE' WHERE INT_STUID = ?", {stu}));
    resetWhatIfRecord(*routing, stu, QStringLiteral("2025-09-02 07:05:00"));
    // Only the trip of address 2 still had a stop, so the count falls from 2 to 1; the trips taken
    // off before are not counted down again.
    EXPECT_EQ(count(a, QStringLiteral("AM")), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {stu}).toInt(), 0);
    const StudentCodes codes = readStudentCodes(*routing, stu);
    EXPECT_TRUE(codes.school.isEmpty());
    EXPECT_EQ(codes.eligibility, "OUT_DISTRICT");
    EXPECT_FALSE(studentHasAssignedStops(*routing, stu));
}

}  // namespace
}  // namespace zv::students
