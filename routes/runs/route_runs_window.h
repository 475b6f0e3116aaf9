#pragma once
// The runs of a route (Add_Remove_Runs, "Add / Remove Runs to Route"): the route's runs, the search of
// active runs on no route, putting the found runs on the route and taking runs off it, the conflict check,
// the route's warnings and the run editor on one of its runs.

#include <QPointer>
#include <QWidget>

#include "routes/route_program.h"
#include "routes/runs/route_runs_store.h"
#include "runs/search/run_criteria_pages.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zv {
class AppContext;
}

namespace zv::ui {
class MultiColumnCombo;
class MultiColumnList;
class Tabs;
class TimeEdit;
}  // namespace zv::ui

namespace zv::routes {

class RouteEditorWindow;

class RouteRunsWindow final : public QWidget {
    Q_OBJECT
public:
    // On the saved route open in `editor`.
    RouteRunsWindow(AppContext& ctx, RouteProgramState& state, RouteEditorWindow* editor);
    ~RouteRunsWindow() override;

    void Search_Click();
    void AddRun_Click();
    void DelRun_Click();
    void CheckRuns_Click();
    void EditRun_Click();
    void ExitAddRun_Click();
    void Build_Route_RunList();
    void Build_WarnList();

    FreeRunCriteria readCriteria() const;
    qint64 intRouteId() const { return m_intRouteId; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void BuildDropDowns();
    void conflictCheck();

    AppContext& m_ctx;
    RouteProgramState& m_state;
    QPointer<RouteEditorWindow> m_editor;
    qint64 m_intRouteId = 0;
    QString m_legdesk;
    bool m_busy = false;  // an add or remove is under way: activation rebuilds nothing
    std::vector<ListedRun> m_listed;

    QLabel* m_selRoute = nullptr;
    QLabel* m_routeName = nullptr;
    ui::Tabs* m_tabs = nullptr;
    ui::MultiColumnCombo* m_cmbRun = nullptr;
    QLineEdit* m_runDesc = nullptr;
    ui::MultiColumnCombo* m_cmbLegclan = nullptr;
    ui::MultiColumnCombo* m_cmbSchool = nullptr;
    ui::MultiColumnCombo* m_cmbRidekind = nullptr;
    ui::MultiColumnCombo* m_cmbAreamark = nullptr;
    runs::TimeRangeBoxes m_times{};
    ui::MultiColumnCombo* m_sortBy[3] = {};
    ui::MultiColumnCombo* m_order[3] = {};
    ui::MultiColumnList* m_warningList = nullptr;
    ui::MultiColumnList* m_runList = nullptr;
    ui::MultiColumnList* m_routeRunList = nullptr;
    QLineEdit* m_runsFound = nullptr;
    QLineEdit* m_runsInRoute = nullptr;
    QPushButton* m_editRun = nullptr;
};

}  // namespace zv::routes
