#pragma once
// "Boundary Reports": the two fixed lists of the boundary results, by school or by school and grade, in
// the suite's window of fixed lists.

#include "batch/boundary/boundary_results.h"
#include "reportengine/document.h"

class QWidget;

namespace zv {
class AppContext;
}
namespace zv::reports {
class ListReportWindow;
}

namespace zv::batch {

// Shows the window beside `parent`; `by` is the main window's grouping: "By School and Grade" preselects
// the report by grade.
reports::ListReportWindow* showBoundaryReports(AppContext& ctx, TotalBy by, QWidget* parent);

// The pages of one report, with the typed title (the reports' UserComment).
report::Document runBoundaryReport(AppContext& ctx, TotalBy by, const QString& title);

}  // namespace zv::batch
