/*
 * Joins the student search to the features it opens and starts the program with it. The search
 * window calls them through the functions in StudentSearchActions, which add the application
 * context and pass the call on to the student window, the trip assignment or the reports.
 */
#include "students/search/student_program.h"

#include <QApplication>

#include "foundation/startup.h"
#include "reports/students/student_reports.h"
#include "students/trips/student_trips.h"
#include "students/window/student_window.h"

namespace zv::students {

StudentSearchActions studentSearchActions(AppContext& ctx) {
    StudentSearchActions actions;
    // This and the other actions hold the context by reference, so it must outlive the window that
    // keeps them.
    actions.openStudent = [&ctx](StudentSearchRole& search, std::optional<qint64> intStuId, QWidget* parent) {
        openStudentWindow(ctx, search,
                          intStuId ? StudentWindowOpen::edit(*intStuId) : StudentWindowOpen::newStudent(),
                          parent);
    };
    actions.assignStops = [&ctx](const db::Sql& search,
                                 const std::function<std::optional<db::Sql>()>& tripModeSearch,
                                 QWidget* parent, const SearchAssignmentHooks& hooks) {
        assignStopsForSearch(ctx, search, tripModeSearch, parent, hooks);
    };
    actions.showReports = [&ctx](QWidget* parent, std::function<reports::StudentReportSorts()> sorts) {
        reports::showStudentSearchReports(ctx, parent, std::move(sorts));
    };
    return actions;
}

StartOptions studentsStartOptions() {
    return {.programName = QStringLiteral("Students"),
            .title = QStringLiteral("Students"),
            .startupModule = QStringLiteral("mdlStudent"),
            .databases = Databases::all(),
            .usesMap = true,
            .alwaysTrapAtStart = true};
}

int runStudentsProgram(int argc, char** argv) {
    const StartOptions options = studentsStartOptions();
    // The command line (the user id the main menu passes) is not read.
    return runProgram(argc, argv, options, [](AppContext& ctx) {
        auto search = std::make_unique<StudentSearchWindow>(ctx, studentSearchActions(ctx));
        // Queued, so that quitting waits until the click has been handled and control is back in
        // the event loop.
        QObject::connect(search.get(), &StudentSearchWindow::exitClicked, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        search->show();
        // Ownership leaves with the return value; without that, the window would be destroyed at
        // the end of this function.
        return search;
    });
}

}  // namespace zv::students
