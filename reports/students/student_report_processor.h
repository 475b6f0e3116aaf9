#pragma once
// The report processor of the student program: turns a customised student report's alias into the
// query its layout runs, filling the student work tables first for the transportation reports. The
// run program's RunReportProcessor is its sibling; the report chooser drives either.
//
//     StudentReportProcessor prep(ctx);
//     prep.RptAlias = "StuTrans";
//     prep.selection = [&] { return ctx.runSelectionSql; };   // the students to report
//     prep.sorts = [&] { return window.readSorts(); };        // the search window's sort choices
//     QString sql = prep.Process_Reports(status);             // throws zv::Error

#include <QString>
#include <functional>

#include "foundation/context.h"
#include "reports/preparation/status_window.h"
#include "reports/students/student_reports.h"

namespace zv::reports {

class StudentReportProcessor {
public:
    explicit StudentReportProcessor(AppContext& ctx) : m_ctx(ctx) {}

    QString RptAlias;  // compared exactly, case included
    // Set by the chooser as on the run processor; the student reports read none of them.
    bool NeedLoop = true;
    QString LoopSQL;
    QString RptSort1, RptSort2, RptSort3;
    QString RptSortBy1, RptSortBy2, RptSortBy3;

    // Read at each call: the students to report (INT_STUID among the columns) and the sort choices
    // of the search window. Missing, they are an empty selection and no ordering.
    std::function<db::Sql()> selection;
    std::function<StudentReportSorts()> sorts;

    // The alias's query, after its preparation; an unknown alias gives an empty text and touches
    // nothing. Throws zv::Error.
    QString Process_Reports(StatusWindow* status = nullptr);

    // Prepare the work tables and return the query over TempSelStus: in the search's order, in
    // school, grade and last-name order, and by each student's lowest pick-up vehicle.
    QString Prep_StuTrans(StatusWindow* status = nullptr);
    QString Prep_StuTransSchoolGrade(StatusWindow* status = nullptr);
    QString Prep_StuTransBus(StatusWindow* status = nullptr);

    // " ORDER By TempSelStus.LASTNAME, TempSelStus.FIRSTNAME DESC" from the sort choices; sort
    // fields that TempSelStus does not carry are left out. Empty when nothing sorts.
    QString GetOrderSQL_TempSelStus() const;

private:
    void prepare(StatusWindow* status);

    AppContext& m_ctx;
};

}  // namespace zv::reports
