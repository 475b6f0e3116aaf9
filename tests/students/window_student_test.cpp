// The student window on real widgets: its load, its lists and tab buttons, the map pick and the
// first half of OK (the checks and the student row).

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include "foundation/error_handler.h"
#include "platform/ui/multi_column_list.h"
#include "students/window/student_window_frame.h"
#include "tests/students/window_desk.h"

namespace zv::students {
namespace {

using test::StudentDesk;

ui::MultiColumnList* list(QWidget* w, const char* name) {
    return w->findChild<ui::MultiColumnList*>(QString::fromLatin1(name));
}

qint64 plainStudent(StudentDesk& desk) {
    // Every test edits its own student, so that what the demo holds does not matter.
    desk.routing().execute(db::Sql(
        "INSERT INTO STUDENT (STUID, FIRSTNAME, LASTNAME, GRADE, ADDR1, ZIP, ELIGIBILITY, PUPILSYNC_STATUS, "
        "ACTIVE) VALUES ('T-1', 'Ada', 'Byron', (SELECT MIN(GRADE) FROM GRADE), '1 Main St', '12345', "
        "'ELIGIBLE', "
        "'C', 1)"));
    const qint64 id = desk.routing().lastInsertId();
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ZIP) VALUES (?, 1, "
                "'ELIGIBLE', '1 Main St', "
                "'12345')",
                {id}));
    return id;
}

qint64 stopWithCount(StudentDesk& desk, const QString& ridekind, int students) {
    desk.routing().execute(
        db::Sql("INSERT INTO STOP (STOPID, DESCRIPTION, ADDR1, STOPTYPE) VALUES ('TS1', 'Corner', "
                "'2 Elm St', 'REGULAR')"));
    const qint64 id = desk.routing().lastInsertId();
    desk.routing().execute(
        db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, NUM_STUDENTS) VALUES (?, ?, ?)",
                {id, ridekind, students}));
    return id;
}

TEST(StudentWindowLoad, ANewStudentStartsEligibleActiveAndWithoutListButtons) {
    StudentDesk desk;
    desk.newStudent([&](StudentWindow& w) {
        EXPECT_EQ(desk.text(&w, "cmbELIGIBILITY"), "ELIGIBLE");
        EXPECT_TRUE(desk.ticked(&w, "chkACTIVE"));
        EXPECT_TRUE(desk.ticked(&w, "chkPUPILSYNCSTATUS"));
        EXPECT_TRUE(w.isNew());
        EXPECT_EQ(w.activeAtLoad(), 100);
        for (const char* button :
             {"cmdAddAddress", "cmdAddContact", "cmdAddStop", "cmdEligibility", "cmdGeocode", "cmdShow"}) {
            EXPECT_FALSE(desk.enabled(&w, button)) << button;
        }
        EXPECT_EQ(list(&w, "lstSTU_ADDR_RIDEKIND")->rowCount(), 0);
        // Edit on the Stops tab and Remove < before the first save only say that nothing is selected.
        desk.click(&w, "cmdDeleteSpecNeeds");
        EXPECT_TRUE(desk.messages.sawText("Please select a specialneed to delete."));
        w.cmdEditStop_Click();
        EXPECT_TRUE(desk.messages.sawText("Please select an entry in the list before attempting to edit."));
        EXPECT_FALSE(desk.enabled(&w, "cmdAddSpecNeeds"));
        desk.click(&w, "chkSPECIAL_NEEDS");
        desk.click(&w, "cmdAddSpecNeeds");
        EXPECT_TRUE(desk.messages.sawText("Sorry, this student is not saved."));
        // Update of the distance is no silent button: an unsaved student is not on the map.
        QGuiApplication::clipboard()->setText(QStringLiteral("12 Elm St|1234.5|987.25|"));
        desk.click(&w, "Clip");
        desk.click(&w, "cmdUpdate");
        ASSERT_FALSE(desk.messages.shown().empty());
        EXPECT_EQ(desk.messages.shown().back().title, "Student Not Geocoded");
    });
    EXPECT_EQ(desk.endedWith, -1);
}

