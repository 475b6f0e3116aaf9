// The student search window with its real controls on the demo district: loading, the mode
// switches, Find Now and the kept selection, the refusals, Delete, the refresh and the map buttons.

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/controls.h"
#include "runs/stops/stop_search_window.h"
#include "students/search/student_list_layouts.h"
#include "students/search/student_search_window.h"
#include "tests/students/map_desk.h"
#include "tests/students/search_fixture.h"

namespace zv::students {
namespace {

using test::addSearchStudent;

// Works a student search window through its own controls and click handlers, then reads the
// outcome from the list, the buttons, the recorded messages and map requests, and the routing
// database. Each fixture test starts with a fresh desk and window; it adds students through
// routing, runs search(), selects a row where the action needs one, calls the handler and checks
// what changed. The selection kept from the last search that found rows is state the window shares
// with the desk's context. The last test builds its own window, because the user field captions
// must be in the database before the window is constructed.
class SearchWindow : public ::testing::Test {
protected:
    template <class T>
    T* find(const char* name) {
        // The names are Qt object names, so a test reaches a control without any accessor on the
        // window. They must match the window's spelling exactly, capitals included.
        return test::namedIn<T>(*window, name);
    }
    ui::CheckBox* check(const char* name) { return find<ui::CheckBox>(name); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    ui::MultiColumnList* list() { return find<ui::MultiColumnList>("lstStudent"); }
    QString count() { return find<QLineEdit>("txtNumSelected")->text(); }
    void search(const QString& lastName) {
        find<QLineEdit>("txtLASTNAME")->setText(lastName);
        // The handler is called directly rather than by clicking the button, so it runs even while
        // cmdSearch is disabled. The results are in the list when it returns; callers check them
        // at once, without waiting.
        window->cmdSearch_Click();
    }
    void selectRow(int row) {
        // Current row and selection are two separate states of the list and both are set here. The
        // refresh test reads the current row, while the Edit test counts the selected rows.
        list()->setCurrentRow(row);
        list()->setSelected(row, true);
    }
    bool resultButtonsOn() {
        // Returns true only if all of these buttons are enabled. A false result therefore proves
        // that at least one is off, not that all are.
        for (const char* name : {"cmdEdit", "cmdDelete", "cmdShowStudents", "cmdAssignStops", "PrintIt",
                                 "cmdEligibility", "cmdGeocode", "cmdDistSchool"}) {
            if (!button(name)->isEnabled()) {
                return false;
            }
        }
        return true;
    }

    // Member order matters. The window is built from desk.ctx and its callback writes to opened,
    // so both must exist first; destruction runs in reverse, so the window goes before the desk
    // and the connection it uses.
    test::MapDesk desk;
    db::Connection& routing = desk.routing();
    // One entry for each call of openStudent, in call order: the student's internal id for Edit,
    // or nullopt for New.
    std::vector<std::optional<qint64>> opened;
    std::unique_ptr<StudentSearchWindow> window = std::make_unique<StudentSearchWindow>(
        desk.ctx, StudentSearchActions{
                      .openStudent = [this](StudentSearchRole&, std::optional<qint64> id, QWidget* parent) {
                          opened.push_back(id);
                          auto* w = new QWidget(parent, Qt::Window);
                          w->setObjectName(QStringLiteral("frmStudent"));
                          // With this attribute close() only schedules the deletion. The window
                          // object lives on until the deferred delete event is handled, which a
                          // test has to force before it opens another student.
                          w->setAttribute(Qt::WA_DeleteOnClose);
                          w->show();
                      }});
};

TEST_F(SearchWindow, LoadsInPlainModeWithItsPresets) {
    EXPECT_EQ(find<ui::Tabs>("studentTab")->shownTab(), 0);
    EXPECT_TRUE(check("chkActive")->isTicked());
    // Active is ticked at load, and while it is ticked Inactive cannot be chosen.
    EXPECT_FALSE(check("chkInactive")->isEnabled());
    // These criteria belong to the trip and special needs modes, so they stay disabled until
    // chkRIDEKINDS or chkCAREFLAG is ticked.
    for (const char* name : {"lstRidekind", "cmdSTOP", "txtStopID", "cmbRUN", "cmbVEHICLE", "chkNOStop",
                             "chkStopDifSchool", "lstCAREFLAG"}) {
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_EQ(find<ui::MultiColumnCombo>("cmbSORT1")->text(), "Last Name");
    EXPECT_EQ(find<ui::MultiColumnCombo>("cmbSORT2")->text(), "First Name");
    EXPECT_EQ(find<ui::MultiColumnCombo>("cmbSORT3")->text(), "");
    EXPECT_EQ(find<ui::MultiColumnCombo>("cmbORDER1")->text(), "Ascending");
    EXPECT_GT(find<ui::MultiColumnList>("lstSchool")->rowCount(), 0);
    // The demo district names no user fields.
    EXPECT_TRUE(find<QWidget>("USERDEFINED")->isHidden());
    // No search has run yet, so the buttons that act on a result are off. New needs no result and
    // is available from the start.
    EXPECT_FALSE(resultButtonsOn());
    EXPECT_TRUE(button("cmdNew")->isEnabled());
}

TEST_F(SearchWindow, TheModesExcludeEachOtherAndLeavingOneClearsItsCriteria) {
    auto* trip = check("chkRIDEKINDS");
    auto* care = check("chkCAREFLAG");
    auto* sort1 = find<ui::MultiColumnCombo>("cmbSORT1");
    // The count is taken in plain mode as a baseline, so the test doesn't depend on how many sort
    // fields a student search offers.
    const int studentRows = sort1->rowCount();
    trip->setTickedByCode(true);
    EXPECT_TRUE(find<QWidget>("lstRidekind")->isEnabled());
    // Trip mode adds five sort fields to the plain ones. Leaving the mode must take them away
    // again, so the count goes from N to N + 5 and back to N.
    EXPECT_EQ(sort1->rowCount(), studentRows + 5);
    find<ui::MultiColumnCombo>("cmbRUN")->setText("R1");
    find<QLineEdit>("txtStopID")->setText("12");
    find<ui::MultiColumnList>("lstRidekind")->setSelected(0, true);

    // Ticking one mode unticks the other, and that must also empty the criteria of the mode being
    // left. Otherwise run R1 and stop 12 would remain in disabled boxes the user can no longer
    // edit.
    care->setTickedByCode(true);
    EXPECT_FALSE(trip->isTicked());
    EXPECT_TRUE(find<QWidget>("lstCAREFLAG")->isEnabled());
    EXPECT_FALSE(find<QWidget>("lstRidekind")->isEnabled());
    EXPECT_EQ(find<ui::MultiColumnCombo>("cmbRUN")->text(), "");
    EXPECT_EQ(find<QLineEdit>("txtStopID")->text(), "");
    EXPECT_EQ(find<ui::MultiColumnList>("lstRidekind")->selectedCount(), 0);
    EXPECT_EQ(sort1->rowCount(), studentRows);
    find<ui::MultiColumnList>("lstCAREFLAG")->setSelected(0, true);

    trip->setTickedByCode(true);
    EXPECT_FALSE(care->isTicked());
    EXPECT_EQ(find<ui::MultiColumnList>("lstCAREFLAG")->selectedCount(), 0);
    EXPECT_FALSE(find<QWidget>("lstCAREFLAG")->isEnabled());

    // Inactive is still disabled from loading, so it is enabled by hand before the two ticks
    // change places.
    check("chkInactive")->setEnabled(true);
    check("chkActive")->setTickedByCode(false);
    check("chkInactive")->setTickedByCode(true);
    EXPECT_FALSE(check("chkActive")->isEnabled());
    check("chkInactive")->setTickedByCode(false);
    EXPECT_TRUE(check("chkActive")->isEnabled());
    // Unticking Inactive gives Active back to the user but does not tick it, so both boxes can be
    // empty at once.
    EXPECT_FALSE(check("chkActive")->isTicked());
}

TEST_F(SearchWindow, FindNowFillsTheListAndKeepsTheSelectionOfASearchWithRows) {
    addSearchStudent(routing, {.stuId = "Z1", .lastName = "Zqa"});
    addSearchStudent(routing, {.stuId = "Z2", .lastName = "Zqb"});
    // Part of a last name is enough: "Zq" finds both Zqa and Zqb. The other tests rely on this to
    // pick out just the students they added.
    search("Zq");
    ASSERT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(list()->cell(0, 0), "Z1");
    EXPECT_EQ(list()->columnCount(), 9);
    EXPECT_EQ(count(), "2");
    EXPECT_TRUE(resultButtonsOn());
    ASSERT_TRUE(window->keptSearch());
    // The window also places its kept search in the context's runSelectionSql. The two must render
    // to the same SQL, or users of the context would work on other students than the window does.
    EXPECT_EQ(desk.ctx.runSelectionSql.render(), window->keptSearch()->sql().render());
    const QString kept = window->keptSearch()->sql().render();

    // A search without rows empties the list down to its columns and turns the result buttons off,
    // yet it does not replace the kept search. From here on the list and the kept selection
    // differ.
    search("Nobody-at-all");
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_EQ(list()->columnCount(), 0);
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(resultButtonsOn());
    EXPECT_EQ(window->keptSearch()->sql().render(), kept);
    EXPECT_EQ(desk.ctx.runSelectionSql.render(), kept);

    // Reset empties the list but keeps the kept selection and the special-needs tick.
    check("ChkSPECIAL_NEEDS")->setTickedByCode(true);
    window->cmdReset_Click();
    EXPECT_EQ(find<QLineEdit>("txtLASTNAME")->text(), "");
    // After Reset the count is blank, which is distinct from the "0" of a search that found
    // nothing.
    EXPECT_EQ(count(), "");
    EXPECT_TRUE(check("ChkSPECIAL_NEEDS")->isTicked());
    EXPECT_EQ(window->keptSearch()->sql().render(), kept);
}

TEST_F(SearchWindow, ARefusedSearchFocusesItsBoxAndChangesNothing) {
    addSearchStudent(routing, {.stuId = "Z1"});
    window->show();
    // The student was added without a last name and is still found, because the names the fixture
    // fills in also match "Zq".
    search("Zq");
    const QString kept = window->keptSearch()->sql().render();
    // Text that is no number makes the search stop before it touches the list, so the row and the
    // kept SQL of the first search must survive.
    find<QLineEdit>("txtDISTSCHOOLTO")->setText("two");
    window->cmdSearch_Click();
    EXPECT_TRUE(desk.messages.sawText("distance to school as a number"));
    EXPECT_EQ(desk.endedWith, -1);
    EXPECT_EQ(window->focusWidget(), find<QLineEdit>("txtDISTSCHOOLTO"));
    // The box sits on tab 3, so the refusal has to bring that tab forward as well; focus on a
    // hidden page would not show the user what to correct.
    EXPECT_EQ(find<ui::Tabs>("studentTab")->shownTab(), 3);
    EXPECT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(window->keptSearch()->sql().render(), kept);

    find<QLineEdit>("txtDISTSCHOOLTO")->clear();
    // The bad distance is cleared first, so that only the school rule can refuse this time.
    // chkStopDifSchool is a trip criterion, hence the trip mode before it.
    check("chkRIDEKINDS")->setTickedByCode(true);
    check("chkStopDifSchool")->setTickedByCode(true);
    window->cmdSearch_Click();
    EXPECT_TRUE(desk.messages.sawText("one school (and one school only)"));
    EXPECT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(count(), "1");
}

TEST_F(SearchWindow, AResultPastTheLimitIsCutWithAMessage) {
    {
        // One transaction covers all the inserts, and the block ends it before the search reads
        // the table.
        db::Transaction tx(routing);
        // The loop includes MaxListRows itself, which adds one student more than the list may
        // hold: i runs from 0 to 32768, giving 32769 rows, and the last one is cut.
        for (int i = 0; i <= MaxListRows; ++i) {
            addSearchStudent(routing, {.stuId = QStringLiteral("Z%1").arg(i)});
        }
        tx.commit();
    }
    search("Zq");
    EXPECT_EQ(list()->rowCount(), MaxListRows);
    EXPECT_EQ(count(), "32768");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Overflow");
    EXPECT_TRUE(desk.messages.sawText("Only the first 32768 rows"));
    // A cut result is still a usable one, so its buttons come on as after any search with rows.
    EXPECT_TRUE(resultButtonsOn());
}

TEST_F(SearchWindow, DeleteFollowsTheRules) {
    // The three students cover the three outcomes. addSearchStudent already stores one address, so
    // plain ends with two and many with three, while held gets a trip, a special need and a
    // contact that block the deletion.
    const qint64 plain = addSearchStudent(routing, {.stuId = "Z1", .lastName = "Zqa"});
    test::addStudentAddress(routing, plain, 2, "DAYCARE");
    const qint64 many = addSearchStudent(routing, {.stuId = "Z2", .lastName = "Zqb"});
    test::addStudentAddress(routing, many, 2, "DAYCARE");
    test::addStudentAddress(routing, many, 3, "OTHER");
    const qint64 held = addSearchStudent(routing, {.stuId = "Z3", .lastName = "Zqc"});
    test::addStudentTrip(routing, held, 1, "AM");
    routing.execute(db::Sql("INSERT INTO STU_CAREFLAG VALUES (?, 'MEDICAL')", {held}));
    routing.execute(db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID) VALUES (?, 1)", {held}));
    // Both helpers query the database at each call, so they show what was really deleted and not
    // merely what the list displays.
    auto students = [&] {
        return routing.scalar(db::Sql("SELECT COUNT(*) FROM STUDENT WHERE LASTNAME LIKE 'Zq%'")).toInt();
    };
    auto addresses = [&](qint64 id) {
        return routing.scalar(db::Sql("SELECT COUNT(*) FROM STU_ADDR WHERE INT_STUID = ?", {id})).toInt();
    };
    search("Zq");

    window->cmdDelete_Click();
    EXPECT_TRUE(desk.messages.sawText("Please select a student to delete."));
    EXPECT_EQ(students(), 3);

    // Trips, contacts and special needs: every message, in that order; nothing deleted.
    desk.messages.clear();
    // The list is sorted by last name: row 0 is Zqa (plain), row 1 is Zqb (many) and row 2 is Zqc
    // (held).
    selectRow(2);
    window->cmdDelete_Click();
    ASSERT_EQ(desk.messages.shown().size(), 3u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Student Trips Exist");
    EXPECT_EQ(desk.messages.shown()[1].title, "Student Contacts Exist");
    EXPECT_EQ(desk.messages.shown()[2].title, "Student Special Needs Exist");
    EXPECT_EQ(students(), 3);

    // Three addresses: the question first, and No deletes nothing.
    desk.messages.clear();
    // The answer has to be set before the click, since the question is asked and answered inside
    // cmdDelete_Click.
    desk.messages.answer(sys::Answer::No);
    selectRow(1);
    window->cmdDelete_Click();
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Student has Additional Addresses");
    EXPECT_EQ(addresses(many), 3);

    // Two addresses: at once, without a question; the list follows.
    desk.messages.clear();
    selectRow(0);
    window->cmdDelete_Click();
    EXPECT_TRUE(desk.messages.shown().empty());
    // The student's addresses go together with the student, so no STU_ADDR rows are left for an id
    // that no longer exists.
    EXPECT_EQ(addresses(plain), 0);
    EXPECT_EQ(students(), 2);
    EXPECT_EQ(list()->rowCount(), 2);

    // A student deleted meanwhile elsewhere: the list only catches up.
    selectRow(0);
    // After the previous deletion row 0 is many. It is removed behind the window's back, so the
    // list still shows a student that the table no longer has.
    routing.execute(db::Sql("DELETE FROM STUDENT WHERE INT_STUID = ?", {many}));
    window->cmdDelete_Click();
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_EQ(list()->rowCount(), 1);
    // The direct DELETE touched only STUDENT. All three addresses remain, which shows that the
    // window deletes nothing once it finds the student gone.
    EXPECT_EQ(addresses(many), 3);
}

TEST_F(SearchWindow, EditAndNewOpenOneStudentWindow) {
    const qint64 id = addSearchStudent(routing, {.stuId = "Z1"});
    addSearchStudent(routing, {.stuId = "Z2"});
    search("Zq");
    window->cmdEdit_Click();
    EXPECT_TRUE(desk.messages.sawText("Please select a student from the list to edit."));
    EXPECT_TRUE(opened.empty());
    // One student at a time: a second row selected replaces the first.
    selectRow(list()->findRow("Z2"));
    selectRow(list()->findRow("Z1"));
    EXPECT_EQ(list()->selectedCount(), 1);
    window->cmdEdit_Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], id);
    // While it is open, Edit and New only bring it forward.
    window->cmdEdit_Click();
    window->cmdNew_Click();
    EXPECT_EQ(opened.size(), 1u);
    window->studentWindow()->close();
    // No event loop runs in this test, so the deletion scheduled by close() is carried out here.
    // Without it the old window would still exist when New is clicked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->cmdNew_Click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], std::nullopt);
}

TEST_F(SearchWindow, TheRefreshKeepsItsPlaceAndClampsIt) {
    for (int i = 0; i < 5; ++i) {
        addSearchStudent(routing, {.stuId = QStringLiteral("Z%1").arg(i)});
    }
    search("Zq");
    selectRow(4);
    // The refresh runs the search again, yet the current row must stay where the user left it.
    window->refreshStudentList();
    EXPECT_EQ(list()->currentRow(), 4);
    routing.execute(db::Sql("DELETE FROM STUDENT WHERE STUID IN ('Z3', 'Z4')"));
    window->refreshStudentList();
    EXPECT_EQ(list()->rowCount(), 3);
    // Row 4 no longer exists once Z3 and Z4 are gone. With three rows left the position is clamped
    // to the last one, index 2.
    EXPECT_EQ(list()->currentRow(), 2);

    window->selectStudentNumber("Z1");
    EXPECT_EQ(list()->currentText(), "Z1");
}

TEST_F(SearchWindow, EachSaveOfTheFirstRowShowsInTheList) {
    // The student window refreshes the list after each save; a student it keeps open is saved again.
    const qint64 id = addSearchStudent(routing, {.stuId = "Z1"});
    search("Zq");
    selectRow(0);
    for (const char* code : {"OUT_DISTRICT", "WALKZONE"}) {
        // The change goes straight to the table, so only a refresh can bring it into the list. Two
        // rounds with different codes show that the second refresh works as well as the first.
        routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = ? WHERE INT_STUID = ?", {code, id}));
        window->refreshStudentList();
        EXPECT_TRUE(list()->rowCells(0).contains(QString::fromLatin1(code))) << code;
        EXPECT_EQ(list()->currentRow(), 0) << code;
    }
}

TEST_F(SearchWindow, WhileAMapRequestRunsTheActionsAreOff) {
    addSearchStudent(routing, {.stuId = "Z1"});
    search("Zq");
    window->setMapRequestRunning(true);
    for (const char* name : {"cmdSearch", "cmdReset", "cmdNew", "cmdEdit", "cmdGeocode", "cmdAssignStops",
                             "cmdDistSchool", "cmdExit", "PrintIt"}) {
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(find<QWidget>("studentTab")->isEnabled());
    // The list's Enter opens nothing meanwhile.
    selectRow(0);
    // Enter in the list reaches the window as this signal and passes by the disabled Edit button,
    // so the window itself has to ignore it while a request runs.
    Q_EMIT list()->rowActivated(0);
    EXPECT_TRUE(opened.empty());
    window->setMapRequestRunning(false);
    EXPECT_TRUE(resultButtonsOn());
    EXPECT_TRUE(button("cmdSearch")->isEnabled());
}

TEST_F(SearchWindow, ShowStudentsWithoutAMapSaysSo) {
    addSearchStudent(routing, {.stuId = "Z1"});
    search("Zq");
    // Both ways of showing students must end in the same single message when there is no map. The
    // last round leaves chkBndryTool ticked, which is why the boundary setup is expected further
    // down.
    for (const bool boundaryTool : {false, true}) {
        desk.messages.clear();
        check("chkBndryTool")->setTickedByCode(boundaryTool);
        window->cmdShowStudents_Click();
        // The handler returns before the outcome is known. qWaitFor keeps the event loop running
        // until the message arrives, for at most five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.messages.shown().empty(); }, 5000));
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown()[0].title, "Unable to find ArcView");
        EXPECT_EQ(desk.endedWith, -1);
    }
    // With a map, the whole kept search goes as the students layer.
    desk.startMap();
    window->cmdShowStudents_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.requests.size() == 4u; }, 5000));
    EXPECT_EQ(desk.requests.front().script, "ShowMap");
    bool boundary = false, layer = false;
    // Only ShowMap has a fixed place, at the front. The other scripts are looked for anywhere
    // among the four requests.
    for (const auto& r : desk.requests) {
        boundary = boundary || r.script == "Boundry.Setup";
        layer = layer || r.script == "Show.ShowPoints";
    }
    EXPECT_TRUE(boundary);
    EXPECT_TRUE(layer);
}

}  // namespace
}  // namespace zv::students

