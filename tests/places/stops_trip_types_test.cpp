/*
 * Checks the trip types of a stop, the rows of STOP_RIDEKIND, on a test desk that gives a routing
 * database, a stop editor and the messages shown. One test calls the function that adds the
 * defaults and reads the rows back; the other two open a stop in the editor and click the buttons
 * of its trip type tab. The stops are inserted by SQL before the editor opens them. Results are
 * checked in the table and, for the tab, in the list on screen as well, since the two must agree
 * after a change.
 */
#include <gtest/gtest.h>

#include "places/stops/stop_editor.h"
#include "places/stops/stop_store.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/tabs.h"
#include "tests/places/stops_desk.h"
#include "tests/places/whole_columns.h"
#include "tests/support/widget_driving.h"

using namespace zv;

namespace {

// Writes straight to STOP, so that a test starts with a stop without trip types and adds them
// itself. The key comes from lastInsertId, so no other insert may come between the two calls. A
// default QVariant as the school stores NULL.
qint64 addStop(test::StopsTestDesk& desk, const QString& number, const QString& type,
               const QVariant& school) {
    desk.routing().execute(
        db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, SCHOOL, ADDR1) VALUES (?, ?, ?, '1 Test Rd')",
                {number, type, school}));
    return desk.routing().lastInsertId();
}

// Checks the other columns while it collects the kinds, so it only suits rows made with a load
// time of 1.5. The kinds come back in alphabetical order, and the lists they are compared with
// must be written in that order.
QStringList tripTypesOf(test::StopsTestDesk& desk, qint64 intStopId) {
    QStringList kinds;
    desk.routing().forEach(
        db::Sql("SELECT RIDEKIND, LOAD_TIME, NUM_STUDENTS, ACTIVE, RUN FROM STOP_RIDEKIND WHERE "
                "INT_STOPID = ? ORDER BY RIDEKIND",
                {intStopId}),
        [&](const db::Row& r) {
            EXPECT_EQ(r.integer("NUM_STUDENTS"), 0);
            EXPECT_TRUE(r.flag("ACTIVE"));
            EXPECT_TRUE(r.isNull("RUN"));
            EXPECT_DOUBLE_EQ(r.real("LOAD_TIME"), 1.5);
            kinds << r.text("RIDEKIND");
        });
    return kinds;
}

}  // namespace

