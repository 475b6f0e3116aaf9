#pragma once
// The route search window (SelRoute, "Routes"): the first window of Route. Route criteria and run criteria
// on four tabs, Find Now with its two kept queries, the routes found (yellow where the dead head failed),
// and the buttons that open the route editor, delete a route without runs and change several routes.

#include <QPointer>
#include <QWidget>

#include "routes/route_program.h"
#include "routes/search/route_search_query.h"
#include "runs/search/run_criteria_pages.h"

class QLineEdit;
class QPushButton;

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

namespace zv::routes {

class RouteEditorWindow;

class RouteSearchWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RouteSearchWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~RouteSearchWindow() override;

    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdNew_Click();
    void Edit_Click();
    void Delete_Click();
    void GroupChange_Click();
    // Opens the route time line, modeless, on the kept queries of the last search.
    void TimeLine_Click();
    // Activation: while RunListNeedsRefresh is set, the search runs again and keeps its scroll position.
    void Form_Activate();

    RouteSearchCriteria readCriteria() const;
    QStringList selectedRouteIds() const;
    RouteProgramState& state() { return m_state; }
    RouteEditorWindow* editor() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void Form_Load();
    void RouteList_Click(int row);
    void openEditor(bool isNew);
    void editorClosed();
    void fillList(const db::Rows& rows, bool showName);
    void applyFoundRights();

    AppContext& m_ctx;
    RouteProgramState m_state;
    QPointer<RouteEditorWindow> m_editor;
    QPointer<QWidget> m_timeLineWindow;
    QString m_selRoute;  // SelRoute: the id of the clicked route

    ui::Tabs* m_tabs = nullptr;
    QLineEdit* m_routeId = nullptr;
    QLineEdit* m_routeDesc = nullptr;
    ui::MultiColumnCombo* m_cmbPathclan = nullptr;
    ui::MultiColumnCombo* m_cmbAreamark = nullptr;
    ui::MultiColumnCombo* m_cmbEmployee = nullptr;
    ui::MultiColumnCombo* m_cmbVehicle = nullptr;
    ui::MultiColumnCombo* m_cmbAid = nullptr;
    QLineEdit* m_empName = nullptr;
    QLineEdit* m_vehDescription = nullptr;
    QLineEdit* m_aidName = nullptr;
    ui::CheckBox* m_showName = nullptr;
    runs::TripTypeSchoolControls m_runCriteria;
    runs::TimeRangeBoxes m_times{};
    ui::MultiColumnList* m_routeList = nullptr;
    QLineEdit* m_totSel = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_timeLine = nullptr;
    QPushButton* m_groupChange = nullptr;
};

}  // namespace zv::routes
