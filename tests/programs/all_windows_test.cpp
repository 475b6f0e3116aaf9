// Every window of every program, opened on the demo district on a 1366 x 768 screen, follows the
// suite's window conventions: it fits the screen, no control stands outside its frame, no control sets
// a font family of its own, and Escape closes it unless it is a program's main window.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "mapdesk/requests/map_state.h"
#include "mapdesk/window/map_window.h"
#include "places/schools/school_editor.h"
#include "places/schools/school_grade_groups_window.h"
#include "places/schools/school_search_window.h"
#include "places/schools/school_trip_types_window.h"
#include "places/stops/stop_editor.h"
#include "platform/ui/controls.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/custom_report_chooser.h"
#include "reports/choosers/driver_directions_window.h"
#include "reports/choosers/fixed_report_chooser.h"
#include "reports/choosers/prep_run_status_window.h"
#include "reports/choosers/run_reports.h"
#include "reports/stops/list_report_window.h"
#include "reports/students/student_reports.h"
#include "runs/editor/run_editor_window.h"
#include "runs/groups/bell_time_change_window.h"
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

constexpr QSize Screen(1366, 768);
// The room a window manager's title bar takes above a window.
constexpr int TitleBar = 40;

// One program's context on the demo district, with every database open, and the windows a case
// opens on the way to the one it checks.
class Desk : public ProgramDesk {
public:
    Desk()
        : ProgramDesk({.programName = QStringLiteral("Windows"),
                       .title = QStringLiteral("Windows"),
                       .startupModule = QStringLiteral("WindowsStartup"),
                       .databases = Databases::all()}) {}
    ~Desk() override {
        // Children go with their openers, the openers in reverse order of opening.
        while (!m_owned.empty()) {
            m_owned.pop_back();
        }
    }

    // A program's first window, owned by the desk and marked as the program's main window.
    template <class W>
    W* main(std::unique_ptr<W> window) {
        W* shown = window.get();
        m_owned.push_back(std::move(window));
        shown->show();
        ui::markMainWindow(shown);
        return shown;
    }
    template <class W>
    W* shown(W* window) {
        window->show();
        return window;
    }
    // A window that its opener makes a window of its own, as the run search does its group windows.
    template <class W>
    W* ownWindow(W* window) {
        window->setWindowFlag(Qt::Window);
        return shown(window);
    }

    QString run() { return QStringLiteral("E001-A01"); }
    qint64 student() { return value("SELECT MIN(INT_STUID) FROM STUDENT").toLongLong(); }
    QString school() { return value("SELECT MIN(SCHOOL) FROM SCHOOL").toString(); }
    QWidget* runSearch() { return main(std::make_unique<runs::RunSearchWindow>(ctx)); }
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

    runs::RunProgramState state;

private:
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

enum class Kind { Main, Secondary, SecondaryWithoutCancel };

struct WindowCase {
    const char* name;
    Kind kind;
    std::function<QWidget*(Desk&)> open;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c) {
    return out << c.name;
}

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
             runs::RunEditorWindow* editor = d.runEditor();
             return d.shown(new runs::WorkWithStopsWindow(d.ctx, *editor, {}, editor));
         }},
        {"StopTripType", Kind::Secondary,
         [](Desk& d) {
             runs::RunEditorWindow* editor = d.runEditor();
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
             return d.ownWindow(
                 new runs::BellTimeChangeWindow(d.ctx, db::Sql("SELECT SCHOOL FROM SCHOOL"), d.runSearch()));
         }},
        {"GroupSolve", Kind::Secondary,
         [](Desk& d) {
             return d.ownWindow(new runs::GroupSolveWindow(d.ctx, {d.run()}, {}, d.runSearch()));
         }},
        {"GroupChange", Kind::Secondary,
         [](Desk& d) { return d.shown(new runs::GroupChangeWindow(d.ctx, {d.run()}, d.runSearch())); }},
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
             return reports::showRunSearchReports(d.ctx, d.runSearch(), [] { return RunSelection{}; });
         }},
        {"RunListReports", Kind::Secondary,
         [](Desk& d) {
             return reports::showRunListReportChooser(d.ctx, d.runSearch(), [] { return RunSelection{}; });
         }},
        {"SingleRunReports", Kind::Secondary,
         [](Desk& d) {
             return reports::showSingleRunReportChooser(d.ctx, d.runEditor(),
                                                        [] { return std::optional<reports::OpenRun>(); });
         }},
        {"DriverDirections", Kind::Secondary,
         [](Desk& d) { return reports::showDriverDirections(d.ctx, d.runEditor(), d.run()); }},
        {"PrepRunStatus", Kind::SecondaryWithoutCancel,
         [](Desk& d) { return d.shown(new reports::PrepRunStatusWindow(d.runSearch())); }},
        {"ReportViewer", Kind::Secondary,
         [](Desk& d) { return d.shown(new report::ReportViewerWindow(d.runSearch())); }},
        // Students.
        {"StudentSearch", Kind::Main, [](Desk& d) { return d.studentSearch(); }},
        {"Student", Kind::Secondary,
         [](Desk& d) {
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
             return d.main(std::make_unique<runs::StopSearchWindow>(
                 d.ctx, runs::StopSearchOptions{.mode = runs::StopSearchMode::Maintenance,
                                                .setsReportSelection = true}));
         }},
        {"Stop", Kind::Secondary,
         [](Desk& d) {
             auto* search = d.main(std::make_unique<runs::StopSearchWindow>(
                 d.ctx, runs::StopSearchOptions{.mode = runs::StopSearchMode::Maintenance}));
             auto* editor = new places::StopEditor(d.ctx, places::StopEditorMode::New, QString(), search);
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
             return d.shown(
                 new setup::CapacityListWindow(d.ctx, QStringLiteral("BUS"), QStringLiteral("Bus"), list));
         }},
        {"VehicleTypeNeed", Kind::Secondary,
         [](Desk& d) {
             auto* list = d.codeList(setup::fleetkindTable());
             return d.shown(new setup::CapacityEditWindow(d.ctx, QStringLiteral("BUS"), QStringLiteral("Bus"),
                                                          QString(), list));
         }},
        // Mapdesk.
        {"Map", Kind::Main,
         [](Desk& d) {
             static mapdesk::MapState state;
             return d.main(std::make_unique<mapdesk::MapWindow>(state));
         }},
    };
    return cases;
}

