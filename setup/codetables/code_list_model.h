#pragma once
// The rows of a code table as the list window shows them: the code, the description, the further
// fields that have a list head, and the status.

#include <QAbstractTableModel>

#include "setup/codetables/code_table.h"

namespace zv::setup {

class CodeListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CodeListModel(const CodeTable& table, QObject* parent = nullptr);

    void setRows(std::vector<CodeRow> rows);
    const CodeRow& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The width of a column in twips; 0 for the list's default.
    int columnTwips(int column) const;

private:
    struct Column {
        enum Kind { Key, Description, FieldValue, Status } kind;
        QString head;
        const Field* field = nullptr;
        int twips = 0;
    };
    const CodeTable& m_table;
    std::vector<Column> m_columns;
    std::vector<CodeRow> m_rows;
};

}  // namespace zv::setup
