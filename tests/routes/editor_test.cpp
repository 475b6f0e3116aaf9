// The route editor: opening, the checks before a save, the save, the run list with its conflict check and
// run checks, the rights on its run buttons and Print.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>
#include <limits>

#include "foundation/small_routines.h"
#include "platform/ui/controls.h"
#include "reports/choosers/fixed_report_chooser.h"
#include "routes/editor/route_editor_window.h"
#include "routes/runs/route_runs_window.h"
#include "routes/search/route_search_window.h"
#include "runs/editor/run_editor_window.h"
#include "tests/routes/route_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using routes::RouteEditorWindow;

namespace {

// The deleter destroys the window at once when the pointer is reset, so a test can close an editor
// and open the same route again without waiting for the event loop.
std::unique_ptr<RouteEditorWindow, void (*)(RouteEditorWindow*)> openEditor(test::RouteDesk& d,
                                                                            const QString& id) {
    return {RouteEditorWindow::open(d.ctx, d.state, id), [](RouteEditorWindow* w) { delete w; }};
}

// SQLite's file change counter: one more for every transaction that wrote to the file.
quint32 commitsOf(const QString& file) {
    // The counter is four big-endian bytes at offset 24 of the database header. A failed read
    // gives 0; if both the first and a later read failed, 0 would not equal 0 + 1, so the
    // comparison in the test fails instead of passing unnoticed.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24)) {
        return 0;
    }
    const QByteArray b = f.read(4);
    return b.size() == 4 ? qFromBigEndian<quint32>(b.constData()) : 0;
}

// Answers every message with OK and notes, at each, whether a transaction is open and what was committed.
class WatchingMessages final : public sys::MessageSink {
public:
    // Installs itself as the message sink and keeps the one it replaces, which the destructor puts
    // back. The object therefore has to live in a scope that ends before the desk's own sink is
    // needed again.
    explicit WatchingMessages(db::Connection& db) : m_db(db), m_previous(sys::setMessageSink(this)) {}
    ~WatchingMessages() override { sys::setMessageSink(m_previous); }
    sys::Answer show(const sys::Message& message) override {
        titles << message.title;
        // Once true it stays true, so one message shown inside a transaction is enough to fail the
        // test, whatever the later messages find.
        openAtAMessage = openAtAMessage || m_db.transactionDepth() > 0;
        commitsAtMessages.push_back(commitsOf(m_db.path()));
        return sys::Answer::Ok;
    }
    QStringList titles;
    bool openAtAMessage = false;
    std::vector<quint32> commitsAtMessages;

private:
    // Held by reference: the connection must outlive this sink.
    db::Connection& m_db;
    // Declared last because its initializer installs this object as the sink; by then every other
    // member is already constructed.
    sys::MessageSink* m_previous;
};

}  // namespace

// Opening a route writes its conflicts and every run's warnings in one commit, before its first message.
TEST(RouteEditor, OpeningARouteCommitsItsChecksOnceBeforeAnyMessage) {
    test::RouteDesk d;
    // Both checks are switched on so that opening the route has two kinds of warning to write,
    // which could otherwise end up in separate commits.
    d.routing().execute("UPDATE DISTRICT SET CHECKROUTEOVERLAP = 1, CHECKRUNNUMPASS = 1");
    d.routing().execute("UPDATE RUN SET STARTTIME = '07:40:00' WHERE RUN = 'E001-A05'");  // a conflict
    // Every run of R001 has more riders than seats: a passenger warning each.
    d.routing().execute(
        "UPDATE RUN SET CAPACITY = '1', OVERFILL = 0, FLEETKIND = NULL WHERE INT_ROUTEID = 1");
    d.routing().execute("UPDATE ROUTE SET VEHICLE = NULL WHERE INT_ROUTEID = 1");
    const QString file = d.routing().path();
    // Taken after the set-up statements, each of which may commit for itself, so that only the
    // opening is counted.
    const quint32 before = commitsOf(file);
    // Declared outside the block so that the window outlives the watching sink. A function pointer
    // deleter leaves the pointer without a default constructor, hence the explicit pair of nulls.
    std::unique_ptr<RouteEditorWindow, void (*)(RouteEditorWindow*)> w{nullptr, nullptr};
    {
        WatchingMessages watch(d.routing());
        w = openEditor(d, "R001");
        ASSERT_TRUE(w);
        // At least one conflict message and one passenger message are needed, or the checks on the
        // recorded commits would cover too little.
        ASSERT_GE(watch.titles.size(), 2);
        EXPECT_EQ(watch.titles.front(), "Time Conflicts Between Run in Routes");
        EXPECT_TRUE(watch.titles.contains("Run Has Too Many Passengers"));
        EXPECT_FALSE(watch.openAtAMessage);
        // Reading before + 1 at each message shows two things: the commit was finished before the
        // first message, and nothing was committed between messages.
        for (const quint32 commits : watch.commitsAtMessages) {
            EXPECT_EQ(commits, before + 1);
        }
    }
    // Counted once more after the last message, so that a late second commit would be noticed too.
    EXPECT_EQ(commitsOf(file), before + 1);
    EXPECT_GE(
        d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1 AND WARNINGTYPE = 'PASSENGERS'"), 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1 AND WARNINGTYPE = 'CONFLICT'"),
              1);
}

