// The employee and vehicle programs on real widgets: the search, the editors' refusals (which keep
// the window and the typing and write nothing), what they store, and the delete rules.

#include <gtest/gtest.h>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/status_line.h"
#include "setup/fleet/vehicle_edit_window.h"
#include "setup/fleet/vehicle_search.h"
#include "setup/shared/record_search_window.h"
#include "setup/staff/employee_edit_window.h"
#include "setup/staff/employee_search.h"
#include "tests/setup/code_table_desk.h"
#include "tests/support/widget_driving.h"

namespace zv::test {
namespace {

// Google Test builds a new fixture object for each test, so each test starts with its own desk and
// its own rows. The tests rely on this: they compare exact row counts, and some expect the first
// employee they insert to get number 1.
class StaffDesk : public ::testing::Test {
protected:
    // The vehicle tests type this kind into cmbFLEETKIND and use it in the VEHICLE rows they
    // insert themselves, so it has to exist before a test body runs.
    void SetUp() override {
        desk.db().execute("INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC) VALUES ('BUS', 'Big Bus')");
    }
    qint64 employees() { return desk.count("SELECT COUNT(*) FROM EMPLOYEE"); }
    qint64 vehicles() { return desk.count("SELECT COUNT(*) FROM VEHICLE"); }
    // Columns not named here keep what the table gives them, the employee number included. The
    // values are bound, so a name holding % or a quote arrives in the table unchanged.
    void addEmployee(const QString& last, const QString& first, const QString& type = "DRIVER") {
        desk.db().execute(db::Sql("INSERT INTO EMPLOYEE (LASTNAME, FIRSTNAME, EMPTYPE) VALUES (?, ?, ?)",
                                  {last, first, type}));
    }
    // Finds the box by its object name and uses the setter of its own kind. The suite's combo and
    // masked box are tried before the plain line edit; a child of another kind is left as it is.
    // The ASSERT returns from this helper alone, so after a wrong name the calling test carries on
    // with its next line.
    void set(QWidget* w, const char* name, const QString& text) {
        auto* child = w->findChild<QWidget*>(name);
        ASSERT_NE(child, nullptr) << name;
        if (auto* combo = qobject_cast<ui::MultiColumnCombo*>(child)) {
            combo->setText(text);
        } else if (auto* masked = qobject_cast<ui::MaskedEdit*>(child)) {
            masked->setText(text);
        } else if (auto* box = qobject_cast<QLineEdit*>(child)) {
            box->setText(text);
        }
    }
    // Clicks `button` of `from`, which shows a window modally, runs `work` on that window while it is
    // shown, then leaves it.
    template <class Window>
    void whileOpen(QWidget& from, const QString& button, const std::function<void(Window&)>& work) {
        // The click stays inside the modal window's own event loop until that window is left, so
        // code placed after it would run too late. That is why the work is handed over as the
        // second function, to be run while the window is up.
        const bool shown = withModal([&] { desk.click(&from, button); },
                                     [&](QWidget& w) {
                                         // The cast makes the window's type part of the check: if
                                         // something else opened, such as a message, the test
                                         // fails here and the work is skipped. The ASSERT leaves
                                         // just this lambda, so the window is still left in the
                                         // normal way.
                                         auto* window = qobject_cast<Window*>(&w);
                                         ASSERT_NE(window, nullptr) << "no editor is open";
                                         work(*window);
                                     },
                                     QStringLiteral("Exit_Run"));
        // Without this a test could pass for nothing: when no window comes up, the work is not
        // run, and neither are the checks inside it.
        EXPECT_TRUE(shown) << "no editor is open";
    }
    // As a fixture member it outlives the windows a test creates in its body, and those are built
    // on desk.ctx.
    CodeTableDesk desk;
};

// Four last names cover the cases: two that begin with the same letters in different case, one
// that has those letters further in, and one made of pattern characters.
TEST_F(StaffDesk, TheSearchFindsTheBeginningOfTheLastNameInAnyCase) {
    addEmployee("Smith", "Ann");
    addEmployee("SMYTHE", "Bob");
    addEmployee("Goldsmith", "Cy");
    addEmployee("100%_Odd", "Dee");
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    auto* criteria = search.findChild<QLineEdit*>("txtEMPNAME");
    // Replaces the criterion, searches and returns the number of rows now listed, so the calls
    // below do not add up.
    const auto found = [&](const QString& typed) {
        criteria->setText(typed);
        desk.click(&search, "cmdSearch");
        return search.rowCount();
    };
    // An empty criterion is no restriction: the four employees are listed.
    EXPECT_EQ(found(""), 4);
    auto* list = search.findChild<ui::MultiColumnList*>("lstEmp");
    // Column 1 holds the last name. The digit sorts ahead of the letters, so the employee added
    // last comes first.
    EXPECT_EQ(list->cell(0, 1), "100%_Odd") << "ordered by last name";
    // The blanks around the text are dropped and case is ignored, so Smith and SMYTHE match.
    // Goldsmith contains the letters too, but not at its beginning.
    EXPECT_EQ(found("  sm "), 2);
    EXPECT_EQ(found("100%"), 1) << "the pattern characters match themselves";
    // Taken as a pattern, the underscore would stand for any one character, and "1_0" would find
    // "100%_Odd" through its first three characters. Zero rows shows that it was compared as a
    // plain underscore.
    EXPECT_EQ(found("1_0"), 0);
    // A quote in the name must give an empty result, not a broken statement.
    EXPECT_EQ(found("O'Hara"), 0);
    EXPECT_EQ(list->columnCount(), 0) << "nothing found: no headings";
    EXPECT_EQ(search.findChild<QLineEdit*>("txtNumSelected")->text(), "0");
    // The list is empty after the last search, so there is no row to edit and the button answers
    // with a message.
    desk.click(&search, "cmdEdit");
    EXPECT_EQ(desk.messages.shown().back().title, "Select an Employee");
}

// One editor window is saved twice, first with hardly anything filled in and then with a last
// name. The row is read back afterwards to see what stands in for the boxes left empty.
TEST_F(StaffDesk, ANewEmployeeStoresBlanksZeroAndNoDatesAndASecondOkChangesTheSameRow) {
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    whileOpen<setup::EmployeeEditWindow>(search, "cmdNew", [&](setup::EmployeeEditWindow& e) {
        set(&e, "CmbEmpType", "driver");
        set(&e, "Seniority", "");
        desk.click(&e, "OK");
        // An empty last name and an empty seniority are accepted: the first OK raises no message.
        EXPECT_TRUE(desk.messages.shown().empty());
        set(&e, "LastName", "Jones");
        // The editor has to remember the row its first save created. If it still took the employee
        // for a new one, this click would insert again and the count below would be 2.
        desk.click(&e, "OK");
    });
    ASSERT_EQ(employees(), 1);
    const auto row = desk.db().firstRow("SELECT * FROM EMPLOYEE");
    EXPECT_EQ(row->text("LASTNAME"), "Jones");
    // Nothing was typed into the first name. It is stored as a single blank, neither null nor an
    // empty text.
    EXPECT_EQ(row->text("FIRSTNAME"), " ");
    EXPECT_EQ(row->text("EMPTYPE"), "driver") << "as typed, trimmed";
    EXPECT_EQ(row->real("Seniority"), 0);
    EXPECT_TRUE(row->isNull("HireDate"));
    EXPECT_TRUE(row->isNull("BIRTHDay"));
    EXPECT_EQ(row->integer("Active"), 1);
    // cmdSearch is not clicked anywhere in this test, so the row can be listed only because the
    // search window refreshed itself.
    EXPECT_EQ(search.rowCount(), 1) << "the search ran again after the save";
}

// One refused entry: the object name of the box, the text put into it and the title of the message
// expected in return.
struct BadEntry {
    const char* box;
    const char* typed;
    const char* title;
};

// Google Test finds this function through the type's namespace and uses it to describe the
// parameter of a failed case, for example HireDate "13/45/2020". Without it the struct would be
// printed as raw bytes, so it has to stay in the same namespace as BadEntry.
void PrintTo(const BadEntry& entry, std::ostream* out) {
    *out << entry.box << " \"" << entry.typed << '"';
}

// Joins the desk with a parameter, so TEST_P bodies can use the fixture's helpers and GetParam()
// together.
class EmployeeRefusals : public StaffDesk, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(EmployeeRefusals, MarkTheBoxKeepTheTypingAndWriteNothing) {
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    // A good type and a last name go in first, so that the parameter is the one reason for a
    // refusal. In the two CmbEmpType cases the bad text then replaces AIDE.
    whileOpen<setup::EmployeeEditWindow>(search, "cmdNew", [&](setup::EmployeeEditWindow& e) {
        set(&e, "CmbEmpType", "AIDE");
        set(&e, "LastName", "Kept");
        set(&e, GetParam().box, GetParam().typed);
        desk.click(&e, "OK");
        // ASSERT, because back() on an empty list of messages is undefined; the lambda has to stop
        // here if nothing was said.
        ASSERT_FALSE(desk.messages.shown().empty());
        EXPECT_EQ(desk.messages.shown().back().title, GetParam().title);
        // The window must survive the refusal with its contents: the faulty box is marked, and the
        // last name, which was fine, is still there to be saved after a correction.
        EXPECT_TRUE(e.isVisible());
        auto* box = e.findChild<QWidget*>(GetParam().box);
        EXPECT_TRUE(ui::isMarkedInvalid(box));
        EXPECT_EQ(e.findChild<QLineEdit*>("LastName")->text(), "Kept");
    });
    EXPECT_EQ(employees(), 0);
    EXPECT_EQ(desk.endedWith, -1);
}

// An empty type is refused just as an unknown one is, and "12a" is refused although it begins with
// digits. The cases are named by their index because test names must be unique and may not hold
// characters such as the slash; CmbEmpType also occurs twice.
INSTANTIATE_TEST_SUITE_P(Entries, EmployeeRefusals,
                         ::testing::Values(BadEntry{"CmbEmpType", "PILOT", "Invalid Employee Type"},
                                           BadEntry{"CmbEmpType", "", "Invalid Employee Type"},
                                           BadEntry{"HireDate", "13/45/2020", "Invalid Date"},
                                           BadEntry{"BIRTHDATE", "soon", "Invalid Date"},
                                           BadEntry{"Seniority", "12a", "Invalid Seniority"}),
                         [](const auto& param) { return std::to_string(param.index); });

// Both editors: the boxes that hold a blank for an empty column select their whole text when they
// take the focus, so typing replaces the blank; a save says so on green.
TEST_F(StaffDesk, BoxesSelectTheirTextOnFocusAndASaveShowsOnGreen) {
    // What differs between the two editors, so that one loop can drive both: the search that opens
    // the editor, the boxes that select on focus, one box that does not, and the exact status text
    // after the save.
    struct Editor {
        const setup::RecordSearch& search;
        std::vector<const char*> selecting;
        const char* notSelecting;
        const char* savedText;
    };
    // The two spaces in "Jones,  saved." are intended: the first name is saved as a blank, so
    // nothing visible stands between the comma and the last word.
    const Editor editors[] = {
        {setup::employeeSearch(),
         {"FirstName", "LastName", "Addr1", "Addr2", "txtCITY", "txtSTATE", "txtZIP", "Seniority", "CertNum",
          "LicNum", "Phone"},
         "SocSec",
         "Employee Jones,  saved."},
        {setup::vehicleSearch(),
         {"VehDesc", "VehLic", "ManYear", "Make", "FuelType", "Miles"},
         "Vehicle",
         "Vehicle 12, Bus saved."},
    };
    for (const Editor& editor : editors) {
        setup::RecordSearchWindow search(desk.ctx, editor.search);
        // QDialog is asked for in place of a particular editor class, because the same body runs
        // on the employee editor and on the vehicle editor.
        whileOpen<QDialog>(search, "cmdNew", [&](QDialog& e) {
            // A named box is either a line edit itself or a widget with a line edit inside it, and
            // the selection has to be read from the line edit.
            const auto lineOf = [&](const char* name) {
                auto* w = e.findChild<QWidget*>(name);
                auto* line = qobject_cast<QLineEdit*>(w);
                return line != nullptr ? line : w->findChild<QLineEdit*>();
            };
            // Sends the focus event straight to the box, so the result does not depend on the
            // desktop activating the window. The old selection is removed first, so whatever is
            // selected afterwards comes from this event, and processEvents lets a selection that
            // was put off until after the event take place before the check.
            const auto focusIn = [&](QLineEdit* line) {
                line->deselect();
                QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);  // a click: no selection of its own
                QApplication::sendEvent(line, &in);
                QApplication::processEvents();
            };
            for (const char* name : editor.selecting) {
                QLineEdit* line = lineOf(name);
                // An empty line edit cannot have a selection, and selectionStart() would report
                // -1, so such a box is given the blank that it would hold for an empty column.
                if (line->text().isEmpty()) {
                    line->setText(" ");
                }
                focusIn(line);
                EXPECT_EQ(line->selectionStart(), 0) << name;
                // displayText() counts the characters as shown, including blanks of an input mask
                // that text() leaves out, and the selection is measured in the same characters.
                EXPECT_EQ(line->selectionLength(), line->displayText().size()) << name;
            }
            // The counter-check needs text that could be selected. In the vehicle editor this "12"
            // is also the new vehicle's number: it is not set again below and comes back in
            // "Vehicle 12, Bus saved."
            QLineEdit* other = lineOf(editor.notSelecting);
            other->setText("12");
            focusIn(other);
            EXPECT_FALSE(other->hasSelectedText()) << editor.notSelecting;

            // One list serves both editors; names the open editor lacks are skipped. The entries
            // also clear up after the focus checks, which may have left blanks in the number boxes
            // and put "12" into SocSec.
            for (const auto& [box, text] : {std::pair{"LastName", "Jones"},
                                            {"FirstName", " "},
                                            {"CmbEmpType", "DRIVER"},
                                            {"VehDesc", "Bus"},
                                            {"cmbFLEETKIND", "BUS"},
                                            {"SocSec", ""},
                                            {"Seniority", "0"},
                                            {"ManYear", "0"},
                                            {"Miles", "0"}}) {
                if (e.findChild<QWidget*>(box) != nullptr) {
                    set(&e, box, text);
                }
            }
            desk.click(&e, "OK");
            auto* status = e.findChild<ui::StatusLine*>("Status");
            ASSERT_NE(status, nullptr);
            EXPECT_TRUE(status->isShowing());
            EXPECT_EQ(status->text(), editor.savedText);
            EXPECT_EQ(status->palette().color(QPalette::Window), QColor(0, 255, 0));
        });
    }
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(vehicles(), 1);
}

// The two date boxes treat being emptied differently, so the row starts with both dates stored and
// both are emptied in the same save.
TEST_F(StaffDesk, AnEmptiedBirthDateKeepsTheStoredOneAndAnEmptiedHireDateIsNull) {
    desk.db().execute(
        "INSERT INTO EMPLOYEE (LASTNAME, EMPTYPE, BIRTHDay, HireDate) VALUES ('Old', 'AIDE', "
        "'1970-01-02', '2001-02-03')");
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    desk.click(&search, "cmdSearch");
    search.selectRow(0);
    whileOpen<setup::EmployeeEditWindow>(search, "cmdEdit", [&](setup::EmployeeEditWindow& e) {
        // The first row of a fresh table has number 1, which shows that the editor opened the
        // selected employee and not a new one.
        EXPECT_EQ(e.findChild<QLineEdit*>("EmpNum")->text(), "1");
        e.findChild<ui::DateEdit*>("BIRTHDATE")->setDate(std::nullopt);
        e.findChild<ui::DateEdit*>("HireDate")->setDate(std::nullopt);
        set(&e, "Seniority", "words");
        desk.click(&e, "OK");
    });
    // The next check gives this one its meaning: HireDate has become null, so the save did go
    // through, and the birth date was kept by it rather than left over from a refused save.
    EXPECT_EQ(desk.value("SELECT BIRTHDay FROM EMPLOYEE").toString(), "1970-01-02");
    EXPECT_TRUE(desk.value("SELECT HireDate FROM EMPLOYEE").isNull());
    // The word typed into Seniority did not hold up the save: it is stored as 0, whereas "12a" in
    // EmployeeRefusals is refused.
    EXPECT_EQ(desk.value("SELECT Seniority FROM EMPLOYEE").toDouble(), 0);
}

// A text stored from outside the suite, longer than its box takes typed, is shown and saved whole.
TEST_F(StaffDesk, AnUntouchedEmployeeKeepsTextsLongerThanItsBoxes) {
    // A QLineEdit cuts a text that is set beyond its maximum length. An editor that loaded the
    // name under its typing limit would show a shortened one, and a plain OK would write that back
    // over the stored name.
    const QString longName = QString(60, 'N');
    addEmployee(longName, "First");
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    desk.click(&search, "cmdSearch");
    search.selectRow(0);
    whileOpen<setup::EmployeeEditWindow>(search, "cmdEdit", [&](setup::EmployeeEditWindow& e) {
        EXPECT_EQ(e.findChild<QLineEdit*>("LastName")->text(), longName);
        desk.click(&e, "OK");
    });
    EXPECT_EQ(desk.value("SELECT LASTNAME FROM EMPLOYEE").toString(), longName);
}

// The row disappears at two different moments: first between the search and the opening of the
// editor, then while the editor is open.
TEST_F(StaffDesk, AnEmployeeDeletedElsewhereIsNotOpenedAndItsSaveWritesNothing) {
    addEmployee("Gone", "Soon");
    addEmployee("Stays", "Here");
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    desk.click(&search, "cmdSearch");
    // The list is ordered by last name, so row 0 is Gone. The delete that follows goes directly to
    // the database, and the list still shows the employee.
    search.selectRow(0);
    desk.db().execute("DELETE FROM EMPLOYEE WHERE LASTNAME = 'Gone'");
    desk.click(&search, "cmdEdit");
    EXPECT_EQ(desk.messages.shown().back().title, "Employee Not Found");
    EXPECT_EQ(search.rowCount(), 1) << "the list was read again";
    // After the list was read again Stays has moved up to row 0.
    search.selectRow(0);
    whileOpen<setup::EmployeeEditWindow>(search, "cmdEdit", [&](setup::EmployeeEditWindow& e) {
        // This time the editor already holds the employee when the row goes. Its OK must report
        // the loss and must not bring the employee back as a new row, which the count of 0 below
        // confirms.
        desk.db().execute("DELETE FROM EMPLOYEE");
        set(&e, "LastName", "Back");
        desk.click(&e, "OK");
        EXPECT_EQ(desk.messages.shown().back().title, "Employee Not Found");
    });
    EXPECT_EQ(employees(), 0);
}

// Three employees stand for three outcomes: refused because of a route, refused because of a field
// trip, and deleted together with dependent rows.
TEST_F(StaffDesk, TheEmployeeDeleteFollowsItsRulesInOneTransaction) {
    addEmployee("Driver", "A");  // 1
    addEmployee("Aide", "B");    // 2
    addEmployee("Trips", "C");   // 3
    // Employee 1 is on the route as EMPNUM and employee 2 as AID_EMPNUM. Only the first of these
    // blocks a delete: the Aide is deleted below while the route still names that number.
    desk.db().execute("INSERT INTO ROUTE (ROUTEID, EMPNUM, AID_EMPNUM) VALUES ('R-7', 1, 2)");
    desk.db().execute("INSERT INTO trip.CANCDRIV (EMPNUM, TRIPNUM) VALUES (3, 9)");
    desk.db().execute("INSERT INTO trip.EMPLOYEEQUE (EMPNUM, SCHEDULE) VALUES (3, 'x')");
    // These two rows belong to employee 2, the one who may be deleted, and have to go with the
    // employee.
    desk.db().execute("INSERT INTO trip.EMPROUTE (EMPNUM) VALUES (2)");
    desk.db().execute("INSERT INTO trip.EMPCHAR (EMPNUM) VALUES (2)");
    // Deleting the Aide must still succeed with this table absent, so a missing trip table may not
    // be treated as a failure.
    desk.db().execute("DROP TABLE trip.TRIPEMPLOYEES");  // the field-trip product is not installed fully
    setup::RecordSearchWindow search(desk.ctx, setup::employeeSearch());
    desk.click(&search, "cmdSearch");
    // Looks the row up by last name in column 1, since positions shift when the list is read
    // again. The messages are cleared before the click, so the text returned belongs to this
    // delete and not to an earlier one.
    const auto deleteNamed = [&](const QString& last) {
        auto* list = search.findChild<ui::MultiColumnList*>("lstEmp");
        search.selectRow(list->findRow(last, 1));
        desk.messages.clear();
        desk.click(&search, "cmdDelete");
        return desk.messages.shown().empty() ? QString() : desk.messages.shown().back().text;
    };
    EXPECT_EQ(deleteNamed("Driver"), "Sorry, this employee is assigned to route: R-7 you can not delete.");
    EXPECT_EQ(deleteNamed("Trips"),
              "Sorry, this employee has at least one field trip cancelation.  You can not delete.");
    EXPECT_EQ(deleteNamed("Aide"), "Employee has been deleted");
    // The two refused employees are still there.
    EXPECT_EQ(employees(), 2);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM trip.EMPROUTE"), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM trip.EMPCHAR"), 0);
    EXPECT_EQ(search.rowCount(), 2);
    EXPECT_EQ(desk.endedWith, -1);
}