namespace zv::students {
namespace {

TEST_F(SearchWindow, TheStopButtonFillsTheStopOfThePickOnly) {
    check("chkRIDEKINDS")->setTickedByCode(true);
    auto* kinds = find<ui::MultiColumnList>("lstRidekind");
    kinds->setSelected(kinds->findRow("AM"), true);
    QString picked;
    auto pick = [&](bool choose) {
        // cmdSTOP_Click returns only when the modal stop window closes, so the steps inside that
        // window are queued beforehand. The timer fires in the modal window's own event loop, when
        // activeModalWidget() finds it.
        QTimer::singleShot(0, window.get(), [&, choose] {
            auto* stops = qobject_cast<runs::StopSearchWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(stops, nullptr);
            auto* found = stops->findChild<ui::MultiColumnList*>(QStringLiteral("lstStop"));
            // The trip type of the student search is chosen there already.
            auto* theirKinds = stops->findChild<ui::MultiColumnList*>(QStringLiteral("lstRidekind"));
            EXPECT_EQ(theirKinds->selectedCount(), 1);
            if (!choose) {
                stops->reject();
                return;
            }
            stops->cmdSearch_Click();
            ASSERT_GT(found->rowCount(), 0);
            found->setCurrentRow(0);
            found->setSelected(0, true);
            // The first column holds the stop ID, the very text that must appear in txtStopID
            // after cmdExit_Click. Leaving through reject() hands nothing over.
            picked = found->cell(0, 0);
            stops->cmdExit_Click();
        });
        window->cmdSTOP_Click();
    };
    pick(true);
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(find<QLineEdit>("txtStopID")->text(), picked);
    // Closed without a pick: the box keeps what the user typed; the earlier pick does not return.
    find<QLineEdit>("txtStopID")->setText("77");
    pick(false);
    EXPECT_EQ(find<QLineEdit>("txtStopID")->text(), "77");
}

}  // namespace
}  // namespace zv::students

