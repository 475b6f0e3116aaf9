#pragma once
// The run editor window (frmRun, caption "Run"): one run's header on six tabs, its stops, warnings,
// directions and special-needs counts, validation and save, the time calculation and the actions on the
// run as a whole. It is the RunEditorRole of the stops windows that it opens.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "runs/editor/run_editor_role.h"
#include "runs/editor/run_header_rules.h"
#include "runs/rules/capacity.h"
#include "runs/search/run_program_state.h"
#include "runs/store/run_row_store.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QComboBox;

namespace zv {
class AppContext;
}
namespace zv::maplink {
class MapLink;
}

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class StatusLine;
class Tabs;
class TimeEdit;
}  // namespace zv::ui

namespace zv::runs {

class WorkWithStopsWindow;

// The route program's build of the editor leaves out "Merge With Another Run", "Work with Map" and
// "Select Stops", the moves to the top and bottom in Work with Stops and, in Edit Stop, the stop's
// time lock and the recalculation; its directions list every line and mark none.
struct RunEditorOptions {
    bool routeBuild = false;
};

class RunEditorWindow final : public QWidget, public RunEditorRole {
    Q_OBJECT
public:
    // Opens the editor on a new run (empty id) or on the run `runId`. For a run that is not there (deleted
    // meanwhile) it says so and gives null. Run checks of an existing run show their messages before the
    // window is shown.
    static RunEditorWindow* open(AppContext& ctx, RunProgramState& state, const QString& runId,
                                 QWidget* parent = nullptr, const RunEditorOptions& options = {});
    ~RunEditorWindow() override;

    // The handlers.
    bool OK_Click();
    void Exit_Run_Click();
    void CalcTimes_Click();
    void Remove_Click();
    void TimeToUse_Click();
    void cmbCapacity_Click();
    void Build_StopList();
    void Build_WarnList();
    void Build_DirList();
    void Build_CareflagList();
    QString Check_Run_EarlyBellTime();
    QString Check_Run_LateBellTime();

    // The header as the controls hold it.
    RunHeaderInput headerInput() const;
    bool holdsNewRun() const { return m_isNew; }
    // The stop list's and the directions' Print: the catalogue's reports of "RUNS" or "RUNDIR".
    void printOpenRun(const QString& group);
    const std::optional<VehicleType>& vehicleValues() const { return m_vehicle; }
    int refreshIntervalMs() const { return m_refreshSeconds * 1000; }

