// Every window of every program, opened on the demo district on a 1366 x 768 screen, follows the
// suite's window conventions: it fits the screen, no control stands outside its frame, no control sets
// a font family of its own, no two controls in sight together share a mnemonic, and Escape closes it
// unless it is a program's main window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "batch/boundary/boundary_reports_window.h"
#include "batch/boundary/boundary_viewer_window.h"
#include "batch/deadhead/dead_head_map_window.h"
#include "batch/deadhead/dead_head_steps.h"
#include "batch/deadhead/idlemiles_window.h"
#include "batch/recount/passenger_recount_window.h"
#include "batch/renumber/run_renumber_window.h"
#include "dbtools/attach/attach_window.h"
#include "dbtools/backup/backup_window.h"
#include "dbtools/repair/repair_window.h"
#include "dbtools/restore/restore_window.h"
#include "dbtools/zevavad/zevavad_window.h"
#include "mapdesk/requests/map_state.h"
#include "mapdesk/window/map_window.h"
#include "places/schools/school_editor.h"
#include "places/schools/school_grade_groups_window.h"
#include "places/schools/school_search_window.h"
#include "places/schools/school_trip_types_window.h"
#include "places/stops/stop_editor.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_frame.h"
#include "reportengine/viewer/document_save_window.h"
#include "reportengine/viewer/export_window.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reportmanager/catalogue/catalogue_store.h"
#include "reportmanager/catalogue/catalogue_window.h"
#include "reportmanager/catalogue/copy_window.h"
#include "reportmanager/catalogue/properties_window.h"
#include "reportmanager/designer/designer_window.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/choosers/driver_directions_window.h"
#include "reports/choosers/fixed_report_chooser.h"
#include "reports/choosers/prep_run_status_window.h"
#include "reports/choosers/run_reports.h"
#include "reports/stops/list_report_window.h"
#include "reports/students/student_reports.h"
#include "routes/editor/route_editor_window.h"
#include "routes/groups/group_route_change_window.h"
#include "routes/route_program.h"
#include "routes/runs/route_runs_window.h"
#include "routes/search/route_search_window.h"
#include "routes/timeline/route_timeline_window.h"
#include "runs/editor/run_editor_window.h"
#include "runs/groups/bell_time_change_window.h"
#include "runs/groups/calc_dead_head_window.h"
#include "runs/groups/group_change_window.h"
#include "runs/groups/group_solve_window.h"
#include "runs/groups/merge_runs_window.h"
#include "runs/groups/run_log_inquiry_window.h"
#include "runs/search/run_program_state.h"
#include "runs/search/run_search_window.h"
#include "runs/stops/stop_search_window.h"
#include "runs/stops/stop_trip_type_window.h"
#include "runs/stops/work_with_stops_window.h"
#include "runs/timeline/run_timeline_window.h"
#include "runs/timeline/timeline_dialogs.h"
#include "setup/agetier/agetier_trip_types_window.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_list_window.h"
#include "setup/codetables/code_tables.h"
#include "setup/district/district_window.h"
#include "setup/fleet/vehicle_search.h"
#include "setup/fleetkind/capacity_edit_window.h"
#include "setup/fleetkind/capacity_list_window.h"
#include "setup/shared/record_search_window.h"
#include "setup/staff/employee_search.h"
#include "signon/main_menu_window.h"
#include "signon/sign_on_window.h"
#include "studentimport/converter/converter_window.h"
#include "studentimport/update/update_window.h"
#include "students/records/address_window.h"
#include "students/records/contact_window.h"
#include "students/search/student_program.h"
#include "students/search/student_search_window.h"
#include "students/window/student_window.h"
#include "students/window/student_window_frame.h"
#include "tests/support/program_desk.h"
#include "tests/support/programs.h"

namespace zv::test {
namespace {

// The size is asserted, not assumed: expectFitsTheScreen compares it with the screen's available
// area, so on a larger screen, or one with a panel taking room, the window cases fail with a
// message.
constexpr QSize Screen(1366, 768);
// The room a window manager's title bar takes above a window.
constexpr int TitleBar = 40;

// One program's context on the demo district, with every database open, and the windows a case
// opens on the way to the one it checks.
class Desk : public ProgramDesk {
public:
    // The databases are opened by the base class, which also holds the context that the windows
    // are built on. A test makes a desk of its own, so windows left open by one test do not reach
    // the next.
    Desk()
        : ProgramDesk({.programName = QStringLiteral("Windows"),
                       .title = QStringLiteral("Windows"),
                       .startupModule = QStringLiteral("WindowsStartup"),
                       .databases = Databases::all()}) {}
    // This body runs before the members and the base class are destroyed, so the windows go while
    // the run state and the program context still exist. Emptying the lists by hand also fixes the
    // order, which the destructor of a vector does not promise.
    ~Desk() override {
        // Windows of their own without an opener first, then the children with their openers, the
        // openers in reverse order of opening.
        while (!m_loose.empty()) {
            // The pointer reads null when the window has already deleted itself on closing, and
            // deleting null does nothing, so closed and open windows take the same path.
            delete m_loose.back().data();
            m_loose.pop_back();
        }
        // Destroying an owned window also destroys its Qt children, so the secondary windows that
        // were merely shown need no entry of their own. Taking from the back ends the window
        // opened last first.
        while (!m_owned.empty()) {
            m_owned.pop_back();
        }
    }

    // A program's first window, owned by the desk and marked as the program's main window.
    template <class W>
    W* main(std::unique_ptr<W> window) {
        // The raw pointer is taken before the move, since `window` is empty afterwards. Callers
        // get this pointer to use as an opener; the desk keeps the ownership and they must not
        // delete it.
        W* shown = window.get();
        m_owned.push_back(std::move(window));
        shown->show();
        ui::markMainWindow(shown);
        return shown;
    }
    // A window with no opener that may delete itself on closing, shown; the desk deletes it if not.
    template <class W>
    W* loose(W* window) {
        // The window is recorded before it is shown, so the desk already tracks it should it close
        // during showing.
        m_loose.emplace_back(window);
        return shown(window);
    }
    // The desk keeps no pointer to a window shown this way. It must have an opener that destroys
    // it as a child; one without an opener goes through loose() or main() instead.
    template <class W>
    W* shown(W* window) {
        window->show();
        return window;
    }
    // A window that its opener makes a window of its own, as the run search does its group windows.
    template <class W>
    W* ownWindow(W* window) {
        // A widget with a parent and without this flag would be drawn inside the parent instead of
        // as a window. The flag comes before show(), because changing window flags hides a widget
        // that is already visible.
        window->setWindowFlag(Qt::Window);
        return shown(window);
    }

