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
    combo.resize(80, combo.sizeHint().height());
    zv::test::showActive(combo);
    QSignalSpy picked(&combo, &MultiColumnCombo::rowPicked);
    combo.setFocus();
    QTest::keyClicks(combo.lineEdit(), "sm");
    EXPECT_EQ(combo.text(), "sm");  // typing is not overwritten
    EXPECT_FALSE(combo.isInList());
    EXPECT_EQ(combo.completer()->completionCount(), 2);
    ASSERT_TRUE(combo.completer()->popup()->isVisible());
    // The offer shows the description beside the code, however narrow the combo is.
    auto* offer = qobject_cast<QTreeView*>(combo.completer()->popup());
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isColumnHidden(1));
    EXPECT_EQ(offer->columnWidth(0), 100);
    EXPECT_GE(offer->width(), 100 + 200);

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

TEST_F(ComboTest, KeysGivenToTheComboItselfOfferTheColumnsToo) {
    // The offer is made on the first key: one sent to the combo, not its text box, makes it as well.
    zv::test::showActive(combo);
    QTest::keyClicks(&combo, "sm");
    EXPECT_EQ(combo.text(), "sm");
    ASSERT_TRUE(combo.completer()->popup()->isVisible());
    auto* offer = qobject_cast<QTreeView*>(combo.completer()->popup());
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isColumnHidden(1));
    // Alt+Down opens the drop-down of both columns.
    QTest::keyClick(combo.completer()->popup(), Qt::Key_Escape);
    QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
    auto* view = qobject_cast<QTreeView*>(combo.view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isColumnHidden(1));
}

TEST_F(ComboTest, TheDropDownShowsEveryColumnAndAClickPicksTheRow) {
    combo.resize(80, combo.sizeHint().height());
    zv::test::showActive(combo);
    QSignalSpy picked(&combo, &MultiColumnCombo::rowPicked);
    combo.showPopup();
    auto* view = qobject_cast<QTreeView*>(combo.view());
    ASSERT_TRUE(view->isVisible());
    EXPECT_GE(view->width(), 100 + 200);  // both columns, though the combo is 80 wide
    EXPECT_LE(view->width(), 100 + 200 + 60);
    const QRect row = view->visualRect(view->model()->index(0, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(combo.text(), "ADAMS");
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(combo.findRow("Smythe High", 1), 2);
}

TEST(ComboRows, AddingRowsOneByOneKeepsTheTextAndFindsItsRow) {
    MultiColumnCombo combo("cmbEmployee");
    combo.setColumns({{"Employee Number"}, {"Employee Name"}});
    combo.addRow({"100", "Abbott, Ann"});
    EXPECT_EQ(combo.text(), "");  // the first row is not chosen by itself
    combo.setText("200");
    combo.addRow({"150", "Bell, Bo"});
    EXPECT_FALSE(combo.isInList());
    combo.addRow({"200", "Cruz, Cy"});
    EXPECT_EQ(combo.text(), "200");
    EXPECT_EQ(combo.rowCell(1), "Cruz, Cy");
    combo.addRow({"300", "Diaz, Di"});
    EXPECT_EQ(combo.row(), 2);

    MultiColumnCombo list("cmbOrder1", MultiColumnCombo::Kind::List);
    list.addRow({"Ascending"});
    EXPECT_EQ(list.text(), "");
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

TEST(ComboList, AListComboShowsOnlyItsRows) {
    MultiColumnCombo combo("cmbWhatReport", MultiColumnCombo::Kind::List);
    combo.setColumns({{"Report", 3000}, {"Description", 3000}});
    combo.setRows({{"Student Report - 1 Line", "A one line list of selected students"},
                   {"Student Report - 2 Line", "A two line list of selected students"}});
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.text(), "");  // nothing chosen until the user or the window chooses
    EXPECT_FALSE(combo.setValue("Student Report - 3 Line"));
    EXPECT_EQ(combo.text(), "");
    combo.setText("student report - 2 line");
    EXPECT_EQ(combo.text(), "Student Report - 2 Line");
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.value(), "Student Report - 1 Line");
    EXPECT_EQ(combo.rowCell(1), "A one line list of selected students");
}

// A combo is as wide as eight characters and an icon whatever its rows, as the toolkit's own rule
// for it makes a plain combo, in either kind and font; and it is built without a drop-down, which
// comes with the completion when the user first reaches it (a font changed later makes the toolkit
// build the drop-down at once).
TEST(ComboSize, EightCharactersWideWhateverTheRowsAndNoDropDownUntilReached) {
    for (const auto kind : {MultiColumnCombo::Kind::Editable, MultiColumnCombo::Kind::List}) {
        for (const int points : {0, 17}) {
            SCOPED_TRACE(testing::Message()
                         << "editable " << (kind == MultiColumnCombo::Kind::Editable) << ", font " << points);
            QWidget window;
            MultiColumnCombo combo("cmbSchool", kind, &window);
            QComboBox plain(&window);
            plain.setEditable(kind == MultiColumnCombo::Kind::Editable);
            plain.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            plain.setMinimumContentsLength(8);
            if (points > 0) {
                QFont font = window.font();
                font.setPointSize(points);
                window.setFont(font);
            }
            combo.setColumns({{"School", 1500}, {"Description", 3000}});
            combo.setRows({{"A SCHOOL CODE FAR LONGER THAN EIGHT", "Its description"}});
            combo.setValueColumn(0);
            combo.setText("A SCHOOL CODE FAR LONGER THAN EIGHT");
            window.show();
            EXPECT_EQ(combo.sizeHint(), plain.sizeHint());
            EXPECT_EQ(combo.minimumSizeHint(), plain.minimumSizeHint());
            EXPECT_EQ(combo.findChildren<QAbstractItemView*>().isEmpty(), points == 0);
            EXPECT_TRUE(combo.findChildren<QCompleter*>().isEmpty());

            combo.showPopup();
            EXPECT_NE(qobject_cast<QTreeView*>(combo.view()), nullptr);
            combo.hidePopup();
        }
    }
}

}  // namespace
