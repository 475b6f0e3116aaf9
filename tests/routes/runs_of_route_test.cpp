// The runs of a route: the search of free runs, adding with the run checks against the route's vehicle,
// removing with the route's warnings, the conflict check and leaving the window.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/ui/controls.h"
#include "routes/editor/route_editor_window.h"
#include "routes/runs/route_runs_store.h"
#include "routes/runs/route_runs_window.h"
#include "tests/routes/route_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using routes::RouteEditorWindow;
using routes::RouteRunsWindow;

namespace {

// Every message box tries to begin a write on its own connection: no transaction may be open meanwhile.
class WriterDuringMessages final : public sys::MessageSink {
public:
    // The object becomes the message sink while it is being constructed and keeps the one it
    // displaced, which the destructor puts back. It must therefore be destroyed before that
    // earlier sink, as happens when it is declared after the desk in a test body.
    explicit WriterDuringMessages(const QString& routingPath)
        : m_path(routingPath), m_previous(sys::setMessageSink(this)) {}
    ~WriterDuringMessages() override { sys::setMessageSink(m_previous); }
    sys::Answer show(const sys::Message& message) override {
        titles << message.title;
        auto other = db::Connection::open(m_path);
        // With no busy timeout a held write lock fails at once. Waiting would be pointless,
        // because the code holding the lock cannot go on until this message is answered.
        other->execute("PRAGMA busy_timeout = 0");
        try {
            db::Transaction tx(*other);
            tx.commit();
        } catch (const std::exception&) {
            // The flag is set and never cleared, so one message shown inside an open transaction
            // is enough, whatever the messages after it find.
            blocked = true;
        }
        return sys::Answer::Ok;
    }
    QStringList titles;
    bool blocked = false;

private:
    QString m_path;
    sys::MessageSink* m_previous;
};

// Owns both windows. The runs window is deleted first, so that the editor can no longer delete it
// as a child of its own.
struct Windows {
    RouteEditorWindow* editor = nullptr;
    RouteRunsWindow* runs = nullptr;
    ~Windows() {
        delete runs;
        delete editor;
    }
};

Windows openRoute(test::RouteDesk& d, const QString& routeId) {
    Windows w;
    w.editor = RouteEditorWindow::open(d.ctx, d.state, routeId);
    // Closing must not delete the window, because Windows deletes it later and a test may still
    // question it after the close. The same holds for the runs window below.
    w.editor->setAttribute(Qt::WA_DeleteOnClose, false);
    // The click has to come before runsWindow() is asked, since it is what opens the runs window
    // for this route.
    w.editor->AddRuns_Click();
    w.runs = w.editor->runsWindow();
    w.runs->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

}  // namespace

TEST(RunsOfARoute, TheSearchListsOnlyActiveRunsOnNoRouteInTheChosenOrder) {
    test::RouteDesk d;
    for (const char* run : {"E001-A01", "E001-A02", "E002-P06", "M001-P01"}) {
        d.freeRun(QString::fromLatin1(run));
    }
    // Four runs are taken off their routes and one of them is made inactive, so the search must
    // list three.
    d.routing().execute("UPDATE RUN SET ACTIVE = 0 WHERE RUN = 'M001-P01'");
    Windows w = openRoute(d, "R001");
    auto* found = ui::find<ui::MultiColumnList>(w.runs, "RunList");
    w.runs->Search_Click();
    ASSERT_EQ(found->rowCount(), 3);
    // The expected first run is worked out from the table with the same order instead of being
    // written down, so it follows the times in the demo data.
    EXPECT_EQ(found->cell(0, 0),
              d.value("SELECT RUN FROM RUN WHERE RUN IN ('E001-A01', 'E001-A02', 'E002-P06') "
                      "ORDER BY STARTTIME, ENDTIME, RUN LIMIT 1")
                  .toString());  // by start time, end time and run id
    EXPECT_EQ(d.text(w.runs, "RunsFound"), "3");

    // Each case gives the first sort key, its order and the run that must then be on top of the
    // same three runs.
    struct Sort {
        const char* name;
        const char* key;
        const char* order;
        const char* first;
    };
    const Sort sorts[] = {
        {"run id, descending", "Run", "Descending", "E002-P06"},
        {"only the exact word sorts descending", "Run", "descending", "E001-A01"},
        {"a key that is no column is left out", "Run; DROP TABLE RUN", "Ascending", "E001-A01"},
        {"a blank key is left out", "", "Ascending", "E001-A01"},
    };
    for (const Sort& s : sorts) {
        d.type(w.runs, "cmbSortBy1", QString::fromLatin1(s.key));
        d.type(w.runs, "cmbOrder1", QString::fromLatin1(s.order));
        // The second key decides when the first is left out. With the blank key, for example, the
        // list is sorted by Run alone and E001-A01 comes first.
        d.type(w.runs, "cmbSortBy2", QStringLiteral("Run"));
        w.runs->Search_Click();
        ASSERT_EQ(found->rowCount(), 3) << s.name;
        EXPECT_EQ(found->cell(0, 0), s.first) << s.name;
    }
    // It stays at -1 as long as nothing has ended the program, so the odd sort keys did no such
    // harm.
    EXPECT_EQ(d.endedWith, -1);
    d.type(w.runs, "cmbRUN", "E00");
    // All three free runs begin with E00, so it is the start time that cuts the list from three to
    // one.
    d.type(w.runs, "Start_BegTime", "8:19:31 AM");  // inclusive
    w.runs->Search_Click();
    EXPECT_EQ(found->rowCount(), 1);
}

TEST(RunsOfARoute, AddingChecksTheRunsAgainstTheRoutesVehicleAfterTheCommit) {
    test::RouteDesk d;
    // All three figures are 2, so E001-A01 has too many passengers whichever of them the check
    // takes.
    d.ctx.trip->execute(
        "INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC, HIGH, MEDIUM, LOW) VALUES ('MINI', 'Mini', 2, 2, 2)");
    d.ctx.trip->execute("UPDATE VEHICLE SET FLEETKIND = 'MINI' WHERE VEHICLE = '101'");
    d.freeRun("E001-A01");
    d.freeRun("E001-A02");
    Windows w = openRoute(d, "R001");
    w.runs->Search_Click();
    auto* found = ui::find<ui::MultiColumnList>(w.runs, "RunList");
    ASSERT_EQ(found->rowCount(), 2);
    // Another desktop meanwhile puts E001-A02 on route 3: this stale list must not take it off there.
    d.routing().execute("UPDATE RUN SET INT_ROUTEID = 3 WHERE RUN = 'E001-A02'");
    // Both rows are selected, although E001-A02 has just gone to route 3. Adding has to look at
    // the table again and not rely on the list.
    found->setSelected(0, true);
    found->setSelected(1, true);
    // Installed only now, so that it hears the messages of the adding and none from the
    // preparation.
    WriterDuringMessages writer(d.ctx.zivavid->path());
    w.runs->AddRun_Click();
    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = 'E001-A01'").toInt(), 1);
    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = 'E001-A02'").toInt(), 3);
    EXPECT_TRUE(writer.titles.contains("Run Has Too Many Passengers"))
        << writer.titles.join(" | ").toStdString();
    // Every message was shown while another connection could write, so the commit came before the
    // checks spoke.
    EXPECT_FALSE(writer.blocked);
    // The finding belongs to the pair of route and run, so it is kept in ROUTEWARNING. RUNWARNING
    // must stay without it.
    EXPECT_GT(d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1 AND RUNID1 = 'E001-A01' AND "
                      "WARNINGTYPE = 'PASSENGERS'"),
              0);
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM RUNWARNING WHERE RUN = 'E001-A01' AND WARNINGTYPE = 'PASSENGERS'"), 0);
    // Five runs were on the route and only E001-A01 joined them: 5 + 1 = 6.
    EXPECT_EQ(d.text(w.runs, "RunsInRoute"), "6");
    EXPECT_EQ(found->rowCount(), 0);  // the search ran again
    // E001-A01 (8:19 to 8:40) meets E001-A05 (8:16 to 8:40) of the route: recorded and shown.
    EXPECT_TRUE(writer.titles.contains("Time Conflicts Between Run in Routes"));
    EXPECT_EQ(ui::find<ui::Tabs>(w.runs, "SearchTab")->shownTab(), 4);
    EXPECT_EQ(d.endedWith, -1);
}