    // A fixed id, unlike those below that are read from the tables: the cases that open a run rely
    // on the demo district having this one.
    QString run() { return QStringLiteral("E001-A01"); }
    // MIN picks the same record on each run over the same data, so a case needs no hard-coded id.
    // The school and the route are chosen in the same way.
    qint64 student() { return value("SELECT MIN(INT_STUID) FROM STUDENT").toLongLong(); }
    QString school() { return value("SELECT MIN(SCHOOL) FROM SCHOOL").toString(); }
    // A call opens another search window and does not return an earlier one. A case that needs the
    // search twice, for its state and as an opener, must keep the pointer from a single call.
    QWidget* runSearch() { return main(std::make_unique<runs::RunSearchWindow>(ctx)); }
    // Opens a run search first and uses it as the editor's opener, so two windows are on the desk
    // afterwards and the editor goes when the search is destroyed.
    runs::RunEditorWindow* runEditor() {
        return shown(runs::RunEditorWindow::open(ctx, state, run(), runSearch()));
    }
    students::StudentSearchWindow* studentSearch() {
        return main(
            std::make_unique<students::StudentSearchWindow>(ctx, students::studentSearchActions(ctx)));
    }
    setup::CodeListWindow* codeList(const setup::CodeTable& table) {
        return main(std::make_unique<setup::CodeListWindow>(ctx, table));
    }

    // Handed to the run editors opened on this desk. As a member it lasts until the destructor
    // body has destroyed the windows.
    runs::RunProgramState state;

