// A district set up from nothing. The installer, run as a program, makes an empty installation and
// points it at a street file; every setup program starts on it. Then the windows of those programs,
// on the installation's own files and with the real map program running beside them, enter the
// codes, a grade group with its trip types, a vehicle type, a vehicle and its driver, the district's
// settings, a school with its bell times, grade group and school stop, and a stop of that school.
// Both are located through the map, and every row is found in the files afterwards. A code with a
// quote goes wherever the rules let a quote into a code.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/startup.h"
#include "installation/demo/demo_shapefiles.h"
#include "installation/demo/town.h"
#include "installation/layout.h"
#include "places/schools/school_editor.h"
#include "places/schools/school_search_window.h"
#include "places/stops/stop_editor.h"
#include "places/stops/stops_program.h"
#include "platform/db/database.h"
#include "platform/ui/multi_column_list.h"
#include "runs/stops/stop_search_window.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_list_window.h"
#include "setup/codetables/code_tables.h"
#include "setup/district/district_window.h"
#include "setup/fleet/vehicle_search.h"
#include "setup/shared/record_search_window.h"
#include "setup/staff/employee_search.h"
#include "tests/journeys/in_process_program.h"
#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"
#include "tests/support/queries.h"
#include "tests/support/seams.h"
#include "tests/support/widget_driving.h"

