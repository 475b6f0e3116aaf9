#pragma once
// How the student and stop programs open their reports.
//
//     // Student search, Print: the catalogue's "STUDENTSEARCH" reports on the program's selection
//     // (ctx.runSelectionSql, the kept student search), with the window's three sort choices.
//     reports::showStudentSearchReports(ctx, this, [this] { return readSorts(); });
//     // Student window, Print: the open student becomes the selection, then the "STUDENT" reports.
//     reports::showOpenStudentReports(ctx, this, intStuId);
//     // Stops, Print: the stop reports on the stop search's selection.
//     reports::showStopReports(ctx, this);

#include <QString>
#include <array>
#include <functional>

#include "foundation/context.h"

class QWidget;

namespace zv::reports {

class CustomReportChooser;

// The search window's cmbSORT1..3 (the sort field's caption, "Last Name") and cmbORDER1..3
// ("Ascending" or "Descending"); empty entries sort nothing.
struct StudentReportSorts {
    std::array<QString, 3> sort;
    std::array<QString, 3> order;
};

CustomReportChooser* showStudentSearchReports(AppContext& ctx, QWidget* parent,
                                              std::function<StudentReportSorts()> sorts);
CustomReportChooser* showOpenStudentReports(AppContext& ctx, QWidget* parent, qint64 intStuId);
CustomReportChooser* showStopReports(AppContext& ctx, QWidget* parent);

}  // namespace zv::reports