// Opens the route twice: first with the overlap check on, to see what is written and shown, then
// with it off, to see that the earlier conflict rows are left alone.
TEST(RouteEditor, OpensARouteWithItsRunsConflictsAndWarnings) {
    test::RouteDesk d;
    // E001-A05 of R001 now overlaps M001-A01, and a run without times stays harmless.
    d.routing().execute("UPDATE RUN SET STARTTIME = '07:40:00' WHERE RUN = 'E001-A05'");
    // Covers both forms of a missing time at once, Null for the start and an empty string for the
    // end.
    d.routing().execute("UPDATE RUN SET STARTTIME = NULL, ENDTIME = '' WHERE RUN = 'H001-P01'");
    // The negative dead head time is what gives this run its yellow cell further down; M001-A01
    // gets a positive and a Null value as the counterpart.
    d.routing().execute("UPDATE RUN SET DEADHEAD_BEFORE_TIME = -3 WHERE RUN = 'E001-P01'");
    d.routing().execute(
        "UPDATE RUN SET DEADHEAD_BEFORE_TIME = 1, DEADHEAD_AFTER_TIME = NULL WHERE RUN = 'M001-A01'");
    d.routing().execute(
        "UPDATE ROUTE SET STATUSCHGDT = NULL, CREATEDDT = '2025-08-15 09:00:00', "
        "CHANGEDDT = '2025-09-02 14:05:30' WHERE ROUTEID = 'R001'");
    // The far later date puts this row ahead of the warnings that the opening writes itself, which
    // fixes what the first row of the warning list must show.
    d.routing().execute(
        "INSERT INTO ROUTEWARNING (INT_ROUTEID, WARNINGTYPE, WARNINGDATETIME, WARNINGTEXT) "
        "VALUES (1, 'PASSENGERS', '2030-01-02 03:04:05', 'Later')");
    // The leading blank is deliberate: the route has to be found all the same, and its id shown
    // without the blank.
    auto w = openEditor(d, " R001");
    ASSERT_TRUE(w);
    EXPECT_EQ(d.text(w.get(), "RouteID"), "R001");
    // The audit dates read as a person reads them.
    EXPECT_EQ(d.text(w.get(), "CreateDate"), "8/15/2025 9:00:00 AM");
    EXPECT_EQ(d.text(w.get(), "ChangeDate"), "9/2/2025 2:05:30 PM");
    EXPECT_EQ(d.text(w.get(), "StatusDate").trimmed(), "");
    EXPECT_TRUE(ui::find<QLineEdit>(w.get(), "RouteID")->isReadOnly());  // an existing route keeps its id
    EXPECT_EQ(d.text(w.get(), "RunsInRoute"), "5");
    auto* runs = ui::find<ui::MultiColumnList>(w.get(), "Route_RunList");
    EXPECT_EQ(runs->cell(0, 0), "H001-P01");  // no start time comes first
    // The expected text is built from the stored time of whichever run stands in row 1, so the
    // check does not depend on which run that is.
    EXPECT_EQ(runs->cell(1, 2), NoNullTime(d.value("SELECT STARTTIME FROM RUN WHERE RUN = ?",
                                                   {runs->cell(1, 0)})));  // "6:54:40 AM"
    // The list is sorted by start time, so the row is looked up by run id and not by a fixed
    // position.
    const int marked = runs->findRow("E001-P01");
    EXPECT_EQ(runs->cellBackground(marked, 12), QColor(255, 255, 0));
    EXPECT_FALSE(runs->cellBackground(runs->findRow("M001-A01"), 0).isValid());  // Null is no mark
    EXPECT_TRUE(d.messages.sawText("Warning, time conflicts between two or more runs have been found."));
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1 AND WARNINGTYPE = 'CONFLICT' AND "
                "RUNID1 = 'M001-A01' AND RUNID2 = 'E001-A05'"),
        1);
    auto* warnings = ui::find<ui::MultiColumnList>(w.get(), "WarningList");
    // The list must show every stored warning of the route: the inserted one and those just
    // written.
    EXPECT_EQ(warnings->rowCount(), d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1"));
    EXPECT_EQ(ui::find<ui::Tabs>(w.get(), "RouteTab")->caption(3), " * Warnings *");
    EXPECT_EQ(warnings->cell(0, 0), "1/2/2030 3:04:05 AM");  // newest first, as a person reads it
    EXPECT_EQ(d.endedWith, -1);

    // Opened again with the district's switch off: the old conflict rows stay and nothing is shown.
    w.reset();
    // Without this the conflict message of the first opening would still be on record and the
    // check below would find it.
    d.messages.clear();
    d.routing().execute("UPDATE DISTRICT SET CHECKROUTEOVERLAP = 0");
    // The start time moves again, so the single conflict row counted at the end is the one left by
    // the first opening.
    d.routing().execute("UPDATE RUN SET STARTTIME = '08:16:02' WHERE RUN = 'E001-A05'");
    w = openEditor(d, "R001");
    EXPECT_FALSE(d.messages.sawText("time conflicts"));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE WARNINGTYPE = 'CONFLICT'"), 1);
}

