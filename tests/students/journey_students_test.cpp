// The road of new students through the student program's windows, against the real map program on
// the demo district: the search window's New opens the student window, its OK saves the student and
// the save chain has the map locate the address, judge its eligibility by the boundaries, measure
// the distance to school, and gives the default trips their nearest stops (or a home stop). Every
// question is answered Yes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/controls.h"
#include "students/search/student_program.h"
#include "tests/students/map_desk.h"
#include "tests/support/mapdesk_process.h"

namespace zv::students {
namespace {

struct NewStudent {
    QString stuId, lastName, addr1, school, grade;
    bool curbToCurb = false;
};

struct Address {
    QString addr1, city = QStringLiteral("LAKEMONT"), state = QStringLiteral("WI"),
                   zip = QStringLiteral("53190");
};

class StudentJourney : public ::testing::Test {
protected:
    QWidget* studentWindow() {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal != nullptr && modal->objectName() == QLatin1String("frmStudent")) {
            return modal;
        }
        return search->studentWindow();
    }
    static void fill(QWidget* w, const char* name, const QString& text) {
        auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setText(text);
    }
    static void fillAddress(QWidget* w, const Address& a) {
        fill(w, "txtADDR1", a.addr1);
        fill(w, "txtCITY", a.city);
        fill(w, "txtSTATE", a.state);
        fill(w, "txtZIP", a.zip);
    }
    static void click(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // New, the fields, OK, EXIT; the new student's INT_STUID.
    qint64 saveNew(const NewStudent& s) {
        bool filled = false;
        QTimer::singleShot(0, search.get(), [&] {
            QWidget* w = studentWindow();
            ASSERT_NE(w, nullptr);
            fill(w, "txtSTUID", s.stuId);
            fill(w, "txtLASTNAME", s.lastName);
            fill(w, "txtFIRSTNAME", QStringLiteral("Pat"));
            fillAddress(w, {s.addr1});
            w->findChild<ui::MultiColumnCombo*>(QStringLiteral("cmbSCHOOL"))->setValue(s.school);
            w->findChild<ui::MultiColumnCombo*>(QStringLiteral("cmbGRADE"))->setValue(s.grade);
            if (s.curbToCurb) {
                w->findChild<QCheckBox*>(QStringLiteral("chkHOME_STOP"))->setChecked(true);
            }
            click(w, "cmdOK");
            filled = true;
            click(w, "cmdEXIT");
        });
        search->cmdNew_Click();
        EXPECT_TRUE(filled);
        return routing.scalar(db::Sql("SELECT INT_STUID FROM STUDENT WHERE STUID = ?", {s.stuId}))
            .toLongLong();
    }

    db::Row student(qint64 id) {
        return *routing.firstRow(
            db::Sql("SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT LEFT JOIN STU_ADDR ON "
                    "STU_ADDR.INT_STUID = STUDENT.INT_STUID AND STU_ADDR.PLACEKIND = 'ELIGIBLE' WHERE "
                    "STUDENT.INT_STUID = ?",
                    {id}));
    }
    // Trip type -> the trip's stop (0 for none).
    std::map<QString, qint64> trips(qint64 id) {
        std::map<QString, qint64> t;
        routing.forEach(db::Sql("SELECT RIDEKIND, coalesce(INT_STOPID, 0) AS S FROM STU_ADDR_RIDEKIND WHERE "
                                "INT_STUID = ?",
                                {id}),
                        [&](const db::Row& r) { t[r.text("RIDEKIND")] = r.integer("S"); });
        return t;
    }
    int passengers(qint64 stop, const QString& ridekind) {
        return routing
            .scalar(db::Sql("SELECT coalesce(NUM_STUDENTS, 0) FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND "
                            "RIDEKIND = ?",
                            {stop, ridekind}))
            .toInt();
    }
    // Stops whose count is not the number of their trips.
    QStringList countDrift() {
        QStringList drift;
        routing.forEach(
            db::Sql("SELECT SR.INT_STOPID, SR.RIDEKIND FROM STOP_RIDEKIND AS SR LEFT JOIN "
                    "QRY_NUMPASSENGERS AS Q ON Q.INT_STOPID = SR.INT_STOPID AND Q.RIDEKIND = "
                    "SR.RIDEKIND WHERE coalesce(SR.NUM_STUDENTS, 0) <> coalesce(Q.NUMPASSENGERS, 0)"),
            [&](const db::Row& r) { drift << r.text("INT_STOPID") + u'/' + r.text("RIDEKIND"); });
        return drift;
    }

    test::MapDesk desk;
    test::MapdeskProcess map{desk.inst->configDir()};
    db::Connection& routing = desk.routing();
    std::unique_ptr<StudentSearchWindow> search =
        std::make_unique<StudentSearchWindow>(desk.ctx, studentSearchActions(desk.ctx));
};

TEST_F(StudentJourney, NewStudentsAreLocatedJudgedMeasuredAndSeatedAndAMoveFollowsTheCounts) {
    ASSERT_TRUE(map.ready());
    search->show();
    ASSERT_EQ(countDrift(), QStringList());

    // An eligible rider: located, judged, measured, given its default trips at their nearest stops.
    const qint64 rider = saveNew({"900001", "Zqrider", "252 MAPLE AVE", "E001", "3"});
    ASSERT_GT(rider, 0);
    const db::Row r = student(rider);
    EXPECT_NE(r.real("XPOS"), 0.0);
    EXPECT_EQ(r.text("ELIGIBILITY"), "ELIGIBLE");
    EXPECT_EQ(r.text("SCHOOL"), "E001");
    EXPECT_GT(r.real("DISTSCHOOL"), 0.0);
    const auto riderTrips = trips(rider);
    ASSERT_EQ(riderTrips.size(), 2u);
    for (const auto& [kind, stop] : riderTrips) {
        EXPECT_GT(stop, 0) << kind.toStdString();
    }
    EXPECT_EQ(countDrift(), QStringList());

    // One in the walk zone: no trips.
    const qint64 walker = saveNew({"900002", "Zqwalker", "808 5TH ST", "H001", "12"});
    EXPECT_EQ(student(walker).text("ELIGIBILITY"), "WALKZONE");
    EXPECT_TRUE(trips(walker).empty());

    // One whose address the map cannot find: outside the district, not on the map, no trips.
    const qint64 away = saveNew({"900003", "Zqaway", "1 NOWHERE LN", "E001", "3"});
    EXPECT_EQ(student(away).text("ELIGIBILITY"), "OUT_DISTRICT");
    EXPECT_TRUE(student(away).isNull("XPOS") || student(away).real("XPOS") == 0.0);
    EXPECT_TRUE(trips(away).empty());

    // One carried curb to curb: a stop of its own at its address.
    const qint64 curb = saveNew({"900004", "Zqcurb", "191 3RD ST", "E001", "K", true});
    const auto curbTrips = trips(curb);
    ASSERT_FALSE(curbTrips.empty());
    const qint64 homeStop = curbTrips.begin()->second;
    ASSERT_GT(homeStop, 0);
    EXPECT_EQ(routing.scalar(db::Sql("SELECT upper(trim(ADDR1)) FROM STOP WHERE INT_STOPID = ?", {homeStop})),
              "191 3RD ST");
    EXPECT_EQ(countDrift(), QStringList());

    // The search finds the four; the first moves across the district and its stops follow.
    search->findChild<QLineEdit*>(QStringLiteral("txtLASTNAME"))->setText(QStringLiteral("Zq"));
    search->cmdSearch_Click();
    auto* list = search->findChild<ui::MultiColumnList*>(QStringLiteral("lstStudent"));
    ASSERT_EQ(list->rowCount(), 4);
    const int row = list->findRow(QStringLiteral("900001"), 0);
    list->setCurrentRow(row);
    list->setSelected(row, true);
    const qint64 oldStop = riderTrips.at(QStringLiteral("AM"));
    const int oldCount = passengers(oldStop, QStringLiteral("AM"));
    search->cmdEdit_Click();
    QWidget* w = studentWindow();
    ASSERT_NE(w, nullptr);
    fillAddress(w, {"418 HICKORY AVE"});
    click(w, "cmdOK");
    click(w, "cmdEXIT");
    const qint64 newStop = trips(rider).at(QStringLiteral("AM"));
    EXPECT_NE(newStop, oldStop);
    EXPECT_GT(newStop, 0);
    EXPECT_EQ(passengers(oldStop, QStringLiteral("AM")), oldCount - 1);
    EXPECT_EQ(countDrift(), QStringList());
    // Only questions and the one address the map could not find; no request failed.
    for (const sys::Message& m : desk.messages.shown()) {
        EXPECT_FALSE(m.title.contains(QStringLiteral("Error")) || m.text.contains(QStringLiteral("error")))
            << m.text.toStdString();
    }
    // The list followed the save.
    EXPECT_EQ(list->cell(list->findRow(QStringLiteral("900001"), 0), 3), "418 HICKORY AVE");
}

}  // namespace
}  // namespace zv::students
