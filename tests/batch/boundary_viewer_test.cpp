// Perimetry: waits on a timer for the map's boundary done flag, loads the result file in one transaction,
// and counts the students by school or by school and grade.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>

#include "batch/boundary/boundary_results.h"
#include "batch/boundary/boundary_viewer_window.h"
#include "installation/layout.h"
#include "platform/system/files.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "reports/stops/list_report_window.h"
#include "tests/batch/batch_desk.h"
#include "tests/support/queries.h"

namespace zv::test {
namespace {

// Lines may end in CRLF or in LF alone, and blanks around the school are trimmed. Of the seven
// lines, 10, 14, 22 and 35 are kept in file order; the blank line, the one without a comma and the
// key x7 make the three passed over.
TEST(BoundaryResultFile, KeysAndSchoolsAreReadAndMalformedLinesPassedOver) {
    const batch::BoundaryFile file =
        batch::parseBoundaryResults("10,E001\r\n14, E002 \n\n22,\nno comma\nx7,E001\r\n35,H001,extra\n");
    ASSERT_EQ(file.lines.size(), 4u);
    EXPECT_EQ(file.lines[1].stuId, 14);
    EXPECT_EQ(file.lines[1].school, "E002");
    EXPECT_EQ(file.lines[2].school, " ") << "no school: one blank";
    // Only the first comma separates, so a second one stays part of the school.
    EXPECT_EQ(file.lines[3].school, "H001,extra");
    EXPECT_EQ(file.skipped, 3);
    EXPECT_TRUE(batch::parseBoundaryResults("").lines.empty());
    // Empty text holds no line at all, so it does not count as a blank line passed over.
    EXPECT_EQ(batch::parseBoundaryResults("").skipped, 0);
}

TEST(BoundaryResultList, TheSchoolStandsOnItsFirstRowAndTheTotalLast) {
    const std::vector<batch::BoundaryCount> counts{
        {"E001", "Lincoln", "1", 3}, {"E001", "Lincoln", "", 2}, {"H001", "Roosevelt", "9", 4}};
    const auto byGrade = batch::boundaryListRows(counts, batch::TotalBy::SchoolAndGrade);
    ASSERT_EQ(byGrade.size(), 5u);
    EXPECT_EQ(byGrade[0], QStringList({"E001", "1", "3"}));
    // The second row of E001 has one blank for the repeated school and one for the empty grade.
    EXPECT_EQ(byGrade[1], QStringList({" ", " ", "2"}));
    EXPECT_EQ(byGrade[2], QStringList({"H001", "9", "4"}));
    EXPECT_EQ(byGrade[3], QStringList({"==============", "=============", "============="}));
    // The total runs over all schools: 3 + 2 + 4 = 9.
    EXPECT_EQ(byGrade[4], QStringList({"Total Students", "---------->", "9"}));
    // By school a row has two cells instead of three. With nothing counted, the ruler and a total
    // of 0 still stand.
    const auto none = batch::boundaryListRows({}, batch::TotalBy::School);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1], QStringList({"Total Students---->", "0"}));
}

// The tests play the map's part by writing its files, and call lookForResults themselves instead
// of waiting for the timer.
class BoundaryViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.clock.advance(0);
        window = std::make_unique<batch::BoundaryViewerWindow>(desk.ctx);
        window->show();
    }
    void writeFile(const QString& name, const QByteArray& content) {
        sys::writeFileAtomically(sys::joinPath(desk.ctx.paths.progPath, name), content);
    }
    // Copies the list as it is shown, ruler and total included, so a test can compare whole rows
    // and keep them after a recount.
    std::vector<QStringList> rows() {
        auto* list = window->findChild<ui::MultiColumnList*>("BoundList");
        std::vector<QStringList> out;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) {
                cells << list->cell(r, c);
            }
            out.push_back(cells);
        }
        return out;
    }
    // Counts the loaded rows themselves, which can be more than the list adds up to: a student
    // without a school is stored but not listed.
    qint64 stored() { return test::count(*desk.ctx.work, "SELECT COUNT(*) FROM Students_In_Boundaries"); }
    BatchDesk desk{QStringLiteral("Perimetry")};
    // Declared after the desk and so destroyed before it; the window is built on desk.ctx and must
    // go first.
    std::unique_ptr<batch::BoundaryViewerWindow> window;
};

