#pragma once
// The list window of a code table (frmSel<Program>): every row, with New, Edit, Delete, Print and
// Exit. Edit and Delete act on the highlighted row, however it was selected.

#include <QWidget>

#include "setup/codetables/code_table.h"

class QLineEdit;

namespace zv::ui {
class MultiColumnList;
}

namespace zv::setup {

class CodeEditWindow;

class CodeListWindow final : public QWidget {
    Q_OBJECT
public:
    CodeListWindow(AppContext& ctx, const CodeTable& table, QWidget* parent = nullptr);
    ~CodeListWindow() override;

    // The operations of the window's buttons, as the tests and the buttons call them.
    void Find_Click();
    void Add_Click();
    void Edit_Click();
    void Delete_Click();
    void Print_Click();
    void Exit_Click();
    void ItemList_Click(int row);

    // The highlighted row's code, or nothing.
    std::optional<QString> selectedCode() const;
    void selectRow(int row);
    int selectedRow() const;
    int rowCount() const;
    // The open edit window, or null.
    CodeEditWindow* editor() const { return m_editor; }
    bool listNeedsRefresh() const { return m_listNeedsRefresh; }
    const db::Sql& listSql() const { return m_listSql; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void openEditor(std::optional<CodeRow> existing);
    void editorLeft(bool saved, bool stale);
    void refreshKeepingPosition();
    void fill(std::vector<CodeRow> rows);
    QString procedure(const char* name) const;

    AppContext& m_ctx;
    const CodeTable& m_table;
    ui::MultiColumnList* m_list = nullptr;
    std::vector<CodeRow> m_rows;
    QLineEdit* m_count = nullptr;
    CodeEditWindow* m_editor = nullptr;
    bool m_listNeedsRefresh = false;  // ListNeedsRefresh
    bool m_addNew = false;            // chkNew
    db::Sql m_listSql;                // ListSql
};

}  // namespace zv::setup
