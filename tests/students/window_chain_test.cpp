// What follows the student row in OK: the ELIGIBLE address and its map steps, the home stop's move,
// the default trips and stops, the what-if record. Without the map where the district never asks
// it; with the real Mapdesk for the whole road of a new student.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/maplink/map_link_name.h"
#include "platform/maplink/map_link_server.h"
#include "platform/maplink/map_reply.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "students/window/student_window_frame.h"
#include "tests/students/window_desk.h"
#include "tests/support/mapdesk_process.h"

namespace zv::students {
namespace {

using test::StudentDesk;

qint64 curbToCurbStudent(StudentDesk& desk) {
    desk.routing().execute(db::Sql(
        "INSERT INTO STUDENT (STUID, FIRSTNAME, LASTNAME, GRADE, SCHOOL, ADDR1, ZIP, ELIGIBILITY, HOME_STOP) "
        "SELECT 'H-1', 'Cy', 'Home', GRADE, SCHOOL, '1 Main St', '12345', 'ELIGIBLE', 1 FROM STUDENT "
        "WHERE SCHOOL IS NOT NULL AND ELIGIBILITY = 'ELIGIBLE' LIMIT 1"));
    const qint64 id = desk.routing().lastInsertId();
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ZIP, XPOS, YPOS) "
                "VALUES (?, 1, 'ELIGIBLE', '1 Main St', '12345', 5, 6)",
                {id}));
    return id;
}

qint64 stopAt(StudentDesk& desk, const QString& addr1, const QString& ridekind, const QVariant& run) {
    desk.routing().execute(
        db::Sql("INSERT INTO STOP (STOPID, ADDR1, STOPTYPE, XPOS, YPOS) VALUES (?, ?, 'REGULAR', 5, 6)",
                {addr1, addr1}));
    const qint64 id = desk.routing().lastInsertId();
    desk.routing().execute(db::Sql(
        "INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, NUM_STUDENTS, RUNSEQ) VALUES (?, ?, ?, 1, 2)",
        {id, ridekind, run}));
    return id;
}

void typeNewStudent(StudentDesk& desk, StudentWindow& w, const QString& addr1) {
    desk.type(&w, "txtSTUID", "N-1");
    desk.type(&w, "txtFIRSTNAME", "Nia");
    desk.type(&w, "txtLASTNAME", "New");
    desk.type(&w, "txtADDR1", addr1);
    w.findChild<ui::MultiColumnCombo*>("cmbGRADE")
        ->setValue(desk.value("SELECT MIN(GRADE) FROM GRADE").toString());
}

// With the district's switch at "N" a typed address is never located: the new student is outside
// the district, gets no trips, and is selected in the search list under its number.
TEST(StudentSaveChain, ANewStudentNeverLocatedIsOutsideTheDistrict) {
    StudentDesk desk;
    desk.setMapSwitch("N");
    qint64 id = 0;
    desk.newStudent([&](StudentWindow& w) {
        typeNewStudent(desk, w, "77 Nowhere Ln");
        desk.click(&w, "cmdOK");
        id = w.intStuId();
        EXPECT_FALSE(w.isNew());
        EXPECT_FALSE(w.addrChanged());
        EXPECT_EQ(desk.text(&w, "cmbELIGIBILITY"), "OUT_DISTRICT");
        EXPECT_FALSE(desk.ticked(&w, "chkGEOCODED"));
        EXPECT_FALSE(desk.text(&w, "txtCREATEDDT").trimmed().isEmpty()) << "the record activity shows";
        EXPECT_TRUE(desk.enabled(&w, "cmdAddStop"));
    });
    ASSERT_NE(id, 0);
    EXPECT_EQ(desk.value("SELECT ELIGIBILITY FROM STUDENT WHERE INT_STUID = ?", {id}).toString(),
              "OUT_DISTRICT");
    EXPECT_EQ(desk.value("SELECT ADDR1 FROM STU_ADDR WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'", {id})
                  .toString(),
              "77 Nowhere Ln");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id}), 0);
    EXPECT_FALSE(desk.messages.sawText("Student has been saved."));
    EXPECT_EQ(desk.search.selected, std::vector<QString>{"N-1"});
    EXPECT_EQ(desk.search.refreshed, 1);
    EXPECT_EQ(desk.endedWith, -1);
}

