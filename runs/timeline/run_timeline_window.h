#pragma once
// frmRunSchdl, "Run Time Lines": the runs of the run search's selection on one day, grouped by
// school or by route, with the six summaries, the time-zone bands, printing and the run inquiry.
// It reads the database and writes nothing. The run search opens it modeless.
//
//     auto* timeLine = new RunTimeLineWindow(ctx, [&] { return state.runSelectionSchool; }, this);
//     timeLine->show();

#include <QWidget>
#include <functional>

#include "platform/db/database.h"
#include "platform/ui/schedule_chart.h"
#include "runs/timeline/timeline_model.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace zv {
class AppContext;
}

namespace zv::runs::timeline {

class RunTimeLineWindow final : public QWidget {
    Q_OBJECT
public:
    // Each load reads the selection as it then stands: the sort choice shows the latest search.
    RunTimeLineWindow(AppContext& ctx, std::function<db::Sql()> selection, QWidget* parent = nullptr);
    RunTimeLineWindow(AppContext& ctx, db::Sql selection, QWidget* parent = nullptr);

    ui::ScheduleChart& chart() { return *m_chart; }
    const TimeLineData& data() const { return m_data; }
    const ui::SchedulePrintOptions& printOptions() const { return m_print; }
    bool rebuildMessageShown() const;

    // The load: codes, runs in the chosen order, the detail view, the district name as title.
    void load();
    // Draws the view whose option is selected.
    void drawView();
    // The bar event: a run bar of the detail view opens the run inquiry.
    void barActivated(int row, int bar);

private:
    QRadioButton* option(const QString& name, const QString& caption);
    // The view's legend, with the time zones' bands while they are shown.
    void showLegend();

    AppContext& m_ctx;
    std::function<db::Sql()> m_selection;
    TimeLineData m_data;
    ui::SchedulePrintOptions m_print;
    ui::ScheduleChart* m_chart = nullptr;
    QRadioButton* m_bySchool = nullptr;
    QRadioButton* m_byRoute = nullptr;
    QRadioButton* m_detail = nullptr;
    std::vector<std::pair<QRadioButton*, Summary>> m_summaries;
    QCheckBox* m_bands = nullptr;
    QCheckBox* m_hideNoZone = nullptr;
    QLabel* m_rebuild = nullptr;
    std::vector<ui::ScheduleLegendEntry> m_legend;  // of the view drawn
};

}  // namespace zv::runs::timeline
