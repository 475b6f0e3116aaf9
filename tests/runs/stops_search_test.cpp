// The stop search window in its three modes on a demo installation: the criteria, the two forms of the
// list, what OK hands back, and Delete and Delete ALL.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/controls.h"
#include "runs/stops/stop_search_window.h"
#include "tests/runs/stops_fixture.h"

namespace zv::runs {
namespace {

class StopSearch : public ::testing::Test {
protected:
    // Declared before the window so that it is destroyed after it: the window works on f.ctx and
    // its connections.
    test::StopsFixture f;
    std::unique_ptr<StopSearchWindow> window;

    // A second call replaces the window, which also drops its selection and criteria. The window
    // is shown because the tests click its buttons with the mouse and check isVisible().
    void open(StopSearchOptions options) {
        window = std::make_unique<StopSearchWindow>(f.ctx, options);
        window->show();
    }
    template <class T>
    T* control(const char* name) {
        return ui::find<T>(window.get(), QString::fromUtf8(name));
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // The result is dereferenced unchecked, so the list must exist under this name in each mode.
    ui::MultiColumnList& list() { return *control<ui::MultiColumnList>("lstStop"); }
    // Only the stop id is replaced; the other criteria and ticks stay, so set those first and
    // clear the ones that would narrow the result.
    void search(const QString& stopId) {
        control<QLineEdit>("txtStopID")->setText(stopId);
        click("cmdSearch");
    }
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < list().rowCount(); ++i) {
            out << list().cell(i, c);
        }
        return out;
    }
    void pickRidekind(const QString& code) {
        auto* kinds = control<ui::MultiColumnList>("lstRidekind");
        kinds->setSelected(kinds->findRow(code), true);
    }
    // Counts in the table rather than in the list, so the result does not depend on the window's
    // filters or on whether it searched again.
    int stopsNamed(const QString& prefix) {
        return f.ctx.zivavid->scalar({"SELECT COUNT(*) FROM STOP WHERE STOPID LIKE ?", {prefix + "%"}})
            .toInt();
    }
};

// Starts from the narrowest search and loosens one criterion at a time, so each expectation rests
// on the box just changed.
TEST_F(StopSearch, StopFormListsActiveStopsByAddressAndTheWidenings) {
    f.addStop("ZK2", "REGULAR", {"AM"});
    f.addStop("ZK1", "REGULAR", {"AM", "PM"});
    const qint64 old = f.addStop("ZK3", "REGULAR", {});
    // The 12 stands at the end of the address, which lets the test tell a match at the start from
    // a match anywhere.
    f.ctx.zivavid->execute({"UPDATE STOP SET ACTIVE = 0, ADDR1 = 'Elm St 12' WHERE INT_STOPID = ?", {old}});
    open({StopSearchMode::Maintenance});
    search("ZK");
    // ZK2 was added first, but "1 ZK1 St" sorts before "1 ZK2 St". ZK1 has two trip types and
    // still takes one row in this form.
    EXPECT_EQ(column(0), (QStringList{"ZK1", "ZK2"})) << "one row a stop, by address, active only";
    EXPECT_EQ(control<QLineEdit>("txtNumSelected")->text(), "2");
    EXPECT_TRUE(control<QPushButton>("cmdDelete")->isEnabled());

    control<ui::CheckBox>("chkActive")->setTickedByCode(false);
    EXPECT_TRUE(control<ui::CheckBox>("chkInactive")->isEnabled());
    // The stop id is cleared so that the address alone decides. Inactive stops are already let in,
    // so ZK3 can be absent only because 12 is not at the start of its address.
    control<QLineEdit>("txtStopID")->clear();
    control<QLineEdit>("txtADDR1")->setText("12");
    click("cmdSearch");
    EXPECT_FALSE(column(0).contains("ZK3"));
    control<ui::CheckBox>("chkEntireAddress")->setTickedByCode(true);
    click("cmdSearch");
    EXPECT_TRUE(column(0).contains("ZK3")) << "Elm St 12 anywhere in the address";

    control<ui::CheckBox>("chkRIDEKINDS")->setTickedByCode(true);
    // The 12 has to go, or it would still limit the search by stop id that follows.
    control<QLineEdit>("txtADDR1")->clear();
    search("ZK");
    EXPECT_EQ(list().columnCount(), 16) << "the trip-type form, and a hidden stop id";
    EXPECT_EQ(list().rowCount(), 4) << "ZK1 twice, ZK2, and ZK3 without trip types";
}

TEST_F(StopSearch, RunModeNeedsATripTypeAndLeavesTheReportSelectionAlone) {
    f.addStop("ZR1", "REGULAR", {"AM"});
    // A recognisable statement is put in beforehand, so the test can show that the search in this
    // mode leaves it untouched.
    f.ctx.runSelectionSql = db::Sql("SELECT * FROM RUN");
    open({StopSearchMode::Run});
    EXPECT_EQ(control<QPushButton>("cmdExit")->text(), "OK");
    EXPECT_TRUE(control<QPushButton>("cmdDelete")->isHidden());
    EXPECT_EQ(control<ui::CheckBox>("chkRIDEKINDS")->value(), 2);
    EXPECT_TRUE(control<ui::CheckBox>("chkNORUN")->isTicked());
    EXPECT_FALSE(control<ui::CheckBox>("chkActive")->isEnabled());
    search("ZR");
    // No trip type is selected yet, so OK must warn and keep the window open; the same click after
    // pickRidekind closes it.
    click("cmdExit");
    EXPECT_TRUE(f.messages.sawText("Oops, you have NOT selected a trip type."));
    EXPECT_TRUE(window->isVisible());
    pickRidekind("AM");
    click("cmdExit");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The outcome is read after the dialog was accepted, which works because the fixture still
    // owns the window object.
    const auto out = window->outcome();
    ASSERT_TRUE(out.lastStopSearch);
    // The typed ZR becomes the pattern 'ZR%', so the search matches from the start of the id.
    EXPECT_TRUE(out.lastStopSearch->render().contains("'ZR%'"));
    EXPECT_EQ(f.ctx.runSelectionSql.text, "SELECT * FROM RUN") << "only Stops reports on the stop search";
    list().setSelected(0, true);
    // The signal is emitted directly because the window was closed by OK and can no longer be
    // double-clicked.
    Q_EMIT list().rowDoubleClicked(0);
    EXPECT_TRUE(f.messages.sawText("Unable to Edit the stop from here."));
}

TEST_F(StopSearch, StopsSetsTheReportSelectionAndAFailedSearchKeepsTheLastOne) {
    f.addStop("ZM1", "REGULAR", {"AM"});
    // The second option is what makes the search write the report selection; the run mode test
    // leaves it out.
    open({StopSearchMode::Maintenance, true});
    search("ZM");
    EXPECT_TRUE(f.ctx.runSelectionSql.render().contains("'ZM%'"));
    // A search without hits must not replace the stored one. Both the report selection and the
    // outcome still hold the ZM search, while Delete ALL goes off because nothing is listed.
    search("NOSUCH");
    EXPECT_TRUE(f.ctx.runSelectionSql.render().contains("'ZM%'"));
    EXPECT_FALSE(control<QPushButton>("cmdDeleteAll")->isEnabled());
    EXPECT_TRUE(window->outcome().lastStopSearch->render().contains("'ZM%'"));
}

TEST_F(StopSearch, StudentModePicksOneStop) {
    // The school comes from the demo data, so the stops belong to one that is on record and
    // active.
    const QString school =
        f.ctx.zivavid->scalar("SELECT SCHOOL FROM SCHOOL WHERE ACTIVE = 1 ORDER BY SCHOOLNAME LIMIT 1")
            .toString();
    f.addStop("ZU1", "REGULAR", {"AM"}, 1000, 1000, school);
    f.addStop("ZU2", "REGULAR", {"AM"}, 1000, 1000, school);
    open({StopSearchMode::Student, false, school, "AM"});
    // No search was clicked: this mode lists by the school and trip type passed in. The demo may
    // have stops of its own there, hence at least 2 and not exactly 2.
    ASSERT_GE(list().rowCount(), 2) << "listed at once";
    list().setSelected(list().findRow("ZU2"), true);
    list().setCurrentRow(list().findRow("ZU2"));
    click("cmdExit");
    EXPECT_EQ(window->outcome().pickedStopId, "ZU2");
    open({StopSearchMode::Student, false, school, "AM"});
    // Two selected rows are ambiguous, so OK hands back no stop instead of choosing one of them.
    list().setSelected(list().findRow("ZU1"), true);
    list().setSelected(list().findRow("ZU2"), true);
    click("cmdExit");
    EXPECT_EQ(window->outcome().pickedStopId, "");
}

TEST_F(StopSearch, DeleteRefusesAStopInUseAndDeletesTheListedRowsOwnStop) {
    const qint64 busy = f.addStop("ZD1", "REGULAR", {"AM", "PM"});
    // The two obstacles sit on different trip types, passengers on AM and the run on PM, so both
    // have to be checked and each brings its own message.
    f.ctx.zivavid->execute({"UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 2 WHERE ID = ?", {f.rowOf(busy, "AM")}});
    f.putOnRun(f.rowOf(busy, "PM"), 0);
    const qint64 first = f.addStop("ZD2", "REGULAR", {"AM"});
    const qint64 twin = f.addStop("ZD2", "REGULAR", {"AM"});
    // Both stops are called ZD2. The new address sorts after those beginning with 1, which puts
    // the twin in the last row and makes it possible to pick it without looking up its id.
    f.ctx.zivavid->execute({"UPDATE STOP SET ADDR1 = 'Z9 Last St' WHERE INT_STOPID = ?", {twin}});
    open({StopSearchMode::Maintenance});
    search("ZD");
    list().setCurrentRow(list().findRow("ZD1"));
    list().setSelected(list().findRow("ZD1"), true);
    click("cmdDelete");
    ASSERT_GE(f.messages.shown().size(), 2u);
    EXPECT_TRUE(f.messages.shown()[0].text.contains("Stop has passengers"));
    EXPECT_TRUE(f.messages.shown()[1].text.contains("are on a run"));
    EXPECT_EQ(stopsNamed("ZD1"), 1);

    const int last = list().rowCount() - 1;  // by address: the twin comes last
    list().clearSelection();
    list().setCurrentRow(last);
    list().setSelected(last, true);
    click("cmdDelete");
    EXPECT_TRUE(f.messages.sawText("Stop has been deleted"));
    // Checked by INT_STOPID, since the stop id would match either twin.
    EXPECT_FALSE(f.ctx.zivavid->firstRow({"SELECT 1 FROM STOP WHERE INT_STOPID = ?", {twin}}));
    EXPECT_TRUE(f.ctx.zivavid->firstRow({"SELECT 1 FROM STOP WHERE INT_STOPID = ?", {first}}))
        << "not the first stop of that number";
    // Three rows were listed; ZD1 and the first ZD2 remain.
    EXPECT_EQ(list().rowCount(), 2) << "searched again";
}

// Geocode hands the last search to the geocoder and says how it went, a right-side stop located at an
// intersection first.
TEST_F(StopSearch, GeocodeSaysWhetherTheStopsWereLocated) {
    f.addStop("ZL1", "REGULAR", {"AM"});
    struct Case {
        const char* name;
        // The first flag says the stops were located, the second that one was placed at an
        // intersection.
        StopGeocodeResult answer;
        std::vector<QString> titles;
    } cases[] = {
        {"located", {true, false}, {"Stop Located"}},
        {"not located", {false, false}, {"Error Locating Stop"}},
        {"located at an intersection", {true, true}, {"Right Side Pick-Up Violation", "Stop Located"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty unless the hook runs, so has_value() below proves that the click reached it.
        std::optional<QString> geocoded;
        StopSearchHooks hooks;
        hooks.geocode = [&](const db::Sql& search) {
            geocoded = search.render();
            return c.answer;
        };
        window = std::make_unique<StopSearchWindow>(f.ctx, StopSearchOptions{StopSearchMode::Maintenance},
                                                    std::move(hooks));
        window->show();
        search("ZL1");
        // Cleared after the search, so the titles collected below come from the Geocode click
        // alone.
        f.messages.clear();
        click("cmdGeocode");
        ASSERT_TRUE(geocoded.has_value());
        EXPECT_TRUE(geocoded->contains("ZL1"));
        std::vector<QString> titles;
        for (const sys::Message& m : f.messages.shown()) {
            titles.push_back(m.title);
        }
        // Whole lists are compared, so a missing, extra or misordered message fails; the violation
        // must come before the success.
        EXPECT_EQ(titles, c.titles);
    }
    // Each pass clears the messages, so this reads those of the last case.
    EXPECT_TRUE(f.messages.sawText("Stops were located on the map (geocoded)."));
}

TEST_F(StopSearch, DeletingAStopThatIsAlreadyGoneOnlySearchesAgain) {
    const qint64 gone = f.addStop("ZG1", "REGULAR", {"AM"});
    f.addStop("ZG2", "REGULAR", {"AM"});
    open({StopSearchMode::Maintenance});
    search("ZG");
    ASSERT_EQ(list().rowCount(), 2);
    // Deleted directly in the database, so the list still shows two rows and the window does not
    // know that one is stale.
    f.ctx.zivavid->execute({"DELETE FROM STOP WHERE INT_STOPID = ?", {gone}});
    list().setCurrentRow(list().findRow("ZG1"));
    list().setSelected(list().findRow("ZG1"), true);
    click("cmdDelete");
    // No success is claimed for a stop the window did not delete; the refreshed list simply drops
    // it, and its neighbour stays.
    EXPECT_FALSE(f.messages.sawText("Stop has been deleted"));
    EXPECT_EQ(column(0), QStringList{"ZG2"});
    EXPECT_EQ(stopsNamed("ZG2"), 1);
}

TEST_F(StopSearch, DeleteAllAfterATripTypeSearchDeletesRegularStopsOffRunsAndFreesTheirTrips) {
    const qint64 school = f.addStop("ZA0", "SCHOOL", {"AM"});
    const qint64 onRun = f.addStop("ZA1", "REGULAR", {"AM"});
    f.putOnRun(f.rowOf(onRun), 0);
    const qint64 free1 = f.addStop("ZA2", "REGULAR", {"AM"});
    // The type is written in mixed case and the stop must still be deleted as a regular one.
    const qint64 free2 = f.addStop("ZA3", "Regular", {"AM"});
    f.addStop("ZA4", "REGULAR", {});
    f.ctx.zivavid->execute("INSERT INTO STUDENT (STUID) VALUES ('ZSTU')");
    const qint64 stu = f.ctx.zivavid->lastInsertId();
    // The student's AM trip points at a stop that is about to be deleted, to show that the
    // reference is released.
    f.ctx.zivavid->execute(
        {"INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES (?, 1, 'AM', ?)",
         {stu, free2}});
    open({StopSearchMode::Maintenance});
    control<ui::CheckBox>("chkRIDEKINDS")->setTickedByCode(true);
    search("ZA");
    // Each of the five stops gives one row, ZA4 included although it has no trip type.
    ASSERT_EQ(list().rowCount(), 5);
    // Scripts a No to the confirmation. The second click has no scripted answer and goes through.
    f.messages.answer(sys::Answer::No);
    click("cmdDeleteAll");
    EXPECT_EQ(stopsNamed("ZA"), 5) << "No changes nothing";
    click("cmdDeleteAll");
    EXPECT_TRUE(f.messages.sawText("Please run Recalc Passenger Counts"));
    // Five less ZA2 and ZA3 leaves three.
    EXPECT_EQ(stopsNamed("ZA"), 3)
        << "the school stop, the stop on a run and the one without trip types stay";
    for (const qint64 gone : {free1, free2}) {
        EXPECT_EQ(f.ctx.zivavid->scalar({"SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {gone}})
                      .toInt(),
                  0);
    }
    // toInt() gives 0 for NULL as well, so this holds whether the reference was nulled or set to
    // 0.
    EXPECT_EQ(f.ctx.zivavid->scalar({"SELECT INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {stu}})
                  .toInt(),
              0)
        << "the student's trip no longer names a deleted stop";
    EXPECT_TRUE(f.ctx.zivavid->firstRow({"SELECT 1 FROM STOP WHERE INT_STOPID = ?", {school}}));
    // Still five rows although two of the stops are gone, unlike Delete, which refreshes the list.
    EXPECT_EQ(list().rowCount(), 5) << "the list is not searched again";
}

// The hour loses its leading zero and the seconds are dropped; 22:40 becomes 10:40 PM, and a null
// value gives an empty text.
TEST(StopSearchTimes, ShortStopTime) {
    EXPECT_EQ(searchStopTime(QStringLiteral("07:05:00")), "7:05 AM");
    EXPECT_EQ(searchStopTime(QStringLiteral("22:40:00")), "10:40 PM");
    EXPECT_EQ(searchStopTime(QVariant()), "");
}

}  // namespace
}  // namespace zv::runs
