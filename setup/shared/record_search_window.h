#pragma once
// The search window of the employee and vehicle programs (frmSelEmp, frmSelVeh): Find Now over the
// beginning of a name, the list, New, Edit, Delete, Reset and Exit. The editor opens modally; when
// it saved something the search runs again and the row at the same position is current again.

#include <QWidget>

#include "setup/shared/record_search.h"

class QLabel;
class QLineEdit;

namespace zv::ui {
class MultiColumnList;
}

namespace zv::setup {

class RecordSearchWindow final : public QWidget {
    Q_OBJECT
public:
    RecordSearchWindow(AppContext& ctx, const RecordSearch& search, QWidget* parent = nullptr);

    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdExit_Click();

    int rowCount() const;
    QString selectedKey() const;  // the highlighted row's key, or empty
    int currentRow() const;
    void selectRow(int row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void fillList(std::vector<QStringList> rows);
    void runEditor(const std::optional<QString>& key);
    QString procedure(const QString& name) const;

    AppContext& m_ctx;
    const RecordSearch& m_search;
    QLineEdit* m_criteria = nullptr;
    ui::MultiColumnList* m_list = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_count = nullptr;
};

}  // namespace zv::setup