// The defaults follow the stored type; a school's grade groups that share a default give it once;
// all of them come in one transaction, and a stop that has any trip type gets none.
TEST(StopsTripTypes, DefaultsFollowTheStopTypeAndTheSchool) {
    test::StopsTestDesk desk;
    db::Connection& z = desk.routing();
    z.execute(db::Sql("UPDATE DISTRICT SET LOAD_TIME = 1.5"));
    // MID is active but no default, OLD is a default but inactive. A regular stop without a school
    // must get neither; a garage must get MID and still not OLD.
    z.execute(
        db::Sql("INSERT INTO RIDEKIND (RIDEKIND, \"DEFAULT\", ACTIVE) VALUES "
                "('MID', 0, 1), ('OLD', 1, 0)"));
    const QString school = desk.value("SELECT MIN(SCHOOL) FROM SCHOOL").toString();
    // Two tiers are needed: with one alone, a default shared between tiers could not show up
    // twice.
    const QStringList tiers = [&] {
        QStringList t;
        z.forEach(db::Sql("SELECT AGETIER FROM AGETIER ORDER BY AGETIER LIMIT 2"),
                  [&](const db::Row& r) { t << r.text("AGETIER"); });
        return t;
    }();
    ASSERT_EQ(tiers.size(), 2);
    // The school's own rows go first, so that only the PM and MID rows added below decide what its
    // stops get.
    z.execute(db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ?", {school}));
    for (const QString& tier : tiers) {
        // The school may already have the tier, which is no error here.
        z.execute(
            db::Sql("INSERT OR IGNORE INTO SCHOOL_AGETIER (SCHOOL, AGETIER) VALUES (?, ?)", {school, tier}));
        // PM is a default in both tiers and must still be added once; MID is listed with default 0
        // and must stay out. AM, a general default, is not listed, so its absence from the result
        // shows that the school's choice replaces the general one.
        z.execute(
            db::Sql("INSERT INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\") VALUES "
                    "(?, ?, 'PM', 1), (?, ?, 'MID', 0)",
                    {school, tier, school, tier}));
    }

    struct Case {
        const char* name;
        QString type;
        QVariant school;
        QStringList expected;
    };
    // The types differ in case on purpose: "regular" and "REGULAR" must both be taken as regular
    // stops.
    const Case cases[] = {
        {"regular: the school's defaults, once", "regular", school, {"PM"}},
        {"regular without a school: active defaults", "REGULAR", QVariant(), {"AM", "PM"}},
        {"garage: every active type but DIRECTIONAL", "GARAGE", QVariant(), {"AM", "MID", "PM"}},
        {"school stop: the same", "School", school, {"AM", "MID", "PM"}},
        {"directional: DIRECTIONAL, inactive as it is", "DIRECTIONAL", QVariant(), {"DIRECTIONAL"}},
        {"another type: none", "WAYPOINT", QVariant(), {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stop for each case, T1 to T6, because rows left from an earlier case would keep
        // the defaults from being added.
        const qint64 id = addStop(desk, QStringLiteral("T%1").arg(++n), c.type, c.school);
        EXPECT_EQ(places::addDefaultTripTypes(z, id, 1.5), c.expected.size());
        EXPECT_EQ(tripTypesOf(desk, id), c.expected);
        // For WAYPOINT the second call gives 0 because that type has no defaults; in the other
        // cases it is the rows of the first call that stop it.
        EXPECT_EQ(places::addDefaultTripTypes(z, id, 1.5), 0) << "a stop with trip types gets no more";
    }
    // One AM row written by hand must be enough to hold back the MID and PM that a garage would
    // otherwise get.
    const qint64 id = addStop(desk, "T-WITH-ONE", "GARAGE", QVariant());
    z.execute(db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND) VALUES (?, 'AM')", {id}));
    EXPECT_EQ(places::addDefaultTripTypes(z, id, 1.5), 0);
}

// The tab lists the stop's rows by time with their runs' vehicles; Delete takes a row on no run
// and without students at once, refuses the others, and refills the list when the row is gone.
TEST(StopsTripTypes, TheTabListsAndDeletesTheStopsTripTypes) {
    test::StopsTestDesk desk;
    db::Connection& z = desk.routing();
    // The run is joined to its route, so that the vehicle expected in the list comes from the data
    // and not from a fixed name.
    const auto run =
        z.firstRow(db::Sql("SELECT RUN.RUN, ROUTE.VEHICLE FROM RUN INNER JOIN ROUTE ON "
                           "ROUTE.INT_ROUTEID = RUN.INT_ROUTEID ORDER BY RUN.RUN LIMIT 1"));
    ASSERT_TRUE(run.has_value());
    const qint64 id = addStop(desk, "LIST-1", "REGULAR", QVariant());
    // AM is on a run and PM has 4 students, so each has one reason to be kept. MID has a blank
    // run, no student count and no time, which must count as no run and no students. LATE is free
    // to go.
    z.execute(
        db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, NUM_STUDENTS, TIME_AT_STOP) "
                "VALUES (?, 'AM', ?, 3, 0, '12:00:00'), (?, 'PM', NULL, 0, 4, '07:05:00'), "
                "(?, 'MID', ' ', 0, NULL, NULL), (?, 'LATE', NULL, 0, 0, '15:30:00')",
                {id, run->text("RUN"), id, id, id}));
    desk.openStop("LIST-1");
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    auto* list = editor->findChild<ui::MultiColumnList*>("lstSTOP_RIDEKIND");
    ASSERT_EQ(list->rowCount(), 4);
    // The keys at both ends are there for the buttons, out of the user's sight.
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_TRUE(list->isColumnHidden(9));
    EXPECT_FALSE(list->isColumnHidden(1));
    // The order is by time, not by kind: MID without a time, PM at 07:05, AM at 12:00, LATE at
    // 15:30.
    EXPECT_EQ(list->cell(0, 2), "MID");
    EXPECT_EQ(list->cell(0, 4).trimmed(), "");
    EXPECT_EQ(list->cell(1, 2), "PM");
    EXPECT_EQ(list->cell(1, 4), "7:05 AM");
    EXPECT_EQ(list->cell(2, 2), "AM");
    // Noon is the edge of the twelve-hour clock: 12:00:00 has to read as PM.
    EXPECT_EQ(list->cell(2, 4), "12:00 PM");
    EXPECT_EQ(list->cell(2, 3), run->text("RUN"));
    EXPECT_EQ(list->cell(2, 5), run->text("VEHICLE"));
    EXPECT_EQ(list->cell(2, 8), "3");
    EXPECT_EQ(list->cell(3, 4), "3:30 PM");
    // The tab has to be in front before the widths are checked, since columns fit themselves to
    // their rows once shown.
    editor->findChild<ui::Tabs*>("StopTab")->showTab(1);
    test::expectColumnsWhole(editor, "lstSTOP_RIDEKIND");

    // The row is looked up by kind on each call, because a refill moves the row numbers. The
    // messages are emptied before the click, so what is seen afterwards belongs to this deletion.
    auto deleteRow = [&](const QString& kind) {
        list->clearSelection();
        const int row = list->findRow(kind, 2);
        EXPECT_GE(row, 0) << kind.toStdString();
        list->setCurrentRow(row);
        list->setSelected(row, true);
        desk.messages.clear();
        desk.click(editor, "cmdDeleteStopRidekind");
    };
    for (const char* kind : {"AM", "PM"}) {
        SCOPED_TRACE(kind);
        deleteRow(kind);
        EXPECT_TRUE(desk.messages.sawText(
            QStringLiteral("The stop's trip type, LIST-1 - %1, can not be deleted.").arg(kind)));
        // The message alone would not prove the refusal; the row must still be in the table.
        EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ?",
                             {id, kind}),
                  1);
    }
    deleteRow("MID");
    EXPECT_TRUE(desk.messages.shown().empty()) << "deleted without a question";
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {id}), 3);
    EXPECT_EQ(list->rowCount(), 3);

    // Removed meanwhile on another desk: the list is refilled and the program goes on.
    z.execute(db::Sql("DELETE FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = 'LATE'", {id}));
    // The list still shows LATE, so the lookup finds it and the click asks to delete a row that is
    // gone. Of the 3 rows listed, 2 remain.
    deleteRow("LATE");
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(desk.endedWith, -1);

    list->clearSelection();
    desk.messages.clear();
    desk.click(editor, "cmdDeleteStopRidekind");
    EXPECT_TRUE(desk.messages.sawText("Please select a stop trip type from the list to delete."));
}

