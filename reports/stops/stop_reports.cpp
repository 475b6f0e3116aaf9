/*
 * Offers the stop list in a one, two or three line form and builds its pages from the current stop
 * selection. Opening the window sets up three entries that share one function and differ in the
 * line count they pass to it. Pressing Print calls that function, which reads the selection from
 * the context, loads the layout, fills its controls and runs it.
 */
#include "foundation/lookups/getters.h"
#include "platform/system/error.h"
#include "reportengine/control_object.h"
#include "reportengine/report.h"
#include "reports/choosers/fixed_reports.h"
#include "reports/processor/custom_report.h"
#include "reports/stops/list_report_window.h"
#include "reports/students/student_reports.h"

namespace zv::reports {

namespace {

// The error of a stop report printed before any stop search has found stops.
constexpr int ErrNoStopSearch = 4120;

// The three stop lists are one layout; the hidden LineCount says how many lines a stop takes.
report::Document runStopList(AppContext& ctx, int lines, const QString& title) {
    // Read from the context at each print, so a search made while the window is open is used by
    // the next print. Blank text throws before a layout is loaded, and the list window shows the
    // message and stays open.
    const db::Sql stops = ctx.runSelectionSql;
    if (stops.text.trimmed().isEmpty())
        throw Error(ErrNoStopSearch,
                    QStringLiteral("Find the stops to print first: no stop search has found stops yet."));
    const QString folder = fixedLayoutFolder();
    std::unique_ptr<report::Report> layout = report::Report::load(folder + QStringLiteral("StopList.rpx"));
    useInstallation(ctx, *layout);
    layout->setSql(stops);
    // The controls are set before run() so that the layout sees them; one that the layout lacks is
    // skipped.
    if (report::ControlObject* count = layout->control(QStringLiteral("LineCount")))
        count->setText(QString::number(lines));
    if (report::ControlObject* district = layout->control(QStringLiteral("DistName")))
        district->setText(lookups::GetDistrictName(ctx));
    if (report::ControlObject* comment = layout->control(QStringLiteral("UserComment")))
        comment->setText(title);  // as typed
    report::Document pages = layout->run();
    pages.title = QStringLiteral("Stop Report - %1 Line").arg(lines);
    return pages;
}

}  // namespace

ListReportWindow* showStopReports(AppContext& ctx, QWidget* parent) {
    ListReportSettings settings;
    settings.objectName = QStringLiteral("StopReports");
    settings.caption = QStringLiteral("Stop Reports");
    settings.exportFolder = ctx.paths.progPath;
    const char* const descriptions[3] = {"A one line list of selected stops",
                                         "A two line list of selected stops",
                                         "A three line list of selected stops"};
    for (int lines = 1; lines <= 3; ++lines) {
        // The line count is captured by value because the loop variable changes, while the context
        // is captured by reference and must outlive the window. With lines at 2 the entry is named
        // "Stop Report - 2 Line" and takes descriptions[1].
        settings.reports.push_back(
            {QStringLiteral("Stop Report - %1 Line").arg(lines), QString::fromLatin1(descriptions[lines - 1]),
             [&ctx, lines](const QString& title) { return runStopList(ctx, lines, title); }});
    }
    auto* window = new ListReportWindow(std::move(settings), parent);
    window->show();
    return window;
}

}  // namespace zv::reports
