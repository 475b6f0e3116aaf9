#pragma once
// The edit window of a code table (frm<Program>): one row, new or existing; checks it on OK, saves it
// in one transaction and returns to the list.

#include <QDialog>
#include <QPointer>

#include "setup/codetables/code_table.h"

class QCheckBox;
class QLineEdit;
class QButtonGroup;
class QPushButton;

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

    // A window opened for this row (trip types, capacities): it closes when the editor does.
    void adoptWindow(QWidget* window);
    // The code the child windows work under: the stored code, or for a new row the typed code once
    // it passes Check_For_Error (empty when it does not). The child rows of a new row follow the
    // code as finally saved, and go when the row is left unsaved.
    QString bindChildKey();
    const QString& pendingChildKey() const { return m_pendingChildKey; }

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
    void browseFile(const Field& f);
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
    std::vector<std::pair<QPushButton*, bool>> m_extraButtons;  // (button, enabled for a new row)
    std::vector<QPointer<QWidget>> m_children;
    QString m_pendingChildKey;
};

}  // namespace zv::setup