TEST(RunsOfARoute, RemovingTakesTheRunAndItsRouteWarningsOff) {
    test::RouteDesk d;
    Windows w = openRoute(d, "R001");
    auto& z = d.routing();
    // M001-A01 stands second in the first row, first in the second and alone in the last. Only the
    // third row, E001-A05 with E001-P01, does not name it.
    z.execute(
        "INSERT INTO ROUTEWARNING (INT_ROUTEID, WARNINGTYPE, RUNID1, RUNID2) VALUES (1, 'CONFLICT', "
        "'H001-A01', 'M001-A01'), (1, 'CONFLICT', 'M001-A01', 'E001-A05'), (1, 'CONFLICT', 'E001-A05', "
        "'E001-P01'), (1, 'PASSENGERS', 'M001-A01', NULL)");
    auto* list = ui::find<ui::MultiColumnList>(w.runs, "Route_RunList");
    list->setSelected(list->findRow("M001-A01"), true);
    w.runs->DelRun_Click();
    EXPECT_TRUE(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = 'M001-A01'").isNull());
    // Warnings must go whichever of the two columns names the run, which leaves one of the four.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE INT_ROUTEID = 1"), 1);
    EXPECT_EQ(d.text(w.runs, "RunsInRoute"), "4");
    // The freed run is already in the list of free runs, though the test never pressed Search.
    EXPECT_EQ(ui::find<ui::MultiColumnList>(w.runs, "RunList")->findRow("M001-A01"), 0);

    // The runs of a route go with the route window.
    w.runs->show();
    w.editor->close();
    EXPECT_FALSE(w.runs->isVisible());
    EXPECT_EQ(d.endedWith, -1);
}

TEST(RunsOfARoute, ExitRefreshesTheEditorOfTheSameRouteOnly) {
    test::RouteDesk d;
    Windows w = openRoute(d, "R001");
    // The table changes behind both windows, so the editor still counts five runs until leaving
    // the runs window makes it read again and show six.
    d.routing().execute("UPDATE RUN SET INT_ROUTEID = 1 WHERE RUN = 'E002-P06'");
    w.runs->ExitAddRun_Click();
    EXPECT_EQ(d.text(w.editor, "RunsInRoute"), "6");
}
