/*
 * Holds the rows behind a list view, each either as texts ready to show or as stored values that
 * the columns turn into text on demand. A row with an empty value list counts as a text row;
 * textOf() hides the difference, so display, search and sorting work on the same text. Colours and
 * alignments belong to their row, are made when first set, and move with it in a sort. Row numbers
 * are mere positions, which a sort or removal can change. Each change is announced through the
 * model's signals, which attached views need to stay in step.
 */
#include "platform/ui/list_model.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "platform/ui/colours.h"
#include "platform/ui/window_frame.h"

namespace zv::ui {

// Puts "R9" before "R10": the runs "9" and "10" differ in length, and the shorter is smaller. No
// run is converted to a number, so a long one cannot overflow. "A007" and "A7" come out equal,
// neither being less, which leaves their order to the sort. Other characters compare by code, and
// so by case; sortRows() passes case-folded keys.
bool naturalLess(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Runs of digits compare by value: without leading zeros, the shorter is smaller.
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            qsizetype startA = i;
            qsizetype startB = j;
            // Stops before the last digit, so that a run of zeros such as "000" still leaves "0"
            // to compare.
            while (startA + 1 < endA && a[startA] == u'0') {
                ++startA;
            }
            while (startB + 1 < endB && b[startB] == u'0') {
                ++startB;
            }
            if (endA - startA != endB - startB) {
                return endA - startA < endB - startB;
            }
            const int c = a.sliced(startA, endA - startA).compare(b.sliced(startB, endB - startB));
            if (c != 0) {
                return c < 0;
            }
            // Equal values may have runs of different lengths, as "007" and "7" do, so each side
            // skips its own.
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    // At least one text is used up here. It is less if the other goes on, as "AB" is before "ABC";
    // equal texts give false.
    return a.size() - i < b.size() - j;
}

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

// The rows stay, so columns and rows may be set in either order; the reset makes views drop their
// selection.
void ListModel::setColumns(ListColumns columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void ListModel::setRows(ListRows rows) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QStringList& cells : rows) {
        m_rows.push_back(Row{std::move(cells), {}, nullptr});
    }
    endResetModel();
}

void ListModel::setValueRows(ValueRows rows) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QVariantList& values : rows) {
        // An empty value list makes a row that reads as a text row without cells, so it shows
        // blank.
        m_rows.push_back(Row{{}, std::move(values), nullptr});
    }
    endResetModel();
}

// Adds at the end, whatever sort came before. The number returned holds until the list is sorted
// or reset, or a row above is removed.
int ListModel::addRow(QStringList cells) {
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(Row{std::move(cells), {}, nullptr});
    endInsertRows();
    return row;
}

void ListModel::removeRow(int row) {
    checkRow(row);
    removeRows(row, 1);
}

bool ListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // A bad range is refused with false here, while removeRow() throws through checkRow() before
    // it gets this far.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) {
        return false;
    }
    // The last row is inclusive here, while erase() takes an end: row 2 with a count of 3
    // announces rows 2 to 4 and erases [2, 5).
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void ListModel::clearRows() {
    setRows({});
}

void ListModel::checkRow(int row) const {
    if (row < 0 || row >= rowCount()) {
        throw std::out_of_range("list row " + std::to_string(row) + " of " + std::to_string(rowCount()));
    }
}

// Gives null for a text row, a column out of range, or a row too short for the column. A column
// may name the position it reads: with a value of 3 it takes values[3] wherever it stands, and
// with a negative one it takes its own position. The pointer goes into the row, so use it before
// the row changes.
const QVariant* ListModel::valueOf(const Row& row, int column) const {
    if (row.values.isEmpty() || column < 0 || column >= columnCount()) {
        return nullptr;
    }
    const ListColumn& c = m_columns[static_cast<size_t>(column)];
    const int at = c.value >= 0 ? c.value : column;
    return at < row.values.size() ? &row.values[at] : nullptr;
}

