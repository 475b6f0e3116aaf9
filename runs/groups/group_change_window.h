#pragma once
// frmGroupRunChange, "Group Run Change": sets the checked fields on every run selected in the run search.
// Opened modal; the selection is what the search list held selected when it was opened.
//
//     GroupChangeWindow w(ctx, search->selectedRunIds());
//     connect(&w, &GroupChangeWindow::runsChanged, search, &RunSearchWindow::cmdSearch_Click);
//     w.exec();

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "runs/groups/group_change.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QLabel;

namespace zv {
class AppContext;
}
namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
}  // namespace zv::ui

namespace zv::runs {

class GroupChangeWindow final : public QDialog {
    Q_OBJECT
public:
    // `selectedRuns` gives the runs selected in the search list when "Change" is pressed.
    GroupChangeWindow(AppContext& ctx, std::function<QStringList()> selectedRuns, QWidget* parent = nullptr);
    ~GroupChangeWindow() override;

    void ChangeIt_Click();
    GroupChangeValues readValues(bool* refused) const;

Q_SIGNALS:
    void runsChanged();

private:
    void buildLayout();
    void Form_Load();

    AppContext& m_ctx;
    std::function<QStringList()> m_selectedRuns;
    QTimer m_timer1;

    struct Field {
        ui::CheckBox* box = nullptr;
        QWidget* value = nullptr;
    };
    Field m_fields[7];
    ui::MultiColumnCombo* m_combos[6] = {};
    QLineEdit* m_overFill = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_statMsg = nullptr;
    QPushButton* m_changeIt = nullptr;
    QPushButton* m_closeIt = nullptr;
};

}  // namespace zv::runs
