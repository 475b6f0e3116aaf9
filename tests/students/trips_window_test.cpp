// The student trip window on the demo district: the stop check, the save with its counts and run
// check, Remove Stop, new trips, and the automatic and manual assignment.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "foundation/lookups/loaders.h"
#include "platform/ui/check_box.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "students/trips/student_trip_window.h"
#include "tests/students/trips_fixture.h"

namespace zv::students {
namespace {

using test::studentOnWindow;

// Reads the student's trips from the database on each call, so a window opened after a save or a
// direct UPDATE starts from the row as it now stands. With no match the result is nullopt, which
// open() passes on as a new trip.
std::optional<StudentTripRow> rowOf(db::Connection& routing, qint64 stuId, qint64 addressId,
                                    const QString& kind) {
    for (const StudentTripRow& row : studentTripRows(routing, stuId)) {
        if (row.addressId == addressId && row.ridekind == kind) {
            return row;
        }
    }
    return std::nullopt;
}

// The windows are never shown or run as dialogs here. The tests set the controls by object name,
// call or signal the handlers, then read result(), stored() and the tables.
class TripWindow : public ::testing::Test {
protected:
    // A wrong name or widget type is reported with the name, but the null pointer still goes back
    // to the caller.
    template <class W>
    W* find(QWidget& window, const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A row opens that existing trip; nullopt opens the window for adding one.
    std::unique_ptr<StudentTripWindow> open(std::optional<StudentTripRow> row) {
        return std::make_unique<StudentTripWindow>(t.desk.ctx, studentOnWindow(routing, stu), row);
    }
    std::unique_ptr<StudentTripWindow> openTrip(const QString& kind) {
        return open(rowOf(routing, stu, 1, kind));
    }
    // A stop of the student's school that serves AM and is not the trip's.
    qint64 otherAmStop(qint64 besides) {
        // MIN over no rows is NULL, which toLongLong() turns into 0, so a result of 0 means that
        // no such stop exists.
        return routing
            .scalar(db::Sql(
                "SELECT MIN(STOP.INT_STOPID) FROM STOP INNER JOIN STOP_RIDEKIND AS SR ON SR.INT_STOPID = "
                "STOP.INT_STOPID WHERE SR.RIDEKIND = 'AM' AND STOP.STOPTYPE = 'REGULAR' AND STOP.SCHOOL = "
                "? AND STOP.INT_STOPID <> ?",
                {t.schoolOf(stu), besides}))
            .toLongLong();
    }
    // setText() does not emit editingFinished, so the lost-focus handler is called by hand. The
    // check uses the trip type chosen at that moment, so on a new trip the type has to be set
    // first.
    void typeStop(StudentTripWindow& w, const QString& stop) {
        find<QLineEdit>(w, "txtSTOPID")->setText(stop);
        w.txtStopID_LostFocus();
    }

    // Must stay the first member: routing refers into it and stu is asked from it, and members are
    // initialised in the order of their declaration.
    test::TripsOnTheMap t;
    db::Connection& routing = t.routing;
    qint64 stu = t.rider();
};

TEST_F(TripWindow, OkMovesTheTripAndItsCountsAndStoresTheEdits) {
    const qint64 from = t.stopOf({stu, 1, "AM"});
    const qint64 to = otherAmStop(from);
    const int fromCount = t.countAt(from, "AM");
    const int toCount = t.countAt(to, "AM");
    // Gives the AM rows a different user and no date, so that the values read after the save can
    // only come from the save.
    routing.execute(
        db::Sql("UPDATE STOP_RIDEKIND SET CHANGEDBY = 'DEMO', CHANGEDDT = NULL WHERE RIDEKIND = 'AM'"));
    auto w = openTrip("AM");
    ASSERT_TRUE(w->loaded());
    EXPECT_EQ(find<QLineEdit>(*w, "txtSTOPID")->text(), QString::number(from));
    // An existing trip keeps its type, since the type is part of the key under which its row is
    // stored.
    EXPECT_FALSE(find<ui::MultiColumnCombo>(*w, "lstRidekind")->isEnabled());
    EXPECT_EQ(find<QPlainTextEdit>(*w, "txtCOMMENT")->toPlainText(), " ");  // a Null comment shows one blank

    // Passing through the stop box changes nothing; a stop typed by hand closes the trip to updates.
    auto* box = find<QLineEdit>(*w, "txtSTOPID");
    // The signal is emitted here, unlike in typeStop(), so the connection from the box to its
    // handler is tested as well.
    Q_EMIT box->editingFinished();
    EXPECT_TRUE(find<ui::CheckBox>(*w, "chkUpdate_Stop")->isTicked());
    box->setText(QString::number(to));
    Q_EMIT box->editingFinished();
    EXPECT_TRUE(t.desk.messages.shown().empty());
    EXPECT_FALSE(find<ui::CheckBox>(*w, "chkUpdate_Stop")->isTicked());
    find<ui::CheckBox>(*w, "chkFriday")->setChecked(false);
    find<QPlainTextEdit>(*w, "txtCOMMENT")->setPlainText("Gate code 12");
    find<ui::DateEdit>(*w, "EndDt")->setDate(QDate(2026, 6, 12));
    w->cmdOK_Click();
    EXPECT_TRUE(w->stored());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), to);
    // The old stop loses one and the new one gains one: with 12 and 4 before, 11 and 5 after.
    EXPECT_EQ(t.countAt(from, "AM"), fromCount - 1);
    EXPECT_EQ(t.countAt(to, "AM"), toCount + 1);
    EXPECT_EQ(t.countDrift(), QStringList());
    // Both counts are the user's changes.
    for (const qint64 stop : {from, to}) {
        const auto counted = routing.firstRow(
            db::Sql("SELECT CHANGEDBY, CHANGEDDT FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = 'AM'",
                    {stop}));
        EXPECT_EQ(counted->text("CHANGEDBY"), "USER") << stop;
        EXPECT_FALSE(counted->isNull("CHANGEDDT")) << stop;
    }
    const auto row = routing.firstRow(db::Sql(
        "SELECT * FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = 1 AND RIDEKIND = 'AM'", {stu}));
    // Nobody touched this tick box: it was cleared when the typed stop was accepted, and OK stored
    // it with the other edits.
    EXPECT_EQ(row->integer("UPDATE_STOP"), 0);
    EXPECT_EQ(row->integer("FRIDAY"), 0);
    // Monday was left alone and keeps its 1, which shows that the 0 for Friday comes from the
    // edit.
    EXPECT_EQ(row->integer("MONDAY"), 1);
    EXPECT_EQ(row->text("COMMENT"), "Gate code 12");
    EXPECT_EQ(row->text("ENDDT"), "2026-06-12");
    EXPECT_TRUE(row->isNull("STARTDT"));  // a date box not changed is not written