    // The route search with its routes found, so that its state holds the routes of the time line.
    routes::RouteSearchWindow* routeSearch() {
        // The search is shown before the click, which finds the button by its object name. Callers
        // read state() from the returned window, so the click has to come before they get it.
        auto* search = main(std::make_unique<routes::RouteSearchWindow>(ctx));
        click(search, QStringLiteral("cmdSearch"));
        return search;
    }
    QString route() { return value("SELECT MIN(ROUTEID) FROM ROUTE").toString(); }
    // The editor has no opener and is held as a loose window. It works with the state of the route
    // search opened here, and the destructor ends loose windows before owned ones, so the editor
    // is gone before that search.
    routes::RouteEditorWindow* routeEditor() {
        return loose(routes::RouteEditorWindow::open(ctx, routeSearch()->state(), route()));
    }
    // The first report that an unfiltered search of the catalogue returns. With an empty catalogue
    // the id is an empty string, and the copy and properties windows are then opened with that.
    QString report() {
        const auto found = reportmanager::findReports(ctx.connection(Database::Report), {});
        return found.empty() ? QString() : found.front().id;
    }

private:
    // Guarded pointers, because these windows may delete themselves on closing; a plain pointer
    // would be left dangling and be deleted a second time by the destructor.
    std::vector<QPointer<QWidget>> m_loose;
    // Kept in the order of opening, which the destructor relies on to walk backwards from the
    // newest window to the first.
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

// The kind decides what Escape is expected to do. A Secondary window must be closed by it; Main
// and SecondaryWithoutCancel must both still be visible afterwards.
enum class Kind { Main, Secondary, SecondaryWithoutCancel };

// One window to check. The name is also the test's name, so it must be unique and made of letters,
// digits or underscores, and it is the key into headings() and enterPresses(). `open` builds the
// window and its openers on the given desk and returns a pointer the caller does not own; a null
// result fails the test.
struct WindowCase {
    const char* name;
    Kind kind;
    std::function<QWidget*(Desk&)> open;
};

// Lets GoogleTest print a case by its name in failures; without it the parameter would appear as a
// dump of its bytes. It has to stand in the namespace of WindowCase to be found.
std::ostream& operator<<(std::ostream& out, const WindowCase& c) {
    return out << c.name;
}

// Built on the first call and the same vector from then on, so iterators from separate calls can
// be compared. A window added here gets the screen, font, mnemonic, Escape and Enter checks at
// once. If it has a heading or a default button it also needs an entry in headings() or
// enterPresses(); without the latter, the Enter test expects it to have no default button.
const std::vector<WindowCase>& windowCases() {
    using reports::RunSelection;
    static const std::vector<WindowCase> cases = {
        // Signgate and Hubmenu.
        {"SignOn", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<signon::SignOnWindow>(d.ctx, QString())); }},
        {"MainMenu", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<signon::MainMenuWindow>(d.ctx)); }},
        // Legdesk.
        {"RunSearch", Kind::Main, [](Desk& d) { return d.runSearch(); }},
        {"RunEditor", Kind::Secondary, [](Desk& d) { return d.runEditor(); }},
        {"WorkWithStops", Kind::SecondaryWithoutCancel,
         [](Desk& d) {
             // The editor is passed twice, as the editor whose stops are worked on and as the
             // opener, so both must be the same window; a second call of runEditor() would open
             // another.
             runs::RunEditorWindow* editor = d.runEditor();
             return d.shown(new runs::WorkWithStopsWindow(d.ctx, *editor, {}, editor));
         }},
        {"StopTripType", Kind::Secondary,
         [](Desk& d) {
             runs::RunEditorWindow* editor = d.runEditor();
             // All four values describe one record: MIN(ID) and ORDER BY ID LIMIT 1 both settle on
             // the lowest id. The stop's readable id is then looked up through the internal id of
             // that same record, so the row is consistent, as if it had been picked from the
             // editor's list.
             const runs::StopTripTypeRow row{
                 .id = d.value("SELECT MIN(ID) FROM STOP_RIDEKIND").toLongLong(),
                 .intStopId =
                     d.value("SELECT INT_STOPID FROM STOP_RIDEKIND ORDER BY ID LIMIT 1").toLongLong(),
                 .stopId = d.value("SELECT STOPID FROM STOP WHERE INT_STOPID = (SELECT INT_STOPID FROM "
                                   "STOP_RIDEKIND ORDER BY ID LIMIT 1)")
                               .toString(),
                 .ridekind = d.value("SELECT RIDEKIND FROM STOP_RIDEKIND ORDER BY ID LIMIT 1").toString()};
             auto* window = new runs::StopTripTypeWindow(d.ctx, editor, row, {}, editor);
             return d.shown(window);
         }},
        {"SelectStops", Kind::Secondary,
         [](Desk& d) {
             runs::RunEditorWindow* editor = d.runEditor();
             return d.shown(
                 new runs::StopSearchWindow(d.ctx, {.mode = runs::StopSearchMode::Run}, {}, editor));
         }},
        {"BellTimeChange", Kind::Secondary,
         [](Desk& d) {
             // The schools are handed over as a query and not as a list of ids, here one that
             // selects them all.
             return d.ownWindow(
                 new runs::BellTimeChangeWindow(d.ctx, db::Sql("SELECT SCHOOL FROM SCHOOL"), d.runSearch()));
         }},
        {"GroupSolve", Kind::Secondary,
         [](Desk& d) {
             // One run is passed, so that there is something to solve. GroupSolveStart opens the
             // same window with an empty list and expects its button to be disabled.
             return d.ownWindow(new runs::GroupSolveWindow(d.ctx, {d.run()}, {}, d.runSearch()));
         }},
        {"GroupChange", Kind::Secondary,
         [](Desk& d) {
             // The window gets a function that supplies the runs, not the list itself. The lambda
             // refers to the desk, which is sound because the desk destroys its windows before it
             // ends.
             return d.shown(new runs::GroupChangeWindow(
                 d.ctx, [&d] { return QStringList{d.run()}; }, d.runSearch()));
         }},
        {"MergeRuns", Kind::Secondary,
         [](Desk& d) { return d.shown(new runs::MergeRunWindow(d.ctx, d.run(), d.runEditor())); }},
        {"RunLog", Kind::Secondary,
         [](Desk& d) { return d.shown(new runs::RunLogInquiryWindow(d.ctx, d.runSearch())); }},
        {"TimeLine", Kind::Secondary,
         [](Desk& d) {
             return d.shown(new runs::timeline::RunTimeLineWindow(
                 d.ctx, db::Sql("SELECT * FROM RUN WHERE RUN = ?", {d.run()}), d.runSearch()));
         }},
        {"RunReports", Kind::Secondary,
         [](Desk& d) {
             // The empty selection means the chooser is opened with no runs behind it; the checks
             // look at the window and print nothing. The function shows the window itself, so
             // shown() is not needed.
             return reports::showRunSearchReports(d.ctx, d.runSearch(), [] { return RunSelection{}; });
         }},
        {"RunListReports", Kind::Secondary,
         [](Desk& d) {
             return reports::showRunListReportChooser(d.ctx, d.runSearch(), [] { return RunSelection{}; });
         }},
        {"SingleRunReports", Kind::Secondary,
         [](Desk& d) {
             // The callback reports no open run although the opener is a run editor: what the
             // window looks like is checked here, not the reports it makes.
             return reports::showSingleRunReportChooser(d.ctx, d.runEditor(),
                                                        [] { return std::optional<reports::OpenRun>(); });
         }},
        {"DriverDirections", Kind::Secondary,
         [](Desk& d) { return reports::showDriverDirections(d.ctx, d.runEditor(), d.run()); }},
        {"PrepRunStatus", Kind::SecondaryWithoutCancel,
         [](Desk& d) { return d.shown(new reports::PrepRunStatusWindow(d.runSearch())); }},
        {"ReportViewer", Kind::Secondary,
         [](Desk& d) { return d.shown(new report::ReportViewerWindow(d.runSearch())); }},
        {"ReportExport", Kind::Secondary,
         [](Desk& d) { return d.shown(new report::ExportWindow(d.runSearch())); }},
        {"ReportSave", Kind::Secondary,
         [](Desk& d) { return d.shown(new report::DocumentSaveWindow(d.runSearch())); }},
        // Students.
        {"StudentSearch", Kind::Main, [](Desk& d) { return d.studentSearch(); }},
        {"Student", Kind::Secondary,
         [](Desk& d) {
             // The search is needed both as an argument and as the opener, hence the local
             // variable. The result is a pointer wrapper, and data() takes the plain pointer out;
             // if it is null, the test's first assertion reports it.
             auto* search = d.studentSearch();
             return students::openStudentWindow(d.ctx, *search,
                                                students::StudentWindowOpen::edit(d.student()), search)
                 .data();
         }},
        {"Address", Kind::Secondary,
         [](Desk& d) {
             return d.shown(new students::AddressWindow(d.ctx, d.student(), std::nullopt, d.studentSearch()));
         }},
        {"Contact", Kind::Secondary,
         [](Desk& d) {
             return d.shown(new students::ContactWindow(d.ctx, d.student(), std::nullopt, d.studentSearch()));
         }},
        {"StudentReports", Kind::Secondary,
         [](Desk& d) {
             return reports::showStudentSearchReports(d.ctx, d.studentSearch(),
                                                      [] { return reports::StudentReportSorts{}; });
         }},
        {"StudentListReports", Kind::Secondary,
         [](Desk& d) {
             return reports::showStudentListReports(d.ctx, d.studentSearch(),
                                                    [] { return db::Sql("SELECT * FROM STUDENT"); });
         }},
        // Schools.
        {"SchoolSearch", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<places::SchoolSearchWindow>(d.ctx)); }},
        {"School", Kind::Secondary,
         [](Desk& d) {
             auto* search = d.main(std::make_unique<places::SchoolSearchWindow>(d.ctx));
             return d.shown(new places::SchoolEditor(d.ctx, std::nullopt, search));
         }},
        {"SchoolGradeGroups", Kind::Secondary,
         [](Desk& d) {
             auto* search = d.main(std::make_unique<places::SchoolSearchWindow>(d.ctx));
             return d.shown(
                 new places::SchoolGradeGroupsWindow(d.ctx, d.school(), QStringLiteral("School"), search));
         }},
        {"SchoolTripTypes", Kind::Secondary,
         [](Desk& d) {
             auto* search = d.main(std::make_unique<places::SchoolSearchWindow>(d.ctx));
             return d.shown(new places::SchoolTripTypesWindow(
                 d.ctx, d.school(), QStringLiteral("School"),
                 d.value("SELECT MIN(AGETIER) FROM AGETIER").toString(), QStringLiteral("Grades"), search));
         }},
        // Stops.
        {"StopSearch", Kind::Main,
         [](Desk& d) {
             // The same class as in SelectStops, in another role: here it is a program's first
             // window and Escape must leave it open, there it has an opener and Escape must close
             // it.
             return d.main(std::make_unique<runs::StopSearchWindow>(
                 d.ctx, runs::StopSearchOptions{.mode = runs::StopSearchMode::Maintenance,
                                                .setsReportSelection = true}));
         }},
        {"Stop", Kind::Secondary,
         [](Desk& d) {
             auto* search = d.main(std::make_unique<runs::StopSearchWindow>(
                 d.ctx, runs::StopSearchOptions{.mode = runs::StopSearchMode::Maintenance}));
             auto* editor = new places::StopEditor(d.ctx, places::StopEditorMode::New, QString(), search);
             // As in ownWindow(), the editor has a parent and would be drawn inside the search
             // without this flag, and the flag has to be set before show().
             editor->setWindowFlag(Qt::Window);
             return d.shown(editor);
         }},
        {"StopReports", Kind::Secondary,
         [](Desk& d) {
             auto* search = d.main(std::make_unique<runs::StopSearchWindow>(
                 d.ctx, runs::StopSearchOptions{.mode = runs::StopSearchMode::Maintenance}));
             return reports::showStopReports(d.ctx, search);
         }},
        // District, Employee, Vehicle and the code tables.
        {"District", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<setup::DistrictWindow>(d.ctx)); }},
        {"Employees", Kind::Main,
         [](Desk& d) {
             // Employees and vehicles share one window class and differ in the description passed
             // to it, so a layout change in that class affects both cases.
             return d.main(std::make_unique<setup::RecordSearchWindow>(d.ctx, setup::employeeSearch()));
         }},
        {"Vehicles", Kind::Main,
         [](Desk& d) {
             return d.main(std::make_unique<setup::RecordSearchWindow>(d.ctx, setup::vehicleSearch()));
         }},
        {"CodeList", Kind::Main, [](Desk& d) { return d.codeList(setup::legclanTable()); }},
        {"CodeListWithColours", Kind::Main, [](Desk& d) { return d.codeList(setup::ridekindTable()); }},
        {"CodeEdit", Kind::Secondary,
         [](Desk& d) {
             // The list and the edit window are given the same table, since the edit window stands
             // for one opened from that list.
             auto* list = d.codeList(setup::clockbeltTable());
             return d.shown(new setup::CodeEditWindow(d.ctx, setup::clockbeltTable(), std::nullopt, list));
         }},
        {"GradeGroupTripTypes", Kind::Secondary,
         [](Desk& d) {
             auto* list = d.codeList(setup::agetierTable());
             return d.shown(new setup::AgetierTripTypesWindow(
                 d.ctx, d.value("SELECT MIN(AGETIER) FROM AGETIER").toString(), QStringLiteral("Grades"),
                 list));
         }},
        {"VehicleTypeNeeds", Kind::Secondary,
         [](Desk& d) {
             auto* list = d.codeList(setup::fleetkindTable());
             return d.shown(new setup::CapacityListWindow(d.ctx, QStringLiteral("BUS"), QStringLiteral("Bus"),
                                                          true, list));
         }},
        {"VehicleTypeNeed", Kind::Secondary,
         [](Desk& d) {
             auto* list = d.codeList(setup::fleetkindTable());
             return d.shown(new setup::CapacityEditWindow(d.ctx, QStringLiteral("BUS"), QStringLiteral("Bus"),
                                                          QString(), true, list));
         }},
        // Route.
        {"RouteSearch", Kind::Main, [](Desk& d) { return d.routeSearch(); }},
        {"RouteEditor", Kind::Secondary, [](Desk& d) { return d.routeEditor(); }},
        {"RouteRuns", Kind::Secondary,
         [](Desk& d) {
             routes::RouteEditorWindow* editor = d.routeEditor();
             // The runs window is made by the editor's own button handler, which has to run before
             // runsWindow() is asked for it. Ownership stays with the editor.
             editor->AddRuns_Click();
             return editor->runsWindow();
         }},
        {"RouteRunEditor", Kind::Secondary,
         [](Desk& d) {
             // State and opener come from the same search window. The last argument is a callback
             // that has nothing to do here.
             routes::RouteSearchWindow* search = d.routeSearch();
             return d.shown(routes::openRouteRunEditor(d.ctx, search->state(), d.run(), search, [] {}));
         }},
        {"GroupRouteChange", Kind::Secondary,
         [](Desk& d) {
             // The route id is read once, when the lambda is made, and kept inside it as a copy.
             // The lambda therefore needs neither the desk nor another query when the window calls
             // it.
             return d.shown(new routes::GroupRouteChangeWindow(
                 d.ctx, [route = d.route()] { return QStringList{route}; }, d.routeSearch()));
         }},
        {"RouteTimeLine", Kind::Secondary,
         [](Desk& d) {
             // Kept in a variable so that the time line shows the routes found by the very window
             // that opens it; calling routeSearch() twice would run two searches in two windows.
             routes::RouteSearchWindow* search = d.routeSearch();
             return d.shown(new routes::RouteTimeLineWindow(d.ctx, search->state(), search));
         }},
        // The run time line's dialogs.
        {"TimeLinePrintOptions", Kind::Secondary,
         [](Desk& d) { return d.shown(new runs::timeline::PrintOptionsWindow({}, d.runSearch())); }},
        {"TimeLineRunInquiry", Kind::Secondary,
         [](Desk& d) {
             // The dialog does no reading of its own here: it gets the inquiry read beforehand, so
             // this case depends on the demo run being found.
             const auto run = runs::timeline::readRunInquiry(*d.ctx.zivavid, d.run());
             return d.shown(new runs::timeline::RunInquiryWindow(run.value(), d.runSearch()));
         }},
        // Feedmorph and Pupilsync.
        {"Converter", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<studentimport::ConverterWindow>(d.ctx)); }},
        {"StudentUpdate", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<studentimport::UpdateWindow>(d.ctx)); }},
        // Zevavad, Repair, Restore, Backup and Attach.
        {"Compact", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<dbtools::ZevavadWindow>(d.ctx)); }},
        {"Repair", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<dbtools::RepairWindow>(d.ctx)); }},
        {"Restore", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<dbtools::RestoreWindow>(d.ctx)); }},
        {"Backup", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<dbtools::BackupWindow>(d.ctx)); }},
        {"Attach", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<dbtools::AttachWindow>(d.ctx)); }},
        // Idlemiles.
        {"DeadHeadMenu", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<batch::IdlemilesWindow>(d.ctx)); }},
        {"IdentifyEndPoints", Kind::Secondary,
         [](Desk& d) {
             auto* menu = d.main(std::make_unique<batch::IdlemilesWindow>(d.ctx));
             return d.shown(new batch::IdentifyEndPointsWindow(d.ctx, menu));
         }},
        {"BuildTravelMatrix", Kind::Secondary,
         [](Desk& d) {
             auto* menu = d.main(std::make_unique<batch::IdlemilesWindow>(d.ctx));
             return d.shown(new batch::BuildTravelMatrixWindow(d.ctx, menu));
         }},
        {"DeadHeadMap", Kind::Secondary,
         [](Desk& d) {
             auto* menu = d.main(std::make_unique<batch::IdlemilesWindow>(d.ctx));
             return d.shown(new batch::DeadHeadMapWindow(d.ctx, menu));
         }},
        {"CalcDeadHead", Kind::Secondary,
         [](Desk& d) {
             // This window belongs to the run programs' code but is opened from the dead head menu
             // here, so a change made to it for one program shows in the other.
             auto* menu = d.main(std::make_unique<batch::IdlemilesWindow>(d.ctx));
             return d.shown(new runs::CalcDeadHeadWindow(d.ctx, menu));
         }},
        // Ridertally, Legrelabel and Perimetry.
        {"PassengerRecount", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<batch::PassengerRecountWindow>(d.ctx)); }},
        {"RunRenumber", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<batch::RunRenumberWindow>(d.ctx)); }},
        {"BoundaryViewer", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<batch::BoundaryViewerWindow>(d.ctx)); }},
        {"BoundaryReports", Kind::Secondary,
         [](Desk& d) {
             auto* viewer = d.main(std::make_unique<batch::BoundaryViewerWindow>(d.ctx));
             return batch::showBoundaryReports(d.ctx, batch::TotalBy::SchoolAndGrade, viewer);
         }},
        // Printcraft.
        {"ReportCatalogue", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<reportmanager::CatalogueWindow>(d.ctx)); }},
        {"ReportCopy", Kind::Secondary,
         [](Desk& d) {
             // Built without an opener, so nothing would destroy it if it stayed open; loose()
             // makes the desk responsible for it. The same holds for the properties window below.
             return d.loose(new reportmanager::CopyWindow(d.ctx, d.report(), QStringLiteral("Report")));
         }},
        {"ReportProperties", Kind::Secondary,
         [](Desk& d) {
             return d.loose(
                 new reportmanager::PropertiesWindow(d.ctx, d.report(), [](const QString&, bool) {}));
         }},
        {"ReportDesigner", Kind::Main,
         [](Desk& d) { return d.main(std::make_unique<reportmanager::DesignerWindow>(d.ctx)); }},
        // Mapdesk.
        {"Map", Kind::Main,
         [](Desk& d) {
             // The map window takes its own state object and not the desk's context. Being static,
             // the state outlives the desk and the window, and it is shared by the tests that open
             // this case in one process, so it is not fresh for each of them.
             static mapdesk::MapState state;
             return d.main(std::make_unique<mapdesk::MapWindow>(state));
         }},
    };
    return cases;
}

