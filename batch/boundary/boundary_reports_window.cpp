/*
 * Prints the boundary counts as a report and opens the window in which one of its two versions is
 * picked. Each entry of that window carries a callback that takes the typed title, and both
 * callbacks end in runBoundaryReport, where the grouping picks layout and query together. The
 * query reads Students_In_Boundaries, so storeBoundaryResults must have filled that table before a
 * report is run.
 */
#include "batch/boundary/boundary_reports_window.h"

#include "foundation/lookups/getters.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/control_object.h"
#include "reportengine/report.h"
#include "reports/choosers/fixed_reports.h"
#include "reports/processor/custom_report.h"
#include "reports/stops/list_report_window.h"

namespace zv::batch {

namespace {

const QString BySchoolReport = QStringLiteral("Students In School");
const QString ByGradeReport = QStringLiteral("Students by School / Grade");

}  // namespace

report::Document runBoundaryReport(AppContext& ctx, TotalBy by, const QString& title) {
    // Layout and query both follow `by`: the grade layout must run with the query that returns
    // GRADE.
    const QString layoutFile = by == TotalBy::SchoolAndGrade ? QStringLiteral("Students_InGrade_InSchool.rpx")
                                                             : QStringLiteral("Students_InSchools.rpx");
    std::unique_ptr<report::Report> layout = report::Report::load(reports::fixedLayoutFolder() + layoutFile);
    layout->setDataSource(reports::reportDataSource(ctx));
    layout->setSql(boundaryCountSql(by));
    // A layout without this control still runs, just without the district name; UserComment below
    // is treated alike.
    if (report::ControlObject* district = layout->control(QStringLiteral("DistName"))) {
        district->setText(lookups::GetDistrictName(ctx));
    }
    if (report::ControlObject* comment = layout->control(QStringLiteral("UserComment"))) {
        comment->setText(title);
    }
    report::Document pages = layout->run();
    pages.title = by == TotalBy::SchoolAndGrade ? ByGradeReport : BySchoolReport;
    return pages;
}

reports::ListReportWindow* showBoundaryReports(AppContext& ctx, TotalBy by, QWidget* parent) {
    reports::ListReportSettings settings;
    settings.objectName = QStringLiteral("BndryReports");
    settings.caption = QStringLiteral("Boundary Reports");
    // The callbacks hold ctx by reference, so it must outlive the window. Each has its own fixed
    // TotalBy; `by` only decides the preselected entry.
    settings.reports.push_back(
        {BySchoolReport, QStringLiteral("A count of total students in school boundary."),
         [&ctx](const QString& title) { return runBoundaryReport(ctx, TotalBy::School, title); }});
    settings.reports.push_back(
        {ByGradeReport, QStringLiteral("A count of total students by grade in school boundary."),
         [&ctx](const QString& title) { return runBoundaryReport(ctx, TotalBy::SchoolAndGrade, title); }});
    auto* window = new reports::ListReportWindow(std::move(settings), parent);
    window->reportList()->setText(by == TotalBy::SchoolAndGrade ? ByGradeReport : BySchoolReport);
    window->show();
    return window;
}

}  // namespace zv::batch
