/*
 * Presents the rows of one code table to Qt item views. The constructor turns the table's
 * description into a column list, setRows swaps in a new set of rows, and data formats a cell from
 * the two each time a view asks, so no cell text is stored.
 */
#include "setup/codetables/code_list_model.h"

#include <QBrush>

#include "platform/system/texts.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/color_dialog.h"

namespace zv::setup {

CodeListModel::CodeListModel(const CodeTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {
    m_columns.push_back({Column::Key, table.thing, nullptr, 3000});
    if (table.hasDescription) {
        m_columns.push_back({Column::Description, QStringLiteral("Description"), nullptr, 3500});
    }
    for (const Field& f : table.fields) {
        if (!f.listHead.isEmpty()) {
            // Keeps a pointer into table.fields, so the table must outlive the model and its field
            // list must not change; data reads the field's column and kind through it.
            m_columns.push_back({Column::FieldValue, f.listHead, &f, 0});
        }
    }
    if (table.hasActive) {
        m_columns.push_back({Column::Status, QStringLiteral("Status"), nullptr, 0});
    }
}

void CodeListModel::setRows(std::vector<CodeRow> rows) {
    // The reset pair tells attached views to drop their indexes and read the counts again; the
    // rows may change only between the two calls.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CodeListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CodeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int CodeListModel::columnTwips(int column) const {
    // A column outside the list makes at throw std::out_of_range.
    return m_columns.at(static_cast<size_t>(column)).twips;
}

QVariant CodeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const CodeRow& r = m_rows.at(static_cast<size_t>(index.row()));
    const Column& c = m_columns.at(static_cast<size_t>(index.column()));
    const bool colour = c.kind == Column::FieldValue && c.field->kind == FieldKind::Colour;
    if (role == Qt::DisplayRole) {
        switch (c.kind) {
            case Column::Key:
                return r.key;
            case Column::Description:
                return r.description;
            case Column::Status:
                return r.active ? QString() : QStringLiteral("InActive");
            case Column::FieldValue: {
                const QVariant v = r.value(c.field->column);
                if (c.field->kind == FieldKind::Time) {
                    const auto t = text::timeFromIso(v.toString());
                    // A value timeFromIso cannot read shows as a single space.
                    return t ? text::timeText(*t) : QStringLiteral(" ");
                }
                if (colour) {
                    // Blank text: the colour roles below carry the value.
                    return QString();
                }
                return v;
            }
        }
    }
    if (colour && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        // The swatch's text takes its colour too, so that the cell reads the same in any theme.
        return QBrush(qcolorFromStored(storedColour(r.value(c.field->column))));
    }
    return {};
}

QVariant CodeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return m_columns.at(static_cast<size_t>(section)).head;
    }
    return {};
}

}  // namespace zv::setup