// The search list is filled before the route is deleted, so its selected row is out of date when
// Edit is clicked. The editor must notice this from the database, name the route and create no
// window.
TEST(RouteEditor, ARouteDeletedMeanwhileIsNamedAndNotOpened) {
    test::RouteDesk d;
    routes::RouteSearchWindow search(d.ctx);
    search.cmdSearch_Click();
    auto* list = ui::find<ui::MultiColumnList>(&search, "RouteList");
    test::clickRow(list, list->findRow("R005"));
    // The runs are released first, so that none of them refers to a route that is gone.
    d.routing().execute("UPDATE RUN SET INT_ROUTEID = NULL WHERE INT_ROUTEID = 5");
    d.routing().execute("DELETE FROM ROUTE WHERE ROUTEID = 'R005'");
    search.Edit_Click();
    EXPECT_TRUE(d.messages.sawText("Oops, the route R005 is no longer on record."));
    EXPECT_EQ(search.editor(), nullptr);
    EXPECT_EQ(d.endedWith, -1);
}

// One window saves twice. The first save inserts the row and takes over its internal id; the
// second must use that id to update the same row.
TEST(RouteEditor, ANewRouteIsSavedTrimmedOnceThenUpdated) {
    test::RouteDesk d;
    auto w = openEditor(d, QString());
    EXPECT_FALSE(d.enabled(w.get(), "AddRuns"));  // no internal id yet
    EXPECT_FALSE(ui::find<QLineEdit>(w.get(), "RouteID")->isReadOnly());
    d.type(w.get(), "RouteID", "  R100");
    d.type(w.get(), "RouteDesc", "Spare bus ");
    d.type(w.get(), "cmbEmployee", "WHO");  // not a number: saved as no driver
    ASSERT_TRUE(w->OK_Click());
    // The whole outcome of the insert in one count: "  R100" and "Spare bus " are stored without
    // their outer blanks, WHO becomes 0, and the status date and creator are filled in.
    EXPECT_EQ(
        d.count(
            "SELECT COUNT(*) FROM ROUTE WHERE ROUTEID = 'R100' AND ROUTENAME = 'Spare bus' AND EMPNUM = 0 "
            "AND ACTIVE = 1 AND STATUSCHGDT IS NOT NULL AND CREATEDBY = 'ADMIN'"),
        1);
    // The id the window now holds is what allows runs to be added and turns the next save into an
    // update.
    EXPECT_EQ(w->intRouteId(), d.key("R100"));
    EXPECT_TRUE(d.enabled(w.get(), "AddRuns"));
    EXPECT_TRUE(d.state.runs.runListNeedsRefresh);
    // Moves the clock so that the second save gets a change date different from the creation date.
    d.clock.advance(60000);
    d.type(w.get(), "RouteDesc", "Spare");
    ASSERT_TRUE(w->OK_Click());
    // Still one row: a second insert would make it two.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTE WHERE ROUTEID = 'R100'"), 1);
    EXPECT_NE(d.value("SELECT CREATEDDT FROM ROUTE WHERE ROUTEID = 'R100'"),
              d.value("SELECT CHANGEDDT FROM ROUTE WHERE ROUTEID = 'R100'"));
    // The trimmed id is found again by every look-up.
    w.reset();
    EXPECT_TRUE(openEditor(d, "R100"));
}