TEST(StudentWindowLoad, AnExistingStudentShowsItsRowAndLists) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    desk.routing().execute(
        db::Sql("UPDATE DISTRICT SET USERCAPT2 = 'Locker', USERDTCAPT1 = 'Enrolled', "
                "USERCAPT3 = '<img width=\"3000\" height=\"3000\">Pass'"));
    desk.routing().execute(
        db::Sql("UPDATE STUDENT SET USER1 = 'hidden', USER2 = 'L-7' WHERE INT_STUID = ?", {id}));
    desk.routing().execute(db::Sql("INSERT INTO CONTACTS (LASTNAME) VALUES ('Aunt')"));
    desk.routing().execute(db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID) VALUES (?, ?)",
                                   {id, desk.routing().lastInsertId()}));
    StudentWindow* w = desk.edit(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(desk.text(w, "txtSTUID"), "T-1");
    EXPECT_EQ(desk.text(w, "txtPUPILSYNC_STATUS"), "Changed");
    EXPECT_EQ(desk.text(w, "BIRTHDATE"), "") << "no birth date shows empty, never 0";
    EXPECT_EQ(desk.text(w, "txtSchoolname"), "");
    EXPECT_FALSE(w->addrChanged()) << "filling the address line is no change";
    EXPECT_FALSE(desk.ticked(w, "chkGEOCODED"));
    EXPECT_FALSE(desk.enabled(w, "cmdShow")) << "not on the map";
    EXPECT_TRUE(desk.enabled(w, "cmdAddStop"));
    EXPECT_EQ(w->activeAtLoad(), 1);
    // The user fields that the district names show; the others stay hidden.
    EXPECT_TRUE(w->findChild<QLineEdit*>("USER1")->isHidden());
    EXPECT_FALSE(w->findChild<QLineEdit*>("USER2")->isHidden());
    // The caption as the district keeps it (the window gives it its mnemonic).
    EXPECT_EQ(w->findChild<QLabel*>("lblUSERCAPT2")->text().remove(u'&'), "Locker");
    // A caption is text: a picture tag in it is shown, never read (a picture of /dev/zero would read for
    // ever).
    const auto* tagged = w->findChild<QLabel*>("lblUSERCAPT3");
    EXPECT_EQ(tagged->textFormat(), Qt::PlainText);
    EXPECT_EQ(desk.text(w, "USER2"), "L-7");
    EXPECT_FALSE(w->findChild<QLineEdit*>("USERDT1")->isHidden());
    EXPECT_FALSE(w->findChild<QWidget*>("USERDEFINED")->isHidden());
    // Contacts: six columns, a missing name one blank, the key last and out of sight.
    ui::MultiColumnList* contacts = list(w, "lstSTU_CONTACTS");
    ASSERT_EQ(contacts->columnCount(), 6);
    EXPECT_TRUE(contacts->isColumnHidden(5));
    ASSERT_EQ(contacts->rowCount(), 1);
    EXPECT_EQ(contacts->cell(0, 0), " ");
    EXPECT_EQ(contacts->cell(0, 1), "Aunt");
    // No trips: the headings only, and Edit is off.
    ui::MultiColumnList* trips = list(w, "lstSTU_ADDR_RIDEKIND");
    EXPECT_EQ(trips->columnCount(), 11);
    EXPECT_EQ(trips->rowCount(), 0);
    EXPECT_FALSE(desk.enabled(w, "cmdEditStop"));

    // A student with a located ELIGIBLE address shows it, and Show Student is on.
    desk.routing().execute(db::Sql("UPDATE STU_ADDR SET XPOS = 1, YPOS = 2 WHERE INT_STUID = ?", {id}));
    w->close();
    QApplication::processEvents();
    w = desk.edit(id);
    EXPECT_TRUE(desk.ticked(w, "chkGEOCODED"));
    EXPECT_TRUE(desk.enabled(w, "cmdShow"));
}

TEST(StudentWindowLoad, AStudentThatIsGoneOpensNoWindow) {
    StudentDesk desk;
    EXPECT_EQ(desk.edit(999999), nullptr);
    EXPECT_TRUE(desk.messages.sawText("no longer there"));
}