// "New" on the tab adds a row for the stop, on no run, with the district's load time; a trip
// type is required.
TEST(StopsTripTypes, NewAddsARowOnNoRun) {
    test::StopsTestDesk desk;
    db::Connection& z = desk.routing();
    z.execute(db::Sql("UPDATE DISTRICT SET LOAD_TIME = 2.5"));
    // WAYPOINT has no default trip types, so the row found at the end can only come from the
    // dialog.
    const qint64 id = addStop(desk, "NEW-KIND", "WAYPOINT", QVariant());
    desk.openStop("NEW-KIND");
    places::StopEditor* editor = desk.editor();
    ASSERT_NE(editor, nullptr);
    // A failed ASSERT in the callback leaves only the lambda, not the test; the flag tells whether
    // the driving reached its end.
    bool drove = false;
    const bool shown = test::withModal([&] { desk.click(editor, "cmdNewStopRidekind"); },
                                       [&](QWidget& window) {
                                           ASSERT_EQ(window.objectName(), "frmStopRidekind");
                                           // OK without a choice must leave the window open, so
                                           // that the same window can then take PM.
                                           desk.click(&window, "cmdOK");
                                           EXPECT_TRUE(desk.messages.sawText("Please select a Ridekind"));
                                           EXPECT_TRUE(window.isVisible());
                                           desk.type(&window, "lstRidekind", "PM");
                                           desk.click(&window, "cmdOK");
                                           EXPECT_FALSE(window.isVisible());
                                           drove = true;
                                       });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(drove);
    const auto row = z.firstRow(db::Sql("SELECT * FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {id}));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->text("RIDEKIND"), "PM");
    EXPECT_TRUE(row->isNull("RUN"));
    EXPECT_EQ(row->integer("NUM_STUDENTS"), 0);
    EXPECT_DOUBLE_EQ(row->real("LOAD_TIME"), 2.5);
    EXPECT_EQ(editor->findChild<ui::MultiColumnList*>("lstSTOP_RIDEKIND")->rowCount(), 1);
}
