#pragma once
// Add_Remove_Stops, "Add / Remove Stops": finds stops that are on no run, puts them on the run the
// editor holds, takes them off and orders them; "OK" hands the changed run on (to the map when
// "Solve Run" is checked). Opened through openWorkWithStops() (stops_windows.h).

#include <QPointer>
#include <QWidget>

#include "runs/stops/run_stop_changes.h"
#include "runs/stops/stop_criteria_controls.h"
#include "runs/stops/stops_windows.h"
#include "runs/store/stop_search_query.h"

class QLineEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class Tabs;
}  // namespace zv::ui

namespace zv::maplink {
class MapChain;
class MapLink;
}  // namespace zv::maplink

namespace zv::runs {

class WorkWithStopsWindow final : public QWidget {
    Q_OBJECT
public:
    WorkWithStopsWindow(AppContext& ctx, RunEditorRole& editor, const WorkWithStopsOptions& options,
                        QWidget* parent = nullptr);
    ~WorkWithStopsWindow() override;

    // The handlers, as the buttons run them.
    void Search_Click();
    void cmdReset_Click();
    void AddStop_Click();
    void DelStop_Click();
    void MoveUp_Click();
    void MoveDown_Click();
    void Move_To_Top_Click();
    void Move_to_Bottom_Click();
    void ExitAddRun_Click();
    void Build_StopList();

    bool stopsChanged() const { return m_stopsChanged; }
    // The closing by the title bar, or by the editor as it leaves its run.
    void closeAsTitleBar();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    StopCriteria readCriteria() const;
    std::vector<ListedRunStop> runRows() const;
    void apply(const RunStopChange& change);
    void refreshAfterChange();
    void placeAfterMove(int currentRow, qint64 movedId);
    void placeAtTop();
    void placeAtBottom();
    // OK's work; false when the window must stay open (a hand-off closes it when the map has answered).
    bool finish(bool solveRun);
    bool handToMap();
    void closeNow();
    void activeInterlock();

    AppContext& m_ctx;
    RunEditorRole& m_editor;
    WorkWithStopsOptions m_options;
    StopCriteriaControls m_find;
    bool m_stopsChanged = false;
    bool m_searchDone = false;
    bool m_closing = false;
    maplink::MapLink* m_link = nullptr;     // made at the first hand-off; goes with the window
    QPointer<maplink::MapChain> m_handOff;  // the hand-off while the map is still to answer
    QString m_runId;

    QLineEdit *RunID = nullptr, *RunDesc = nullptr;
    ui::Tabs* StopTab = nullptr;
    ui::CheckBox* SolveRun = nullptr;
    ui::MultiColumnList *lstStop = nullptr, *StopList = nullptr;
    QLineEdit *StopsFound = nullptr, *StopsInRun = nullptr;
    QPushButton *AddStop = nullptr, *DelStop = nullptr, *Search = nullptr, *cmdReset = nullptr;
    QPushButton *MoveUp = nullptr, *MoveDown = nullptr, *Move_To_Top = nullptr, *Move_to_Bottom = nullptr;
    QPushButton* ExitAddRun = nullptr;
};

}  // namespace zv::runs
