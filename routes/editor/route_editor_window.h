#pragma once
// The route editor (Route, caption "Route"): one route's id, description, family, location, driver,
// vehicle, aide, garage, comment and active flag; its runs and warnings; the conflict check and the run
// checks when a saved route opens; the runs of the route, the run editor and the run reports.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "routes/editor/route_editor_rules.h"
#include "routes/route_program.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zv {
class AppContext;
}

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class StatusLine;
class Tabs;
}  // namespace zv::ui

namespace zv::routes {

class RouteRunsWindow;

class RouteEditorWindow final : public QWidget {
    Q_OBJECT
public:
    // A new route (empty id) or the route with that id. For a route that is not there (deleted meanwhile)
    // it says so and gives null. The checks of a saved route show their messages before it is shown.
    static RouteEditorWindow* open(AppContext& ctx, RouteProgramState& state, const QString& routeId);
    ~RouteEditorWindow() override;

    bool OK_Click();
    void Exit_Click();
    void Build_Route_RunList();
    void Build_WarnList();
    void CheckRuns();
    bool CheckRunWarnings();
    void AddRuns_Click();
    void EditRun_Click();
    void PrintRun_Click();
    void Route_RunList_Click(int row);

    RouteHeaderInput headerInput() const;
    bool isNewRoute() const { return m_routeNew; }
    qint64 intRouteId() const { return m_intRouteId; }
    QString routeId() const;
    QString routeDescription() const;
    const std::vector<ListedRun>& listedRuns() const { return m_listed; }
    RouteRunsWindow* runsWindow() const;

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RouteEditorWindow(AppContext& ctx, RouteProgramState& state);
    void buildLayout();
    void BuildDropDowns();
    void openNew();
    bool openExisting(const QString& routeId);
    // The conflict check and the run checks of a saved route, in one transaction, then their messages.
    void checkOnOpening();
    void applyRights();
    bool mayEditRuns() const;
    void setFirstGarage();
    void showProblem(const RouteProblem& problem);
    QWidget* fieldControl(RouteField field) const;

    AppContext& m_ctx;
    RouteProgramState& m_state;
    bool m_routeNew = true;       // chkRouteNew: never saved
    bool m_newRunFlag = false;    // chkNew: no run list rebuild on activation until "Edit Run" was used
    bool m_activeAtLoad = false;  // kept for the form's behaviour; saves compare with the stored value
    bool m_busy = false;          // an add, remove or save is under way: activation rebuilds nothing
    qint64 m_intRouteId = 0;
    QString m_legdesk;  // the run id handed to the run editor
    std::vector<ListedRun> m_listed;
    QPointer<RouteRunsWindow> m_runsWindow;

    ui::StatusLine* m_status = nullptr;
    ui::Tabs* m_tabs = nullptr;
    QLineEdit* m_routeIdBox = nullptr;
    QLineEdit* m_routeDesc = nullptr;
    ui::MultiColumnCombo* m_cmbPathclan = nullptr;
    ui::MultiColumnCombo* m_cmbAreamark = nullptr;
    ui::MultiColumnCombo* m_cmbEmployee = nullptr;
    ui::MultiColumnCombo* m_cmbVehicle = nullptr;
    ui::MultiColumnCombo* m_cmbAid = nullptr;
    ui::MultiColumnCombo* m_cmbGarage = nullptr;
    QLineEdit* m_familyDesc = nullptr;
    QLineEdit* m_locDesc = nullptr;
    QLineEdit* m_empName = nullptr;
    QLineEdit* m_vehDescription = nullptr;
    QLineEdit* m_aidName = nullptr;
    QLineEdit* m_garageDesc = nullptr;
    ui::MultiColumnList* m_runList = nullptr;
    QLineEdit* m_runsInRoute = nullptr;
    QPushButton* m_addRuns = nullptr;
    QPushButton* m_editRun = nullptr;
    QPushButton* m_printRun = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    ui::CheckBox* m_active = nullptr;
    QLineEdit* m_statusDate = nullptr;
    QLineEdit* m_createdBy = nullptr;
    QLineEdit* m_createDate = nullptr;
    QLineEdit* m_changedBy = nullptr;
    QLineEdit* m_changeDate = nullptr;
    ui::MultiColumnList* m_warningList = nullptr;
    QPushButton* m_ok = nullptr;
};

// The route window's lists, shared with the runs of a route: the 13 run columns, yellow where a dead
// head is marked, and the warnings' three columns; the warnings' tab caption follows.
void fillRouteRunList(ui::MultiColumnList& list, const std::vector<ListedRouteRun>& runs);
void fillRouteWarningList(ui::MultiColumnList& list, const std::vector<QStringList>& rows,
                          int textWidthTwips);
QString warningTabCaption(bool any);

// CheckRunWarnings of both route windows: CheckRun of each run against the route's vehicle, in one
// transaction, and then its messages. True when a run had a warning.
bool checkRouteRuns(AppContext& ctx, qint64 intRouteId, const QString& routeVehicle,
                    const QStringList& runIds);
// The messages of the run checks, run by run in order; true when a run had a warning.
bool showRouteRunChecks(const std::vector<RouteRunCheck>& checked);

}  // namespace zv::routes
