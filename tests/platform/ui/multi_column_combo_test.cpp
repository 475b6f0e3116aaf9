#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "platform/ui/multi_column_combo.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;

namespace {

class ComboTest : public ::testing::Test {
protected:
    ComboTest() : combo("cmbSchool") {
        combo.setColumns({{"School", 1500}, {"Description", 3000}});
        combo.setRows({{"ADAMS", "Adams Elementary"}, {"SMITH", "Smith Middle"}, {"SMYTHE", "Smythe High"}});
    }
    MultiColumnCombo combo;
};

TEST_F(ComboTest, SetValueShowsTheRowOfTheCodeAndAnUnknownCodeStaysAsTyped) {
    EXPECT_EQ(combo.text(), "");  // filling leaves the text as it was
    EXPECT_FALSE(combo.isInList());

    EXPECT_TRUE(combo.setValue(" smith "));
    EXPECT_EQ(combo.text(), "SMITH");
    EXPECT_EQ(combo.value(), "SMITH");
    EXPECT_EQ(combo.row(), 1);
    EXPECT_EQ(combo.rowCell(1), "Smith Middle");

    EXPECT_FALSE(combo.setValue("JONES"));
    EXPECT_EQ(combo.text(), "JONES");
    EXPECT_FALSE(combo.isInList());
    EXPECT_EQ(combo.value(), "");
    EXPECT_EQ(combo.rowCell(1), "");

    combo.setRows({{"JONES", "Jones Academy"}});  // refilling keeps the text and finds its row now
    EXPECT_EQ(combo.text(), "JONES");
    EXPECT_EQ(combo.rowCell(1), "Jones Academy");
    combo.clearText();
    EXPECT_EQ(combo.text(), "");
    EXPECT_EQ(combo.rowCount(), 1);
}

TEST_F(ComboTest, TypingOffersTheRowsThatBeginWithItAndPickingOneGivesItsCode) {
    zv::test::showActive(combo);
    QSignalSpy picked(&combo, &MultiColumnCombo::rowPicked);
    combo.setFocus();
    QTest::keyClicks(combo.lineEdit(), "sm");
    EXPECT_EQ(combo.text(), "sm");  // typing is not overwritten
    EXPECT_FALSE(combo.isInList());
    EXPECT_EQ(combo.completer()->completionCount(), 2);
    ASSERT_TRUE(combo.completer()->popup()->isVisible());
    // The offer shows the description beside the code.
    auto* offer = qobject_cast<QTreeView*>(combo.completer()->popup());
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isColumnHidden(1));

    QTest::keyClick(combo.completer()->popup(), Qt::Key_Down);
    QTest::keyClick(combo.completer()->popup(), Qt::Key_Down);
    QTest::keyClick(combo.completer()->popup(), Qt::Key_Return);
    EXPECT_EQ(combo.text(), "SMYTHE");
    EXPECT_EQ(combo.rowCell(1), "Smythe High");
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);

    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), "adams");
    EXPECT_TRUE(combo.isInList());  // case does not matter
    EXPECT_EQ(combo.value(), "ADAMS");
}

TEST_F(ComboTest, TheDropDownShowsEveryColumnAndAClickPicksTheRow) {
    combo.resize(80, combo.sizeHint().height());
    zv::test::showActive(combo);
    QSignalSpy picked(&combo, &MultiColumnCombo::rowPicked);
    combo.showPopup();
    auto* view = qobject_cast<QTreeView*>(combo.view());
    ASSERT_TRUE(view->isVisible());
    EXPECT_GE(view->width(), 100 + 200);  // both columns, though the combo is 80 wide
    const QRect row = view->visualRect(view->model()->index(0, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(combo.text(), "ADAMS");
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(combo.findRow("Smythe High", 1), 2);
}

TEST(ComboValueColumn, TheValueColumnNeedNotBeTheFirst) {
    MultiColumnCombo combo("cmbSORT1");
    combo.setColumns({{"Description", 3000}, {"Sort Field", 15}});
    combo.setValueColumn(1);
    combo.setRows({{"Last Name", "STUDENT.LASTNAME"}, {"First Name", "STUDENT.FIRSTNAME"}});
    EXPECT_TRUE(combo.setValue("student.firstname"));
    EXPECT_EQ(combo.rowCell(0), "First Name");
    EXPECT_EQ(combo.value(), "STUDENT.FIRSTNAME");
}

}  // namespace