    // Unchanged, OK changes no count.
    auto again = openTrip("AM");
    again->cmdOK_Click();
    EXPECT_EQ(t.countAt(to, "AM"), toCount + 1);
    EXPECT_EQ(t.countDrift(), QStringList());
}

TEST_F(TripWindow, ARefusedStopIsNeverStored) {
    const qint64 from = t.stopOf({stu, 1, "AM"});
    const QStringList before = t.allTrips();
    // With the switch at 1 a stop of another school is refused; the end of the test turns it to 0
    // and types the same stop again.
    routing.execute(db::Sql("UPDATE DISTRICT SET SCHOOLINSTOPASSIGN = 1"));
    // Takes STOPID, the text a user types, and not the INT_STOPID under which a trip stores its
    // stop.
    const QString elsewhere =
        routing
            .scalar(
                db::Sql("SELECT MIN(STOP.STOPID) FROM STOP INNER JOIN STOP_RIDEKIND AS SR ON SR.INT_STOPID = "
                        "STOP.INT_STOPID WHERE SR.RIDEKIND = 'AM' AND STOP.SCHOOL <> ?",
                        {t.schoolOf(stu)}))
            .toString();
    // The stop belongs to the right school, so it passes the school check and is refused for its
    // trip type alone.
    routing.execute(
        db::Sql("INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE, SCHOOL) VALUES (90001, '90001', "
                "'REGULAR', ?)",
                {t.schoolOf(stu)}));  // serves no trip type
    struct Case {
        QString typed;
        QString title;
        bool boxEmptied;
    };
    // One case for each refusal: an unknown stop, a stop of another school, and a stop that does
    // not serve the trip type. In the last case the window also empties the box, which changes
    // what OK does next.
    const Case cases[] = {
        {"NO SUCH STOP", "Invalid Stop ID", false},
        {elsewhere, "Not a " + t.schoolOf(stu) + " Stop", false},
        {"90001", "Not a AM Stop", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Starts the message list afresh, so the totals of one and two below belong to this case.
        t.desk.messages.clear();
        auto w = openTrip("AM");
        typeStop(*w, c.typed);
        ASSERT_EQ(t.desk.messages.shown().size(), 1u);
        EXPECT_EQ(t.desk.messages.shown()[0].title, c.title);
        EXPECT_EQ(find<QLineEdit>(*w, "txtSTOPID")->text().isEmpty(), c.boxEmptied);
        w->cmdOK_Click();
        if (c.boxEmptied) {
            // The box is empty: OK stores the trip without a stop.
            EXPECT_TRUE(w->stored());
            EXPECT_EQ(t.stopOf({stu, 1, "AM"}), 0);
            // Puts the trip back on its stop, so that the steps after the loop again start from a
            // trip that has one.
            setTripStop(routing, {stu, 1, "AM"}, from, "2025-09-01 07:00:00");
        } else {
            // OK says it again and stores nothing; the window stays open.
            EXPECT_EQ(t.desk.messages.shown().size(), 2u);
            EXPECT_FALSE(w->stored());
            EXPECT_EQ(t.allTrips(), before);
        }
    }
    EXPECT_EQ(t.countDrift(), QStringList());

    // The switch is read by the check itself: off, the other school's stop is taken.
    routing.execute(db::Sql("UPDATE DISTRICT SET SCHOOLINSTOPASSIGN = 0"));
    t.desk.messages.clear();
    auto w = openTrip("AM");
    typeStop(*w, elsewhere);
    EXPECT_TRUE(t.desk.messages.shown().empty());
    w->cmdOK_Click();
    // The trip holds INT_STOPID while the box was given STOPID, so this comparison relies on the
    // two being the same number for this stop.
    EXPECT_EQ(QString::number(t.stopOf({stu, 1, "AM"})), elsewhere);
    EXPECT_EQ(t.countDrift(), QStringList());
}

TEST_F(TripWindow, RemoveStopTakesTheTripOffItsStopAndKeepsTheEdits) {
    const qint64 from = t.stopOf({stu, 1, "PM"});
    const int count = t.countAt(from, "PM");
    auto w = openTrip("PM");
    // Edited before Remove Stop is pressed, to show that the button saves the whole window and not
    // just the missing stop.
    find<ui::CheckBox>(*w, "chkMonday")->setChecked(false);
    find<QPushButton>(*w, "cmdRemove")->click();
    EXPECT_TRUE(w->stored());
    EXPECT_EQ(t.stopOf({stu, 1, "PM"}), 0);
    EXPECT_EQ(t.countAt(from, "PM"), count - 1);
    EXPECT_EQ(routing
                  .scalar(db::Sql(
                      "SELECT MONDAY FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND RIDEKIND = 'PM'", {stu}))
                  .toInt(),
              0);
    EXPECT_EQ(t.countDrift(), QStringList());
}

TEST_F(TripWindow, ANewTripIsAddedOnceWithItsStopOrOfferedTheAssignment) {
    // A second address without trips, so that an AM trip there is new while one at address 1 is a
    // duplicate. Its position of 0, 0 counts as not on the map, which the last part of the test
    // needs.
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, XPOS, YPOS) VALUES (?, "
                "2, 'SITTER', '9 Elm St', 0, 0)",
                {stu}));
    const qint64 stop = t.stopOf({stu, 1, "AM"});
    const int count = t.countAt(stop, "AM");
    {
        auto w = open(std::nullopt);
        // isVisible() would be false for any child of a window that was never shown; isVisibleTo()
        // tells whether the button itself is hidden.
        EXPECT_FALSE(find<QPushButton>(*w, "cmdAutoAssignStop")->isVisibleTo(w.get()));
        // OK looks at the trip type, then the address, then for a duplicate. Each step below fills
        // in one more value, so each new title shows that the check before it was passed.
        w->cmdOK_Click();  // nothing chosen
        ASSERT_EQ(t.desk.messages.shown().size(), 1u);
        EXPECT_EQ(t.desk.messages.shown()[0].title, "No Trip Type Selected");
        auto* kinds = find<ui::MultiColumnCombo>(*w, "lstRidekind");
        kinds->setCurrentIndex(kinds->findRow("AM"));
        w->cmdOK_Click();
        EXPECT_EQ(t.desk.messages.shown().back().title, "No Address Selected");
        auto* addresses = find<ui::MultiColumnCombo>(*w, "cmbGEOSTU_ADDR");
        addresses->setCurrentIndex(0);  // address 1: the trip exists
        w->cmdOK_Click();
        EXPECT_EQ(t.desk.messages.shown().back().title, "Duplicate Entry");
        EXPECT_FALSE(w->stored());
        addresses->setCurrentIndex(1);
        // A stop checked for another trip type is checked again for the one chosen at OK.
        routing.execute(db::Sql("INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION) VALUES ('MID', 'Midday')"));
        kinds->setCurrentIndex(-1);
        // The list was filled before MID was inserted, so it is loaded again; otherwise
        // findRow("MID") would not find it.
        lookups::Load_lstRidekind(t.desk.ctx, *w);
        kinds->setCurrentIndex(kinds->findRow("AM"));
        typeStop(*w, QString::number(stop));
        // Changes the type after the stop was accepted for AM and without leaving the stop box
        // again, so the refusal has to come from the check at OK.
        kinds->setCurrentIndex(kinds->findRow("MID"));
        t.desk.messages.clear();
        w->cmdOK_Click();
        ASSERT_EQ(t.desk.messages.shown().size(), 1u);
        EXPECT_EQ(t.desk.messages.shown()[0].title, "Not a MID Stop");
        EXPECT_FALSE(w->stored());
        kinds->setCurrentIndex(kinds->findRow("AM"));
        // Typed once more now that the type is AM again, so the check runs against a type which
        // the stop serves.
        typeStop(*w, QString::number(stop));
        w->cmdOK_Click();
        EXPECT_TRUE(w->stored());
    }
    EXPECT_EQ(t.stopOf({stu, 2, "AM"}), stop);
    // OK was pressed several times in this window, but the one save that went through adds one
    // student.
    EXPECT_EQ(t.countAt(stop, "AM"), count + 1);