namespace zv {
namespace {

// The seventeen programs with which a district keeps its own data.
const QStringList SetupPrograms = {"District",    "Employee",   "Vehicle",   "Agetier",  "Fleetkind",
                                   "Legclan",     "Pathclan",   "Placekind", "Areamark", "Careflag",
                                   "Eligibility", "Campuskind", "Clockbelt", "Grade",    "Ridekind",
                                   "Stops",       "Schools"};

using Program = test::InProcessProgram;

StartOptions placesOptions(const char* program, const char* module) {
    return {.programName = QString::fromLatin1(program),
            .title = QString::fromLatin1(program),
            .startupModule = QString::fromLatin1(module),
            .databases = Databases::all(),
            .usesMap = true,
            .alwaysTrapAtStart = true};
}

using test::click;
using test::type;

// Adds one row through a code table's list and edit windows; `more` fills further boxes.
void addCode(const setup::CodeTable& table, const QString& key, const QString& description,
             const std::function<void(setup::CodeEditWindow&)>& more = {}) {
    Program program(setup::startOptions(table));
    ASSERT_TRUE(program.ready) << table.program.toStdString();
    setup::CodeListWindow list(program.ctx, table);
    list.show();
    click(&list, "Add");
    setup::CodeEditWindow* editor = list.editor();
    ASSERT_NE(editor, nullptr) << table.program.toStdString();
    type(editor, table.keyBox, key);
    if (table.hasDescription) {
        type(editor, "Desc", description);
    }
    if (more) {
        more(*editor);
    }
    click(editor, "OK");
    if (list.editor() != nullptr) {
        click(list.editor(), "Exit_Run");
    }
    EXPECT_EQ(program.endedWith, -1) << table.program.toStdString();
}

// Adds one record through a search window's New: `fill` types into the edit window, and OK saves.
void addRecord(const StartOptions& options, const setup::RecordSearch& kind,
               const std::function<void(QWidget&)>& fill) {
    Program program(options);
    ASSERT_TRUE(program.ready) << options.programName.toStdString();
    setup::RecordSearchWindow search(program.ctx, kind);
    search.show();
    const bool shown = test::withModal([&] { click(&search, "cmdNew"); },
                                       [&](QWidget& w) {
                                           fill(w);
                                           click(&w, "OK");
                                       },
                                       "Exit_Run");
    EXPECT_TRUE(shown) << options.programName.toStdString();
}

struct Place {
    QString address;
    QString zip;
    install::demo::LonLat at;
};

Place placeOn(const install::demo::Town& town, install::demo::DemoRandom& random) {
    const install::demo::Address a = town.randomAddress(random);
    return {town.addressText(a), town.segments()[a.segment].zip, town.toLonLat(a.position)};
}

TEST(SetupJourney, ADistrictIsSetUpFromAnEmptyInstallationThroughItsPrograms) {
    for (const QString& program : SetupPrograms + QStringList{"zivavid-install", "Mapdesk"}) {
        ASSERT_TRUE(QFileInfo::exists(test::builtProgram(program)))
            << program.toStdString() << " must be built with the tests";
    }
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("district");

    // The installer makes the empty installation, then points it at the district's streets.
    install::demo::DemoRandom random(61);
    const install::demo::Town town(400, random);
    QDir().mkpath(tmp.filePath("streets"));
    install::demo::writeStreetFile(tmp.filePath("streets/roads"), town);
    for (const QStringList& arguments :
         {QStringList{"--dir", dir},
          QStringList{"--dir", dir, "--streets", tmp.filePath("streets/roads.shp")}}) {
        const test::ProgramRun run = test::runProgram("zivavid-install", arguments, dir);
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    }
    // Every setup program opens its first window on it and ends cleanly.
    for (const QString& program : SetupPrograms) {
        const test::ProgramRun run = test::runProgram(program, {}, dir, {"ZIVAVID_REPORT_FIRST_WINDOW=1"});
        EXPECT_TRUE(run.finished && run.exitCode == 0 && run.output.contains("first-window"))
            << program.toStdString() << ": " << run.output.toStdString();
    }

    // The programs in this process find the installation as the started ones do.
    struct SelectedInstallation {
        explicit SelectedInstallation(const QString& root) { qputenv("ZIVAVID_CONFIG_DIR", root.toUtf8()); }
        ~SelectedInstallation() { qunsetenv("ZIVAVID_CONFIG_DIR"); }
    } selected(dir);
    const install::Layout layout(dir);
    test::ScriptedMessages messages;
    test::FakeClock clock;
    const test::MapdeskProcess map(dir);
    ASSERT_TRUE(map.ready());

    // The codes. A code table refuses a quote, and the refusal writes nothing.
    addCode(setup::areamarkTable(), "O'HARA", "North Side");
    EXPECT_TRUE(messages.sawText("these are not allowed.  Please change the Location Code."));
    addCode(setup::areamarkTable(), "NORTH", "North Side");
    addCode(setup::campuskindTable(), "ELEM", "Elementary");
    for (const auto& [code, direction] : {std::pair{"AM", "Pickup"}, std::pair{"PM", "Dropoff"}}) {
        addCode(setup::ridekindTable(), code, QString::fromLatin1(code) + " trips",
                [&](setup::CodeEditWindow& e) {
                    click(&e, direction);
                    click(&e, "Default");
                });
    }
    addCode(setup::clockbeltTable(), "O'HARA", {}, [](setup::CodeEditWindow& e) {
        type(&e, "StartTime", "7:00 AM");
        type(&e, "EndTime", "9:00 AM");
    });
    addCode(setup::fleetkindTable(), "FUL", "Full-size bus");

    // The grade group, and (from its editor, once it is saved) the trip types its students get.
    addCode(setup::agetierTable(), "K-5", "Kindergarten to Fifth");
    {
        const setup::CodeTable& table = setup::agetierTable();
        Program program(setup::startOptions(table));
        ASSERT_TRUE(program.ready);
        setup::CodeListWindow list(program.ctx, table);
        list.show();
        auto* rows = list.findChild<ui::MultiColumnList*>("ItemList");
        ASSERT_NE(rows, nullptr);
        ASSERT_GE(rows->findRow("K-5"), 0);
        test::clickRow(rows, rows->findRow("K-5"));
        click(&list, "Edit");
        setup::CodeEditWindow* editor = list.editor();
        ASSERT_NE(editor, nullptr);
        click(editor, "Ridekind");
        QWidget* tripTypes = editor->findChild<QWidget*>("frmAgetier_Ridekind");
        ASSERT_NE(tripTypes, nullptr);
        click(tripTypes, "AddAll");
        click(tripTypes, "Exit");
        click(editor, "Exit_Run");
    }
    addCode(setup::gradeTable(), "1", "First Grade",
            [](setup::CodeEditWindow& e) { type(&e, "cmbAgetier", "K-5"); });

    // A vehicle with a quote in its number, and its driver.
    addRecord({.programName = "Vehicle",
               .title = "Vehicle",
               .startupModule = "VehicleStartup",
               .databases = Databases::firstThree()},
              setup::vehicleSearch(), [](QWidget& w) {
                  type(&w, "Vehicle", "O'HARA 7");
                  type(&w, "cmbFLEETKIND", "FUL");
                  type(&w, "VehDesc", "Route bus");
              });
    addRecord({.programName = "Employee",
               .title = "Employee",
               .startupModule = "EmployeeStartup",
               .databases = Databases::firstThree()},
              setup::employeeSearch(), [](QWidget& w) {
                  type(&w, "FirstName", "Pat");
                  type(&w, "LastName", "O'Hara");
                  type(&w, "CmbEmpType", "DRIVER");
                  type(&w, "cmbVehicle", "O'HARA 7");
                  type(&w, "HireDate", "8/15/2024");
              });

    // The district's settings: its name, and the default vehicle type.
    {
        Program program({.programName = "District",
                         .title = "District",
                         .startupModule = "District_Startup",
                         .databases = Databases::all(),
                         .alwaysTrapAtStart = true});
        setup::DistrictWindow window(program.ctx);
        window.show();
        type(&window, "DistName", "O'Hara Township Schools");
        type(&window, "cmbFLEETKIND", "FUL");
        bool saved = false;
        QObject::connect(&window, &setup::DistrictWindow::finished, [&](bool ok) { saved = ok; });
        click(&window, "cmdOK");
        EXPECT_TRUE(saved) << "OK saves and closes the window, which ends the program";
    }
    ASSERT_TRUE(std::none_of(messages.shown().begin(), messages.shown().end(), [](const sys::Message& m) {
        return m.title.contains("Error");
    })) << messages.shown().back().text.toStdString();

    // OK, and "Yes" to the question whether the map should locate the address: it does.
    const auto saveLocated = [&](QWidget* editor, const QString& question) {
        messages.clear();
        messages.answer(sys::Answer::Yes);
        click(editor, "cmdOK");
        EXPECT_TRUE(messages.sawText(question));
        EXPECT_TRUE(test::ticked(editor, "chkGEOCODED"));
    };

    // The school, located through the map; its grade group; its school stop.
    random = install::demo::DemoRandom(62);
    const Place schoolPlace = placeOn(town, random);
    const Place stopPlace = placeOn(town, random);
    Program schools(placesOptions("Schools", "mdlSchool"));
    ASSERT_TRUE(schools.ready);
    places::SchoolSearchWindow schoolSearch(schools.ctx);
    schoolSearch.show();
    click(&schoolSearch, "cmdNew");
    places::SchoolEditor* school = schoolSearch.editor();
    ASSERT_NE(school, nullptr);
    type(school, "txtSchool", "O'HARA");
    type(school, "txtSchoolName", "O'Hara Elementary");
    type(school, "cmbCAMPUSKIND", "ELEM");
    type(school, "cmbAREAMARK", "NORTH");
    type(school, "txtADDR1", schoolPlace.address);
    type(school, "txtZIP", schoolPlace.zip);
    type(school, "BELLTIME1", "8:05 AM");
    type(school, "BELLTIME2", "2:50 PM");
    saveLocated(school, "Would you like to find the school on the map?");
    click(school, "Agetiers");
    QWidget* groups = school->findChild<QWidget*>("frmSchool_Agetier");
    ASSERT_NE(groups, nullptr);
    click(groups, "AddAll");
    click(groups, "Exit");
    click(school, "cmdCreateStop");
    school->close();
    EXPECT_EQ(schools.endedWith, -1);

    // A stop of the school, with a quote in its number, located through the map.
    Program stops(placesOptions("Stops", "mdlStop"));
    ASSERT_TRUE(stops.ready);
    places::StopsDesk stopsDesk(stops.ctx);
    stopsDesk.show();
    click(&stopsDesk.search(), "cmdNew");
    places::StopEditor* stop = stopsDesk.editor();
    ASSERT_NE(stop, nullptr);
    type(stop, "txtSTOPID", "O'HARA 1");
    type(stop, "txtADDR1", stopPlace.address);
    type(stop, "txtZIP", stopPlace.zip);
    type(stop, "cmbSCHOOL", "O'HARA");
    type(stop, "cmbAREAMARK", "NORTH");
    saveLocated(stop, "Would you like to locate the stop address on the map?");
    EXPECT_FALSE(messages.sawText("Error Locating Stop"));
    stop->close();
    EXPECT_EQ(stops.endedWith, -1);
    for (const sys::Message& m : messages.shown()) {
        EXPECT_FALSE(m.title.contains("Error")) << m.text.toStdString();
    }

    // Every row, read from the files.
    auto routing =
        db::Connection::open(layout.database(install::DatabaseFile::Routing), db::OpenMode::ReadOnly);
    auto trip = db::Connection::open(layout.database(install::DatabaseFile::Trip), db::OpenMode::ReadOnly);
    using test::count;
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM AREAMARK"), 1) << "the refused code wrote nothing";
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM AREAMARK WHERE AREAMARK = 'NORTH' AND ACTIVE <> 0"), 1);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM CAMPUSKIND WHERE CAMPUSKIND = 'ELEM'"), 1);
    EXPECT_EQ(
        count(*routing, "SELECT COUNT(*) FROM RIDEKIND WHERE RIDEKIND IN ('AM', 'PM') AND \"DEFAULT\" <> 0"),
        2);
    EXPECT_EQ(count(*routing, "SELECT CATEGORY FROM RIDEKIND WHERE RIDEKIND = 'PM'"), 1);
    EXPECT_EQ(count(*routing,
                    "SELECT COUNT(*) FROM CLOCKBELTS WHERE CLOCKBELT_NAME = ? AND STARTTIME = "
                    "'07:00:00' AND ENDTIME = '09:00:00'",
                    {"O'HARA"}),
              1);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM AGETIER WHERE AGETIER = 'K-5'"), 1);
    EXPECT_EQ(count(*routing,
                    "SELECT COUNT(*) FROM AGETIER_RIDEKIND WHERE AGETIER = 'K-5' AND RIDEKIND IN "
                    "('AM', 'PM')"),
              2);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM GRADE WHERE GRADE = '1' AND AGETIER = 'K-5'"), 1);
    EXPECT_EQ(count(*trip, "SELECT COUNT(*) FROM FLEETKIND WHERE FLEETKIND = 'FUL'"), 1);
    EXPECT_EQ(
        count(*trip, "SELECT COUNT(*) FROM VEHICLE WHERE VEHICLE = ? AND FLEETKIND = 'FUL'", {"O'HARA 7"}),
        1);
    EXPECT_EQ(count(*trip,
                    "SELECT COUNT(*) FROM EMPLOYEE WHERE LASTNAME = ? AND VEHICLE = ? AND EMPTYPE = "
                    "'DRIVER' AND HIREDATE = '2024-08-15'",
                    {"O'Hara", "O'HARA 7"}),
              1);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM DISTRICT WHERE DistName = ? AND DEFAULTFLEETKIND = 'FUL'",
                    {"O'Hara Township Schools"}),
              1);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM DISTRICT"), 1);

    const auto storedSchool = routing->firstRow(db::Sql("SELECT * FROM SCHOOL WHERE SCHOOL = ?", {"O'HARA"}));
    ASSERT_TRUE(storedSchool.has_value());
    EXPECT_EQ(storedSchool->text("CAMPUSKIND"), "ELEM");
    EXPECT_EQ(storedSchool->text("AREAMARK"), "NORTH");
    EXPECT_EQ(storedSchool->text("BELLTIME1"), "08:05:00");
    EXPECT_EQ(storedSchool->text("BELLTIME2"), "14:50:00");
    // The map places the school at its address: within a few metres of the house.
    EXPECT_NEAR(storedSchool->real("XPOS"), schoolPlace.at.lon, 0.0003);
    EXPECT_NEAR(storedSchool->real("YPOS"), schoolPlace.at.lat, 0.0003);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = ? AND AGETIER = 'K-5'",
                    {"O'HARA"}),
              1);
    const auto schoolStop =
        routing->firstRow(db::Sql("SELECT * FROM STOP WHERE STOPTYPE = 'SCHOOL' AND SCHOOL = ?", {"O'HARA"}));
    ASSERT_TRUE(schoolStop.has_value());
    EXPECT_DOUBLE_EQ(schoolStop->real("XPOS"), storedSchool->real("XPOS"));
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?",
                    {schoolStop->value("INT_STOPID")}),
              2)
        << "every active trip type";

    const auto storedStop = routing->firstRow(db::Sql("SELECT * FROM STOP WHERE STOPID = ?", {"O'HARA 1"}));
    ASSERT_TRUE(storedStop.has_value());
    EXPECT_EQ(storedStop->text("STOPTYPE"), "REGULAR");
    EXPECT_EQ(storedStop->text("SCHOOL"), "O'HARA");
    EXPECT_EQ(storedStop->text("AREAMARK"), "NORTH");
    EXPECT_EQ(storedStop->text("CHANGEDBY"), "GEOCODER");
    EXPECT_NEAR(storedStop->real("XPOS"), stopPlace.at.lon, 0.0003);
    EXPECT_NEAR(storedStop->real("YPOS"), stopPlace.at.lat, 0.0003);
    EXPECT_EQ(count(*routing,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND IN ('AM', 'PM')",
                    {storedStop->value("INT_STOPID")}),
              2)
        << "the default trip types";
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM STOP"), 2);
}

}  // namespace
}  // namespace zv
