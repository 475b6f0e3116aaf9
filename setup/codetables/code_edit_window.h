#pragma once
// The edit window of a code table (frm<Program>): one row, new or existing; checks it on OK, saves it
// in one transaction and returns to the list.

#include <QDialog>

#include "setup/codetables/code_table.h"

class QCheckBox;
class QLineEdit;
class QButtonGroup;

namespace zv::ui {
class StatusLine;
}

namespace zv::setup {

class ColourSwatch;

class CodeEditWindow final : public QDialog {
    Q_OBJECT
public:
    // `existing` is the row to edit, or nothing for a new row.
    CodeEditWindow(AppContext& ctx, const CodeTable& table, std::optional<CodeRow> existing,
                   QWidget* parent = nullptr);

    bool isNew() const { return m_isNew; }
    const QString& openedKey() const { return m_openedKey; }
    const CodeTable& table() const { return m_table; }
    AppContext& context() { return m_ctx; }

    // The row as the window shows it.
    CodeRow currentRow() const;
    // Check_For_Error: the check of the typed row; a refusal is shown and marked. True when it passed.
    bool Check_For_Error();

    void OK_Click();
    void Exit_Run_Click();
    void BarColor_DblClick(const QString& fieldColumn);

Q_SIGNALS:
    // The window is done; `saved` when a row was written, `stale` when the list must be read again.
    void left(bool saved, bool stale);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void load(const std::optional<CodeRow>& existing);
    void showProblem(const Problem& problem);
    void resetColours();
    void leave(bool saved, bool stale);
    QWidget* control(const QString& name) const;

    AppContext& m_ctx;
    const CodeTable& m_table;
    bool m_isNew = true;
    QString m_openedKey;
    bool m_leaving = false;
    bool m_saving = false;

    QLineEdit* m_key = nullptr;
    QLineEdit* m_desc = nullptr;
    QCheckBox* m_active = nullptr;
    ui::StatusLine* m_status = nullptr;
    std::map<QString, QWidget*> m_fields;  // column -> its control
    std::map<QString, QButtonGroup*> m_choices;
    std::map<QString, QLineEdit*> m_lookupDescriptions;
};

}  // namespace zv::setup
