// The eligibility and location tests of a student and its address list and combo.

#include <gtest/gtest.h>

#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "students/records/student_records.h"
#include "tests/students/records_desk.h"

namespace zv::students {
namespace {

class AddressList : public ::testing::Test {
protected:
    test::RecordsDesk desk;
};

// Runs ChkStuEligibility over a table of students. A message is expected only where the code
// passes and the school is blank, so "WALKZONE" without a school is refused silently: the code
// decides before the school is looked at.
TEST_F(AddressList, EligibilityNeedsAnEligibleCodeAndASchool) {
    struct Case {
        const char* name;
        QString code;
        QString school;
        bool expected;
        bool message;
    };
    // The padded lower case " eligible " passes, so neither blanks around the code nor its case
    // matter. A school of three blanks counts as no school.
    const Case cases[] = {
        {"eligible with a school", "ELIGIBLE", "LINC", true, false},
        {"code in another case, padded", " eligible ", "LINC", true, false},
        {"ineligible without a school", "WALKZONE", "", false, false},
        {"blank code", "", "LINC", false, false},
        {"code without an ELIGIBILITY row", "BOGUS", "LINC", false, false},
        {"eligible, school of blanks", "ELIGIBLE", "   ", false, true},
        {"eligible, no school", "ELIGIBLE", "", false, true},
    };
    for (const Case& c : cases) {
        desk.messages.clear();
        const qint64 id = desk.addStudent(c.code, c.school);
        EXPECT_EQ(ChkStuEligibility(desk.ctx, id, nullptr), c.expected) << c.name;
        // An ASSERT, since the first message is read by index just below. The messages are cleared
        // for each case, so the count belongs to this student alone.
        ASSERT_EQ(desk.messages.shown().size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(desk.messages.shown()[0].text,
                      "The student is not assigned to a school, ridekinds will not be assigned.");
            EXPECT_EQ(desk.messages.shown()[0].title, "Students");
        }
    }
    EXPECT_FALSE(ChkStuEligibility(desk.ctx, 987654321, nullptr));  // no such student
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(AddressList, LocatedOnlyWithBothCoordinates) {
    const qint64 id = desk.addStudent();
    const qint64 both = desk.addAddress(id, "ELIGIBLE", "1 MAIN ST", 100, 200);
    // An x of 0 with a y of 5000 is not a position: one zero coordinate is enough to count as not
    // located. The next address is added without coordinates and gives the same result.
    const qint64 xZero = desk.addAddress(id, "WORK", "2 MAIN ST", 0, 5000);
    const qint64 none = desk.addAddress(id, "WORK", "3 MAIN ST");
    EXPECT_EQ(IsGeocoded(desk.db(), id, both), 1);
    EXPECT_EQ(IsGeocoded(desk.db(), id, xZero), 0);
    EXPECT_EQ(IsGeocoded(desk.db(), id, none), 0);
    EXPECT_EQ(IsGeocoded(desk.db(), id, 99), 0);  // no such address
}

TEST_F(AddressList, TheListShowsEveryAddressTheComboNoDownload) {
    const qint64 id = desk.addStudent();
    desk.addAddress(id, "ELIGIBLE", "1 MAIN ST");
    desk.addAddress(id, "DOWNLOAD", "1 MAIN STREET");
    // The address line is Null and the id is set to 5, which leaves a gap after the ids 1 and 2
    // that the first two addresses get.
    desk.addAddress(id, "WORK", QString(), std::nullopt, std::nullopt, 5);

    ui::MultiColumnList list("lstSTU_ADDR");
    // A row from an earlier filling. Loading has to remove it, or the count below would be 4
    // instead of 3.
    list.addRow({"left over"});
    Load_lstSTU_ADDR(list, desk.db(), id);
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.listModel().columns()[0].caption, "ADDR");
    EXPECT_EQ(list.listModel().columns()[1].caption, "ADDR TYPE");
    ASSERT_EQ(list.rowCount(), 3);
    // The third cell carries the address id, which ties a row to its stored address.
    EXPECT_EQ(list.rowCells(0), (QStringList{"1 MAIN ST", "ELIGIBLE", "1"}));
    EXPECT_EQ(list.rowCells(1), (QStringList{"1 MAIN STREET", "DOWNLOAD", "2"}));
    EXPECT_EQ(list.rowCells(2), (QStringList{" ", "WORK", "5"}));

    ui::MultiColumnCombo combo("cmbGEOSTU_ADDR");
    Load_cmbGEOSTU_ADDR(combo, desk.db(), id);
    ASSERT_EQ(combo.columnCount(), 3);
    // The DOWNLOAD address is left out, so of the ids 1, 2 and 5 the combo holds 1 and 5. Row
    // positions in the list and the combo therefore differ, and an address has to be identified by
    // the id in the third column.
    ASSERT_EQ(combo.rowCount(), 2);
    EXPECT_EQ(combo.cell(0, 2), "1");
    EXPECT_EQ(combo.cell(1, 0), " ");  // a Null address line shows one blank
    EXPECT_EQ(combo.cell(1, 2), "5");

    // A student without addresses: the columns and no rows.
    const qint64 empty = desk.addStudent();
    // The same list and combo are loaded again, so the first student's rows have to disappear
    // while the three columns stay.
    Load_lstSTU_ADDR(list, desk.db(), empty);
    Load_cmbGEOSTU_ADDR(combo, desk.db(), empty);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(combo.columnCount(), 3);
    EXPECT_EQ(combo.rowCount(), 0);
}

}  // namespace
}  // namespace zv::students
