#pragma once
// The run search window (frmLegdesk, "Search Runs"): the first window of Legdesk. Criteria on four tabs,
// Find Now, the list of runs found, the buttons that open the run editor on a run or a new one and
// delete a run without stops, and the group operations on the runs found or selected.

#include <QPointer>
#include <QWidget>

#include "runs/search/run_criteria_pages.h"
#include "runs/search/run_program_state.h"
#include "runs/search/run_search_query.h"

class QPushButton;
class QLineEdit;

namespace zv {
class AppContext;
}

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class Tabs;
class TimeEdit;
}  // namespace zv::ui

namespace zv::runs {

class BellTimeChangeWindow;
class GroupSolveWindow;
class RunEditorWindow;

class RunSearchWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RunSearchWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~RunSearchWindow() override;

    // Find Now; also called after a deletion and when the window comes back after a save.
    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdNew_Click();
    void Edit_Click();
    void Delete_Click();
    // The group operations: the bell time change (modeless) takes every run of the selection, the group
    // change (modal) and the group solve (modeless) the rows selected in the list. An open bell time
    // window and a solving group solve come to the front; an idle group solve opens anew on the rows
    // selected now.
    void PrintIt_Click();
    void ChangeBell_Click();
    void GroupChange_Click();
    void GroupSolve_Click();
    void TimeLine_Click();
    QStringList selectedRunIds() const;
    BellTimeChangeWindow* bellTimeWindow() const;
    GroupSolveWindow* groupSolveWindow() const;

    RunSearchCriteria readCriteria() const;
    RunProgramState& state() { return m_state; }
    RunEditorWindow* editor() const;
    // The window becomes the active one again (the editor closed).
    void Form_Activate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void Form_Load();
    void openEditor(bool isNew, const QString& runId);
    void editorClosed(const QString& runId);
    void UseRoute_Click();
    void fillGreyBox(ui::MultiColumnCombo* combo, QLineEdit* box);
    // Lists the runs `selection` finds; returns how many.
    int fillRunList(const db::Sql& selection, bool useRoute);

    AppContext& m_ctx;
    RunProgramState m_state;
    QPointer<RunEditorWindow> m_editor;
    QPointer<BellTimeChangeWindow> m_bellWindow;
    QPointer<GroupSolveWindow> m_solveWindow;

    ui::Tabs* m_tabs = nullptr;
    QLineEdit* m_totSel = nullptr;
    QLineEdit* m_runId = nullptr;
    QLineEdit* m_runDesc = nullptr;
    ui::MultiColumnCombo* m_cmbLegclan = nullptr;
    ui::MultiColumnCombo* m_cmbAreamark = nullptr;
    ui::CheckBox* m_needResolve = nullptr;
    ui::MultiColumnList* m_lstRidekind = nullptr;
    ui::CheckBox* m_searchStopsRidekind = nullptr;
    ui::MultiColumnList* m_lstSchool = nullptr;
    ui::CheckBox* m_searchStops = nullptr;
    ui::MultiColumnCombo* m_cmbCampuskind = nullptr;
    TimeRangeBoxes m_times{};
    ui::CheckBox* m_useRoute = nullptr;
    ui::MultiColumnCombo* m_cmbEmployee = nullptr;
    ui::MultiColumnCombo* m_cmbVehicle = nullptr;
    ui::MultiColumnCombo* m_cmbAid = nullptr;
    ui::MultiColumnCombo* m_cmbRoute = nullptr;
    QLineEdit* m_empName = nullptr;
    QLineEdit* m_vehDescription = nullptr;
    QLineEdit* m_aidName = nullptr;
    ui::CheckBox* m_notOnRoute = nullptr;
    ui::MultiColumnList* m_runList = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_timeLine = nullptr;
    QPointer<QWidget> m_timeLineWindow;
    QPushButton* m_changeBell = nullptr;
    QPushButton* m_groupChange = nullptr;
    QPushButton* m_groupSolve = nullptr;
    QPushButton* m_printIt = nullptr;
};

}  // namespace zv::runs
