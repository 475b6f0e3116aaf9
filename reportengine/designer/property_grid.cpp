/*
 * Shows a list of named properties as a two-column table and turns each change of a value into an
 * edited signal. The model holds the properties and decides what is shown, editable or checkable;
 * the delegate picks an editor by the property's kind and writes its result back through setData.
 * Switches have no editor, as the view toggles their check box directly. Refilling the grid goes
 * through setProperties, which emits no edited signal, so it isn't mistaken for a user's change.
 */
#include "reportengine/designer/property_grid.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>

namespace zv::report {

namespace {

// Choices edit in a drop-down, numbers in a spin box of three decimals, texts in a line.
class PropertyDelegate final : public QStyledItemDelegate {
public:
    explicit PropertyDelegate(PropertyModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The row indexes the property list directly, so the view must show the PropertyModel
        // itself, not a sorting or filtering proxy.
        const Property& p = m_model->properties()[index.row()];
        if (!p.choices.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(p.choices);
            // A choice takes effect as soon as it is picked, without waiting for the cell to lose
            // focus. The cast is needed because createEditor is const and the delegate's signals
            // are not.
            connect(box, &QComboBox::activated, this, [this, box] {
                auto* self = const_cast<PropertyDelegate*>(this);
                Q_EMIT self->commitData(box);
                Q_EMIT self->closeEditor(box);
            });
            return box;
        }
        if (p.isNumber) {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setDecimals(3);
            spin->setRange(0, 99);
            spin->setSingleStep(0.0625);
            spin->setSuffix(QStringLiteral(" in"));
            return spin;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const Property& p = m_model->properties()[index.row()];
        if (auto* box = qobject_cast<QComboBox*>(editor); box && !p.choices.isEmpty()) {
            // A value that is not among the choices gives -1, which becomes 0, so the box opens on
            // its first entry.
            box->setCurrentIndex(std::max(0, int(p.choices.indexOf(p.value.toString()))));
            return;
        }
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            spin->setValue(p.value.toDouble());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            model->setData(index, spin->value(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    PropertyModel* m_model;
};

}  // namespace

void PropertyModel::setProperties(std::vector<Property> properties) {
    // The reset makes the view drop its open editor and its indexes, which would otherwise point
    // into the old list.
    beginResetModel();
    m_properties = std::move(properties);
    endResetModel();
}

// Returns the first row with that name, or -1 if there is none.
int PropertyModel::rowOf(const QString& name) const {
    for (int i = 0; i < int(m_properties.size()); ++i)
        if (m_properties[i].name == name)
            return i;
    return -1;
}

int PropertyModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a cell has no children.
    return parent.isValid() ? 0 : int(m_properties.size());
}

int PropertyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant PropertyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Property& p = m_properties[index.row()];
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(p.name) : QVariant();
    if (p.isSwitch) {
        // A switch without a value shows as partially checked, neither on nor off.
        if (role == Qt::CheckStateRole)
            return p.value.isValid() ? (p.value.toBool() ? Qt::Checked : Qt::Unchecked)
                                     : Qt::PartiallyChecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        // Without a value the cell stays blank, and an editor starts from empty text.
        if (!p.value.isValid())
            return role == Qt::EditRole ? QVariant(QString()) : QVariant();
        // A value of 1.5 is shown as "1.500 in", while the editor gets the bare number.
        if (p.isNumber)
            return role == Qt::EditRole
                       ? p.value
                       : QVariant(QString::number(p.value.toDouble(), 'f', 3) + QStringLiteral(" in"));
        // A cell and its tooltip show the start of a long text: eliding millions of characters at
        // each repaint would hold the window. The editor gets the whole text.
        constexpr qsizetype ShownCharacters = 1000;
        const QString text = p.value.toString();
        // A text of 1000 characters is shown whole; one of 1001 is cut to 1000 and an ellipsis.
        if (role != Qt::EditRole && text.size() > ShownCharacters)
            return QString(text.left(ShownCharacters) + QChar(0x2026));
        return text;
    }
    if (role == Qt::ForegroundRole && p.readOnly)
        return QColor(Qt::gray);
    return {};
}

bool PropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 1)
        return false;
    Property& p = m_properties[index.row()];
    QVariant next;
    // A switch changes only through its check state and the other kinds only through the edit
    // role; other combinations are refused. The value is converted to the property's kind before
    // it is compared and stored.
    if (p.isSwitch && role == Qt::CheckStateRole)
        next = value.toInt() == Qt::Checked;
    else if (!p.isSwitch && role == Qt::EditRole)
        next = p.isNumber ? QVariant(value.toDouble()) : QVariant(value.toString());
    else
        return false;
    // Committing the value already held counts as no change, so closing an untouched editor on it
    // emits nothing.
    if (next == p.value)
        return false;
    p.value = next;
    // The new value is stored and the view told before edited goes out, so a listener that reads
    // the model finds the new value.
    Q_EMIT dataChanged(index, index);
    Q_EMIT edited(p.name, next);
    return true;
}

Qt::ItemFlags PropertyModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Property& p = m_properties[index.row()];
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only works through these flags, which the view asks before it edits. The row can still
    // be selected.
    if (index.column() == 1 && !p.readOnly)
        flags |= p.isSwitch ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

QVariant PropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Property") : QStringLiteral("Value");
    return {};
}

PropertyGrid::PropertyGrid(QWidget* parent) : QTableView(parent), m_model(new PropertyModel(this)) {
    setObjectName(QStringLiteral("PropertyGrid"));
    setModel(m_model);
    // The view doesn't take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new PropertyDelegate(m_model, this));
    // An editor opens on a single click or when a cell becomes current, with no double click
    // needed.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    // The row height follows the font, plus 8 pixels of room, as measured at construction.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    // The name column fits its longest name and the value column takes the remaining width.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setWordWrap(false);
}

}  // namespace zv::report