// A save that changes only the other address lines runs no map step, but the ELIGIBLE row takes
// them, so that a later geocoding uses the right zip; a map pick is stored once and then forgotten.
TEST(StudentSaveChain, TheOtherAddressLinesAndAPickReachTheEligibleRow) {
    StudentDesk desk;
    desk.setMapSwitch("N");
    const qint64 id = curbToCurbStudent(desk);
    desk.routing().execute(db::Sql("UPDATE STUDENT SET HOME_STOP = 0 WHERE INT_STUID = ?", {id}));
    StudentWindow* w = desk.edit(id);
    desk.type(w, "txtZIP", "54321");
    desk.type(w, "txtCITY", "Lakeside");
    desk.click(w, "cmdOK");
    EXPECT_EQ(w->findChild<QLabel*>("lblStatus")->text(), "Student has been saved.");
    EXPECT_TRUE(desk.messages.shown().empty()) << "no map step runs";
    const auto row = [&](const char* column) {
        return desk.value(QStringLiteral("SELECT %1 FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = 1")
                              .arg(QLatin1String(column)),
                          {id});
    };
    EXPECT_EQ(row("ZIP").toString(), "54321");
    EXPECT_EQ(row("CITY").toString(), "Lakeside");
    EXPECT_EQ(row("ADDR1").toString(), "1 Main St");
    EXPECT_EQ(row("XPOS").toDouble(), 5.0) << "the position stays";

    QGuiApplication::clipboard()->setText(QStringLiteral("9 Picked Rd|1234.5|987.25|"));
    desk.click(w, "Clip");
    desk.messages.clear();
    desk.click(w, "cmdOK");
    EXPECT_EQ(row("ADDR1").toString(), "9 Picked Rd");
    EXPECT_EQ(row("XPOS").toDouble(), 1234.5);
    EXPECT_FALSE(w->pick()) << "the pick was used";
    EXPECT_TRUE(desk.ticked(w, "chkGEOCODED"));

    // A different address typed later in the same window is not stored at the old pick.
    w->findChild<QLineEdit*>("txtADDR1")->setText(QStringLiteral("10 Typed Rd"));
    desk.click(w, "cmdOK");
    EXPECT_EQ(row("ADDR1").toString(), "10 Typed Rd");
    EXPECT_TRUE(row("XPOS").isNull());
    EXPECT_EQ(desk.value("SELECT ELIGIBILITY FROM STUDENT WHERE INT_STUID = ?", {id}).toString(),
              "OUT_DISTRICT");
    EXPECT_EQ(desk.endedWith, -1);
}

