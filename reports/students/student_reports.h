#pragma once
// How the student and stop programs open their reports.
//
//     // Student search, Print: the catalogue's "STUDENTSEARCH" reports on the kept student search
//     // (ctx.runSelectionSql, read at each Print), with the window's three sort choices.
//     reports::showStudentSearchReports(ctx, this, [this] { return readSorts(); });
//     // Student window, Print (a saved student only): the "STUDENT" reports on that one student.
//     // The program's selection stays the search's.
//     reports::showOpenStudentReports(ctx, this, intStuId);
//     // "Student Reports": the two fixed student lists and the transportation profile.
//     reports::showStudentListReports(ctx, this, [&] { return ctx.runSelectionSql; });
//     // Stops, Print: "Stop Reports" on the stop search's last search that found stops
//     // (ctx.runSelectionSql in Stops), read at each Print.
//     reports::showStopReports(ctx, this);
//     // Student search, Export: the found students and every trip with a stop into the work tables.
//     reports::exportStudentTables(ctx, foundIntStuIds);   // student_work_tables.h
//
// Each opens a new window, not modal, that deletes itself when it closes.

#include <QString>
#include <array>
#include <functional>

#include "foundation/context.h"

class QWidget;

namespace zv::reports {

class CustomReportChooser;
class ListReportWindow;

// The search window's cmbSORT1..3 (the sort field's caption, "Last Name") and cmbORDER1..3
// ("Ascending" or "Descending"); empty entries sort nothing. `field` is the chosen row's sort field
// ("STUDENT.LASTNAME"); when it is empty the caption is looked up among the sort choices.
struct StudentReportSorts {
    std::array<QString, 3> sort;
    std::array<QString, 3> order;
    std::array<QString, 3> field;
};

// The ORDER BY of the student search and of its reports: " ORDER By " and the column of each level
// in turn, with " DESC" for "Descending". The first level without a caption ends the clause (none at
// level 1 gives ""). `column` maps a sort field to the column to sort on, or "" to leave the level
// out; without it the sort field is used as it stands.
QString studentSortClause(AppContext& ctx, const StudentReportSorts& sorts,
                          const std::function<QString(const QString& field)>& column = {});

// The one-student selection of the student window's Print: the student joined with its "ELIGIBLE"
// address (no such address, no row), with the columns the student lists show.
db::Sql oneStudentSelection(qint64 intStuId);

CustomReportChooser* showStudentSearchReports(AppContext& ctx, QWidget* parent,
                                              std::function<StudentReportSorts()> sorts);
// A student that has not been saved (intStuId <= 0) has no reports: nothing opens, null returned.
CustomReportChooser* showOpenStudentReports(AppContext& ctx, QWidget* parent, qint64 intStuId);
ListReportWindow* showStudentListReports(AppContext& ctx, QWidget* parent,
                                         std::function<db::Sql()> selection);
ListReportWindow* showStopReports(AppContext& ctx, QWidget* parent);

}  // namespace zv::reports