// True when `widget` stands in the scrolled area of a list, a text or a scroll area, where standing
// beyond the visible part is what scrolling is for.
bool scrolled(const QWidget* widget, const QWidget* window) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area != nullptr && area->viewport() == w) {
            return true;
        }
    }
    return false;
}

void expectFitsTheScreen(QWidget& window) {
    const QRect free = window.screen()->availableGeometry();
    EXPECT_EQ(free.size(), Screen) << "the test runs on a 1366 x 768 screen";
    EXPECT_LE(window.width(), Screen.width());
    EXPECT_LE(window.height() + TitleBar, Screen.height());
    EXPECT_TRUE(free.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.width() << "x"
        << window.height();
}

void expectEveryControlInsideItsFrame(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow() || child->window() != &window ||
            scrolled(child, &window)) {
            continue;
        }
        const QRect inParent = child->geometry();
        const QRect parent = child->parentWidget()->rect();
        EXPECT_TRUE(parent.adjusted(-1, -1, 1, 1).contains(inParent))
            << child->metaObject()->className() << " " << child->objectName().toStdString() << " at "
            << inParent.x() << "," << inParent.y() << " " << inParent.width() << "x" << inParent.height()
            << " in " << parent.width() << "x" << parent.height();
    }
}

void expectTheDesktopsFamily(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->window() != &window) {
            continue;
        }
        EXPECT_EQ(child->font().family(), QApplication::font(child).family())
            << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
}

class AllWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(AllWindows, FitTheScreenKeepTheirControlsInsideUseTheDesktopsFontAndAnswerEscape) {
    Desk desk;
    const QPointer<QWidget> window = GetParam().open(desk);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    expectFitsTheScreen(*window);
    expectEveryControlInsideItsFrame(*window);
    expectTheDesktopsFamily(*window);

    window->activateWindow();
    ASSERT_TRUE(eventually([&] { return window->isActiveWindow(); }, 5000));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && focused->window() == window ? focused : window.data(),
                    Qt::Key_Escape);
    QApplication::processEvents();
    // A window that closes on Escape may also be deleted on closing.
    EXPECT_EQ(window && window->isVisible(), GetParam().kind != Kind::Secondary);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, AllWindows, ::testing::ValuesIn(windowCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The run search's list, not its criteria, gives up the height when the window is made smaller.
TEST(RunSearchGrowth, TheListKeepsItsRowsWhenTheWindowShrinks) {
    Desk desk;
    QWidget* search = desk.runSearch();
    QApplication::processEvents();
    auto* list = search->findChild<ui::MultiColumnList*>(QStringLiteral("RunList"));
    ASSERT_NE(list, nullptr);
    desk.click(search, QStringLiteral("cmdSearch"));
    ASSERT_GT(list->rowCount(), 0);
    search->resize(search->width(), search->minimumSizeHint().height());
    QApplication::processEvents();
    EXPECT_GE(list->viewport()->height() / list->sizeHintForRow(0), 4);
}

// Group Run Solve with no run selected has nothing to solve.
TEST(GroupSolveStart, WithoutASelectedRunSolveIsDisabled) {
    Desk desk;
    auto* solve = desk.ownWindow(new runs::GroupSolveWindow(desk.ctx, {}, {}, desk.runSearch()));
    EXPECT_FALSE(solve->findChild<QPushButton*>(QStringLiteral("ChangeIt"))->isEnabled());
}

}  // namespace
}  // namespace zv::test