// A curb-to-curb student who moves takes its own stop along; Yes takes the stop off its run, No
// keeps it there, and either way the run is traced again; a stop that another student uses stays.
TEST(StudentSaveChain, AHomeStopMovesWithItsStudent) {
    for (const sys::Answer answer : {sys::Answer::Yes, sys::Answer::No}) {
        StudentDesk desk;
        desk.setMapSwitch("N");
        const qint64 id = curbToCurbStudent(desk);
        const QString run = desk.value("SELECT MIN(RUN) FROM RUN").toString();
        const qint64 own = stopAt(desk, "1 Main St", "AM", run);
        const qint64 shared = stopAt(desk, "1 Main St Corner", "PM", QVariant());
        desk.routing().execute(
            db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) "
                    "VALUES (?, 1, 'AM', ?), (?, 1, 'PM', ?), (1, 1, 'PM', ?)",
                    {id, own, id, shared, shared}));
        desk.routing().execute(db::Sql("UPDATE RUN SET REGENERATE = 0"));
        StudentWindow* w = desk.edit(id);
        QGuiApplication::clipboard()->setText(QStringLiteral("20 Moved Rd|100|200|"));
        desk.click(w, "Clip");
        desk.messages.answer(sys::Answer::Ok);  // the distance cannot be measured without the map:
        desk.messages.answer(sys::Answer::Ok);  // it is not running, and no distance
        desk.messages.answer(answer);           // take the home stop off its run?
        desk.messages.answer(sys::Answer::No);  // keep the stops already assigned
        desk.click(w, "cmdOK");

        EXPECT_TRUE(desk.messages.sawText("Run ID: " + run));
        EXPECT_EQ(
            desk.value("SELECT ADDR1 || '|' || CAST(XPOS AS INTEGER) FROM STOP WHERE INT_STOPID = ?", {own})
                .toString(),
            "20 Moved Rd|100");
        EXPECT_EQ(desk.value("SELECT RUN FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {own}).isNull(),
                  answer == sys::Answer::Yes);
        EXPECT_EQ(desk.count("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {own}), 1);
        EXPECT_EQ(desk.count("SELECT REGENERATE FROM RUN WHERE RUN = ?", {run}), 1);
        EXPECT_EQ(desk.value("SELECT ADDR1 FROM STOP WHERE INT_STOPID = ?", {shared}).toString(),
                  "1 Main St Corner");
        EXPECT_TRUE(desk.messages.sawText("Student is currently assigned stops."));
        EXPECT_EQ(desk.count(
                      "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND INT_STOPID IS NOT NULL",
                      {id}),
                  2)
            << "No keeps every stop";
        EXPECT_EQ(desk.endedWith, -1);
    }
}

// Special needs ticked on an edited student give its address the special-needs trips once; a new
// curb-to-curb student picked on the map gets its home stop once, and a second OK makes no other.
TEST(StudentSaveChain, SpecialNeedsTripsAndAHomeStopComeOnce) {
    StudentDesk desk;
    desk.setMapSwitch("N");
    const qint64 id = curbToCurbStudent(desk);
    desk.routing().execute(db::Sql("UPDATE STUDENT SET HOME_STOP = 0 WHERE INT_STUID = ?", {id}));
    StudentWindow* w = desk.edit(id);
    desk.click(w, "chkSPECIAL_NEEDS");
    desk.click(w, "cmdOK");
    const qint64 trips = desk.count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id});
    EXPECT_GT(trips, 0);
    desk.messages.clear();
    desk.click(w, "cmdOK");
    EXPECT_FALSE(desk.messages.sawText("Special Needs trip types can not be added")) << "only once";
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id}), trips);
    w->close();
    QApplication::processEvents();

    const auto school =
        desk.routing().firstRow(db::Sql("SELECT SCHOOL, GRADE FROM STUDENT WHERE INT_STUID = ?", {id}));
    qint64 newId = 0;
    desk.newStudent([&](StudentWindow& n) {
        typeNewStudent(desk, n, "40 Curb Ct");
        n.findChild<ui::MultiColumnCombo*>("cmbGRADE")->setValue(school->text("GRADE"));
        n.findChild<ui::MultiColumnCombo*>("cmbSCHOOL")->setValue(school->text("SCHOOL"));
        desk.click(&n, "chkHOME_STOP");
        QGuiApplication::clipboard()->setText(QStringLiteral("40 Curb Ct|300|400|"));
        desk.click(&n, "Clip");
        desk.click(&n, "cmdOK");
        newId = n.intStuId();
        desk.click(&n, "cmdOK");
        EXPECT_TRUE(desk.ticked(&n, "chkHOME_STOP"));
    });
    ASSERT_NE(newId, 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP WHERE ADDR1 = '40 Curb Ct'"), 1);
    EXPECT_GT(
        desk.count(
            "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND T INNER JOIN STOP ON STOP.INT_STOPID = T.INT_STOPID "
            "WHERE T.INT_STUID = ? AND STOP.ADDR1 = '40 Curb Ct'",
            {newId}),
        0);
    EXPECT_EQ(desk.count("SELECT HOME_STOP FROM STUDENT WHERE INT_STUID = ?", {newId}), 1);
    EXPECT_EQ(desk.endedWith, -1);
}