    // Without a stop it offers the assignment; the address is not on the map, so none is sent.
    t.desk.messages.clear();
    auto w = open(std::nullopt);
    auto* kinds = find<ui::MultiColumnCombo>(*w, "lstRidekind");
    kinds->setCurrentIndex(kinds->findRow("PM"));
    find<ui::MultiColumnCombo>(*w, "cmbGEOSTU_ADDR")->setCurrentIndex(1);
    // Cleared so that the stored flag can be compared below; this trip has no stop whose typing
    // would clear it.
    find<ui::CheckBox>(*w, "chkUpdate_Stop")->setChecked(false);
    w->cmdOK_Click();
    ASSERT_EQ(t.desk.messages.shown().size(), 2u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Assign Stop?");
    EXPECT_EQ(t.desk.messages.shown()[1].title, "Address Not On Map");
    EXPECT_EQ(t.stopOf({stu, 2, "PM"}), 0);
    EXPECT_EQ(
        routing
            .scalar(db::Sql("SELECT UPDATE_STOP FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = 2 "
                            "AND RIDEKIND = 'PM'",
                            {stu}))
            .toInt(),
        0);  // stored without a stop too
    EXPECT_EQ(t.countDrift(), QStringList());
}

TEST_F(TripWindow, TheRunIsCheckedAfterTheTripAndBothCountsAreStored) {
    routing.execute(db::Sql("UPDATE DISTRICT SET CHECKRUNNUMPASS = 1"));
    const qint64 from = t.stopOf({stu, 1, "AM"});
    const QString run =
        routing
            .scalar(db::Sql("SELECT RUN FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = 'AM'", {from}))
            .toString();
    // Another stop on the same run, so a move between the two leaves the run's total as it was.
    const qint64 to =
        routing
            .scalar(db::Sql("SELECT MIN(INT_STOPID) FROM STOP_RIDEKIND WHERE RUN = ? AND RIDEKIND = "
                            "'AM' AND INT_STOPID <> ?",
                            {run, from}))
            .toLongLong();
    ASSERT_GT(to, 0);
    const int riders =
        routing.scalar(db::Sql("SELECT SUM(NUM_STUDENTS) FROM STOP_RIDEKIND WHERE RUN = ?", {run})).toInt();
    // Writes the same number into all three capacities and clears the overfill allowances, for
    // each fleet kind. The limit is then n whichever of them applies. The table is reached through
    // the Trip connection, not routing.
    auto seats = [&](int n) {
        t.desk.ctx.connection(Database::Trip)
            .execute(db::Sql(
                "UPDATE FLEETKIND SET HIGH = ?, MEDIUM = ?, LOW = ?, HIGHOVERFILL = 0, MEDIUMOVERFILL = "
                "0, LOWOVERFILL = 0",
                {n, n, n}));
    };
    // A full run: a move within it adds nobody.
    seats(riders);
    auto w = openTrip("AM");
    typeStop(*w, QString::number(to));
    w->cmdOK_Click();
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), to);
    EXPECT_FALSE(t.desk.messages.sawText("has too many passengers"));

    // One seat fewer: the message names the run.
    seats(riders - 1);
    auto back = openTrip("AM");
    typeStop(*back, QString::number(from));
    back->cmdOK_Click();
    // The list was not cleared since the start, so a total of one also confirms that the first
    // move showed no message.
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Run Has Too Many Passengers");
    EXPECT_TRUE(
        t.desk.messages.shown()[0].text.startsWith("Run: " + run.trimmed() + " has too many passengers"));
    EXPECT_EQ(t.countDrift(), QStringList());
}