// True when `widget` stands in the scrolled area of a list, a text or a scroll area, where standing
// beyond the visible part is what scrolling is for.
bool scrolled(const QWidget* widget, const QWidget* window) {
    // The walk starts at the parent, so a viewport does not count as scrolled by its own area. A
    // widget inside a table has the viewport above it and returns true; the table's scroll bars
    // are outside the viewport and return false, so they are still checked.
    for (const QWidget* w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area != nullptr && area->viewport() == w) {
            return true;
        }
    }
    return false;
}

// Checks both size and place: a window small enough for the screen still fails if it was put
// partly beyond an edge.
void expectFitsTheScreen(QWidget& window) {
    const QRect free = window.screen()->availableGeometry();
    EXPECT_EQ(free.size(), Screen) << "the test runs on a 1366 x 768 screen";
    EXPECT_LE(window.width(), Screen.width());
    // The title bar is added by hand, since the frame geometry includes one only when a window
    // manager draws it. The tallest window that passes is 728 pixels high: 728 + 40 = 768.
    EXPECT_LE(window.height() + TitleBar, Screen.height());
    EXPECT_TRUE(free.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.width() << "x"
        << window.height();
}

void expectEveryControlInsideItsFrame(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Hidden controls are left out because their layout may not have been done yet; those on
        // other tab pages get their turn through onEveryTabPage(). Comparing window() also leaves
        // out what stands in a separate window opened from this one.
        if (!child->isVisible() || child->isWindow() || child->window() != &window ||
            scrolled(child, &window)) {
            continue;
        }
        // geometry() is given in the parent's coordinates and rect() starts at 0,0, so the two can
        // be compared without mapping. Only the direct parent is looked at; the parent is itself
        // checked against the next one up.
        const QRect inParent = child->geometry();
        const QRect parent = child->parentWidget()->rect();
        // One pixel beyond each edge is tolerated. In a parent 100 wide, a control 10 wide passes
        // at x from -1 to 91 and fails at -2 or 92.
        EXPECT_TRUE(parent.adjusted(-1, -1, 1, 1).contains(inParent))
            << child->metaObject()->className() << " " << child->objectName().toStdString() << " at "
            << inParent.x() << "," << inParent.y() << " " << inParent.width() << "x" << inParent.height()
            << " in " << parent.width() << "x" << parent.height();
    }
}

