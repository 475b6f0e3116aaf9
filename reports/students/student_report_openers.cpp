/*
 * Opens the customised report chooser for students, either for the kept search or for one open
 * student. Both entry points fill the chooser's settings and pass a selection to a shared helper,
 * which installs the preparation step. When the chooser calls that step with an alias, a new
 * StudentReportProcessor is set up and returns the query text for the layout.
 */
#include "reports/choosers/custom_report_chooser.h"
#include "reports/students/student_report_processor.h"
#include "reports/students/student_reports.h"

namespace zv::reports {

namespace {

CustomReportChooser* openChooser(AppContext& ctx, QWidget* parent, ChooserSettings settings,
                                 std::function<db::Sql()> selection,
                                 std::function<StudentReportSorts()> sorts) {
    auto* chooser = new CustomReportChooser(ctx, settings, parent);
    // The settings and both functions are stored by value because the chooser calls this after
    // openChooser has returned; the context is a reference and must live as long as the chooser. A
    // new processor for each call means no alias or sort key carries over from an earlier report.
    chooser->setPreparation([&ctx, settings, selection = std::move(selection), sorts = std::move(sorts)](
                                const QString& alias, StatusWindow* status) {
        StudentReportProcessor processor(ctx);
        processor.RptAlias = alias;
        settings.applyTo(processor);
        processor.selection = selection;
        processor.sorts = sorts;
        return processor.Process_Reports(status);
    });
    chooser->loadReports();
    chooser->show();
    return chooser;
}

}  // namespace

// The student's id is bound as a parameter. The inner join yields a row for each ELIGIBLE address,
// so a student without one gives no rows.
db::Sql oneStudentSelection(qint64 intStuId) {
    return db::Sql(
        "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
        "MAIN_ADDR, STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, "
        "STUDENT.SPECIAL_NEEDS, STUDENT.HOME_STOP, STUDENT.LEAVE_UNATTENDED, STUDENT.BIRTHDATE, "
        "STUDENT.ACTIVE, STUDENT.DISTSCHOOL, STU_ADDR.ADDRESSID, STU_ADDR.PLACEKIND, STU_ADDR.ADDR1, "
        "STU_ADDR.ZIP, STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.CHANGEDBY, STU_ADDR.CHANGEDDT, "
        "trim(ifnull(STUDENT.LASTNAME, '')) || ', ' || trim(ifnull(STUDENT.FIRSTNAME, '')) AS STUNAME, "
        "STUDENT.PHONE, STUDENT.EMAIL FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = "
        "STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND STUDENT.INT_STUID = ?",
        {intStuId});
}

CustomReportChooser* showStudentSearchReports(AppContext& ctx, QWidget* parent,
                                              std::function<StudentReportSorts()> sorts) {
    ChooserSettings settings;
    settings.formTitle = QStringLiteral("Student Search Reports");
    settings.group = QStringLiteral("STUDENTSEARCH");
    settings.needLoop = true;
    // These choices are a snapshot for the chooser's settings. The function itself is also passed
    // on, and the processor calls it again when it builds an ordering.
    const StudentReportSorts now = sorts ? sorts() : StudentReportSorts{};
    for (size_t i = 0; i < 3; ++i) {
        settings.sort[i] = now.sort[i];
        settings.sortBy[i] = now.order[i];
    }
    // The kept student search, read at each Print: the student window's Print does not replace it.
    return openChooser(
        ctx, parent, std::move(settings), [&ctx] { return ctx.runSelectionSql; }, std::move(sorts));
}

CustomReportChooser* showOpenStudentReports(AppContext& ctx, QWidget* parent, qint64 intStuId) {
    // Ids of zero or below open no window, so the caller must be ready for a null result.
    if (intStuId <= 0)
        return nullptr;
    ChooserSettings settings;
    settings.formTitle = QStringLiteral("Student Reports");
    settings.group = QStringLiteral("STUDENT");
    settings.needLoop = true;
    // Empties any default sort keys in the settings. The empty sorts function passed below
    // likewise leaves the StuTrans query without an ORDER BY.
    for (size_t i = 0; i < 3; ++i) {
        settings.sort[i].clear();
        settings.sortBy[i].clear();
    }
    // Built once with the id fixed, so the chooser keeps reporting this student whatever is opened
    // later.
    const db::Sql student = oneStudentSelection(intStuId);
    return openChooser(ctx, parent, std::move(settings), [student] { return student; }, {});
}

}  // namespace zv::reports