class TripWindowOnTheMap : public TripWindow {
protected:
    // Started after the base class is complete, because it needs the desk's configuration folder,
    // and stopped before that desk is destroyed.
    test::MapdeskProcess map{t.desk.inst->configDir()};
};

TEST_F(TripWindowOnTheMap, AutoAssignStoresTheStopTheMapFindsAndCloses) {
    ASSERT_TRUE(map.ready());
    // Without a stop to begin with, the one found afterwards must come from the assignment.
    t.clearStop({stu, 1, "AM"});
    auto w = openTrip("AM");
    // Unticked on the window only; the row still allows updates, so the assignment goes ahead and
    // ticks the box again.
    find<ui::CheckBox>(*w, "chkUpdate_Stop")->setChecked(false);  // the stored flag decides
    w->cmdAutoAssignStop_Click();
    EXPECT_TRUE(w->stored());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const qint64 stop = t.stopOf({stu, 1, "AM"});
    ASSERT_GT(stop, 0);
    EXPECT_EQ(find<QLineEdit>(*w, "txtSTOPID")->text(), QString::number(stop));
    EXPECT_TRUE(find<ui::CheckBox>(*w, "chkUpdate_Stop")->isTicked());
    EXPECT_FALSE(find<QLineEdit>(*w, "txtRun")->text().isEmpty());
    EXPECT_EQ(t.countDrift(), QStringList());

    // Closed to updates as stored: refused, whatever the box shows.
    routing.execute(db::Sql(
        "UPDATE STU_ADDR_RIDEKIND SET UPDATE_STOP = 0 WHERE INT_STUID = ? AND RIDEKIND = 'AM'", {stu}));
    auto closed = openTrip("AM");
    // The reverse of the step above: the box says yes and the row says no, and the row wins.
    find<ui::CheckBox>(*closed, "chkUpdate_Stop")->setChecked(true);
    closed->cmdAutoAssignStop_Click();
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Automatic Assignment not Permitted");
    EXPECT_FALSE(closed->stored());
}