// True when `widget` is, or stands in, a box that edits code (a query, a script): those take the
// desktop's own fixed font.
bool inCodeBox(const QWidget* widget, const QWidget* window) {
    // Unlike scrolled(), this walk starts at the widget itself, so that the box counts as well as
    // its viewport and other inner widgets.
    for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
            qobject_cast<const QTextEdit*>(w) != nullptr) {
            return true;
        }
    }
    return false;
}

void expectTheDesktopsFamily(QWidget& window) {
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // A code box is excused only when it really has the fixed family; with another one it goes
        // on to the ordinary comparison. Visibility is not asked, so one pass covers the controls
        // on all tab pages.
        if (child->window() != &window || (inCodeBox(child, &window) && child->font().family() == fixed)) {
            continue;
        }
        // The expected font is asked for this widget, because Qt can hold a different application
        // font for a class such as menus. Only the family is compared: size and weight may differ,
        // as they do in headings.
        EXPECT_EQ(child->font().family(), QApplication::font(child).family())
            << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
}

// The captions in sight in `window`: its visible buttons, the labels of its visible controls, its tabs
// and its menus.
std::vector<QString> captionsInSight(QWidget& window) {
    std::vector<QString> captions;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisible() || child->window() != &window) {
            continue;
        }
        // The kinds are tried in turn and a widget adds captions for the first that fits. Buttons
        // need no further condition, as being visible is enough for their letter to work.
        if (const auto* button = qobject_cast<QAbstractButton*>(child)) {
            captions.push_back(button->text());
        } else if (const auto* label = qobject_cast<QLabel*>(child);
                   label != nullptr && label->buddy() != nullptr && label->buddy()->isVisible() &&
                   label->textFormat() != Qt::RichText) {
            // A label's letter moves the focus to its buddy, so a label counts only while it has a
            // visible one. Rich text is left out, because there an ampersand begins an entity and
            // does not mark a letter.
            captions.push_back(label->text());
        } else if (const auto* tabs = qobject_cast<QTabBar*>(child)) {
            // The captions of all tabs count, not just the current one, because the whole bar is
            // in sight whichever page is shown.
            for (int i = 0; i < tabs->count(); ++i) {
                captions.push_back(tabs->tabText(i));
            }
        } else if (const auto* menus = qobject_cast<QMenuBar*>(child)) {
            // Only the titles on the bar are taken. Items inside a menu are in sight when it is
            // open and are compared among themselves in expectMenusAndTabsHaveMnemonics().
            for (const QAction* action : menus->actions()) {
                captions.push_back(action->text());
            }
        }
    }
    return captions;
}

void expectNoMnemonicTwiceInSight(QWidget& window) {
    QMap<QChar, QString> first;
    for (const QString& caption : captionsInSight(window)) {
        // A null letter means that the caption marks none. Such captions are passed over, or two
        // of them would be reported as sharing a letter.
        const QChar letter = ui::mnemonicOf(caption);
        if (letter.isNull()) {
            continue;
        }
        const auto seen = first.constFind(letter);
        EXPECT_TRUE(seen == first.cend()) << "\"" << caption.toStdString() << "\" and \""
                                          << (seen == first.cend() ? std::string() : seen->toStdString())
                                          << "\" share Alt+" << QString(letter).toStdString();
        // A repeated letter replaces the earlier caption, so the next clash is reported against
        // the latest one. With \"&Open\", \"&Other\" and \"&Options\" the first failure names Open
        // and Other, the second Other and Options.
        first.insert(letter, caption);
    }
}