// The what-if record reports its result and forgets it: no trips, no school, "OUT_DISTRICT".
TEST(StudentSaveChain, TheWhatIfRecordUndoesItself) {
    StudentDesk desk;
    desk.setMapSwitch("N");
    const qint64 id = curbToCurbStudent(desk);
    const qint64 stop = stopAt(desk, "3 Oak St", "AM", QVariant());
    desk.routing().execute(
        db::Sql("UPDATE STUDENT SET STUID = 'TEMPSTU', HOME_STOP = 0 WHERE INT_STUID = ?; ", {id}));
    desk.routing().execute(db::Sql(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES (?, 1, 'AM', ?)",
        {id, stop}));
    StudentWindow* w = desk.edit(id);
    desk.click(w, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("ADDRESS: 1 Main St is found to be ELIGIBLE.  SCHOOL is "));
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id}), 0);
    EXPECT_EQ(desk.count("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {stop}), 0);
    EXPECT_TRUE(desk.value("SELECT SCHOOL FROM STUDENT WHERE INT_STUID = ?", {id}).isNull());
    EXPECT_EQ(desk.text(w, "cmbELIGIBILITY"), "OUT_DISTRICT");
    EXPECT_EQ(desk.text(w, "cmbSCHOOL"), "");
}

// The whole road of a new student through the real map: located, judged, measured, given its
// default trips and the nearest stops, each stop's count raised once.
TEST(StudentSaveChain, ANewStudentIsLocatedJudgedMeasuredAndAssigned) {
    StudentDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    desk.setMapSwitch("");
    const qint64 neighbour = desk.count(
        "SELECT MIN(S.INT_STUID) FROM STUDENT S INNER JOIN STU_ADDR A ON A.INT_STUID = S.INT_STUID AND "
        "A.PLACEKIND = "
        "'ELIGIBLE' WHERE S.ELIGIBILITY = 'ELIGIBLE' AND coalesce(A.XPOS, 0) <> 0 AND EXISTS (SELECT 1 FROM "
        "STU_ADDR_RIDEKIND T WHERE T.INT_STUID = S.INT_STUID AND coalesce(T.INT_STOPID, 0) <> 0)");
    ASSERT_NE(neighbour, 0);
    const auto at =
        desk.routing().firstRow(db::Sql("SELECT S.GRADE, A.ADDR1, A.ZIP FROM STUDENT S INNER JOIN STU_ADDR A "
                                        "ON A.INT_STUID = S.INT_STUID AND "
                                        "A.PLACEKIND = 'ELIGIBLE' WHERE S.INT_STUID = ?",
                                        {neighbour}));
    const qint64 countsBefore = desk.count("SELECT SUM(NUM_STUDENTS) FROM STOP_RIDEKIND");
    qint64 id = 0;
    desk.newStudent([&](StudentWindow& w) {
        typeNewStudent(desk, w, at->text("ADDR1"));
        desk.type(&w, "txtZIP", at->text("ZIP"));
        w.findChild<ui::MultiColumnCombo*>("cmbGRADE")->setValue(at->text("GRADE"));
        desk.click(&w, "cmdOK");
        id = w.intStuId();
        EXPECT_TRUE(desk.ticked(&w, "chkGEOCODED"));
        EXPECT_TRUE(desk.enabled(&w, "cmdShow"));
        EXPECT_NE(desk.text(&w, "cmbSCHOOL"), "");
        EXPECT_GT(w.findChild<ui::MultiColumnList*>("lstSTU_ADDR_RIDEKIND")->rowCount(), 0);
    });
    ASSERT_NE(id, 0);
    const auto student = desk.routing().firstRow(db::Sql("SELECT * FROM STUDENT WHERE INT_STUID = ?", {id}));
    EXPECT_EQ(student->text("ELIGIBILITY"), "ELIGIBLE");
    EXPECT_FALSE(student->isNull("DISTSCHOOL"));
    EXPECT_NE(desk.value("SELECT XPOS FROM STU_ADDR WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'", {id})
                  .toDouble(),
              0);
    const qint64 trips = desk.count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id});
    const qint64 assigned = desk.count(
        "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND coalesce(INT_STOPID, 0) <> 0", {id});
    EXPECT_GT(trips, 0);
    EXPECT_GT(assigned, 0);
    EXPECT_EQ(desk.count("SELECT SUM(NUM_STUDENTS) FROM STOP_RIDEKIND"), countsBefore + assigned);
    EXPECT_FALSE(desk.messages.sawText("An error occurred"));
    EXPECT_GT(desk.search.requestsStarted, 0);
    EXPECT_EQ(desk.search.requestsStarted, desk.search.requestsEnded);
    EXPECT_EQ(desk.endedWith, -1);
}