TEST_F(TripWindowOnTheMap, AFailedAutoAssignShowsWhatTheTripHoldsSoOkCountsNothingTwice) {
    ASSERT_TRUE(map.ready());
    const qint64 stop = t.stopOf({stu, 1, "AM"});
    const int count = t.countAt(stop, "AM");
    // No stop in reach: the request takes the trip off its stop.
    routing.execute(db::Sql("UPDATE AGETIER SET DIST_TOSTOP = 0"));
    auto w = openTrip("AM");
    w->cmdAutoAssignStop_Click();
    ASSERT_FALSE(t.desk.messages.shown().empty());
    EXPECT_EQ(t.desk.messages.shown().back().title, "Could not Assig Stops");
    EXPECT_FALSE(w->stored());
    EXPECT_EQ(t.stopOf({stu, 1, "AM"}), 0);
    EXPECT_EQ(t.countAt(stop, "AM"), count - 1);
    // The box has to follow the stored trip. If it still showed the old stop, the OK below would
    // work from a stop the trip no longer holds. With 12 students before, the request leaves 11
    // and OK must leave 11 too.
    EXPECT_TRUE(find<QLineEdit>(*w, "txtSTOPID")->text().isEmpty());
    w->cmdOK_Click();
    EXPECT_EQ(t.countAt(stop, "AM"), count - 1);
    EXPECT_EQ(t.countDrift(), QStringList());
}

