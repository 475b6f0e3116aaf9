/*
 * Makes the page document of one run's warnings from a compiled-in layout and shows it in a viewer
 * window. runWarningsReport lets errors through to its caller, while showRunWarnings turns them
 * into a message and false.
 */
#include "reports/choosers/run_warnings_report.h"

#include "foundation/lookups/getters.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/layouts/standard_layouts.h"
#include "reports/processor/custom_report.h"

namespace zv::reports {

report::Document runWarningsReport(AppContext& ctx, const QString& runId) {
    const QString file = QStringLiteral("RunWarn.rpx");
    report::Report layout(report::parseLayout(fixedLayout(file), file));
    useInstallation(ctx, layout);
    // The run code is bound as a parameter, so quotes in it need no escaping. The inner join means
    // that warnings whose run has no RUN row are left out.
    layout.setSql(
        db::Sql("SELECT RUNWARNING.RUN, RUNWARNING.WarningType, RUNWARNING.WarningDateTime, "
                "RUNWARNING.WarningText, RUN.DESCRIPTION FROM RUNWARNING INNER JOIN RUN ON RUN.RUN = "
                "RUNWARNING.RUN WHERE RUNWARNING.RUN = ? ORDER BY RUNWARNING.WarningDateTime",
                {runId.trimmed()}));
    // The district name has to be in the control before run(), which makes the pages.
    layout.control(QStringLiteral("DistName"))->setText(lookups::GetDistrictName(ctx));
    report::Document pages = layout.run();
    pages.title = QStringLiteral("Run Warnings");
    return pages;
}

bool showRunWarnings(AppContext& ctx, QWidget* parent, const QString& runId) {
    report::Document pages;
    try {
        pages = runWarningsReport(ctx, runId);
    } catch (const Error& e) {
        sys::showMessage(QStringLiteral("The run's warnings could not be printed.\n\n") + e.description(),
                         QStringLiteral("Run Warnings"), sys::Buttons::Ok, sys::Icon::Warning);
        return false;
    }
    // Outside the try block: the message above covers only the making of the pages.
    report::ReportViewerWindow::open(std::move(pages), ctx.paths.progPath, parent);
    return true;
}

}  // namespace zv::reports