// A trip without a stop goes without a question; one with a stop asks, and Yes lowers the count
// once; a trip that vanished meanwhile only reloads the list.
TEST(StudentWindowStops, DeletingATripKeepsItsStopCount) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    const qint64 stop = stopWithCount(desk, "AM", 4);
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES "
                "(?, 1, 'AM', ?), (?, 1, 'PM', NULL), (?, 1, 'MID', NULL)",
                {id, stop, id, id}));
    StudentWindow* w = desk.edit(id);
    ui::MultiColumnList* trips = list(w, "lstSTU_ADDR_RIDEKIND");
    ASSERT_EQ(trips->rowCount(), 3);
    const int am = trips->findRow("AM", 0);
    EXPECT_EQ(trips->cell(am, 1), "TS1");
    EXPECT_EQ(trips->cell(am, 4), "0") << "no time at the stop shows 0";
    EXPECT_EQ(trips->cell(am, 5), " ") << "a stop on no run shows one blank";
    EXPECT_EQ(trips->cell(trips->findRow("PM", 0), 1), " ");
    EXPECT_TRUE(desk.enabled(w, "cmdEditStop"));
    const auto numStudents = [&] {
        return desk.count("SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {stop});
    };

    desk.selectRow(w, "lstSTU_ADDR_RIDEKIND", am);
    desk.messages.answer(sys::Answer::No);
    desk.click(w, "cmdDeleteStop");
    EXPECT_EQ(trips->rowCount(), 3);
    EXPECT_EQ(numStudents(), 4);

    desk.selectRow(w, "lstSTU_ADDR_RIDEKIND", am);
    desk.messages.answer(sys::Answer::Yes);
    desk.click(w, "cmdDeleteStop");
    EXPECT_EQ(trips->rowCount(), 2);
    EXPECT_EQ(numStudents(), 3);

    desk.messages.clear();
    desk.selectRow(w, "lstSTU_ADDR_RIDEKIND", trips->findRow("PM", 0));
    desk.click(w, "cmdDeleteStop");
    EXPECT_TRUE(desk.messages.shown().empty()) << "no stop, no question";
    EXPECT_EQ(trips->rowCount(), 1);

    desk.routing().execute(db::Sql("DELETE FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {id}));
    desk.selectRow(w, "lstSTU_ADDR_RIDEKIND", 0);
    desk.click(w, "cmdDeleteStop");
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_EQ(trips->rowCount(), 0);
    EXPECT_FALSE(desk.enabled(w, "cmdEditStop"));

    desk.click(w, "cmdDeleteStop");
    EXPECT_TRUE(desk.messages.sawText("Please select a row to delete"));
    EXPECT_EQ(desk.endedWith, -1);
}

TEST(StudentWindowTabs, ContactsAndSpecialNeedsChangeOnlyWhatIsAsked) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    desk.routing().execute(db::Sql("INSERT INTO CONTACTS (LASTNAME) VALUES ('Shared')"));
    const qint64 contact = desk.routing().lastInsertId();
    desk.routing().execute(db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID) VALUES (?, ?), (1, ?)",
                                   {id, contact, contact}));
    const QString code = desk.value("SELECT MIN(CAREFLAG_CODE) FROM CAREFLAG WHERE ACTIVE <> 0").toString();
    ASSERT_FALSE(code.isEmpty());
    StudentWindow* w = desk.edit(id);

    desk.selectRow(w, "lstSTU_CONTACTS", 0);
    desk.click(w, "cmdDeleteContact");
    EXPECT_EQ(list(w, "lstSTU_CONTACTS")->rowCount(), 0);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM CONTACTS WHERE CONTACTID = ?", {contact}), 1)
        << "another student still links to it";

    // Special needs: the box enables Add >; a code is held once; while codes are listed the box stays.
    desk.click(w, "chkSPECIAL_NEEDS");
    ASSERT_TRUE(desk.enabled(w, "cmdAddSpecNeeds"));
    ui::MultiColumnList* district = list(w, "lstCAREFLAG");
    const int row = district->findRow(code, 0);
    ASSERT_GE(row, 0);
    for (int i = 0; i < 2; ++i) {
        desk.selectRow(w, "lstCAREFLAG", row);
        desk.click(w, "cmdAddSpecNeeds");
    }
    EXPECT_EQ(list(w, "lstSTU_CAREFLAG")->rowCount(), 1);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STU_CAREFLAG WHERE INT_STUID = ?", {id}), 1);
    EXPECT_FALSE(desk.enabled(w, "chkSPECIAL_NEEDS"));
    desk.selectRow(w, "lstSTU_CAREFLAG", 0);
    desk.click(w, "cmdDeleteSpecNeeds");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STU_CAREFLAG WHERE INT_STUID = ?", {id}), 0);
    EXPECT_TRUE(desk.enabled(w, "chkSPECIAL_NEEDS"));
    EXPECT_EQ(desk.endedWith, -1);
}

