#pragma once
// frmRouteSchdl, "Route Time Lines": the found routes on one day, a row a route ("Route Summary", the view
// at opening) or a heading a route and a row a run ("Route Detail"), with dead-head legs, bell markers,
// conflicts, the six summaries, the time-zone bands, printing and the run inquiry. A run bar dragged to
// another time or route is re-timed, both routes' dead head calculated again and the chart reloaded.
// The route search opens it modeless.
//
//     auto* timeLine = new RouteTimeLineWindow(ctx, state, this);
//     timeLine->show();

#include <QWidget>

#include "platform/ui/schedule_chart.h"
#include "routes/timeline/route_timeline_model.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zv {
class AppContext;
}

namespace zv::routes {

struct RouteProgramState;

class RouteTimeLineWindow final : public QWidget {
    Q_OBJECT
public:
    RouteTimeLineWindow(AppContext& ctx, RouteProgramState& state, QWidget* parent = nullptr);

    ui::ScheduleChart& chart() { return *m_chart; }
    const TimeLineData& data() const { return m_data; }
    const std::vector<TimeLineRoute>& routes() const { return m_routes; }
    bool rebuildMessageShown() const;

    // Draws the view whose option is selected, keeping the scroll position.
    void drawView();
    // A drop offered by the chart: true when the run was moved and the chart drawn anew.
    bool dropBar(const ui::ScheduleDrop& drop);
    void barActivated(int row, int bar);

private:
    QRadioButton* option(const QString& name, const QString& caption);
    QCheckBox* box(const QString& name, const QString& caption, bool ticked);
    RouteViewOptions viewOptions() const;
    std::optional<RouteView> routeView() const;
    void reloadRuns();
    void showBands(bool on);
    void showLegend();
    // The conflict totals of the view, and in the summary its warnings written where they changed; gives
    // the routes with a conflict.
    std::vector<qint64> countAndStoreConflicts(RouteView view);
    // Draws anew only the rows of `routes`; false when one has no rows yet (the whole view must be drawn).
    bool redrawRoutes(const std::vector<qint64>& routes);

    AppContext& m_ctx;
    RouteProgramState& m_state;
    TimeLineData m_data;
    std::vector<TimeLineRoute> m_routes;
    ui::SchedulePrintOptions m_print;
    ui::ScheduleChart* m_chart = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    std::vector<std::pair<QRadioButton*, runs::timeline::Summary>> m_summaries;
    QCheckBox* m_bands = nullptr;
    QCheckBox* m_hideNoZone = nullptr;
    QCheckBox* m_colourBySchoolType = nullptr;
    QCheckBox* m_showBell = nullptr;
    QCheckBox* m_showConflict = nullptr;
    QGroupBox* m_deadHead = nullptr;
    QRadioButton* m_deadBefore = nullptr;
    QRadioButton* m_deadAfter = nullptr;
    QGroupBox* m_barText = nullptr;
    QRadioButton* m_textStudents = nullptr;
    QRadioButton* m_textSchool = nullptr;
    QLineEdit* m_runConflicts = nullptr;
    QLineEdit* m_routeConflicts = nullptr;
    QLabel* m_rebuild = nullptr;
    QLabel* m_recalc = nullptr;
    std::vector<ui::ScheduleLegendEntry> m_legend;  // of the view drawn
};

}  // namespace zv::routes