TEST_F(BoundaryViewerTest, ItWaitsForAFlagThatHoldsALineThenCountsByEitherGrouping) {
    window->lookForResults();
    EXPECT_TRUE(window->waiting());
    // The flag is in capitals here and in mixed case in the missing file test; it has to be found
    // either way.
    writeFile("BNDRYDONE.TXT", "");
    writeFile("BndryRes.txt", "10,E001\r\n14,E001\r\n22,E002\r\n999999,E002\r\n35,\r\nbad line\r\n");
    window->lookForResults();
    EXPECT_TRUE(window->waiting()) << "an empty flag is not done yet";
    writeFile("BNDRYDONE.TXT", "Done\r\n");
    window->lookForResults();
    ASSERT_FALSE(window->waiting());

    // Six lines less the bad one: 999999 and the 35 without a school are stored as well.
    EXPECT_EQ(stored(), 5);
    const auto bySchool = rows();
    ASSERT_EQ(bySchool.size(), 4u);
    EXPECT_EQ(bySchool[0], QStringList({"E001", "2"}));
    EXPECT_EQ(bySchool[1], QStringList({"E002", "2"})) << "a key that is no student still counts";
    EXPECT_EQ(bySchool[3], QStringList({"Total Students---->", "4"})) << "no school: no row";
    EXPECT_TRUE(window->findChild<QLabel*>("StatMsg")->text().contains("passed over: 1."));
    auto* list = window->findChild<ui::MultiColumnList*>("BoundList");
    EXPECT_LE(list->header()->length(), list->viewport()->width()) << "the counts stand in view";

    window->findChild<QComboBox*>("cmbTotalBy")->setCurrentText("By School and Grade");
    desk.click(window.get(), "Recalc");
    const auto byGrade = rows();
    // The number of rows depends on the students' grades, so only the least is checked: one row
    // for each of the two schools, the ruler and the total.
    ASSERT_GE(byGrade.size(), 4u);
    EXPECT_EQ(byGrade.back()[0], "Total Students");
    EXPECT_EQ(byGrade.back()[2], "4");
    EXPECT_EQ(byGrade[0][0], "E001");
    EXPECT_LE(list->header()->length(), list->viewport()->width()) << "the counts stand in view";

    desk.click(window.get(), "Print");
    auto* reports = window->findChild<reports::ListReportWindow*>("BndryReports");
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->reportList()->text(), "Students by School / Grade");
    EXPECT_TRUE(reports->print());
    EXPECT_TRUE(desk.messages.shown().empty());

    // Exit ends the program: none of its windows stays open, the report window and the preview neither.
    desk.click(window.get(), "Closeit");
    for (const QWidget* open : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(open->isVisible()) << qPrintable(open->objectName());
    }
}

TEST_F(BoundaryViewerTest, AMissingResultFileIsReportedAndTheOldRowsStay) {
    // This row stands for an earlier load, which a failed one must not clear.
    desk.ctx.work->execute("INSERT INTO Students_In_Boundaries (STUID, SCHOOL) VALUES (10, 'E001')");
    // The flag says done but no BndryRes.txt is there, so the load starts and fails at reading.
    writeFile("BndryDone.txt", "Done\r\n");
    window->lookForResults();
    EXPECT_TRUE(desk.messages.sawText("could not be read"));
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(window->isVisible());
    // -1 means that the program has not been ended.
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(BoundaryViewerTest, ExitWorksWhileItWaits) {
    ASSERT_TRUE(window->waiting());
    desk.click(window.get(), "Closeit");
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace zv::test
