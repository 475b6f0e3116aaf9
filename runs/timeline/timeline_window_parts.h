#pragma once
// What the run and route time-line windows share around their charts: the heading with the hidden
// rebuild message, and the bottom row of buttons with its handlers.
//
//     m_rebuild = addTimeLineHeading(*outer, QStringLiteral("Run Time Lines"));
//     addTimeLineButtons(*outer, ctx, *this, *m_chart, m_print, QStringLiteral(" of Module: frmRunSchdl."));

#include <QString>

#include "platform/ui/schedule_chart.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zv {
class AppContext;
}

namespace zv::runs::timeline {

// The window's heading, then "** Dead Head Files Need to be ReBuilt **", hidden until shown.
QLabel* addTimeLineHeading(QVBoxLayout& outer, const QString& title);

// "Clockbelts" and "Schl Types" start their programs without waiting (a failed start is reported and
// the window stays open), "Print" previews the chart with `print`, "Print Options" edits `print`,
// "Exit" closes the window. `module` ends each handler's procedure text.
void addTimeLineButtons(QVBoxLayout& outer, AppContext& ctx, QWidget& window, ui::ScheduleChart& chart,
                        ui::SchedulePrintOptions& print, const QString& module);

}  // namespace zv::runs::timeline