namespace zv::students {
namespace {

TEST(SearchWindowUserFields, OnlyTheCaptionedFieldsShowAndSearch) {
    test::MapDesk desk;
    db::Connection& routing = desk.routing();
    // The captions must be stored before the window is built below, as they decide which user
    // fields it shows.
    routing.execute(db::Sql("UPDATE DISTRICT SET USERCAPT2 = 'Bus Pass', USERDTCAPT1 = 'Moved In'"));
    addSearchStudent(routing, {.stuId = "Z1", .userDate1 = "2025-09-02"});
    const qint64 other = addSearchStudent(routing, {.stuId = "Z2"});
    routing.execute(db::Sql("UPDATE STUDENT SET USER2 = 'GOLD' WHERE INT_STUID = ?", {other}));
    StudentSearchWindow window(desk.ctx, {});
    // isHidden() is used because this window is never shown: isVisible() would be false for every
    // control, while isHidden() tells which ones were hidden explicitly.
    auto visible = [&](const char* name) { return !window.findChild<QWidget*>(name)->isHidden(); };
    EXPECT_TRUE(visible("USERDEFINED"));
    EXPECT_TRUE(visible("USER2"));
    EXPECT_TRUE(visible("USERDT1"));
    for (const char* hidden : {"USER1", "USER3", "USER4", "USER5", "USERDT2", "lblUSERCAPT1"}) {
        EXPECT_FALSE(visible(hidden)) << hidden;
    }
    EXPECT_EQ(window.findChild<QLabel*>("lblUSERCAPT2")->text(), "Bus Pass");

    // A click of "Search by User Defined" fills the drop-downs anew each time.
    auto* chkUser = window.findChild<ui::CheckBox*>("chkUser");
    // Two clicks fill the drop-down twice. The single GOLD row afterwards shows that the old
    // entries are dropped before each fill.
    chkUser->click();
    chkUser->click();
    auto* user2 = window.findChild<ui::MultiColumnCombo*>("USER2");
    EXPECT_EQ(user2->findRow("GOLD", 0), 0);
    EXPECT_EQ(user2->rowCount(), 1);

    window.findChild<QLineEdit*>("txtLASTNAME")->setText("Zq");
    // Lower case "gold" must find the stored GOLD, so the comparison ignores case.
    user2->setText("gold");
    window.cmdSearch_Click();
    auto* list = window.findChild<ui::MultiColumnList*>("lstStudent");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cell(0, 0), "Z2");
    // Criteria are combined, and Z1 has the date but not GOLD, so USER2 is emptied before the date
    // is tried.
    user2->clearText();
    // The date is typed month first and must match the stored 2025-09-02.
    window.findChild<ui::MultiColumnCombo*>("USERDT1")->setText("9/2/2025");
    window.cmdSearch_Click();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cell(0, 0), "Z1");

    bool exited = false;
    // The window reports Exit through a signal, leaving the reaction to whoever is connected.
    QObject::connect(&window, &StudentSearchWindow::exitClicked, [&] { exited = true; });
    window.cmdExit_Click();
    EXPECT_TRUE(exited);
}

}  // namespace
}  // namespace zv::students