// No driver or aide, stored as the 0 a save writes for none or as Null (routes made by the run program), is
// shown as nothing, in the search list and in the reopened editor: no employee has the number 0.
TEST(RouteEditor, ARouteWithoutDriverOrAideShowsEmptyCellsAndBoxes) {
    struct Case {
        const char* stored;  // EMPNUM and AID_EMPNUM
        const char* shown;
    };
    // The stored values are put into the statement as SQL text, so NULL, '', ' ' and 0.0 reach the
    // columns as different kinds of value. The 7 is the counter-example: a real number must stay
    // visible.
    const Case cases[] = {{"0", ""}, {"NULL", ""}, {"''", ""}, {"' '", ""}, {"0.0", ""}, {"7", "7"}};
    test::RouteDesk d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The one argument replaces both %1, so driver and aide always hold the same value and can
        // share one expected text.
        d.routing().execute(
            QStringLiteral("UPDATE ROUTE SET EMPNUM = %1, AID_EMPNUM = %1 WHERE ROUTEID = 'R003'")
                .arg(c.stored));
        routes::RouteSearchWindow search(d.ctx);
        search.cmdSearch_Click();
        auto* list = ui::find<ui::MultiColumnList>(&search, "RouteList");
        const int row = list->findRow("R003");
        ASSERT_GE(row, 0);
        // Trimmed before comparing, so a cell may hold either nothing or blanks for a missing
        // employee.
        EXPECT_EQ(list->cell(row, 2).trimmed(), c.shown);  // "Employee"
        EXPECT_EQ(list->cell(row, 6).trimmed(), c.shown);  // "Aide"
        auto w = openEditor(d, "R003");
        ASSERT_TRUE(w);
        EXPECT_EQ(d.text(w.get(), "cmbEmployee").trimmed(), c.shown);
        EXPECT_EQ(d.text(w.get(), "cmbAid").trimmed(), c.shown);
        if (QLatin1String(c.shown).isEmpty()) {
            // The name boxes must be empty as well, since there is no employee to look up.
            EXPECT_EQ(d.text(w.get(), "EmpName"), "");
            EXPECT_EQ(d.text(w.get(), "AidName"), "");
            // Saved again untouched, a route without driver and aide keeps none.
            ASSERT_TRUE(w->OK_Click());
            // A Null also converts to 0 here, so the check accepts either way of storing no driver
            // but no other number.
            EXPECT_EQ(d.value("SELECT EMPNUM FROM ROUTE WHERE ROUTEID = 'R003'").toInt(), 0);
            EXPECT_EQ(d.value("SELECT AID_EMPNUM FROM ROUTE WHERE ROUTEID = 'R003'").toInt(), 0);
        }
    }
    // A new route saved with a driver that is no number and no aide shows none when it is opened again.
    auto w = openEditor(d, QString());
    d.type(w.get(), "RouteID", "R200");
    d.type(w.get(), "cmbEmployee", "WHO");
    ASSERT_TRUE(w->OK_Click());
    w.reset();
    // Opened in a new window, so the boxes show what was stored and not what was typed.
    w = openEditor(d, "R200");
    EXPECT_EQ(d.text(w.get(), "cmbEmployee"), "");
    EXPECT_EQ(d.text(w.get(), "cmbAid"), "");
}

