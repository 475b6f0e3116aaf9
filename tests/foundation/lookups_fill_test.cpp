// The loaders on real controls of a window.

#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "tests/foundation/lookups_fixture.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::lookups;

// The combo is registered as cmbSCHOOL but filled by Load_cmbSchool, so it is found only if letter
// case is ignored. It starts with one old column and one old row; ending with two of each shows
// that the loader replaced them, since appending would leave three rows.
TEST(LookupFill, ComboIsFoundWhateverTheCaseOfItsNameAndKeepsItsText) {
    test::LookupFiles files;
    QWidget window;
    auto* combo = new ui::MultiColumnCombo("cmbSCHOOL", &window);
    combo->setColumns({{"Old", 100}});
    combo->setRows({{"OLD"}});
    // Typed in lower case before the load. Afterwards the text must stay as typed while value()
    // gives the code of the matching row, LINC, and rowCell(1) its name.
    combo->setText("linc");

    Load_cmbSchool(files.ctx, window);

    ASSERT_EQ(combo->columnCount(), 2);
    EXPECT_EQ(combo->listModel().columns()[1].caption, "School Name");
    ASSERT_EQ(combo->rowCount(), 2);
    EXPECT_EQ(combo->cell(1, 0), "O'HARA");
    EXPECT_EQ(combo->text(), "linc");
    EXPECT_EQ(combo->value(), "LINC");
    EXPECT_EQ(combo->rowCell(1), "Lincoln High");
}

TEST(LookupFill, ListIsEmptiedAndLeftWithNothingSelected) {
    test::LookupFiles files;
    QWidget window;
    auto* list = new ui::MultiColumnList("lstRIDEKIND", &window);
    list->setColumns({{"A"}, {"B"}, {"C"}});
    list->setRows({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
    list->setMultiSelect(true);
    // Row 1 exists again after the reload, which brings two rows, so a selection carried over by
    // index would show up in selectedCount().
    list->setSelected(1, true);

    Load_lstRidekind(files.ctx, window);

    ASSERT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->listModel().columns()[0].caption, "Ridekind");
    EXPECT_EQ(list->listModel().columns()[0].widthTwips, 2500);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->text(1), "PM");
    EXPECT_EQ(list->selectedCount(), 0);
}

TEST(LookupFill, AppendingLoadersAddRowsAndSetColumnsOnce) {
    test::LookupFiles files;
    QWidget window;
    auto* groups = new ui::MultiColumnCombo("cmbAgetier", &window);
    Load_cmbAGETIER(files.ctx, window);
    // The second call adds the two rows again, giving 2 + 2 = 4, and cell(2, 0) is the first code
    // once more. The columns must stay at two.
    Load_cmbAGETIER(files.ctx, window);
    EXPECT_EQ(groups->columnCount(), 2);
    EXPECT_EQ(groups->rowCount(), 4);
    EXPECT_EQ(groups->cell(2, 0), "HS");
}

TEST(LookupFill, HiddenColumnsStayOutOfSight) {
    test::LookupFiles files;
    QWidget window;
    auto* garage = new ui::MultiColumnCombo("CmbGarage", &window);
    Load_cmbGarage(files.ctx, window);
    ASSERT_EQ(garage->columnCount(), 3);
    EXPECT_TRUE(garage->listModel().columns()[2].hidden);
    EXPECT_FALSE(garage->listModel().columns()[1].hidden);
    // The code is matched whatever its case. The hidden third column still holds data: for G2 it
    // gives the internal stop id 3.
    EXPECT_TRUE(garage->setValue("g2"));
    EXPECT_EQ(garage->rowCell(2), "3");
}

TEST(LookupFill, AMissingControlIsATrappedError) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    // The window has no child at all, so the loader's search for its control fails inside its
    // error trap. The message must name the control that was sought.
    QWidget window;
    window.setObjectName("frmRun");
    Load_cmbRUN(files.ctx, window);
    EXPECT_EQ(files.shutDownCode, 1);
    EXPECT_EQ(files.ctx.errorHandler->CurrentOperation, "Load_cmbRUN of Module: mdlLOAD_lstcmb.");
    EXPECT_TRUE(messages.sawText("cmbRUN"));
}

TEST(LookupFill, SortCombosShowTheirFirstChoices) {
    test::LookupFiles files;
    QWidget window;
    ui::MultiColumnCombo sort1("cmbSORT1", &window), sort2("cmbSORT2", &window), order("cmbORDER1", &window);
    // The caller hands over the controls themselves, so no search by name takes place. The order
    // combo is filled by the same call.
    Load_cmbSORT(files.ctx, "STUDENT", sort1, order);
    EXPECT_EQ(sort1.rowCount(), 19);
    EXPECT_EQ(sort1.text(), "Last Name");
    EXPECT_EQ(sort1.rowCell(1), "STUDENT.LASTNAME");
    EXPECT_EQ(order.rowCount(), 2);
    EXPECT_EQ(order.text(), "Ascending");

    Load_cmbSORT(files.ctx, "STUDENT", sort2, order);
    // The second call on sort2 appends: 19 student rows and 5 trip rows make 24, so index 23 is
    // the last trip row. The first choice shown stays as the student call set it.
    Load_cmbSORT(files.ctx, "RIDEKIND", sort2, order);
    EXPECT_EQ(sort2.rowCount(), 24);  // the trip rows after the student rows
    EXPECT_EQ(sort2.cell(23, 1), "QRY_STOPRUNROUTE.RUN");
    EXPECT_EQ(sort2.text(), "First Name");
}

TEST(LookupFill, UserFieldComboGetsTheDistinctValues) {
    test::LookupFiles files;
    ui::MultiColumnCombo combo("cmbUSER1");
    // Without replacement the stale row would make three rows and stand at index 0.
    combo.setRows({{"stale"}});
    Load_cmbUSER(files.ctx, "USER1", combo);
    ASSERT_EQ(combo.rowCount(), 2);
    EXPECT_EQ(combo.cell(0, 0), "Band");
}