TEST_F(TripWindowOnTheMap, AnAddressNotOnTheMapIsNotSent) {
    ASSERT_TRUE(map.ready());
    // YPOS keeps its value: an XPOS of 0 is enough for the address to count as not on the map.
    routing.execute(db::Sql("UPDATE STU_ADDR SET XPOS = 0 WHERE INT_STUID = ?", {stu}));
    const QStringList before = t.allTrips();
    auto w = openTrip("AM");
    w->cmdAutoAssignStop_Click();
    ASSERT_EQ(t.desk.messages.shown().size(), 1u);
    EXPECT_EQ(t.desk.messages.shown()[0].title, "Address Not On Map");
    // A QDialog also reports Rejected before it is closed, so this shows that the window was not
    // accepted.
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(t.allTrips(), before);
}

TEST_F(TripWindow, ManuallyAssignPicksOneStopOfTheStopSearch) {
    const qint64 from = t.stopOf({stu, 1, "AM"});
    auto w = openTrip("AM");
    QString picked;
    // Queued before the click because the stop search is modal and the click does not return until
    // it closes. The timer fires inside the search's own event loop and plays the user there.
    QTimer::singleShot(0, [&] {
        QWidget* search = QApplication::activeModalWidget();
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->objectName(), "frmSelStops");
        // Student mode offers no maintenance: New, Edit and Copy are not there to reach.
        for (const char* name : {"cmdNew", "cmdEdit", "cmdCOPY"}) {
            EXPECT_FALSE(search->findChild<QPushButton*>(name)->isVisibleTo(search)) << name;
        }
        auto* list = search->findChild<ui::MultiColumnList*>("lstStop");
        ASSERT_GT(list->rowCount(), 1);
        // Picks a row other than the present stop, so that the save is a real move: if row 0 is
        // that stop, row 1 is taken. This is why the list needs more than one row.
        const int row = list->text(0).trimmed() == QString::number(from) ? 1 : 0;
        list->setCurrentRow(row);
        list->setSelected(row, true);
        picked = list->text(row).trimmed();
        search->findChild<QPushButton*>("cmdExit")->click();
    });
    w->cmdManualAssignStop_Click();
    // An assertion that fails inside the timer's function leaves just that function, so the test
    // checks here that a stop was really picked.
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(find<QLineEdit>(*w, "txtSTOPID")->text(), picked);
    // A stop picked by hand closes the trip to automatic updates, as one typed into the box does.
    EXPECT_FALSE(find<ui::CheckBox>(*w, "chkUpdate_Stop")->isTicked());
    w->cmdOK_Click();
    EXPECT_EQ(QString::number(t.stopOf({stu, 1, "AM"})), picked);
    EXPECT_EQ(t.countDrift(), QStringList());
}

}  // namespace
}  // namespace zv::students