    // RunEditorRole.
    QString runId() const override;
    QString runDescription() const override;
    bool isSaved() const override { return !m_isNew; }
    bool mapEnabled() const override;
    RunHandOffValues handOffValues() override;
    bool saveRun() override { return OK_Click(); }
    bool markForTracingAndSave() override;
    void rebuildStopList() override { Build_StopList(); }
    void rebuildLists() override;
    void stopRowSaved(int intStopId) override;
    bool retimeFromStop(long long anchorId, int time) override;
    std::optional<RunStopRow> selectedStopRow() const override;
    void setWaitingForMap(bool waiting) override;
    void giveBackAfterTrace() override;
    void takeOverTracedRun() override;
    ui::StatusLine& statusLine() override { return *m_status; }
    QWidget* editorWindow() override { return this; }

Q_SIGNALS:
    // The editor was left (Exit or its title bar); the run id as shown.
    void closed(const QString& runId);
    // A run traced on the map was taken over and saved with its new times.
    void tracedRunSaved(const QString& runId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RunEditorWindow(AppContext& ctx, RunProgramState& state, const RunEditorOptions& options,
                    QWidget* parent);
    void buildLayout();
    void buildDropDowns();
    void openNew();
    bool openExisting(const QString& runId);
    void applyRights();
    void setFleetkindVar(const QString& fleetkind);
    void showHeader(const RunRecord& run);
    RunRecord readHeader() const;
    void showProblem(const HeaderProblem& problem);
    void clearMarks();
    void wireCodeCombo(ui::MultiColumnCombo* combo, QLineEdit* description);
    void showChecks();
    void runCheckRun();
    void StopList_ClickItem(int row);
    void StopEdit_Click();
    void AddStops_Click();
    void GetStops_Click();
    void MapIt_Click();
    void Merge_Click();
    void Log_Click();
    void closeStopsWindow();
    bool canAct() const;  // a saved run and the right RTG220

    AppContext& m_ctx;
    RunProgramState& m_state;
    const RunEditorOptions m_options;
    bool m_isNew = true;
    bool m_activeAtOpening = true;
    bool m_loading = false;
    int m_refreshSeconds = 5;
    QString m_runCost;
    QString m_effectiveFleetkind;
    std::optional<VehicleType> m_vehicle;
    bool m_regenerate = false;
    bool m_traceTakenIn = false;  // until the next save, which clears REGENERATE
    bool m_mapAllowed = false;
    maplink::MapLink* m_mapLink = nullptr;  // made at the first "Work with Map"; goes with the window
    qint64 m_intRouteId = 0;
    std::optional<RunStopRow> m_selectedStop;
    QPointer<WorkWithStopsWindow> m_stopsWindow;

    ui::Tabs* m_tabs = nullptr;
    QLineEdit* m_runIdBox = nullptr;
    QLineEdit* m_runDesc = nullptr;
    ui::MultiColumnCombo* m_cmbLegclan = nullptr;
    ui::MultiColumnCombo* m_cmbSchool = nullptr;
    ui::MultiColumnCombo* m_cmbRidekind = nullptr;
    ui::MultiColumnCombo* m_cmbAreamark = nullptr;
    ui::MultiColumnCombo* m_cmbFleetkind = nullptr;
    QLineEdit* m_familyDesc = nullptr;
    QLineEdit* m_schoolDesc = nullptr;
    QLineEdit* m_ridekindDesc = nullptr;
    QLineEdit* m_locDesc = nullptr;
    QLineEdit* m_fleetkindDesc = nullptr;
    ui::MultiColumnCombo* m_cmbCapacity = nullptr;
    QLineEdit* m_overFill = nullptr;
    ui::TimeEdit* m_bellTime = nullptr;
    ui::CheckBox* m_days[5] = {};
    ui::MultiColumnList* m_stopList = nullptr;
    QPushButton* m_stopEdit = nullptr;
    QPushButton* m_printStops = nullptr;
    ui::TimeEdit* m_startTime = nullptr;
    ui::TimeEdit* m_endTime = nullptr;
    QComboBox* m_timeToUse = nullptr;
    QPushButton* m_calcTimes = nullptr;
    QRadioButton* m_pickup = nullptr;
    QRadioButton* m_dropOff = nullptr;
    QLineEdit* m_totalStops = nullptr;
    QLineEdit* m_totalPass = nullptr;
    QLineEdit* m_totalRideTime = nullptr;
    QLineEdit* m_totalDistance = nullptr;
    QLineEdit* m_routeId = nullptr;
    QLineEdit* m_routeName = nullptr;
    QLineEdit* m_vehicleBox = nullptr;
    QLineEdit* m_empName = nullptr;
    QLineEdit* m_aidName = nullptr;
    QLineEdit* m_closedStreet = nullptr;
    ui::MultiColumnList* m_spNeedsList = nullptr;
    ui::MultiColumnList* m_warningList = nullptr;
    QPushButton* m_printWarn = nullptr;
    QLineEdit* m_createdBy = nullptr;
    QLineEdit* m_createDate = nullptr;
    QLineEdit* m_changedBy = nullptr;
    QLineEdit* m_changeDate = nullptr;
    QLineEdit* m_statusDate = nullptr;
    ui::CheckBox* m_active = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    ui::MultiColumnList* m_dirList = nullptr;
    QComboBox* m_cmbDirType = nullptr;
    QPushButton* m_printDir = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_mapIt = nullptr;
    QPushButton* m_getStops = nullptr;
    QPushButton* m_addStops = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_log = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_mapitText = nullptr;
    QLabel* m_begDead = nullptr;
    QLabel* m_endDead = nullptr;
    QLabel* m_stopNotFound = nullptr;
    ui::StatusLine* m_status = nullptr;
};

}  // namespace zv::runs
