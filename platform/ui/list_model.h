#pragma once
// The rows of a multi-column list or combo: texts by row and column, with a colour and an
// alignment for the few cells that have their own. One model object for the whole list; no item
// objects per cell, so that 100,000 rows fill at once.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <memory>
#include <vector>

namespace zv::ui {

struct ListColumn {
    QString caption;
    int widthTwips = 0;  // 0: the list's default width
    Qt::Alignment alignment = Qt::AlignLeft;
    bool hidden = false;  // a value the user does not see, such as an internal id
};

// The order of a sorted column: texts compared character by character (callers fold the case),
// runs of digits by their value, so that "9" comes before "10".
bool naturalLess(QStringView a, QStringView b);

using ListColumns = std::vector<ListColumn>;
using ListRows = std::vector<QStringList>;

class ListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    void setColumns(ListColumns columns);
    const ListColumns& columns() const { return m_columns; }

    // Replaces every row at once. A row may have fewer cells than there are columns.
    void setRows(ListRows rows);
    int addRow(QStringList cells);
    void removeRow(int row);
    void clearRows();

    const QString& cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    const QStringList& rowCells(int row) const;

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
        std::unique_ptr<std::vector<CellStyle>> styles;  // only for rows with a styled cell
    };

    void checkRow(int row) const;
    CellStyle& styleOf(int row, int column);
    const CellStyle* findStyle(int row, int column) const;

    ListColumns m_columns;
    std::vector<Row> m_rows;
};

}  // namespace zv::ui
