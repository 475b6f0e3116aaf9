/*
 * Drives the multi-column list widget through its public calls and through simulated mouse, key
 * and help events, then checks the rows, columns, signals and model roles that result. Most tests
 * share a fixture whose list already has three columns, the last hidden, and fill it either with
 * ready texts or with raw values that a column's format turns into text. Row numbers passed in and
 * reported are positions in the shown order, so after a sort the same number can mean another row.
 * Tests that send clicks or keys first show the list, because positions come from its layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/multi_column_list.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;

namespace {

// The second cell counts down while the row number goes up, so an ascending sort on it reverses
// the rows. With a count of 1000, row 3 is "R3", "997", "id3".
ListRows numberedRows(int count) {
    ListRows rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(
            {QStringLiteral("R%1").arg(i), QString::number(count - i), QStringLiteral("id%1").arg(i)});
    }
    return rows;
}

class ListTest : public ::testing::Test {
protected:
    ListTest() : list("lstRuns") {
        list.resize(500, 300);
        list.setColumns({{"Run", 1500}, {"Count", 0, Qt::AlignRight}, {"Id", 0, Qt::AlignLeft, true}});
    }

    // The click goes to the header's viewport, which is the widget that receives the mouse in a
    // scroll area. It lands in the middle of the section, since a press near an edge would start a
    // column resize instead of a sort.
    void clickHeading(int column) {
        QHeaderView* header = list.header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // The point is in viewport coordinates, so it must be sent to the list's viewport, and the row
    // has to be scrolled into view.
    QPoint rowPoint(int row) { return list.visualRect(list.listModel().index(row, 0)).center(); }

    MultiColumnList list;
};

TEST_F(ListTest, ColumnsTakeTheirWidthsInTwipsAndHiddenValuesStayOutOfSight) {
    EXPECT_EQ(list.objectName(), "lstRuns");
    EXPECT_EQ(list.columnWidth(0), 100);  // 1500 twips
    EXPECT_FALSE(list.isHeaderHidden());
    EXPECT_TRUE(list.isColumnHidden(2));
    list.setRows(numberedRows(3));
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_TRUE(list.isColumnHidden(2));  // filling keeps the columns as they were set
    EXPECT_EQ(list.columnWidth(0), 100);
    EXPECT_EQ(list.text(1), "R1");
    EXPECT_EQ(list.cell(1, 2), "id1");
    // The text column decides what both text() and findRow() read, and it may be hidden. The
    // search ignores case and outer spaces, so " ID2 " finds "id2" in row 2.
    list.setTextColumn(2);
    EXPECT_EQ(list.text(0), "id0");
    EXPECT_EQ(list.findRow(" ID2 "), 2);
    EXPECT_EQ(list.cell(0, 7), "");  // a cell the row does not have is empty
    // A missing row throws, whereas a missing column in an existing row gives an empty text.
    EXPECT_THROW(list.cell(3, 0), std::out_of_range);
    // The alignment is masked because the value may carry a vertical flag beside the horizontal
    // one.
    EXPECT_EQ(
        list.listModel().index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
        Qt::AlignRight);

    // Clearing drops the columns too, unlike setRows(), so they must be set again before the next
    // fill.
    list.clear();
    EXPECT_EQ(list.columnCount(), 0);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.isHeaderHidden());  // an empty list shows no headings
}

TEST(ListColumns, TheLastColumnStretchesToTheEdgeOfANarrowOrWideListWithNoScrollBar) {
    // 1500 and 3000 twips: 300 pixels in all, in lists a little narrower and much wider.
    for (const int width : {290, 600}) {
        MultiColumnList list(QStringLiteral("SelAgetierList"));
        list.resize(width, 200);
        // The hidden key is last in the model, so the stretch has to fall on the last visible
        // column. Description asks for 200 pixels, but gets less than that in the 290 wide list
        // and far more in the 600 wide one.
        list.setColumns({{"Grade Group", 1500}, {"Description", 3000}, {"Key", 0, Qt::AlignLeft, true}});
        list.setRows({{"MIDDLE", "Middle (6-8)", "1"}});
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // Lets pending layout work finish before the widths are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(list.columnWidth(0), 100) << width;
        EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width()) << width;
        EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0) << width;
    }
    // A column before the last that does not fit still scrolls into sight.
    MultiColumnList narrow(QStringLiteral("lstWide"));
    narrow.resize(150, 200);
    // 3000 twips are 200 pixels, already wider than the whole 150 pixel list.
    narrow.setColumns({{"Wide", 3000}, {"Last", 1500}});
    narrow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
    EXPECT_GT(narrow.horizontalScrollBar()->maximum(), 0);
}

TEST_F(ListTest, AHeadingClickSortsByThatColumnAndAgainReversesKeepingTheCurrentRow) {
    list.setRows({{"b", "10"}, {"a", "9"}, {"c", "100"}});
    zv::test::showActive(list);
    list.setCurrentRow(1);  // "a"
    QSignalSpy clicked(&list, &MultiColumnList::columnClicked);

    EXPECT_EQ(list.sortColumn(), -1);  // as added until a heading is clicked
    clickHeading(1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list.text(0), "a");  // 9 < 10 < 100: numbers by value
    EXPECT_EQ(list.text(1), "b");
    EXPECT_EQ(list.text(2), "c");
    EXPECT_EQ(list.currentText(), "a");

    clickHeading(1);
    EXPECT_EQ(list.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(list.text(0), "c");
    // Descending gives 100, 10, 9, so "a" is now in row 2; the current row follows its data, not
    // its position.
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.currentText(), "a");

    list.setSortable(false);
    clickHeading(0);
    // Two sorting clicks and this one: the signal does not depend on sorting being allowed.
    EXPECT_EQ(clicked.count(), 3);
    EXPECT_EQ(list.text(0), "c");  // the click is reported, the order stays

    // Refilling also forgets the sort column, so the new rows stay in the order given.
    list.setRows({{"z"}, {"y"}});
    EXPECT_EQ(list.sortColumn(), -1);
    EXPECT_EQ(list.text(0), "z");
}

TEST_F(ListTest, KeysMouseAndSelectionReportRowsInShownOrder) {
    list.setRows(numberedRows(20));
    zv::test::showActive(list);
    QSignalSpy current(&list, &MultiColumnList::currentRowChanged);
    QSignalSpy doubleClicked(&list, &MultiColumnList::rowDoubleClicked);
    QSignalSpy activated(&list, &MultiColumnList::rowActivated);
    QSignalSpy selection(&list, &MultiColumnList::selectedRowsChanged);

    EXPECT_EQ(list.currentRow(), -1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.selectedRows(), std::vector<int>{2});
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 3);
    EXPECT_EQ(list.selectedRows(), std::vector<int>{3});
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(5));  // a double click begins as a click
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(5));
    ASSERT_GE(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.last().at(0).toInt(), 5);
    // The current row went to 2, 3 and then 5, which makes at least three changes.
    EXPECT_GE(current.count(), 3);
    EXPECT_GE(selection.count(), 3);

    list.setMultiSelect(true);
    // Row 5 is still selected from the double click and would otherwise be counted below.
    list.clearSelection();
    list.setCurrentRow(1);
    list.setSelected(1, true);
    // Control adds to the selection where a plain click would replace it, leaving rows 1, 4 and 6.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(4));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(6));
    EXPECT_EQ(list.selectedCount(), 3) << list.selectedRows().size();
    EXPECT_TRUE(list.isSelected(4));
    list.setSelected(4, false);
    EXPECT_EQ(list.selectedRows(), (std::vector<int>{1, 6}));
}

TEST_F(ListTest, TopRowScrollsAndColouredCellsKeepReadableText) {
    list.setRows(numberedRows(1000));
    zv::test::showActive(list);
    EXPECT_EQ(list.topRow(), 0);
    list.setTopRow(400);
    EXPECT_EQ(list.topRow(), 400);

    list.setCellBackground(3, 1, QColor(0, 0, 255));
    const QModelIndex cell = list.listModel().index(3, 1);
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    // The text colour is derived from the background, white on blue and black on yellow, until one
    // is set for the cell, which then wins.
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    list.setCellBackground(4, 1, QColor(255, 255, 0));
    EXPECT_EQ(list.listModel().index(4, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    list.setCellTextColour(3, 1, QColor(255, 0, 0));
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    list.setCellAlignment(3, 0, Qt::AlignHCenter);
    EXPECT_TRUE(list.listModel().index(3, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHCenter);
    EXPECT_FALSE(list.listModel().index(2, 1).data(Qt::BackgroundRole).isValid());

    // Sorting carries the cell colours with their rows.
    list.sortByColumn(1, Qt::AscendingOrder);  // counts 1000 down to 1: row 3 ("997") moves to 996
    const int moved = list.findRow("R3");
    EXPECT_EQ(moved, 996);
    EXPECT_EQ(list.cellBackground(moved, 1), QColor(0, 0, 255));
}

TEST_F(ListTest, RowsOfValuesShowTheirColumnsFormatsOnlyWhenAskedAndSortByTheShownText) {
    int formatted = 0;
    const CellFormat minutes = [&formatted](const QVariant& v) {
        ++formatted;
        return v.isNull() ? QStringLiteral(" ") : QStringLiteral("%1 min").arg(v.toInt());
    };
    // The values as a query read them: id, run, minutes; the columns show them in another order.
    list.setColumns({{"Run", 1500, Qt::AlignLeft, false, 1},
                     {"Time", 0, Qt::AlignRight, false, 2, minutes},
                     {"Id", 0, Qt::AlignLeft, true, 0}});
    ValueRows rows;
    for (int i = 0; i < 1000; ++i) {
        // Row 2 stores 2, "R2", 998 and is shown as "R2", "998 min", "2". Row 5 has a null time,
        // which reaches the format and comes out as a single space.
        rows.push_back({i, QStringLiteral("R%1").arg(i), i == 5 ? QVariant() : QVariant(1000 - i)});
    }
    list.setValueRows(std::move(rows));
    EXPECT_EQ(formatted, 0);  // filling formats nothing
    EXPECT_EQ(list.rowCount(), 1000);
    EXPECT_EQ(list.cell(2, 0), "R2");
    EXPECT_EQ(list.cell(2, 1), "998 min");
    EXPECT_EQ(list.cell(5, 1), " ");
    EXPECT_EQ(list.cell(2, 2), "2");
    EXPECT_EQ(list.cell(2, 7), "");
    EXPECT_EQ(list.rowCells(3), (QStringList{"R3", "997 min", "3"}));
    EXPECT_EQ(list.listModel().index(4, 1).data(Qt::ToolTipRole).toString(), "996 min");
    EXPECT_EQ(list.findRow(" r7 "), 7);

    zv::test::showActive(list);
    EXPECT_LT(formatted, 200);  // what is shown and measured, not every row

    // The shown texts sort as texts do: " " first, then "1 min" ... "1000 min" by value.
    list.sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(list.text(0), "R5");
    // Row i holds 1000 - i minutes, so R999 shows "1 min" and R0 shows "1000 min". Compared letter
    // by letter, "1000 min" would come before "2 min".
    EXPECT_EQ(list.text(1), "R999");
    EXPECT_EQ(list.text(999), "R0");

    // Stored texts that repeat sort by what their column shows, not by what is stored.
    MultiColumnList codes("lstCodes");
    // "b" ranks 1, "a" ranks 2, and anything else, null included, ranks 3.
    const CellFormat rank = [](const QVariant& v) {
        return v.toString() == "b" ? QStringLiteral("1") : v.toString() == "a" ? QStringLiteral("2") : "3";
    };
    codes.setColumns({{"Rank", 0, Qt::AlignLeft, false, 0, rank}, {"Row", 0, Qt::AlignLeft, false, 1}});
    codes.setValueRows({{"a", 0}, {"c", 1}, {"b", 2}, {"a", 3}, {QVariant(), 4}});
    codes.sortByColumn(0, Qt::AscendingOrder);
    QStringList order;
    for (int r = 0; r < codes.rowCount(); ++r) {
        order << codes.cell(r, 1);
    }
    // Rows with equal ranks keep the order they were added in: 0 before 3 for "a", and 1 before 4
    // for "c" and the null.
    EXPECT_EQ(order, (QStringList{"2", "0", "3", "1", "4"}));

    // A cell set by text keeps it; the row's other cells read as before.
    list.setCell(1, 1, QStringLiteral("late"));
    // Row 1 is R999 since the sort above, and changing its sorted cell does not move it.
    EXPECT_EQ(list.rowCells(1), (QStringList{"R999", "late", "999"}));
    list.setRowBackground(1, 2, QColor(255, 0, 0));
    EXPECT_EQ(list.cellBackground(1, 0), QColor(255, 0, 0));
}

}  // namespace

TEST_F(ListTest, ACellsTooltipShowsItsTextAsText) {
    // Cells hold stored names: markup in one must not size the tooltip by a picture, nor read a file.
    list.addRow(
        {QStringLiteral("<img width=\"3000\" height=\"3000\">R1"), QStringLiteral("1"), QStringLiteral("a")});
    list.show();
    const QRect cell = list.visualRect(list.listModel().index(0, 0));
    // Sending the event straight to the viewport brings up the tooltip without waiting for the
    // mouse to rest.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list.viewport(), &help);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The tooltip's class is private to Qt, so it can only be recognised by name among the
        // top-level windows.
        if (w->inherits("QTipLabel") && w->isVisible()) {
            tip = w;
        }
    }
    ASSERT_NE(tip, nullptr);
    // Drawn as markup, the picture would make the tip about 3000 pixels high; as plain text it
    // takes a few lines.
    EXPECT_LT(tip->height(), 300);
}