// A check whose walk-zone file is missing has still written the enrollment pass: the window shows
// the school and code as stored, besides the messages.
TEST(StudentSaveChain, TheWindowShowsWhatTheEnrollmentPassWrote) {
    StudentDesk desk;
    test::MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    const qint64 id = desk.count(
        "SELECT MIN(S.INT_STUID) FROM STUDENT S INNER JOIN STU_ADDR A ON A.INT_STUID = S.INT_STUID AND "
        "A.PLACEKIND = "
        "'ELIGIBLE' WHERE S.ELIGIBILITY = 'ELIGIBLE' AND S.SCHOOL IS NOT NULL AND coalesce(A.XPOS, 0) <> 0");
    const QString school = desk.value("SELECT SCHOOL FROM STUDENT WHERE INT_STUID = ?", {id}).toString();
    desk.routing().execute(
        db::Sql("UPDATE STUDENT SET SCHOOL = NULL, CHANGEDBY = 'USER' WHERE INT_STUID = ?", {id}));
    desk.routing().execute(
        db::Sql("UPDATE AGETIER SET GIS_WALKBNDRYFILENAME = '/nowhere/walk.shp' WHERE AGETIER = (SELECT "
                "GRADE.AGETIER FROM "
                "GRADE INNER JOIN STUDENT ON STUDENT.GRADE = GRADE.GRADE WHERE STUDENT.INT_STUID = ?)",
                {id}));
    StudentWindow* w = desk.edit(id);
    ASSERT_EQ(desk.text(w, "cmbSCHOOL"), "");
    desk.click(w, "cmdEligibility");
    EXPECT_TRUE(desk.messages.sawText("An error occurred determining eligibility."));
    EXPECT_EQ(desk.text(w, "cmbSCHOOL"), school);
    EXPECT_EQ(desk.text(w, "txtCHANGEDBY"), "ELIGIBILITYCHK");
    EXPECT_EQ(desk.value("SELECT SCHOOL FROM STUDENT WHERE INT_STUID = ?", {id}).toString(), school);
    EXPECT_EQ(desk.endedWith, -1);
}

// While the distance is measured its wait window holds the program (the student window's actions
// wait) and the search window is told; its Cancel ends the wait at once and nothing is written.
TEST(StudentSaveChain, CancelEndsTheDistanceAndNothingElseRunsMeanwhile) {
    StudentDesk desk;
    const qint64 id = curbToCurbStudent(desk);
    desk.routing().execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = 1.25 WHERE INT_STUID = ?", {id}));
    StudentWindow* w = desk.edit(id);
    ASSERT_TRUE(desk.ticked(w, "chkGEOCODED"));
    bool sawWait = false;
    std::vector<std::shared_ptr<maplink::MapCall>> held;
    maplink::MapLinkServer map([&](const std::shared_ptr<maplink::MapCall>& call) {
        if (!call->request().script.startsWith(u"AssignStop")) {
            call->reply(maplink::MapReply::okay());
            return;
        }
        held.push_back(call);  // the answer never comes
        sawWait = true;
        EXPECT_TRUE(w->busy());
        EXPECT_FALSE(desk.enabled(w, "cmdOK"));
        EXPECT_EQ(desk.search.requestsStarted, 1);
        auto* wait = QApplication::activeModalWidget();
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->objectName(), "frmDistSchool");
        wait->findChild<QPushButton*>("cmdCancel")->click();
        EXPECT_FALSE(wait->isVisible()) << "Cancel ends the wait at once";
    });
    map.listen(maplink::mapLinkName(desk.ctx.paths.configDir));
    desk.click(w, "cmdUpdate");
    EXPECT_TRUE(sawWait);
    EXPECT_TRUE(desk.messages.sawText("Error occurred calculating distance to school"));
    EXPECT_EQ(desk.value("SELECT DISTSCHOOL FROM STUDENT WHERE INT_STUID = ?", {id}).toDouble(), 1.25);
    EXPECT_EQ(desk.text(w, "txtDISTSCHOOL"), "1.25");
    EXPECT_FALSE(w->busy());
    EXPECT_TRUE(desk.enabled(w, "cmdOK"));
    EXPECT_EQ(desk.search.requestsEnded, 1);
}

}  // namespace
}  // namespace zv::students
