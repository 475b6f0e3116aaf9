#pragma once
// The multi-column list: columns with captions and widths in twips, rows of texts, a colour and an
// alignment per cell, single or multiple selection, and sorting that starts with a click on a
// heading (clicking the same heading again reverses it). A column starts at least as wide as its
// heading, and widens to the typical text of the first rows it shows, into the room to spare; a cell's
// tooltip is its whole text, and the last column stretches. Row numbers count from 0 in the order the rows
// are shown; -1 means none.
//
//     auto* list = new MultiColumnList("ItemList", this);
//     list->setColumns({{"Run Family", 3000}, {"Description", 3500}, {"Status"}});
//     list->setRows(std::move(rows));
//     connect(list, &MultiColumnList::rowDoubleClicked, this, &Window::Edit_Click);

#include <QTreeView>
#include <vector>

#include "platform/ui/list_model.h"

namespace zv::ui {

class MultiColumnList final : public QTreeView {
    Q_OBJECT
public:
    explicit MultiColumnList(const QString& name, QWidget* parent = nullptr);

    // Columns. A list without columns shows no heading at all.
    void setColumns(ListColumns columns);
    void addColumn(const QString& caption, int widthTwips = 0);
    void setColumnWidthTwips(int column, int twips);
    int columnCount() const { return m_model.columnCount(); }
    // Rows and columns both.
    void clear();

    // Rows.
    void setRows(ListRows rows);
    // Rows as a query read them; each column's `value` and `format` make its texts when they are shown.
    void setValueRows(ValueRows rows);
    int addRow(QStringList cells);
    void removeRow(int row);
    void clearRows();
    int rowCount() const { return m_model.rowCount(); }
    QString cell(int row, int column) const { return m_model.cell(row, column); }
    void setCell(int row, int column, const QString& text) { m_model.setCell(row, column, text); }
    QStringList rowCells(int row) const { return m_model.rowCells(row); }

    // A row's text: the cell of the text column (column 0 unless set).
    void setTextColumn(int column) { m_textColumn = column; }
    QString text(int row) const { return cell(row, m_textColumn); }
    // The text of the current row; empty when there is none.
    QString currentText() const;
    // The first row whose text (or cell of `column`) equals `text`, ignoring case and outer blanks.
    int findRow(const QString& text, int column = -1) const;

    // Cells. A background sets a readable text colour too; a later text colour overrides it.
    void setCellBackground(int row, int column, const QColor& colour);
    void setRowBackground(int row, int count, const QColor& colour);
    void setCellTextColour(int row, int column, const QColor& colour);
    void setCellAlignment(int row, int column, Qt::Alignment alignment);
    QColor cellBackground(int row, int column) const { return m_model.cellBackground(row, column); }

    // Selection.
    void setMultiSelect(bool multi);
    bool isMultiSelect() const;
    int selectedCount() const;
    std::vector<int> selectedRows() const;  // in the order shown
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);

    // The current row (in single selection also the selected row) and the first visible row.
    int currentRow() const;
    void setCurrentRow(int row);
    int topRow() const;
    void setTopRow(int row);

    // Sorting: off until a heading is clicked. Switching it off leaves the rows as they are.
    void setSortable(bool sortable);
    bool isSortable() const { return m_sortable; }
    void sortByColumn(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }  // -1 when the rows are as they were added
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    ListModel& listModel() { return m_model; }

    // Room for a few rows and the heading.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void columnClicked(int column);
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void rowActivated(int row);  // Enter, or a double click
    void currentRowChanged(int row);
    void selectedRowsChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyColumns();
    void rowsReplaced();
    void fitColumnsToRows();
    void headingClicked(int column);

    ListModel m_model;
    int m_textColumn = 0;
    bool m_sortable = true;
    bool m_fitPending = false;  // the columns wait for their first rows to fit to
    bool m_fitQueued = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

}  // namespace zv::ui
