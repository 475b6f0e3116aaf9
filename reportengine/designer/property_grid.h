#pragma once
// A property grid: names on the left, values on the right, edited in place. Each property is a text,
// a number, a switch or a choice among texts; a property of several selected objects whose values
// differ shows empty until it is set.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <vector>

namespace zv::report {

struct Property {
    QString name;
    QVariant value;       // QString, double or bool; invalid when the selected objects differ
    QStringList choices;  // a choice: the value is one of these texts
    bool isSwitch = false;
    bool isNumber = false;
    bool readOnly = false;
};

class PropertyModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setProperties(std::vector<Property> properties);
    const std::vector<Property>& properties() const { return m_properties; }
    int rowOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // The person set a value: a text, a number or a switch as the property is.
    void edited(const QString& name, const QVariant& value);

private:
    std::vector<Property> m_properties;
};

class PropertyGrid final : public QTableView {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);
    PropertyModel* propertyModel() const { return m_model; }

private:
    PropertyModel* m_model;
};

}  // namespace zv::report
