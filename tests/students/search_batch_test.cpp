// The student search's batch actions over its kept search, against the real map program on the demo
// district: Chk Eligibility, Dist to School, Assign Stops from a plain search, Geocode, Export; and
// Enter as Find Now.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/controls.h"
#include "students/search/student_program.h"
#include "tests/students/map_desk.h"
#include "tests/students/search_fixture.h"
#include "tests/support/mapdesk_process.h"

namespace zv::students {
namespace {

// The order of the members matters: the map process takes its configuration folder from the desk,
// and the window takes the desk's context. Destruction runs in reverse, so the window goes before
// what it refers to.
class SearchBatch : public ::testing::Test {
protected:
    // A missing control is recorded as a failure and comes back as null; the test itself is not
    // stopped here.
    template <class T>
    T* find(const char* name) {
        return test::namedIn<T>(*window, name);
    }
    ui::MultiColumnList* list() { return find<ui::MultiColumnList>("lstStudent"); }
    // The students of one school.
    void searchSchool(const QString& school) {
        auto* schools = find<ui::MultiColumnList>("lstSchool");
        schools->clearSelection();
        schools->setSelected(schools->findRow(school), true);
        // The handler is called directly, so the search has finished when it returns and the list
        // can be read at once.
        window->cmdSearch_Click();
        // A failed ASSERT leaves only this helper; the calling test continues after it.
        ASSERT_GT(list()->rowCount(), 0);
    }
    int count(const char* sql, const QVariantList& params = {}) {
        return routing.scalar(db::Sql(QString::fromLatin1(sql), params)).toInt();
    }

