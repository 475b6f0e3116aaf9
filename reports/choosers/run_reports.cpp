/*
 * Opens the report choosers for the run windows, each with its settings and with callbacks that
 * supply the runs. The two custom choosers differ in title, group and needLoop and share one
 * opening routine; the two fixed ones carry their callback in a scope object. Callbacks are moved
 * along and not called here, so a run or selection is not read while a window opens.
 */
#include "reports/choosers/run_reports.h"

#include "reports/choosers/custom_report_chooser.h"
#include "reports/choosers/fixed_report_chooser.h"

namespace zv::reports {

namespace {

// Either callback may be empty: the search reports pass no `openRun`, and the open run's reports
// may come without `selection`.
CustomReportChooser* open(AppContext& ctx, QWidget* parent, ChooserSettings settings,
                          std::function<RunSelection()> selection,
                          std::function<std::optional<OpenRun>()> openRun) {
    auto* chooser = new CustomReportChooser(ctx, std::move(settings), parent);
    // The sources are set before the window shows, so that a click on Print cannot come ahead of
    // them.
    chooser->setSources(std::move(selection), std::move(openRun));
    chooser->loadReports();
    chooser->show();
    return chooser;
}

}  // namespace

CustomReportChooser* showRunSearchReports(AppContext& ctx, QWidget* parent,
                                          std::function<RunSelection()> selection) {
    ChooserSettings settings;
    settings.formTitle = QStringLiteral("Run Search Reports");
    settings.group = QStringLiteral("RUNSEARCH");
    // True for the search, which covers every run of the selection; the open run's chooser sets it
    // to false.
    settings.needLoop = true;
    return open(ctx, parent, std::move(settings), std::move(selection), {});
}

CustomReportChooser* showOpenRunReports(AppContext& ctx, QWidget* parent, const QString& group,
                                        std::function<std::optional<OpenRun>()> openRun,
                                        std::function<RunSelection()> selection) {
    ChooserSettings settings;
    settings.formTitle = QStringLiteral("Run Reports");
    settings.group = group;
    settings.needLoop = false;
    return open(ctx, parent, std::move(settings), std::move(selection), std::move(openRun));
}

FixedReportChooser* showRunListReportChooser(AppContext& ctx, QWidget* parent,
                                             std::function<RunSelection()> selection) {
    FixedReportScope scope;
    scope.selection = std::move(selection);
    auto* chooser = new FixedReportChooser(ctx, runListChooserSettings(), std::move(scope), parent);
    chooser->show();
    return chooser;
}

// An empty `openRun` is replaced by a function that returns std::nullopt, because calling an empty
// std::function would throw.
FixedReportChooser* showSingleRunReportChooser(AppContext& ctx, QWidget* parent,
                                               std::function<std::optional<OpenRun>()> openRun) {
    FixedReportScope scope;
    // A closed editor gives no run: Print is then refused.
    scope.openRun = openRun ? std::move(openRun) : [] { return std::optional<OpenRun>(); };
    auto* chooser = new FixedReportChooser(ctx, singleRunChooserSettings(), std::move(scope), parent);
    chooser->show();
    return chooser;
}

}  // namespace zv::reports