// Each case opens its own editor, spoils a single field and expects the save to be refused with
// the title that belongs to that field. Opening afresh keeps one case's bad value out of the next.
TEST(RouteEditor, ChecksBeforeASave) {
    struct Case {
        const char* name;
        const char* control;
        const char* value;
        const char* title;
    };
    const Case cases[] = {
        {"blank id", "RouteID", "  ", "Blank RouteID"},
        {"illegal character", "RouteID", "R#1", "Illegal Character in the RouteID"},
        {"another route's id, on a later save", "RouteID", "R002", "Conflicting RouteID"},
        {"family", "cmbPathclan", "NOSUCH", "Invalid Route Family ID"},
        {"location", "cmbAREAMARK", "NOSUCH", "Invalid Location Code"},
        {"driver", "cmbEmployee", "99999", "Invalid Employee"},
        {"driver beyond any whole number", "cmbEmployee", "99999999999999999999", "Invalid Employee"},
        {"vehicle", "cmbVehicle", "NOSUCH", "Invalid Vehicle"},
    };
    test::RouteDesk d;
    for (const Case& c : cases) {
        // The id is typed only for a new route; the conflict case saves it once first.
        const bool idCase = QString::fromLatin1(c.control) == "RouteID";
        auto w = openEditor(d, idCase ? QString() : QStringLiteral("R001"));
        if (idCase && QString::fromLatin1(c.value) == "R002") {
            // Saving as R100 first gives the window an internal id, so the change to R002 is
            // checked as a later save of an existing route and not as an insert.
            d.type(w.get(), "RouteID", "R100");
            ASSERT_TRUE(w->OK_Click());
        }
        d.messages.clear();
        d.type(w.get(), QString::fromLatin1(c.control), QString::fromLatin1(c.value));
        EXPECT_FALSE(w->OK_Click()) << c.name;
        // Stops before back() is called on an empty list.
        ASSERT_FALSE(d.messages.shown().empty()) << c.name;
        EXPECT_EQ(d.messages.shown().back().title, c.title) << c.name;
        // No refused save may have renamed route 1, whichever field was wrong.
        EXPECT_EQ(d.value("SELECT ROUTEID FROM ROUTE WHERE INT_ROUTEID = 1").toString(), "R001") << c.name;
    }
    // The route's own id is no conflict.
    auto w = openEditor(d, "R001");
    EXPECT_TRUE(w->OK_Click());
}

// Unlike the driver, the aide is not checked against the employees: a number of twenty nines is
// refused as a driver but saved as an aide. It lies beyond 9223372036854775807, the largest
// qint64, so that limit is stored. 1e400 is beyond what a double can hold and counts as no number,
// which gives 0.
TEST(RouteEditor, TheAideIsStoredAsTheNumberTypedOrTheNearestTheColumnHolds) {
    struct Case {
        const char* typed;
        qint64 stored;
    };
    const Case cases[] = {
        {"15", 15},
        {" 4.0", 4},
        {"99999999999999999999", std::numeric_limits<qint64>::max()},
        {"-99999999999999999999", std::numeric_limits<qint64>::min()},
        {"1e400", 0},  // no number at all
        {"WHO", 0},
    };
    test::RouteDesk d;
    for (const Case& c : cases) {
        auto w = openEditor(d, "R001");
        d.type(w.get(), "cmbAid", QString::fromLatin1(c.typed));
        ASSERT_TRUE(w->OK_Click()) << c.typed;
        // Read as a 64-bit value, because the two limits would not fit an int.
        EXPECT_EQ(d.value("SELECT AID_EMPNUM FROM ROUTE WHERE ROUTEID = 'R001'").toLongLong(), c.stored)
            << c.typed;
    }
}

