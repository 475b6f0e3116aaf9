// Group change on the demo district: only the checked fields are written, an overfill such as "5x" is
// refused before any write, and a run deleted meanwhile is skipped and not counted.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/check_box.h"
#include "platform/ui/find.h"
#include "platform/ui/multi_column_combo.h"
#include "runs/groups/group_change_window.h"
#include "tests/runs/groups_fixture.h"

namespace zv::runs {
namespace {

// An empty expected means that the text must be refused. That differs from 0.0, which is a value
// to be written and also the result for text without a leading number.
struct OverfillCase {
    const char* text;
    std::optional<double> expected;
};

// GoogleTest finds this overload by argument-dependent lookup. The quotes make blanks visible in a
// failing case's name, as in " 12 ", where the default would print the struct's bytes.
void PrintTo(const OverfillCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class OverfillCases : public ::testing::TestWithParam<OverfillCase> {};

TEST_P(OverfillCases, ReadsANumberRefusesANumberWithTrailingTextAndWritesZeroOtherwise) {
    EXPECT_EQ(readOverfill(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// What counts is whether a number leads. "x5" and "abc" have none and give 0, while "5x" and "1 2"
// have text after one and are refused. The words for infinity and not-a-number give 0 too. 1e300
// and 3000000000 are finite but beyond the 32-bit integer range, which ends at 2147483647, and are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, OverfillCases,
    ::testing::Values(OverfillCase{"3", 3.0}, OverfillCase{" 12 ", 12.0}, OverfillCase{"0", 0.0},
                      OverfillCase{"", 0.0}, OverfillCase{"abc", 0.0}, OverfillCase{"x5", 0.0},
                      OverfillCase{"-2", -2.0}, OverfillCase{"5x", std::nullopt},
                      OverfillCase{"1 2", std::nullopt}, OverfillCase{".5a", std::nullopt},
                      OverfillCase{"inf", 0.0}, OverfillCase{"nan", 0.0}, OverfillCase{"-inf", 0.0},
                      OverfillCase{"1e300", std::nullopt}, OverfillCase{"3000000000", std::nullopt}));

class GroupChange : public ::testing::Test {
protected:
    test::GroupsFixture f;

    void tick(GroupChangeWindow& w, const char* box) { ui::find<ui::CheckBox>(&w, box)->setChecked(true); }
    void press(GroupChangeWindow& w) {
        QTest::mouseClick(ui::find<QPushButton>(&w, "ChangeIt"), Qt::LeftButton);
    }
};

TEST_F(GroupChange, OnlyTheCheckedFieldsOfTheSelectedRunsAreWritten) {
    // Both columns are read before the change because no box is ticked for them: they must keep
    // whatever the demo data holds.
    const QString family = f.runValue("E001-A01", "LEGCLAN");
    const QString changedBy = f.runValue("E001-A01", "CHANGEDBY");
    // E001-P01 stays out of the selection and serves at the end as the run that must not have
    // changed.
    GroupChangeWindow w(f.ctx, [] { return QStringList{"E001-A01", "E002-A01"}; });
    EXPECT_FALSE(ui::find<QLineEdit>(&w, "OverFill")->isEnabled());
    tick(w, "ChangeCapacity");
    ui::find<ui::MultiColumnCombo>(&w, "cmbCapacity")->setText("Low");
    tick(w, "ChangeOverfill");
    EXPECT_TRUE(ui::find<QLineEdit>(&w, "OverFill")->isEnabled());
    ui::find<QLineEdit>(&w, "OverFill")->setText("4");
    tick(w, "ChangeLocation");  // an empty combo writes an empty text
    press(w);
    for (const QString run : {"E001-A01", "E002-A01"}) {
        EXPECT_EQ(f.runValue(run, "CAPACITY"), "Low");
        EXPECT_EQ(f.runValue(run, "OVERFILL"), "4");
        EXPECT_EQ(f.runValue(run, "AREAMARK"), "");
    }
    EXPECT_EQ(f.runValue("E001-A01", "LEGCLAN"), family);
    EXPECT_EQ(f.runValue("E001-A01", "CHANGEDBY"), changedBy);
    EXPECT_NE(f.runValue("E001-P01", "CAPACITY"), "Low");
    EXPECT_EQ(ui::find<QLabel>(&w, "StatMsg")->text(), "Changed selected information on  2 runs.");
}

TEST_F(GroupChange, AnOverfillLike5xIsRefusedBeforeAnyRunIsWritten) {
    const QString capacity = f.runValue("E001-A01", "CAPACITY");
    GroupChangeWindow w(f.ctx, [] { return QStringList{"E001-A01", "E002-A01"}; });
    // A good capacity is ticked together with the bad overfill. Were the fields written one after
    // the other, "High" would already be stored when "5x" is refused.
    tick(w, "ChangeCapacity");
    ui::find<ui::MultiColumnCombo>(&w, "cmbCapacity")->setText("High");
    tick(w, "ChangeOverfill");
    ui::find<QLineEdit>(&w, "OverFill")->setText("5x");
    press(w);
    EXPECT_TRUE(f.messages.sawText("5x"));
    EXPECT_EQ(f.runValue("E001-A01", "CAPACITY"), capacity);
    // isHidden asks about the label itself, whereas isVisible would also be false merely because
    // its window is not shown.
    EXPECT_TRUE(ui::find<QLabel>(&w, "StatMsg")->isHidden());
}

TEST_F(GroupChange, ARunDeletedMeanwhileIsSkippedAndNotCounted) {
    // The missing run stands in the middle, so a loop that stopped there would leave E002-A01
    // unwritten and report 1 instead of 2.
    GroupChangeWindow w(f.ctx, [] { return QStringList{"E001-A01", "GONE", "E002-A01"}; });
    tick(w, "ChangeSchool");
    ui::find<ui::MultiColumnCombo>(&w, "cmbSchool")->setText("E002");
    press(w);
    EXPECT_EQ(f.runValue("E001-A01", "SCHOOL"), "E002");
    EXPECT_EQ(ui::find<QLabel>(&w, "StatMsg")->text(), "Changed selected information on  2 runs.");
    // The fixture starts with -1, so this proves that the missing run did not end the process.
    EXPECT_EQ(f.endedWith, -1);
}

}  // namespace
}  // namespace zv::runs