// The items of each menu of the window's menu bar, and of each menu they open, have a letter each,
// none repeated within a menu; so do the tabs of each tab bar.
void expectMenusAndTabsHaveMnemonics(QWidget& window) {
    // Held in a std::function and captured by reference so that the lambda can call itself for
    // submenus, to whatever depth they go.
    std::function<void(const QMenu*)> check = [&](const QMenu* menu) {
        // A new map for each call, so letters are compared within one menu; a submenu may use a
        // letter that its parent menu uses too.
        QMap<QChar, QString> first;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text().trimmed().isEmpty()) {
                continue;
            }
            const QChar letter = ui::mnemonicOf(action->text());
            EXPECT_FALSE(letter.isNull()) << "menu item \"" << action->text().toStdString() << "\"";
            // An item without a letter has already failed the line above, and the null test keeps
            // it from failing again here. That is also why storing a null key below does no harm.
            EXPECT_FALSE(!letter.isNull() && first.contains(letter))
                << "\"" << action->text().toStdString() << "\" and \"" << first.value(letter).toStdString()
                << "\" share Alt+" << QString(letter).toStdString();
            first.insert(letter, action->text());
            if (action->menu() != nullptr) {
                check(action->menu());
            }
        }
    };
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            // Titles on the bar are asked here only whether they have a letter. That no two of
            // them share one, with each other or with the controls, is checked by
            // expectNoMnemonicTwiceInSight().
            EXPECT_FALSE(ui::mnemonicOf(action->text()).isNull())
                << "menu \"" << action->text().toStdString() << "\"";
            if (action->menu() != nullptr) {
                check(action->menu());
            }
        }
    }
    // A tab is in sight with every page it shows: it keeps no letter only when the window's other
    // captions, on any page, hold every one of its letters.
    QSet<QChar> taken;
    // Visibility is left out on purpose: a letter used on a page that is hidden now would clash
    // with the tab as soon as that page is shown. Tabs and menu titles are added from
    // captionsInSight() afterwards.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (const auto* button = qobject_cast<QAbstractButton*>(child);
            button != nullptr && child->window() == &window) {
            taken.insert(ui::mnemonicOf(button->text()));
        } else if (const auto* label = qobject_cast<QLabel*>(child);
                   label != nullptr && label->buddy() != nullptr) {
            taken.insert(ui::mnemonicOf(label->text()));
        }
    }
    for (const QString& caption : captionsInSight(window)) {
        taken.insert(ui::mnemonicOf(caption));
    }
    for (const QTabBar* tabs : window.findChildren<QTabBar*>()) {
        // The window test stands in the loop condition, so a tab bar belonging to another window
        // runs no iteration at all.
        for (int i = 0; tabs->window() == &window && i < tabs->count(); ++i) {
            const QString text = tabs->tabText(i);
            if (!ui::mnemonicOf(text).isNull()) {
                continue;
            }
            for (const QChar c : text) {
                // A tab \"Map\" without a letter passes only if m, a and p are all taken; one free
                // letter fails it and is named in the message. Spaces and punctuation do not
                // count. The lookup is in lower case, so it relies on mnemonicOf() returning
                // letters in that form.
                EXPECT_TRUE(!c.isLetterOrNumber() || taken.contains(c.toLower()))
                    << tabs->objectName().toStdString() << " tab \"" << text.toStdString()
                    << "\" has no letter, " << QString(c).toStdString() << " is free";
            }
        }
    }
}

// Shows each page of each tab control of `window` in turn (with the pages that hold it), so that
// what stands on pages hidden at first is looked at too, and calls `check` on each.
void onEveryTabPage(QWidget& window, const std::function<void(const QString& page)>& check) {
    // Tab controls nested in the pages of others are found too. For those, showing their own page
    // is not enough, as the page that holds them may be hidden.
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (tabs->window() != &window) {
            continue;
        }
        for (int i = 0; i < tabs->count(); ++i) {
            // Climbs from the tab control to the window and brings each enclosing page to the
            // front. QTabWidget keeps its pages in an inner stack, so a page's tab control is its
            // parent's parent, and indexOf() confirms that `w` is one of its pages. For a control
            // on the second page of an outer one, this shows that second page.
            for (QWidget* w = tabs; w != &window; w = w->parentWidget()) {
                if (auto* outer = qobject_cast<QTabWidget*>(
                        w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                    outer != nullptr && outer->indexOf(w) >= 0) {
                    outer->setCurrentWidget(w);
                }
            }
            tabs->setCurrentIndex(i);
            // A page shown for the first time gets its layout while events are processed; without
            // this the check could read positions from before it.
            QApplication::processEvents();
            // The page's name is passed for the failure message. After the last call the tab
            // controls stay on the page shown last, and whatever the caller does next starts from
            // there.
            check(tabs->objectName() + QStringLiteral(": ") + tabs->tabText(i));
        }
    }
}

// Has no state of its own. The parameter is a window case, and both parameterized tests below run
// once for each of them.
class AllWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(AllWindows, FitTheScreenKeepTheirControlsInsideUseTheDesktopsFontAndAnswerEscape) {
    Desk desk;
    // A guarded pointer, because Escape may delete the window: it then reads null and the final
    // check takes that as closed. It is also declared after the desk, which must live as long as
    // the window is used.
    const QPointer<QWidget> window = GetParam().open(desk);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    expectFitsTheScreen(*window);
    expectEveryControlInsideItsFrame(*window);
    expectTheDesktopsFamily(*window);
    expectNoMnemonicTwiceInSight(*window);
    expectMenusAndTabsHaveMnemonics(*window);
    // Only the two checks that skip hidden controls are repeated for the pages. The font and menu
    // checks above already look at controls on hidden pages.
    onEveryTabPage(*window, [&](const QString& page) {
        SCOPED_TRACE(page.toStdString());
        expectNoMnemonicTwiceInSight(*window);
        expectEveryControlInsideItsFrame(*window);
    });

    window->activateWindow();
    // Activation is asynchronous, and the application has no focus widget until it is done. A
    // window that does not become active within five seconds ends the test here, before a key
    // could go to the wrong place.
    ASSERT_TRUE(eventually([&] { return window->isActiveWindow(); }, 5000));
    QWidget* focused = QApplication::focusWidget();
    // The key goes to the focused control, as it would from the keyboard, so a control that keeps
    // Escape to itself shows up as a window that stays open. If the focus is nowhere or in another
    // window, the window itself gets the key.
    QTest::keyClick(focused != nullptr && focused->window() == window ? focused : window.data(),
                    Qt::Key_Escape);
    QApplication::processEvents();
    // A window that closes on Escape may also be deleted on closing.
    EXPECT_EQ(window && window->isVisible(), GetParam().kind != Kind::Secondary);
}

