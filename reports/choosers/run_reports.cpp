#include "reports/choosers/run_reports.h"

#include "reports/choosers/custom_report_chooser.h"

namespace zv::reports {

namespace {

CustomReportChooser* open(AppContext& ctx, QWidget* parent, ChooserSettings settings,
                          std::function<RunSelection()> selection,
                          std::function<std::optional<OpenRun>()> openRun) {
    auto* chooser = new CustomReportChooser(ctx, std::move(settings), parent);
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

}  // namespace zv::reports