// The box has to be compared with the value last saved, not with the one read at opening. After
// "off" the stored value is 0, so "on" must be written although it equals the 1 the window was
// opened with.
TEST(RouteEditor, ActiveIsWrittenWheneverTheBoxDiffersFromTheStoredValue) {
    test::RouteDesk d;
    d.routing().execute("UPDATE ROUTE SET ACTIVE = 1 WHERE ROUTEID = 'R001'");
    auto w = openEditor(d, "R001");
    auto* active = ui::find<ui::CheckBox>(w.get(), "Active");
    const char* steps[] = {"off", "on", "off"};
    for (const char* step : steps) {
        const bool on = QLatin1String(step) == QLatin1String("on");
        active->setTickedByCode(on);
        // Gives every save a time of its own. The two dates can then agree only if this very save
        // wrote both; a status date left from the previous step would differ.
        d.clock.advance(1000);
        ASSERT_TRUE(w->OK_Click());
        EXPECT_EQ(d.value("SELECT ACTIVE FROM ROUTE WHERE ROUTEID = 'R001'").toInt(), on ? 1 : 0) << step;
        EXPECT_EQ(d.value("SELECT STATUSCHGDT FROM ROUTE WHERE ROUTEID = 'R001'").toString(),
                  d.value("SELECT CHANGEDDT FROM ROUTE WHERE ROUTEID = 'R001'").toString())
            << step;
    }
}

// The desk is given only one right. The button must stay disabled after loading and after a click
// on a row, and the handlers must refuse even when they are called directly.
TEST(RouteEditor, EditRunNeedsAllThreeRightsOnLoadClickAndDoubleClick) {
    test::RouteDesk d({"RTG220"});
    auto w = openEditor(d, "R001");
    auto* runs = ui::find<ui::MultiColumnList>(w.get(), "Route_RunList");
    EXPECT_FALSE(d.enabled(w.get(), "EditRun"));
    EXPECT_FALSE(d.enabled(w.get(), "AddRuns"));
    EXPECT_FALSE(d.enabled(w.get(), "OK"));
    EXPECT_FALSE(d.enabled(w.get(), "PrintRun"));
    test::clickRow(runs, 0);
    EXPECT_FALSE(d.enabled(w.get(), "EditRun"));
    w->Route_RunList_Click(0);
    // Called past the disabled button: the handler has to check the rights itself, or another way
    // in, such as a double-click, would open the editor.
    w->EditRun_Click();
    EXPECT_EQ(d.state.runEditor.data(), nullptr);
}

TEST(RouteEditor, EditRunOpensTheRunEditorWithoutItsMapAndMergeButtons) {
    test::RouteDesk d;
    auto w = openEditor(d, "R001");
    // Selecting a row is what makes EditRun available.
    w->Route_RunList_Click(1);
    ASSERT_TRUE(d.enabled(w.get(), "EditRun"));
    w->EditRun_Click();
    // The run editor is reached through the shared state, where the route editor leaves it.
    QWidget* run = d.state.runEditor.data();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(ui::find<QPushButton>(run, "MapIt")->isHidden());
    EXPECT_TRUE(ui::find<QPushButton>(run, "GetStops")->isHidden());
    EXPECT_TRUE(ui::find<QPushButton>(run, "Merge")->isHidden());
    // The run opened must be the one in the selected row, here row 1.
    EXPECT_EQ(d.text(run, "RunID"), ui::find<ui::MultiColumnList>(w.get(), "Route_RunList")->cell(1, 0));
    // Closed while the route editor and the desk it works with still exist.
    run->close();
}