QString ListModel::textOf(const Row& row, int column) const {
    // Text rows are read by position alone, without the column's format; a row shorter than asked
    // gives an empty text.
    if (row.values.isEmpty()) {
        return column >= 0 && column < row.cells.size() ? row.cells[column] : QString();
    }
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    const ListColumn& c = m_columns[static_cast<size_t>(column)];
    const QVariant* found = valueOf(row, column);
    // A missing value reaches format as an invalid QVariant, so a column's format has to accept
    // one.
    const QVariant value = found != nullptr ? *found : QVariant();
    return c.format ? c.format(value) : value.toString();
}

QString ListModel::cell(int row, int column) const {
    checkRow(row);
    return textOf(m_rows[static_cast<size_t>(row)], column);
}

QStringList ListModel::rowCells(int row) const {
    checkRow(row);
    const Row& r = m_rows[static_cast<size_t>(row)];
    // A text row comes back as it was given, perhaps with fewer or more cells than there are
    // columns; a value row gives one text for each column.
    if (r.values.isEmpty()) {
        return r.cells;
    }
    QStringList cells;
    cells.reserve(columnCount());
    for (int column = 0; column < columnCount(); ++column) {
        cells.append(textOf(r, column));
    }
    return cells;
}

void ListModel::setCell(int row, int column, const QString& text) {
    checkRow(row);
    if (column < 0) {
        throw std::out_of_range("list column " + std::to_string(column));
    }
    Row& r = m_rows[static_cast<size_t>(row)];
    // Writing to a value row turns it into a text row until the rows are set anew. The texts of
    // all columns are taken first, since rowCells() reads the values that are cleared next; after
    // that the columns' formats no longer apply to this row.
    if (!r.values.isEmpty()) {
        r.cells = rowCells(row);
        r.values.clear();
    }
    QStringList& cells = r.cells;
    // A short row is padded with empty cells: writing column 4 of a row with 2 cells adds three,
    // which makes 5.
    while (cells.size() <= column) {
        cells.append(QString());
    }
    cells[column] = text;
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

// Makes the row's style list on first use and grows it to the column asked for. The reference goes
// into that list, so a later call for a column further right may leave it dangling.
ListModel::CellStyle& ListModel::styleOf(int row, int column) {
    checkRow(row);
    if (column < 0) {
        throw std::out_of_range("list column " + std::to_string(column));
    }
    auto& styles = m_rows[static_cast<size_t>(row)].styles;
    if (!styles) {
        styles = std::make_unique<std::vector<CellStyle>>();
    }
    if (styles->size() <= static_cast<size_t>(column)) {
        styles->resize(static_cast<size_t>(column) + 1);
    }
    return (*styles)[static_cast<size_t>(column)];
}

// Makes nothing, and does not check the row: cellBackground() does so before calling, and data()
// relies on a valid index.
const ListModel::CellStyle* ListModel::findStyle(int row, int column) const {
    const auto& styles = m_rows[static_cast<size_t>(row)].styles;
    if (!styles || column < 0 || static_cast<size_t>(column) >= styles->size()) {
        return nullptr;
    }
    return &(*styles)[static_cast<size_t>(column)];
}

void ListModel::setCellBackground(int row, int column, const QColor& colour) {
    CellStyle& style = styleOf(row, column);
    style.background = colour;
    // The text colour is set along with the background, so one from setCellTextColour() lasts only
    // if set afterwards; an invalid background clears both.
    style.text = colour.isValid() ? readableTextOn(colour) : QColor();
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

void ListModel::setRowBackground(int row, int count, const QColor& colour) {
    if (count <= 0) {
        return;
    }
    const QColor text = colour.isValid() ? readableTextOn(colour) : QColor();
    // From the right, so that the first styleOf() call sizes the list for the whole row: with a
    // count of 5 it makes room for 5 entries, and the other calls need not grow it.
    for (int column = count - 1; column >= 0; --column) {
        CellStyle& style = styleOf(row, column);
        style.background = colour;
        style.text = text;
    }
    Q_EMIT dataChanged(index(row, 0), index(row, count - 1));
}

void ListModel::setCellTextColour(int row, int column, const QColor& colour) {
    styleOf(row, column).text = colour;
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

// An empty alignment gives the cell back to its column's, as data() reads it.
void ListModel::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    styleOf(row, column).alignment = alignment;
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

QColor ListModel::cellBackground(int row, int column) const {
    checkRow(row);
    const CellStyle* style = findStyle(row, column);
    return style != nullptr ? style->background : QColor();
}

// Compares the texts as shown, trimmed and without regard to case, and gives the first match or
// -1. An empty text finds the first blank cell. Value rows are formatted anew in each search, up
// to the match.
int ListModel::findRow(const QString& text, int column) const {
    const QString wanted = text.trimmed();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (textOf(m_rows[i], column).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ListModel::sortRows(int column, Qt::SortOrder order) {
    std::vector<QString> keys;
    keys.reserve(m_rows.size());
    // A column's stored texts repeat (times, codes), and its format depends on the value alone: each
    // distinct text is formatted once a sort.
    QHash<QString, QString> keyOfText;
    const bool formatted = column < columnCount() && m_columns[static_cast<size_t>(column)].format;
    for (const Row& row : m_rows) {
        const QVariant* value = formatted ? valueOf(row, column) : nullptr;
        // A null value is kept out of the cache: its text would equal that of an empty string,
        // while a format may tell the two apart. Text rows and values that are not strings are
        // also read one by one.
        if (value == nullptr || value->typeId() != QMetaType::QString || value->isNull()) {
            keys.push_back(textOf(row, column).toCaseFolded());
            continue;
        }
        const QString stored = value->toString();
        auto found = keyOfText.constFind(stored);
        if (found == keyOfText.constEnd()) {
            found = keyOfText.insert(stored, textOf(row, column).toCaseFolded());
        }
        keys.push_back(*found);
    }
    // Row numbers are sorted in place of the rows, so that the keys stay where they are and each
    // row is moved once, when the order is known.
    std::vector<int> newToOld(m_rows.size());
    std::iota(newToOld.begin(), newToOld.end(), 0);
    std::stable_sort(newToOld.begin(), newToOld.end(), [&](int a, int b) {
        const QString& left = keys[static_cast<size_t>(a)];
        const QString& right = keys[static_cast<size_t>(b)];
        // Descending swaps the arguments; negating the result instead would make equal keys less
        // than each other, which std::stable_sort does not allow. Rows with equal keys keep their
        // order either way.
        return order == Qt::AscendingOrder ? naturalLess(left, right) : naturalLess(right, left);
    });

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> oldToNew(m_rows.size());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < newToOld.size(); ++i) {
        // With newToOld {2, 0, 1}, old row 2 comes first and oldToNew becomes {1, 2, 0}, which
        // tells the indexes below where their rows went.
        oldToNew[static_cast<size_t>(newToOld[i])] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[static_cast<size_t>(newToOld[i])]));
    }
    m_rows = std::move(sorted);
    // Read after layoutAboutToBeChanged, since views may make persistent indexes while handling
    // that signal. Mapping them keeps selections on the same rows, not on the same positions.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(this->index(oldToNew[static_cast<size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // The edit role gives the formatted text too, not the stored value.
            return textOf(m_rows[static_cast<size_t>(row)], column);
        case Qt::ToolTipRole:
            return toolTipText(textOf(m_rows[static_cast<size_t>(row)], column));
        case Qt::TextAlignmentRole: {
            const CellStyle* style = findStyle(row, column);
            const Qt::Alignment horizontal = style != nullptr && style->alignment != Qt::Alignment()
                                                 ? style->alignment
                                                 : m_columns[static_cast<size_t>(column)].alignment;
            return QVariant::fromValue(horizontal | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole: {
            const CellStyle* style = findStyle(row, column);
            // An empty QVariant leaves the colour to the view, where an invalid QColor inside one
            // would count as an answer.
            return style != nullptr && style->background.isValid() ? QVariant(style->background) : QVariant();
        }
        case Qt::ForegroundRole: {
            const CellStyle* style = findStyle(row, column);
            return style != nullptr && style->text.isValid() ? QVariant(style->text) : QVariant();
        }
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows have no headings, so a vertical header gets nothing from here.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return m_columns[static_cast<size_t>(section)].caption;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(m_columns[static_cast<size_t>(section)].alignment | Qt::AlignVCenter);
    }
    return {};
}

}  // namespace zv::ui