// Only a text of an address and two numbers, each followed by a bar, is a pick; typing the address
// by hand afterwards forgets the pick's position.
TEST(StudentWindowMapPick, OnlyARealPickChangesTheAddress) {
    StudentDesk desk;
    StudentWindow* w = desk.edit(plainStudent(desk));
    for (const char* text :
         {"no bars at all", "12 Elm St|1.5|", "12 Elm St||2.5|", "12 Elm St|east|2.5|", ""}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        desk.click(w, "Clip");
        EXPECT_EQ(desk.text(w, "txtADDR1"), "1 Main St") << text;
        EXPECT_FALSE(desk.ticked(w, "chkGEOCODED")) << text;
        EXPECT_FALSE(w->pick()) << text;
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("12 Elm St|1234.5|987.25|extra|"));
    desk.click(w, "Clip");
    EXPECT_EQ(desk.text(w, "txtADDR1"), "12 Elm St");
    ASSERT_TRUE(w->pick());
    EXPECT_DOUBLE_EQ(w->pick()->x, 1234.5);
    EXPECT_TRUE(desk.ticked(w, "chkGEOCODED"));
    EXPECT_TRUE(w->addrChanged());
    EXPECT_FALSE(desk.enabled(w, "cmdGeocode"));

    desk.type(w, "txtADDR1", "14 Elm St");
    EXPECT_FALSE(w->pick()) << "a typed address is another address";
}

// The address tab refuses, in this order, an address with trips, the ELIGIBLE and the DOWNLOAD
// address; any other asks first.
TEST(StudentWindowTabs, TheAddressTabDeletesOnlyAFurtherAddress) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1) VALUES (?, 2, "
                "'DOWNLOAD', '5 Old Rd'), (?, 3, 'SITTER', '6 Care Ln'), (?, 4, 'SITTER', '7 Trip Rd')",
                {id, id, id}));
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) VALUES (?, 4, 'AM')", {id}));
    StudentWindow* w = desk.edit(id);
    ui::MultiColumnList* addresses = list(w, "lstSTU_ADDR");
    ASSERT_EQ(addresses->rowCount(), 4);
    const struct {
        const char* addr;
        const char* message;
    } refusals[] = {{"7 Trip Rd", "unable to delete this address with associated trip types"},
                    {"1 Main St", "you can not delete the 'ELIGIBLE' address"},
                    {"5 Old Rd", "you can not delete the 'DOWNLOAD' address"}};
    for (const auto& r : refusals) {
        desk.messages.clear();
        desk.selectRow(w, "lstSTU_ADDR", addresses->findRow(r.addr, 0));
        desk.click(w, "cmdDeleteAddress");
        EXPECT_TRUE(desk.messages.sawText(r.message)) << r.addr;
    }
    EXPECT_EQ(addresses->rowCount(), 4);
    desk.messages.clear();
    desk.selectRow(w, "lstSTU_ADDR", addresses->findRow("6 Care Ln", 0));
    desk.messages.answer(sys::Answer::No);
    desk.click(w, "cmdDeleteAddress");
    EXPECT_TRUE(desk.messages.sawText("Are you sure you would like to delete this SITTER address?"));
    EXPECT_EQ(addresses->rowCount(), 4);
    desk.selectRow(w, "lstSTU_ADDR", addresses->findRow("6 Care Ln", 0));
    desk.click(w, "cmdDeleteAddress");
    EXPECT_EQ(addresses->rowCount(), 3);
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STU_ADDR WHERE INT_STUID = ?", {id}), 3);
}