TEST(RouteEditor, ARouteOfTwoHundredRunsOpensAndChecksEveryPair) {
    test::RouteDesk d;
    // The run checks are switched off so that the opening spends its work on comparing the pairs.
    d.routing().execute(
        "UPDATE DISTRICT SET CHECKRUNNUMPASS = 0, CHECKRUNRIGHT = 0, CHECKRUNEARLYBELL = 0, "
        "CHECKRUNLATEBELL = 0, CHECKRUNRIDETIME = 0, CHECKRUNSPECIAL = 0, CHECKSTOPOVERLAP = 0");
    // One transaction for all the inserts saves two hundred separate commits. It has to be
    // committed before the editor opens and writes its own warnings.
    db::Transaction tx(d.routing());
    for (int i = 0; i < 200; ++i) {
        // Ten minutes each, every five minutes from 5:00 AM: each run meets the one after it.
        const int start = 5 * 60 + i * 5;
        // The ids run from X000 to X199, padded to three digits. X000 is 5:00 to 5:10 and X001
        // 5:05 to 5:15; X199 starts at 300 + 995 = 1295 minutes, 9:35 PM, and ends at 9:45 PM, so
        // no run passes midnight.
        d.routing().execute(
            db::Sql("INSERT INTO RUN (RUN, ACTIVE, INT_ROUTEID, STARTTIME, ENDTIME) VALUES (?, 1, 12, ?, ?)",
                    {QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')),
                     QTime(0, 0).addSecs(start * 60).toString("hh:mm:ss"),
                     QTime(0, 0).addSecs((start + 10) * 60).toString("hh:mm:ss")}));
    }
    tx.commit();
    auto w = openEditor(d, "R012");
    ASSERT_TRUE(w);
    // The 200 inserted runs and the two the route already had.
    EXPECT_EQ(d.text(w.get(), "RunsInRoute"), "202");
    EXPECT_EQ(w->listedRuns().size(), 202u);
    // 199 neighbouring pairs, plus the route's own two runs that each meet one of them.
    EXPECT_GE(
        d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 12 AND WARNINGTYPE = 'CONFLICT'"),
        199);
}

TEST(RouteEditor, PrintOpensTheRunReportsOnTheRoutesRuns) {
    test::RouteDesk d;
    auto w = openEditor(d, "R001");
    // Counted first, since other windows may already be open; only the increase matters.
    const int before = static_cast<int>(QApplication::topLevelWidgets().size());
    w->PrintRun_Click();
    EXPECT_GT(static_cast<int>(QApplication::topLevelWidgets().size()), before);
    // The chooser is a window of its own but also a child of the editor, which is how it is found
    // here.
    auto* chooser = w->findChild<reports::FixedReportChooser*>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->print());  // no report chosen: nothing happens
    chooser->chooseReport("Run Report - 3 Line");
    EXPECT_TRUE(chooser->print());
    // Printing leaves its selection in the context as a query. Running it must give the five runs
    // of R001 and no others.
    const db::Rows rows = d.routing().rows(d.ctx.runSelectionSql);
    EXPECT_EQ(rows.size(), 5u);
    const db::Rows school = d.routing().rows(d.state.runs.runSelectionSchool);
    // Stops on a wrong count, since front() below needs at least one row.
    ASSERT_EQ(school.size(), 5u);
    EXPECT_TRUE(school.front().has("CAMPUSKIND") && school.front().has("TOTAL_MILES_WITH_DEADHEAD") &&
                school.front().has("TOTAL_DEADHEAD_MILES"));
    EXPECT_EQ(d.endedWith, -1);
}

// New hides the search window, so closing the editor by any route must bring it back, or the user
// would be left without a window.
TEST(RouteEditor, ATitleBarCloseAfterNewShowsTheSearchAgain) {
    test::RouteDesk d;
    routes::RouteSearchWindow search(d.ctx);
    search.show();
    search.cmdNew_Click();
    ASSERT_NE(search.editor(), nullptr);
    EXPECT_FALSE(search.isVisible());
    // close() sends the same close event as the title bar button, so none of the editor's own
    // buttons is involved.
    search.editor()->close();
    EXPECT_TRUE(search.isVisible());
}
