/*
 * Offers two forms of the student list and a transportation profile for the same student
 * selection. The window's entries share a small function that fetches the selection at the moment
 * of printing. The list entries run their layout directly on that selection, while the profile
 * first fills TempSelStus from it and then runs its layout over that table. Both paths set the
 * district name and the typed title through one helper before the layout runs.
 */
#include "foundation/lookups/getters.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_library.h"
#include "reportengine/report.h"
#include "reports/choosers/fixed_reports.h"
#include "reports/processor/custom_report.h"
#include "reports/stops/list_report_window.h"
#include "reports/students/student_reports.h"
#include "reports/students/student_trip_script.h"
#include "reports/students/student_work_tables.h"

namespace zv::reports {

namespace {

// Has to be called before run(), since it changes the controls that the pages are made from. A
// layout without one of the two controls is left as it is.
void setFrame(AppContext& ctx, report::Report& layout, const QString& title) {
    if (report::ControlObject* district = layout.control(QStringLiteral("DistName")))
        district->setText(lookups::GetDistrictName(ctx));
    if (report::ControlObject* comment = layout.control(QStringLiteral("UserComment")))
        comment->setText(title);  // as typed
}

// "Student Report - 1 Line" and "- 2 Line": one layout; the hidden LineCount says which.
report::Document runStudentList(AppContext& ctx, const db::Sql& selection, int lines, const QString& title) {
    const QString folder = fixedLayoutFolder();
    std::unique_ptr<report::Report> layout = report::Report::load(folder + QStringLiteral("StudentList.rpx"));
    useInstallation(ctx, *layout);
    // No search yet: the headings alone.
    layout->setSql(selection.text.trimmed().isEmpty() ? db::Sql("SELECT STUDENT.* FROM STUDENT WHERE 1 = 0")
                                                      : selection);
    // Written as text into the control, so one layout file serves both lists: 1 or 2 here matches
    // the number in the document title below.
    if (report::ControlObject* count = layout->control(QStringLiteral("LineCount")))
        count->setText(QString::number(lines));
    setFrame(ctx, *layout, title);
    report::Document pages = layout->run();
    pages.title = QStringLiteral("Student Report - %1 Line").arg(lines);
    return pages;
}

// "Student's Transportation Profile": the students of the selection, prepared as for the
// transportation reports, each with its pick-up and drop-off trips read afresh.
report::Document runStudentProfile(AppContext& ctx, const db::Sql& selection, const QString& title) {
    // Must come before the layout runs, because the layout's query reads TempSelStus and not the
    // selection itself.
    Prep_TempSelStus(ctx, selection);
    const QString folder = fixedLayoutFolder();
    // The library and the layout are given the addresses of these local objects. Declaring trips
    // first, then the library, then the layout means they are destroyed in the reverse order, so
    // neither address outlives its object while the layout exists.
    StudentTripScript trips;
    report::LayoutLibrary library(folder);
    library.share(QStringLiteral("Trips"), &trips);
    std::unique_ptr<report::Report> layout = report::Report::load(folder + QStringLiteral("StuStopInfo.rpx"));
    layout->addScriptObject(QStringLiteral("Layouts"), &library);
    // The layout gets the same trips object that the library shares under this name, so both work
    // on one state.
    layout->addScriptObject(QStringLiteral("Trips"), &trips);
    useInstallation(ctx, *layout);
    // The explicit order keeps the students in the table's row order; without it SQL promises no
    // order at all.
    layout->setSql(db::Sql("SELECT TempSelStus.* FROM TempSelStus ORDER BY rowid"));
    setFrame(ctx, *layout, title);
    report::Document pages = layout->run();
    pages.title = QStringLiteral("Student's Transportation Profile");
    return pages;
}

}  // namespace

ListReportWindow* showStudentListReports(AppContext& ctx, QWidget* parent,
                                         std::function<db::Sql()> selection) {
    ListReportSettings settings;
    settings.objectName = QStringLiteral("frmStudentReports");
    settings.caption = QStringLiteral("Student Reports");
    settings.exportFolder = ctx.paths.progPath;
    // A missing selection function gives an empty query. The list reports turn that into a query
    // without rows, and the profile hands it to the preparation. The three entries hold copies of
    // this function, so it stays usable after this call returns; the context is held by reference
    // and must outlive the window.
    auto current = [selection = std::move(selection)] { return selection ? selection() : db::Sql(); };
    settings.reports.push_back(
        {QStringLiteral("Student Report - 1 Line"), QStringLiteral("A one line list of selected students"),
         [&ctx, current](const QString& title) { return runStudentList(ctx, current(), 1, title); }});
    settings.reports.push_back(
        {QStringLiteral("Student Report - 2 Line"), QStringLiteral("A two line list of selected students"),
         [&ctx, current](const QString& title) { return runStudentList(ctx, current(), 2, title); }});
    settings.reports.push_back(
        {QStringLiteral("Student's Transportation Profile"),
         QStringLiteral("Each selected student with the stops, times and runs of its trips"),
         [&ctx, current](const QString& title) { return runStudentProfile(ctx, current(), title); }});
    auto* window = new ListReportWindow(std::move(settings), parent);
    window->show();
    return window;
}

}  // namespace zv::reports