// Buttons that need an eligible student or the map say so, and change nothing.
TEST(StudentWindowTabs, TheButtonsTellWhatStopsThem) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    desk.routing().execute(
        db::Sql("UPDATE STUDENT SET ELIGIBILITY = 'NO_SUCH_CODE' WHERE INT_STUID = ?", {id}));
    desk.routing().execute(db::Sql("UPDATE STU_ADDR SET XPOS = 1, YPOS = 2 WHERE INT_STUID = ?", {id}));
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) VALUES (?, 1, 'AM')", {id}));
    StudentWindow* w = desk.edit(id);
    desk.selectRow(w, "lstSTU_ADDR_RIDEKIND", 0);
    desk.click(w, "cmdEditStop");
    EXPECT_TRUE(desk.messages.sawText("Sorry, student must be eligible for transportation to add a stop."));
    // A code that has no ELIGIBILITY row may not be updated by the check.
    desk.click(w, "cmdEligibility");
    ASSERT_FALSE(desk.messages.shown().empty());
    EXPECT_EQ(desk.messages.shown().back().title, "ELIGIBILITY NOT UPDATEABLE");
    EXPECT_EQ(desk.value("SELECT ELIGIBILITY FROM STUDENT WHERE INT_STUID = ?", {id}).toString(),
              "NO_SUCH_CODE");
    // Without the map, Show Student says so and the program goes on.
    desk.click(w, "cmdShow");
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.messages.sawText("ArcView is not open."); }, 5000));
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(desk.endedWith, -1);

    // A second Edit or New while the window is open brings it forward and loads nothing.
    EXPECT_EQ(desk.edit(plainStudent(desk)), w);
    EXPECT_EQ(w->intStuId(), id);
}

// An error under a double-click on the trip list is reported under the list's own name, not Edit's.
TEST(StudentWindowTabs, ATripListDoubleClickReportsItsErrorUnderItsOwnName) {
    StudentDesk desk;
    desk.ctx.errorHandlingOn = true;
    SetErrorHandling(desk.ctx);
    const qint64 id = plainStudent(desk);
    desk.routing().execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) VALUES (?, 1, 'AM')", {id}));
    StudentWindow* w = desk.edit(id);
    ASSERT_NE(w, nullptr);
    desk.selectRow(w, "lstSTU_ADDR_RIDEKIND", 0);
    desk.routing().execute(db::Sql("ALTER TABLE STUDENT RENAME TO STUDENT_AWAY"));
    Q_EMIT list(w, "lstSTU_ADDR_RIDEKIND")->rowDoubleClicked(0);
    EXPECT_TRUE(desk.messages.sawText("lstSTU_ADDR_RIDEKIND_DblClick of Module: frmStudent."));
    EXPECT_EQ(desk.endedWith, 1);
}

// At the window's own size the trip list shows its run, route and bus without scrolling.
TEST(StudentWindowStops, TheTripsRunRouteAndBusAreInSight) {
    StudentDesk desk;
    StudentWindow* w = desk.edit(plainStudent(desk));
    ASSERT_NE(w, nullptr);
    w->show();
    ui::MultiColumnList* trips = list(w, "lstSTU_ADDR_RIDEKIND");
    w->findChild<QTabWidget*>()->setCurrentWidget(trips->parentWidget());
    QApplication::processEvents();
    const int busColumn = 7;
    ASSERT_EQ(trips->model()->headerData(busColumn, Qt::Horizontal).toString(), "BUS #");
    EXPECT_LE(trips->header()->sectionPosition(busColumn) + trips->header()->sectionSize(busColumn),
              trips->viewport()->width());
}

// On every tab, the buttons in sight are each reached by their own key.
TEST(StudentWindowTabs, TheButtonsInSightHaveDistinctAccelerators) {
    StudentDesk desk;
    StudentWindow* w = desk.edit(plainStudent(desk));
    ASSERT_NE(w, nullptr);
    w->show();
    auto* tabs = w->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        QSet<QString> keys;
        for (const QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisible()) {
                continue;
            }
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            EXPECT_FALSE(key.isEmpty()) << b->objectName().toStdString();
            EXPECT_FALSE(keys.contains(key.toString())) << b->objectName().toStdString();
            keys.insert(key.toString());
        }
    }
}