    test::MapDesk desk;
    test::MapdeskProcess map{desk.inst->configDir()};
    db::Connection& routing = desk.routing();
    std::unique_ptr<StudentSearchWindow> window =
        std::make_unique<StudentSearchWindow>(desk.ctx, studentSearchActions(desk.ctx));
};

TEST_F(SearchBatch, EligibilityNeedsAGradeOrGroupAndThenJudgesTheSearch) {
    ASSERT_TRUE(map.ready());
    searchSchool("E002");
    // The search so far names only a school, which is not enough for this batch, so it answers
    // with a message.
    window->cmdEligibility_Click();
    EXPECT_TRUE(desk.messages.sawText("Please select students either by grade or grade group"));

    // Every elementary student made "ELIGIBLE": the boundaries put the walkers back.
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'ELIGIBLE' WHERE SCHOOL = 'E002'"));
    // The search must be run again after the grade group is set, because the batch works on the
    // kept search and not on what the controls show.
    find<ui::MultiColumnCombo>("cmbAgetier")->setText("ELEM");
    window->cmdSearch_Click();
    desk.messages.clear();
    window->cmdEligibility_Click();
    EXPECT_FALSE(desk.messages.sawText("An error occurred")) << desk.messages.shown().size();
    EXPECT_GT(count("SELECT COUNT(*) FROM STUDENT WHERE SCHOOL = 'E002' AND ELIGIBILITY = 'WALKZONE'"), 0);
    // The list shows the codes just written.
    const int walkers = count(
        "SELECT COUNT(*) FROM STUDENT WHERE SCHOOL = 'E002' AND ELIGIBILITY = 'WALKZONE' "
        "AND ACTIVE = 1");
    // The list is compared with the active walkers only, while the check before it counts inactive
    // students as well.
    int shown = 0;
    for (int r = 0; r < list()->rowCount(); ++r) {
        // Column 4 of the plain layout holds the eligibility code.
        shown += list()->cell(r, 4) == QLatin1String("WALKZONE") ? 1 : 0;
    }
    EXPECT_EQ(shown, walkers);
}

TEST_F(SearchBatch, DistToSchoolMeasuresTheSearchAndOnlyIt) {
    ASSERT_TRUE(map.ready());
    // With every distance cleared first, any value found afterwards was written by this batch,
    // which makes the check on the other schools meaningful.
    routing.execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = NULL"));
    searchSchool("E001");
    window->cmdDistSchool_Click();
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // message to read.
    EXPECT_TRUE(desk.messages.shown().empty()) << desk.messages.shown().front().text.toStdString();
    EXPECT_GT(count("SELECT COUNT(*) FROM STUDENT WHERE SCHOOL = 'E001' AND DISTSCHOOL > 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STUDENT WHERE SCHOOL <> 'E001' AND DISTSCHOOL IS NOT NULL"), 0);
    // The list shows them, and the window is free again.
    EXPECT_NE(list()->cell(0, 7), "0");
    EXPECT_TRUE(find<QPushButton>("cmdSearch")->isEnabled());
    EXPECT_FALSE(find<QWidget>("StatusMsg")->isVisible());
}

TEST_F(SearchBatch, AssignStopsFromAPlainSearchSwitchesToTripsAndSeatsThem) {
    ASSERT_TRUE(map.ready());
    // Trips lose their stops and stops their counts together, so that the two agree before the
    // students are seated again.
    routing.execute(db::Sql("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL"));
    routing.execute(db::Sql("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 0"));
    searchSchool("E001");
    window->cmdAssignStops_Click();
    // The plain search lists no trips, so the batch ticks the trip box and the kept search changes
    // its layout before stops are assigned.
    EXPECT_TRUE(find<ui::CheckBox>("chkRIDEKINDS")->isTicked());
    EXPECT_EQ(window->keptSearch()->layout, StudentListLayout::TripType);
    EXPECT_TRUE(desk.messages.sawText("Stops were assigned to selected students"));
    EXPECT_GT(count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND INNER JOIN STUDENT USING (INT_STUID) WHERE "
                    "STUDENT.SCHOOL = 'E001' AND INT_STOPID > 0"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STU_ADDR_RIDEKIND INNER JOIN STUDENT USING (INT_STUID) WHERE "
                    "STUDENT.SCHOOL <> 'E001' AND INT_STOPID > 0"),
              0);
    // The list shows the stops.
    bool withStop = false;
    for (int r = 0; r < list()->rowCount(); ++r) {
        // Column 8 of the trip layout is the stop. A missing stop shows as a single blank, hence
        // the trim.
        withStop = withStop || !list()->cell(r, 8).trimmed().isEmpty();
    }
    EXPECT_TRUE(withStop);
}

TEST_F(SearchBatch, GeocodeThatLeavesSomeOffTheMapShowsThem) {
    ASSERT_TRUE(map.ready());
    // The street is changed in both the student's row and its STU_ADDR rows, so that no copy of
    // the old address is left to be located.
    routing.execute(db::Sql("UPDATE STUDENT SET ADDR1 = '1 NOWHERE LN' WHERE STUID = '100001'"));
    routing.execute(
        db::Sql("UPDATE STU_ADDR SET ADDR1 = '1 NOWHERE LN' WHERE INT_STUID = "
                "(SELECT INT_STUID FROM STUDENT WHERE STUID = '100001')"));
    searchSchool("E002");
    window->cmdGeocode_Click();
    // The window has ticked the box for students not on the map and searched again, so the one
    // student with the unknown street is all that remains.
    EXPECT_TRUE(find<ui::CheckBox>("chkNoGeocode")->isTicked());
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(list()->cell(0, 0), "100001");
}

TEST_F(SearchBatch, ExportWritesTheFoundStudentsAndEnterSearches) {
    // The window is shown first, since a hidden control does not take the keyboard focus.
    window->show();
    auto* name = find<QLineEdit>("txtLASTNAME");
    name->setFocus();
    name->setText("AD");
    // The key goes through the window's own key handling, not through the handler that the other
    // tests call.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_GT(list()->rowCount(), 0);
    const int found = list()->rowCount();
    window->cmdExport_Click();
    // The exported rows land in the work database, one for each student in the list.
    EXPECT_EQ(desk.ctx.work->scalar(db::Sql("SELECT COUNT(*) FROM TempSelStus")).toInt(), found);
}

}  // namespace
}  // namespace zv::students
