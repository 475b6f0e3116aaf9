#pragma once
// The rows of a multi-column list or combo: texts by row and column, with a colour and an
// alignment for the few cells that have their own. One model object for the whole list; no item
// objects per cell, so that 100,000 rows fill at once.
//
// Rows come as texts, or as the values a query read (setValueRows): a row of values keeps them as
// they are, and a cell's text is made from its column's value and format only when it is asked for
// (shown, measured, sorted or read), so that a long list costs little more than reading it.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace zv::ui {

// The text a column shows for a value of a row of values; it depends on the value alone.
using CellFormat = std::function<QString(const QVariant&)>;

struct ListColumn {
    QString caption;
    int widthTwips = 0;  // 0: the list's default width
    Qt::Alignment alignment = Qt::AlignLeft;
    bool hidden = false;  // a value the user does not see, such as an internal id
    // Rows of values only: the position of the value the column shows (-1: the column's own
    // position), and how it reads (none: the value's own text).
    int value = -1;
    CellFormat format;
};

// The order of a sorted column: texts compared character by character (callers fold the case),
// runs of digits by their value, so that "9" comes before "10".
bool naturalLess(QStringView a, QStringView b);

using ListColumns = std::vector<ListColumn>;
using ListRows = std::vector<QStringList>;
using ValueRows = std::vector<QVariantList>;

class ListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    void setColumns(ListColumns columns);
    const ListColumns& columns() const { return m_columns; }

    // Replaces every row at once. A row may have fewer cells than there are columns.
    void setRows(ListRows rows);
    // Replaces every row at once with rows of values, shown through the columns' formats.
    void setValueRows(ValueRows rows);
    int addRow(QStringList cells);
    void removeRow(int row);
    void clearRows();

    QString cell(int row, int column) const;
    // A cell set by text keeps that text: a row of values becomes a row of texts first.
    void setCell(int row, int column, const QString& text);
    QStringList rowCells(int row) const;

    // A background sets a readable text colour too, unless a text colour is given after it.
    void setCellBackground(int row, int column, const QColor& colour);
    // The cells of columns 0 to count - 1 of a row, in one change.
    void setRowBackground(int row, int count, const QColor& colour);
    void setCellTextColour(int row, int column, const QColor& colour);
    void setCellAlignment(int row, int column, Qt::Alignment alignment);
    QColor cellBackground(int row, int column) const;

    // The first row whose cell in `column` equals `text`, ignoring case and outer blanks; -1 if none.
    int findRow(const QString& text, int column) const;

    // Reorders the rows themselves (row numbers follow the new order), keeping the order of equal
    // rows. Numbers inside texts compare by value: "9" before "10".
    void sortRows(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    struct CellStyle {
        QColor background;
        QColor text;
        Qt::Alignment alignment;
    };
    struct Row {
        QStringList cells;
        QVariantList values;                             // a row of values; empty for a row of texts
        std::unique_ptr<std::vector<CellStyle>> styles;  // only for rows with a styled cell
    };

    void checkRow(int row) const;
    const QVariant* valueOf(const Row& row, int column) const;  // null for a row of texts
    QString textOf(const Row& row, int column) const;
    CellStyle& styleOf(int row, int column);
    const CellStyle* findStyle(int row, int column) const;

    ListColumns m_columns;
    std::vector<Row> m_rows;
};

}  // namespace zv::ui