// A refused check keeps the window and writes nothing; a number in use is refused.
TEST(StudentWindowSave, TheChecksRefuseAndFocusTheirBox) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    const QString other =
        desk.value("SELECT STUID FROM STUDENT WHERE INT_STUID <> ? LIMIT 1", {id}).toString();
    StudentWindow* w = desk.edit(id);
    w->show();
    const QString before = desk.value("SELECT CHANGEDDT FROM STUDENT WHERE INT_STUID = ?", {id}).toString();

    desk.type(w, "BIRTHDATE", "13/45/2020");
    desk.click(w, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("Please enter a valid date"));
    EXPECT_EQ(w->focusWidget(), w->findChild<QWidget*>("BIRTHDATE"));
    desk.type(w, "BIRTHDATE", "");

    desk.type(w, "txtSTUID", other);
    desk.click(w, "cmdOK");
    EXPECT_TRUE(desk.messages.sawText("the student number you entered is not unique"));
    EXPECT_EQ(desk.value("SELECT CHANGEDDT FROM STUDENT WHERE INT_STUID = ?", {id}).toString(), before);
    EXPECT_EQ(desk.text(w, "txtSTUID"), other) << "the typing stays";
    EXPECT_FALSE(w->busy());
}

// Untick Active, OK, tick it again, OK: the student is active again, and each change is stamped.
TEST(StudentWindowSave, ActiveFollowsEverySave) {
    StudentDesk desk;
    desk.setMapSwitch("N");
    const qint64 id = plainStudent(desk);
    StudentWindow* w = desk.edit(id);
    const auto active = [&] { return desk.count("SELECT ACTIVE FROM STUDENT WHERE INT_STUID = ?", {id}); };
    desk.click(w, "chkACTIVE");
    desk.click(w, "cmdOK");
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(w->activeAtLoad(), 0);
    desk.click(w, "chkACTIVE");
    desk.click(w, "cmdOK");
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(w->findChild<QLabel*>("lblStatus")->text(), "Student has been saved.");
    EXPECT_EQ(desk.search.refreshed, 2);
    EXPECT_EQ(desk.endedWith, -1);
}

// A database error in OK is reported and rolled back; the window stays with what was typed.
TEST(StudentWindowSave, ADatabaseErrorKeepsTheWindowAndTheTyping) {
    StudentDesk desk;
    const qint64 id = plainStudent(desk);
    StudentWindow* w = desk.edit(id);
    desk.routing().execute(
        db::Sql("CREATE TRIGGER refuse_student BEFORE UPDATE ON STUDENT BEGIN SELECT RAISE(ABORT, 'row is "
                "locked'); END"));
    desk.type(w, "txtLASTNAME", "Lovelace");
    desk.click(w, "cmdOK");
    EXPECT_EQ(desk.endedWith, -1) << "the program goes on";
    EXPECT_TRUE(desk.messages.sawText("row is locked"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(desk.text(w, "txtLASTNAME"), "Lovelace");
    EXPECT_EQ(desk.value("SELECT LASTNAME FROM STUDENT WHERE INT_STUID = ?", {id}).toString(), "Byron");
    EXPECT_EQ(desk.routing().transactionDepth(), 0);
}

// While the save runs, its questions find the map buttons off, as every other action is.
TEST(StudentWindowSave, TheMapButtonsWaitForTheSave) {
    class ButtonsAtEachQuestion final : public sys::MessageSink {
    public:
        explicit ButtonsAtEachQuestion(QWidget* w) : m_window(w), m_previous(sys::setMessageSink(this)) {}
        ~ButtonsAtEachQuestion() override { sys::setMessageSink(m_previous); }
        sys::Answer show(const sys::Message& message) override {
            for (const char* name : {"cmdGeocode", "cmdEligibility", "cmdShow", "cmdOK"}) {
                if (m_window->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) {
                    live << message.title + u':' + QString::fromLatin1(name);
                }
            }
            ++questions;
            return sys::Answer::No;
        }
        QStringList live;
        int questions = 0;

    private:
        QWidget* m_window;
        sys::MessageSink* m_previous;
    };
    StudentDesk desk;
    desk.setMapSwitch("P");
    const qint64 id = plainStudent(desk);
    desk.routing().execute(db::Sql("UPDATE STU_ADDR SET XPOS = 1, YPOS = 2 WHERE INT_STUID = ?", {id}));
    StudentWindow* w = desk.edit(id);
    desk.type(w, "txtADDR1", "3 Main St");
    {
        ButtonsAtEachQuestion answers(w);
        desk.click(w, "cmdOK");
        EXPECT_GT(answers.questions, 0);
        EXPECT_EQ(answers.live, QStringList());
    }
    EXPECT_FALSE(w->busy());
    EXPECT_TRUE(desk.enabled(w, "cmdOK"));
    EXPECT_EQ(desk.endedWith, -1);
}

}  // namespace
}  // namespace zv::students
