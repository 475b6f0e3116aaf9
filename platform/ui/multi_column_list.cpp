#include "platform/ui/multi_column_list.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/ui/twips.h"

namespace zv::ui {
namespace {

constexpr int CellPadding = 14;
constexpr int MaxFittedWidth = 360;
constexpr int FitSampleRows = 200;
constexpr int MinimumRows = 4;

}  // namespace

MultiColumnList::MultiColumnList(const QString& name, QWidget* parent) : QTreeView(parent) {
    setObjectName(name);
    setModel(&m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setDefaultSectionSize(twipsToPixels(1440, this));
    setHeaderHidden(true);

    connect(header(), &QHeaderView::sectionClicked, this, &MultiColumnList::headingClicked);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { Q_EMIT rowClicked(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Q_EMIT rowDoubleClicked(i.row()); });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& i) { Q_EMIT rowActivated(i.row()); });
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) { Q_EMIT currentRowChanged(current.row()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT selectedRowsChanged(); });
}

void MultiColumnList::focusInEvent(QFocusEvent* event) {
    // The view would make the first row current on focus; a list keeps "no row" until one is chosen.
    const bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid() && !selectionModel()->isSelected(currentIndex())) {
        selectionModel()->clearCurrentIndex();
    }
}

void MultiColumnList::setColumns(ListColumns columns) {
    m_model.setColumns(std::move(columns));
    applyColumns();
}

void MultiColumnList::addColumn(const QString& caption, int widthTwips) {
    ListColumns columns = m_model.columns();
    columns.push_back(ListColumn{caption, widthTwips});
    setColumns(std::move(columns));
}

void MultiColumnList::applyColumns() {
    const ListColumns& columns = m_model.columns();
    setHeaderHidden(columns.empty());
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        setColumnHidden(column, columns[i].hidden);
        const int given = columns[i].widthTwips > 0 ? twipsToPixels(columns[i].widthTwips, this)
                                                    : header()->defaultSectionSize();
        // A heading shows whole, with room for the sort arrow.
        const int heading = columns[i].caption.isEmpty() ? 0 : header()->sectionSizeHint(column);
        setColumnWidth(column, columns[i].hidden ? given : std::max(given, heading));
    }
    // The last shown column stretches to the list's edge either way: held at its given width, it
    // would put a scroll bar under a list a little narrower than all the widths together.
    int last = static_cast<int>(columns.size()) - 1;
    while (last >= 0 && columns[static_cast<size_t>(last)].hidden) {
        --last;
    }
    if (last >= 0 && header()->stretchLastSection()) {
        const int heading =
            columns[static_cast<size_t>(last)].caption.isEmpty() ? 0 : header()->sectionSizeHint(last);
        setColumnWidth(last, std::max(heading, header()->minimumSectionSize()));
    }
    m_sortColumn = -1;
    header()->setSortIndicatorShown(false);
    m_fitPending = !columns.empty();
}

void MultiColumnList::fitColumnsToRows() {
    if (!m_fitPending || rowCount() == 0 || !isVisible()) {
        return;
    }
    m_fitPending = false;
    // The first rows stand for the typical content. A cut column widens for it, left to right, into
    // the room the list has to spare; the columns never narrow, and the last one stretches.
    const QFontMetrics metrics = fontMetrics();
    const int sample = std::min(rowCount(), FitSampleRows);
    int last = columnCount() - 1;
    while (last >= 0 && isColumnHidden(last)) {
        --last;
    }
    int used = 0;
    for (int column = 0; column <= last; ++column) {
        if (!isColumnHidden(column)) {
            used += column == last ? header()->sectionSizeHint(column) : columnWidth(column);
        }
    }
    int spare = viewport()->width() - used;
    for (int column = 0; column < last && spare > 0; ++column) {
        if (isColumnHidden(column)) {
            continue;
        }
        int widest = 0;
        for (int row = 0; row < sample; ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(cell(row, column)));
        }
        const int grow =
            std::min(std::min(widest + CellPadding, MaxFittedWidth) - columnWidth(column), spare);
        if (grow > 0) {
            setColumnWidth(column, columnWidth(column) + grow);
            spare -= grow;
        }
    }
}

QSize MultiColumnList::minimumSizeHint() const {
    // A list keeps a few rows in sight however small its window is made: the window's other parts
    // give up their room first.
    const int row = std::max(fontMetrics().height() + 4, rowCount() > 0 ? sizeHintForRow(0) : 0);
    const int headingHeight = isHeaderHidden() ? 0 : header()->sizeHint().height();
    return {QTreeView::minimumSizeHint().width(), headingHeight + MinimumRows * row + 2 * frameWidth()};
}