// A single editor window goes through three refusals and two saves, so this also shows that a
// refusal leaves the editor usable.
TEST_F(StaffDesk, ANewVehicleNeedsAFreeNumberAndKeepsItLockedAfterItsFirstSave) {
    // Takes the number that the new vehicle will collide with.
    desk.db().execute("INSERT INTO VEHICLE (VEHICLE, VEHDESC, FLEETKIND) VALUES ('BUS1', 'First', 'BUS')");
    setup::RecordSearchWindow search(desk.ctx, setup::vehicleSearch());
    whileOpen<setup::VehicleEditWindow>(search, "cmdNew", [&](setup::VehicleEditWindow& e) {
        set(&e, "cmbFLEETKIND", " bus ");
        // Three blanks count as no number at all. " bus1 " differs from the stored BUS1 in its
        // blanks and its case, and is still the same number. The count stays at 1 after both.
        for (const auto& [number, title] :
             {std::pair{"   ", "Blank Vehicle"}, std::pair{" bus1 ", "Duplicate Vehicle"}}) {
            set(&e, "Vehicle", number);
            desk.click(&e, "OK");
            EXPECT_EQ(desk.messages.shown().back().title, title);
            EXPECT_TRUE(ui::isMarkedInvalid(e.findChild<QWidget*>("Vehicle")));
            EXPECT_EQ(vehicles(), 1);
        }
        set(&e, "Vehicle", " 2B ");
        set(&e, "ManYear", "20x1");
        // The number is free by now, so the year is what stops this save; the vehicle must not be
        // stored without it.
        desk.click(&e, "OK");
        EXPECT_EQ(desk.messages.shown().back().title, "Invalid Number");
        EXPECT_EQ(vehicles(), 1);
        set(&e, "ManYear", "2021");
        desk.click(&e, "OK");
        EXPECT_EQ(vehicles(), 2);
        // The number identifies the row in the table, so it may not change once the row exists.
        // The second OK below then changes that row, and the count stays at 2.
        auto* number = e.findChild<QLineEdit*>("Vehicle");
        EXPECT_TRUE(number->isReadOnly()) << "the number is locked once saved";
        set(&e, "VehDesc", "Second");
        desk.click(&e, "OK");
    });
    EXPECT_EQ(vehicles(), 2);
    // The row is looked up as '2B' although " 2B " was typed, so finding it proves that the number
    // was trimmed before it was stored.
    const auto row = desk.db().firstRow("SELECT * FROM VEHICLE WHERE VEHICLE = '2B'");
    ASSERT_TRUE(row.has_value());
    // This text was entered after the first save, so it shows that the second save reached the
    // same row.
    EXPECT_EQ(row->text("VEHDESC"), "Second");
    EXPECT_EQ(row->text("FLEETKIND"), "bus") << "the type reference is trimmed";
    EXPECT_EQ(row->integer("ManYear"), 2021);
    // The box was left untouched; as with employees, an empty text is stored as one blank.
    EXPECT_EQ(row->text("Make"), " ");
}

TEST_F(StaffDesk, AVehicleOnARouteIsNotDeleted) {
    desk.db().execute(
        "INSERT INTO VEHICLE (VEHICLE, VEHDESC, FLEETKIND) VALUES ('B1', 'On a route', 'BUS'), "
        "('B2', 'Free', 'BUS')");
    desk.db().execute("INSERT INTO ROUTE (ROUTEID, VEHICLE) VALUES ('R-1', 'B1')");
    setup::RecordSearchWindow search(desk.ctx, setup::vehicleSearch());
    desk.click(&search, "cmdSearch");
    // Row 0 is B1, the vehicle named by the route. The refusal leaves both rows listed, so B2 is
    // still row 1 for the second delete.
    search.selectRow(0);
    desk.click(&search, "cmdDelete");
    EXPECT_EQ(desk.messages.shown().back().text,
              "Sorry, this Vehicle is assigned to route: R-1 you can not delete.");
    search.selectRow(1);
    desk.click(&search, "cmdDelete");
    EXPECT_EQ(desk.messages.shown().back().text, "Vehicle has been deleted");
    EXPECT_EQ(vehicles(), 1);
    EXPECT_EQ(search.rowCount(), 1);
}

}  // namespace
}  // namespace zv::test