// The heading of each window that shows one, by object name: all take the suite's one heading style.
const std::map<std::string, QString>& headings() {
    // The keys are case names and the values object names. The lookup goes from case to map, so
    // renaming a case or a label means changing it here as well. A window that is not listed is
    // still searched for large labels.
    static const std::map<std::string, QString> names = {
        {"SignOn", "lblHeading"},
        {"RunEditor", "TitleBar"},
        {"WorkWithStops", "lblHeading"},
        {"PrepRunStatus", "Heading"},
        {"StopTripType", "TitleBar"},
        {"TimeLine", "TitleBar"},
        {"TimeLineRunInquiry", "TitleBar"},
        {"Stop", "TitleBar"},
        {"RouteSearch", "Heading"},
        {"RouteEditor", "Heading"},
        {"RouteRuns", "Heading"},
        {"RouteRunEditor", "TitleBar"},
        {"GroupRouteChange", "Heading"},
        {"RouteTimeLine", "TitleBar"},
        {"Converter", "lblHeading"},
        {"StudentUpdate", "TitleBar"},
        {"Compact", "Label1"},
        {"Repair", "Label1"},
        {"Restore", "Label1"},
        {"Backup", "Label1"},
        {"Attach", "Label1"},
        {"DeadHeadMenu", "Label1"},
        {"IdentifyEndPoints", "Heading"},
        {"BuildTravelMatrix", "Heading"},
        {"DeadHeadMap", "Heading"},
        {"CalcDeadHead", "Heading"},
        {"PassengerRecount", "Label6"},
        {"RunRenumber", "Label1"},
        {"BoundaryViewer", "Label1"},
        {"ReportCatalogue", "lblTitle"},
        {"ReportCopy", "lblTitle"},
        {"ReportProperties", "lblTitle"},
        {"ReportDesigner", "lblTitle"},
        {"ReportExport", "lblBanner"},
    };
    return names;
}

// Compares with a label styled by the suite itself, so a change of the style needs no change here.
// The family is not compared, and a label centred across its width fails even if all else matches,
// because headings stand at the side.
bool hasTheHeadingStyle(const QLabel& label, const QLabel& style) {
    return label.font().bold() && label.font().pointSizeF() == style.font().pointSizeF() &&
           label.palette().color(QPalette::WindowText) == style.palette().color(QPalette::WindowText) &&
           !(label.alignment() & Qt::AlignHCenter);
}

TEST(AllWindowsHeadings, TakeTheSuitesOneHeadingStyleAndNoOtherLabelLooksLikeOne) {
    QLabel style;
    ui::styleHeading(&style);
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.name);
        // A desk for each round, so that the windows of one case are destroyed before the next is
        // opened.
        Desk desk;
        QWidget* window = c.open(desk);
        // An assertion that fails here ends the whole test, leaving the later cases unchecked; a
        // wrong style is only an expectation, so those are all reported in one run.
        ASSERT_NE(window, nullptr);
        const auto listed = headings().find(c.name);
        if (listed != headings().end()) {
            const auto* heading = window->findChild<QLabel*>(listed->second);
            ASSERT_NE(heading, nullptr) << listed->second.toStdString();
            EXPECT_TRUE(hasTheHeadingStyle(*heading, style)) << heading->text().toStdString();
        }
        // A label in large type or in another colour than the heading's is a heading style of its own.
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // The limit is 1.2 times the application's font size. With 10 points, a label of 12 is
            // not looked at, while one of 12.5 must have the full heading style.
            if (label->window() == window &&
                label->font().pointSizeF() > QApplication::font().pointSizeF() * 1.2) {
                EXPECT_TRUE(hasTheHeadingStyle(*label, style))
                    << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
            }
        }
    }
}

// The run search's and the route search's school type stands beside its label.
TEST(SchoolTypePage, TheLabelStandsBesideItsCombo) {
    for (const char* name : {"RunSearch", "RouteSearch"}) {
        SCOPED_TRACE(name);
        // The case is found by name, so these windows are opened just as in the other tests. The
        // name is made a std::string because comparing two char pointers would compare addresses.
        const auto c = std::find_if(windowCases().begin(), windowCases().end(),
                                    [&](const WindowCase& w) { return std::string(w.name) == name; });
        ASSERT_NE(c, windowCases().end());
        Desk desk;
        QWidget* window = c->open(desk);
        auto* combo = window->findChild<QWidget*>(QStringLiteral("cmbCampuskind"));
        ASSERT_NE(combo, nullptr);
        ui::focusControl(combo);
        // The positions are read only after the events are processed, so that changes of layout
        // caused by moving the focus are finished.
        QApplication::processEvents();
        QLabel* label = nullptr;
        // The label is found through its buddy, which is the link that matters to the user, and
        // not by a name. A combo without a label leaves the pointer null and fails the assertion
        // below.
        for (QLabel* l : window->findChildren<QLabel*>()) {
            label = l->buddy() == combo ? l : label;
        }
        ASSERT_NE(label, nullptr);
        // The width is that of the text without its ampersand, not of the label, which a layout
        // may stretch. For a label 120 wide at x 10 holding 70 pixels of text, the text ends at
        // 79; a box at 90 is then 11 away, though it would overlap the label's own rectangle.
        const QRect text(
            label->mapTo(window, label->contentsRect().topLeft()),
            QSize(label->fontMetrics().horizontalAdvance(QString(label->text()).remove(QLatin1Char('&'))),
                  label->height()));
        // Label and combo may have different parents, so both are mapped to the window before they
        // are compared.
        const QRect box(combo->mapTo(window, QPoint()), combo->size());
        EXPECT_GE(box.left(), text.right());
        // The limits follow the font: with characters 6 pixels wide on average the gap may be 18
        // at most, and with a font 16 high the two centres may be 8 apart.
        EXPECT_LE(box.left() - text.right(), 3 * label->fontMetrics().averageCharWidth());
        EXPECT_LE(std::abs(box.center().y() - text.center().y()), label->fontMetrics().height() / 2);
    }
}

