#pragma once
// BellTimeChange, "Bell Time Change": the runs of the current selection grouped by school and bell time;
// the user enters new bell times and the runs' times follow. Opened modeless from the run search; its
// change runs a few runs at a time from the event loop, so the window stays alive and shows its progress.
//
//     auto* w = new BellTimeChangeWindow(ctx, state.runSelectionSchool);
//     connect(w, &BellTimeChangeWindow::runsChanged, search, &RunSearchWindow::cmdSearch_Click);
//     w->show();

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/db/database.h"
#include "runs/groups/bell_time_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QGroupBox;

namespace zv {
class AppContext;
}

namespace zv::runs {

class CalcDeadHeadWindow;

class BellTimeChangeWindow final : public QWidget {
    Q_OBJECT
public:
    BellTimeChangeWindow(AppContext& ctx, db::Sql schoolSelection, QWidget* parent = nullptr);
    ~BellTimeChangeWindow() override;

    void SetTimes_Click();
    void AddMin_Click();
    // Checks every entry, then changes every run in one transaction; a refused entry writes nothing.
    void ChangeBell_Click();

    const std::vector<BellGroup>& groups() const { return m_groups; }
    QString cell(int row, int column) const;
    void setNewBellText(int row, const QString& text);
    void selectRows(const std::vector<int>& rows);
    int changedRuns() const { return m_changed; }

Q_SIGNALS:
    // The runs changed: the run search runs Find Now again.
    void runsChanged();

private:
    void buildLayout();
    void Form_Load();
    void updateVisibility();
    std::vector<int> selectedRows() const;
    void Timer1_Timer();

    AppContext& m_ctx;
    db::Sql m_selection;
    std::vector<BellGroup> m_groups;
    int m_changed = 0;
    QTimer m_timer1;

    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_setTimes = nullptr;
    QLineEdit* m_setTime = nullptr;
    QPushButton* m_addMin = nullptr;
    QLineEdit* m_minChanged = nullptr;
    QCheckBox* m_changeRunTime = nullptr;
    QGroupBox* m_calcMethod = nullptr;
    QRadioButton* m_sameGap = nullptr;
    QRadioButton* m_fixedMinutes = nullptr;
    QLabel* m_numOfMinutesLabel = nullptr;
    QLineEdit* m_numOfMinutes = nullptr;
    QComboBox* m_timeToUse = nullptr;
    QPushButton* m_changeBell = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_statMsg = nullptr;
    QProgressBar* m_progress1 = nullptr;
    QProgressBar* m_progress2 = nullptr;
    QPointer<CalcDeadHeadWindow> m_deadHead;
};

}  // namespace zv::runs