void MultiColumnList::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    if (m_fitPending && !m_fitQueued) {
        m_fitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_fitQueued = false;
            fitColumnsToRows();
        });
    }
}

void MultiColumnList::setColumnWidthTwips(int column, int twips) {
    setColumnWidth(column, twipsToPixels(twips, this));
}

void MultiColumnList::clear() {
    m_model.setRows({});
    setColumns({});
}

void MultiColumnList::setRows(ListRows rows) {
    m_model.setRows(std::move(rows));
    rowsReplaced();
}

void MultiColumnList::setValueRows(ValueRows rows) {
    m_model.setValueRows(std::move(rows));
    rowsReplaced();
}

void MultiColumnList::rowsReplaced() {
    fitColumnsToRows();
    m_sortColumn = -1;
    header()->setSortIndicatorShown(false);
}

int MultiColumnList::addRow(QStringList cells) {
    const int row = m_model.addRow(std::move(cells));
    if (m_fitPending && !m_fitQueued) {
        // Rows added one by one are measured once they are all in.
        m_fitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_fitQueued = false;
            fitColumnsToRows();
        });
    }
    return row;
}

void MultiColumnList::removeRow(int row) {
    m_model.removeRow(row);
}

void MultiColumnList::clearRows() {
    setRows({});
}

QString MultiColumnList::currentText() const {
    const int row = currentRow();
    return row >= 0 ? text(row) : QString();
}

int MultiColumnList::findRow(const QString& text, int column) const {
    return m_model.findRow(text, column >= 0 ? column : m_textColumn);
}

void MultiColumnList::setCellBackground(int row, int column, const QColor& colour) {
    m_model.setCellBackground(row, column, colour);
}

void MultiColumnList::setRowBackground(int row, int count, const QColor& colour) {
    m_model.setRowBackground(row, count, colour);
}

void MultiColumnList::setCellTextColour(int row, int column, const QColor& colour) {
    m_model.setCellTextColour(row, column, colour);
}

void MultiColumnList::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    m_model.setCellAlignment(row, column, alignment);
}

void MultiColumnList::setMultiSelect(bool multi) {
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool MultiColumnList::isMultiSelect() const {
    return selectionMode() != QAbstractItemView::SingleSelection;
}

int MultiColumnList::selectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

std::vector<int> MultiColumnList::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool MultiColumnList::isSelected(int row) const {
    return selectionModel()->isRowSelected(row, {});
}

void MultiColumnList::setSelected(int row, bool selected) {
    const QModelIndex index = m_model.index(row, 0);
    if (!index.isValid()) {
        return;
    }
    if (!isMultiSelect() && selected) {
        selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    selectionModel()->select(index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

int MultiColumnList::currentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void MultiColumnList::setCurrentRow(int row) {
    const QModelIndex index = m_model.index(row, 0);
    if (!index.isValid()) {
        selectionModel()->clearCurrentIndex();
        if (!isMultiSelect()) {
            selectionModel()->clearSelection();
        }
        return;
    }
    const auto flags = isMultiSelect() ? QItemSelectionModel::NoUpdate
                                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
    scrollTo(index);
}

int MultiColumnList::topRow() const {
    if (rowCount() == 0) {
        return -1;
    }
    const QModelIndex index = indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
}

void MultiColumnList::setTopRow(int row) {
    const QModelIndex index = m_model.index(row, 0);
    if (index.isValid()) {
        scrollTo(index, QAbstractItemView::PositionAtTop);
    }
}

void MultiColumnList::setSortable(bool sortable) {
    m_sortable = sortable;
}

void MultiColumnList::sortByColumn(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_model.sortRows(column, order);
    m_sortColumn = column;
    m_sortOrder = order;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
    if (currentIndex().isValid()) {
        scrollTo(currentIndex());
    }
}

void MultiColumnList::headingClicked(int column) {
    Q_EMIT columnClicked(column);
    if (!m_sortable) {
        if (m_sortColumn >= 0) {
            // The heading flips its indicator on a click; keep it truthful.
            header()->setSortIndicator(m_sortColumn, m_sortOrder);
        }
        return;
    }
    const Qt::SortOrder order = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortByColumn(column, order);
}

}  // namespace zv::ui