// The button that Enter presses in each window with the focus in a box (none where a window is not
// listed): OK or Find Now where a window has one, its one action where it has no other, and none
// where Enter would be dangerous (a Delete among the buttons, Restore, the district's OK that ends
// the program, the bell time change).
const std::map<std::string, QString>& enterPresses() {
    // Keyed by case name, like headings(). The test takes a missing entry to mean that the window
    // must have no default button, so leaving a window out is a statement about it too.
    static const std::map<std::string, QString> presses = {
        {"SignOn", "cmdOK"},
        {"RunSearch", "cmdSearch"},
        {"RunEditor", "OK"},
        {"WorkWithStops", "Search"},
        {"StopTripType", "cmdOK"},
        {"SelectStops", "cmdSearch"},
        {"GroupSolve", "ChangeIt"},
        {"GroupChange", "ChangeIt"},
        {"RunLog", "Search"},
        {"RunReports", "Print"},
        {"RunListReports", "Print"},
        {"SingleRunReports", "Print"},
        {"DriverDirections", "Print"},
        {"ReportExport", "btnOK"},
        {"ReportSave", "btnOK"},
        {"StudentSearch", "cmdSearch"},
        {"Student", "cmdOK"},
        {"Address", "cmdOK"},
        {"Contact", "cmdOK"},
        {"StudentReports", "Print"},
        {"StudentListReports", "Print"},
        {"SchoolSearch", "cmdFind"},
        {"School", "cmdOK"},
        {"StopSearch", "cmdSearch"},
        {"Stop", "cmdOK"},
        {"StopReports", "Print"},
        {"Employees", "cmdSearch"},
        {"Vehicles", "cmdSearch"},
        {"CodeEdit", "OK"},
        {"VehicleTypeNeed", "OK"},
        {"RouteSearch", "cmdSearch"},
        {"RouteEditor", "OK"},
        {"RouteRuns", "Search"},
        {"RouteRunEditor", "OK"},
        {"GroupRouteChange", "ChangeIt"},
        {"TimeLinePrintOptions", "Command1"},
        {"TimeLineRunInquiry", "Closeit"},
        {"Compact", "OK"},
        {"Repair", "OK"},
        {"Backup", "OK"},
        {"Attach", "Attach"},
        {"IdentifyEndPoints", "Identify"},
        {"BuildTravelMatrix", "Build_DeadCross"},
        {"DeadHeadMap", "Calculate"},
        {"CalcDeadHead", "Calculate"},
        {"PassengerRecount", "cmdUpdateNumStus"},
        {"RunRenumber", "Renumber"},
        {"BoundaryViewer", "Recalc"},
        {"BoundaryReports", "Print"},
        {"ReportCatalogue", "Find"},
        {"ReportCopy", "Create"},
        {"ReportProperties", "OK"},
    };
    return presses;
}

// Puts the focus in the window's first box that is neither a button nor a list, or on the window.
void focusABox(QWidget& window) {
    // The focus chain is a ring, so the loop ends when it comes back to the window, even if
    // nothing in it fits.
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        // The policy is tested as a bit, so boxes that take the focus by click as well as by Tab
        // are included. Buttons and lists are passed over because they can act on Enter
        // themselves, which would hide what the default button does.
        if (w->window() == &window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            qobject_cast<QAbstractButton*>(w) == nullptr && qobject_cast<QAbstractItemView*>(w) == nullptr) {
            // The focus arrives as if by the Tab key, which is how a user would reach the box.
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    window.setFocus();
}

TEST_P(AllWindows, EnterPressesTheDefaultButtonOrNoneWhereThatWouldBeDangerous) {
    Desk desk;
    const QPointer<QWidget> window = GetParam().open(desk);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    window->activateWindow();
    ASSERT_TRUE(eventually([&] { return window->isActiveWindow(); }, 5000));
    const auto listed = enterPresses().find(GetParam().name);
    // An empty name stands for no default button, and the comparison below uses the same
    // convention for a null pointer.
    const QString expected = listed == enterPresses().end() ? QString() : listed->second;

    QPushButton* byDefault = ui::defaultButtonOf(window);
    // An expectation and not an assertion, so the key is still pressed and the failure also shows
    // which button Enter really reached.
    EXPECT_EQ(byDefault ? byDefault->objectName() : QString(), expected);
    // Every button only counts its clicks, so that Enter does no work here.
    QStringList clicked;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Removes all receivers of the signal before a key is pressed. Otherwise Enter would run
        // the button's real work on the demo district, such as a search, a backup or a
        // renumbering.
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QAbstractButton::clicked,
                         [&clicked, button] { clicked << button->objectName(); });
    }
    // Comes after the buttons are rewired, since moving the focus can itself run code in the
    // window.
    focusABox(*window);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && focused->window() == window ? focused : window.data(),
                    Qt::Key_Return);
    QApplication::processEvents();
    // A default button that is disabled is pressed by nothing, so no click is expected then.
    // Reading its state after the key is sound, as the clicks no longer do any work that could
    // change it.
    const bool live = byDefault != nullptr && byDefault->isEnabled();
    // The whole list is compared, so it must be this one button and one click: a second button, or
    // the same one clicked twice, fails as well.
    EXPECT_EQ(clicked, live ? QStringList{expected} : QStringList{})
        << "focus in " << (focused ? focused->metaObject()->className() : "nothing") << " "
        << (focused ? focused->objectName().toStdString() : std::string());
}

// The case name becomes the end of the test name, as in \"/RunSearch\", so a single window can be
// chosen with a filter.
INSTANTIATE_TEST_SUITE_P(EveryProgram, AllWindows, ::testing::ValuesIn(windowCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The run search's list, not its criteria, gives up the height when the window is made smaller.
TEST(RunSearchGrowth, TheListKeepsItsRowsWhenTheWindowShrinks) {
    Desk desk;
    QWidget* search = desk.runSearch();
    QApplication::processEvents();
    auto* list = search->findChild<ui::MultiColumnList*>(QStringLiteral("RunList"));
    ASSERT_NE(list, nullptr);
    // The search is run first because the measurement below needs a row: without one,
    // sizeHintForRow(0) returns -1. The assertion that follows makes sure of it.
    desk.click(search, QStringLiteral("cmdSearch"));
    ASSERT_GT(list->rowCount(), 0);
    // The smallest height the layout allows, with the width unchanged, is the hardest case for the
    // list.
    search->resize(search->width(), search->minimumSizeHint().height());
    QApplication::processEvents();
    // Whole rows are counted, as the division drops the remainder. With rows 20 high, a viewport
    // of 95 gives 4 and passes, while 79 gives 3 and fails.
    EXPECT_GE(list->viewport()->height() / list->sizeHintForRow(0), 4);
}

// Group Run Solve with no run selected has nothing to solve.
TEST(GroupSolveStart, WithoutASelectedRunSolveIsDisabled) {
    Desk desk;
    // The first empty list is the runs to solve, where the GroupSolve case passes one.
    auto* solve = desk.ownWindow(new runs::GroupSolveWindow(desk.ctx, {}, {}, desk.runSearch()));
    // Asked straight after showing, with no events processed in between, so the button has to be
    // disabled by the time the window is first shown.
    EXPECT_FALSE(solve->findChild<QPushButton*>(QStringLiteral("ChangeIt"))->isEnabled());
}

}  // namespace
}  // namespace zv::test
