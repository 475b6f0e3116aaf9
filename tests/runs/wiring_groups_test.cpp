// The group operations as Legdesk reaches them: the run search's "Change Bell Times", "Group Change" and
// "Group Solve", the run editor's "Merge With Another Run" and "Log", with the rights that enable them and
// the search that follows a change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/controls.h"
#include "runs/editor/run_editor_window.h"
#include "runs/groups/bell_time_change_window.h"
#include "runs/groups/group_change_window.h"
#include "runs/groups/group_solve_window.h"
#include "runs/groups/merge_runs_window.h"
#include "runs/groups/run_log_inquiry_window.h"
#include "runs/search/run_search_window.h"
#include "tests/runs/editor_fixture.h"

namespace zv::runs {
namespace {

template <class T>
T* find(QWidget* w, const char* name) {
    return ui::find<T>(w, QString::fromLatin1(name));
}

QPushButton* button(QWidget* w, const char* name) {
    return find<QPushButton>(w, name);
}

// Clicks `name` and, once the modal window it opens is up, hands that window to `act` and closes it.
// Gives the class name of the modal window, empty when none opened.
QString clickIntoModal(QPushButton* b, const std::function<void(QWidget*)>& act) {
    QString seen;
    // The timer is set before the click because click() does not return while a modal window runs
    // its own event loop; that loop fires the timer. Set after the click, it would leave the
    // window open and the test hanging.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        seen = QString::fromLatin1(modal->metaObject()->className());
        act(modal);
        modal->close();
    });
    b->click();
    // When no window opened, the timer is still pending here. It has to fire before the return,
    // since its lambda refers to `seen` and `act`, which are gone afterwards.
    QCoreApplication::processEvents();
    return seen;
}

// Walks a search window through three states for each set of rights: before a search, after one
// and after Reset. A right takes effect only once runs are listed; RTG250 opens the bell change,
// RTG260 the group change and RTG270 the print, and an empty list opens all three.
TEST(WiringGroups, TheRunsFoundEnableTheGroupButtonsThatTheRightsAllow) {
    struct Case {
        QStringList rights;  // empty: the administrator
        bool bell, change, print;
    };
    for (const Case& c : {Case{{}, true, true, true}, Case{{"RTG250"}, true, false, false},
                          Case{{"RTG260"}, false, true, false}, Case{{"RTG270"}, false, false, true}}) {
        // The window is declared after the fixture, so it is destroyed first and does not outlive
        // the context it was given.
        test::RunProgramFixture f(c.rights);
        RunSearchWindow w(f.ctx);
        for (const char* name : {"ChangeBell", "GroupChange", "TimeLine", "PrintIt"}) {
            EXPECT_FALSE(button(&w, name)->isEnabled()) << name << " before a search";
        }
        // Group Solve needs neither a search nor one of these rights: it is enabled in all four
        // cases, before anything is listed.
        EXPECT_TRUE(button(&w, "GroupSolve")->isEnabled());
        w.cmdSearch_Click();
        EXPECT_EQ(button(&w, "ChangeBell")->isEnabled(), c.bell) << c.rights.join(',').toStdString();
        EXPECT_EQ(button(&w, "GroupChange")->isEnabled(), c.change) << c.rights.join(',').toStdString();
        EXPECT_TRUE(button(&w, "TimeLine")->isEnabled());
        EXPECT_EQ(button(&w, "PrintIt")->isEnabled(), c.print) << c.rights.join(',').toStdString();
        w.cmdReset_Click();
        EXPECT_FALSE(button(&w, "ChangeBell")->isEnabled());
        EXPECT_FALSE(button(&w, "GroupChange")->isEnabled());
        EXPECT_TRUE(f.messages.shown().empty());
    }
}

// Follows one bell time from the search list through the bell window to the database and back into
// the list. The same time appears in three forms: typed as 9:05 AM, stored as 09:05:00 and listed
// as 09:05 AM.
TEST(WiringGroups, ChangeBellTimesTakesTheSearchAndTheSearchShowsTheNewTimes) {
    test::RunProgramFixture f;
    ASSERT_TRUE(f.ctx.deadHead) << "Legdesk's start-up opens the dead-head database for the bell change";
    RunSearchWindow w(f.ctx);
    find<QLineEdit>(&w, "RunId")->setText("E001");
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    ASSERT_GT(list->rowCount(), 0);
    const int found = list->rowCount();
    QTest::mouseClick(button(&w, "ChangeBell"), Qt::LeftButton);
    BellTimeChangeWindow* bell = w.bellTimeWindow();
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->isVisible());
    EXPECT_TRUE(bell->isWindow());
    EXPECT_FALSE(bell->isModal());
    // Every run found, and no other, is in one of the groups.
    int grouped = 0;
    for (const BellGroup& g : bell->groups()) {
        grouped += static_cast<int>(g.runs.size());
    }
    EXPECT_EQ(grouped, found);
    QTest::mouseClick(button(&w, "ChangeBell"), Qt::LeftButton);
    EXPECT_EQ(w.bellTimeWindow(), bell) << "a second click brings the open window forward";

    // The group is looked up by the text of its present bell time, so the test does not depend on
    // the order of the groups; -1 stays if none matches and ends the test before setNewBellText.
    int row = -1;
    for (int r = 0; r < static_cast<int>(bell->groups().size()); ++r) {
        if (bell->cell(r, 1) == "8:50:00 AM") {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    bell->setNewBellText(row, "9:05 AM");
    QTest::mouseClick(find<QPushButton>(bell, "ChangeBell"), Qt::LeftButton);
    EXPECT_GT(bell->changedRuns(), 0);
    EXPECT_EQ(f.value("SELECT BELLTIME FROM RUN WHERE RUN = 'E001-A01'").toString(), "09:05:00");
    const int listed = list->findRow("E001-A01");
    ASSERT_GE(listed, 0);
    EXPECT_EQ(list->cell(listed, 4), "09:05 AM") << "the search ran again after the change";
    EXPECT_EQ(list->rowCount(), found);
    bell->close();
    // The window goes through a deferred delete, which waits for an event loop the test does not
    // run; sending those events by hand lets bellTimeWindow() go back to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.bellTimeWindow(), nullptr);
}

// Selects rows 0 and 2 and leaves row 1 between them as the control: its overfill must come out as
// it went in, while the other two become 7.
TEST(WiringGroups, GroupChangeActsOnTheSelectedRowsOnly) {
    test::RunProgramFixture f;
    RunSearchWindow w(f.ctx);
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    ASSERT_GE(list->rowCount(), 3);
    list->setSelected(0, true);
    list->setSelected(2, true);
    // The ids are read before the change, since the search it sets off refills the list and clears
    // the selection.
    const QString first = list->text(0), third = list->text(2), second = list->text(1);
    const QString secondOverfill = f.value("SELECT OVERFILL FROM RUN WHERE RUN = ?", {second}).toString();
    const QString opened = clickIntoModal(button(&w, "GroupChange"), [](QWidget* modal) {
        find<ui::CheckBox>(modal, "ChangeOverfill")->setTickedByCode(true);
        find<QLineEdit>(modal, "OverFill")->setText("7");
        static_cast<GroupChangeWindow*>(modal)->ChangeIt_Click();
        // The search ran again and left nothing selected: a second Change writes nothing.
        find<QLineEdit>(modal, "OverFill")->setText("9");
        static_cast<GroupChangeWindow*>(modal)->ChangeIt_Click();
    });
    EXPECT_EQ(opened, "zv::runs::GroupChangeWindow");
    EXPECT_EQ(f.value("SELECT OVERFILL FROM RUN WHERE RUN = ?", {first}).toInt(), 7);
    EXPECT_EQ(f.value("SELECT OVERFILL FROM RUN WHERE RUN = ?", {third}).toInt(), 7);
    EXPECT_EQ(f.value("SELECT OVERFILL FROM RUN WHERE RUN = ?", {second}).toString(), secondOverfill);
    EXPECT_TRUE(f.messages.shown().empty());
}

// Unlike the bell change window, which a second click only brings forward, an idle solve window is
// replaced, so that it works on the rows selected at the time of the click.
TEST(WiringGroups, GroupSolveOpensOnTheSelectedRunsAndOnce) {
    test::RunProgramFixture f;
    RunSearchWindow w(f.ctx);
    w.cmdSearch_Click();
    auto* list = find<ui::MultiColumnList>(&w, "RunList");
    ASSERT_GE(list->rowCount(), 2);
    list->setSelected(1, true);
    EXPECT_EQ(w.selectedRunIds(), QStringList{list->text(1)});
    QTest::mouseClick(button(&w, "GroupSolve"), Qt::LeftButton);
    GroupSolveWindow* solve = w.groupSolveWindow();
    ASSERT_NE(solve, nullptr);
    EXPECT_TRUE(solve->isVisible());
    EXPECT_FALSE(solve->isModal());
    EXPECT_FALSE(solve->solving()) << "the window waits for its Solve";
    // Still idle, it gives way to a window on the rows selected now.
    list->setSelected(0, true);
    QTest::mouseClick(button(&w, "GroupSolve"), Qt::LeftButton);
    // Fetched again: the window from the first click may be gone, so the old pointer must not be
    // used.
    solve = w.groupSolveWindow();
    ASSERT_NE(solve, nullptr);
    QStringList texts;
    for (const QLabel* label : solve->findChildren<QLabel*>()) {
        texts << label->text();
    }
    // Row 1 is still selected from before and row 0 was added, hence 2; a window kept from the
    // first click would have been opened on one run.
    EXPECT_TRUE(texts.contains("2 selected runs are solved on the map one after another."))
        << texts.join('|').toStdString();
    QTest::mouseClick(find<QPushButton>(solve, "CloseIt"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.groupSolveWindow(), nullptr);
}

TEST(WiringGroups, TheEditorMergesIntoTheOpenRunAndShowsTheLog) {
    test::RunProgramFixture f;
    QPointer<RunEditorWindow> editor =
        RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(button(editor, "Merge")->isEnabled());
    ASSERT_TRUE(button(editor, "Log")->isEnabled());
    QString origRun;
    bool origLocked = false;
    EXPECT_EQ(clickIntoModal(button(editor, "Merge"),
                             [&](QWidget* modal) {
                                 auto* box = find<QLineEdit>(modal, "OrigRun");
                                 origRun = box->text();
                                 origLocked = !box->isEnabled() || box->isReadOnly();
                             }),
              "zv::runs::MergeRunWindow");
    EXPECT_EQ(origRun, test::RunProgramFixture::firstRun());
    EXPECT_TRUE(origLocked);
    // COUNT(*) is never negative, so -1 cannot match it if the lambda never ran.
    int logRows = -1;
    EXPECT_EQ(clickIntoModal(
                  button(editor, "Log"),
                  [&](QWidget* modal) { logRows = find<ui::MultiColumnList>(modal, "LogList")->rowCount(); }),
              "zv::runs::RunLogInquiryWindow");
    EXPECT_EQ(logRows, f.value("SELECT COUNT(*) FROM RUNLOG").toInt()) << "the log opens on every row";
    delete editor.data();
}

// Uses two separate fixtures: a new run with an existing id typed in, and a saved run opened with
// RTG210 alone, which leaves Log enabled but not Merge.
TEST(WiringGroups, MergeNeedsASavedRunAndTheEditRight) {
    {
        test::RunProgramFixture f;
        QPointer<RunEditorWindow> editor = RunEditorWindow::open(f.ctx, f.state, QString());
        ASSERT_TRUE(editor);
        find<QLineEdit>(editor, "RunID")->setText(test::RunProgramFixture::firstRun());
        // An empty result covers both ways of refusing: click() does nothing on a disabled button,
        // and an enabled one that opens no modal window gives the same.
        EXPECT_TRUE(clickIntoModal(button(editor, "Merge"), [](QWidget*) {}).isEmpty())
            << "an unsaved run merges nothing, whatever its id names";
        delete editor.data();
    }
    {
        test::RunProgramFixture f({"RTG210"});
        QPointer<RunEditorWindow> editor =
            RunEditorWindow::open(f.ctx, f.state, test::RunProgramFixture::firstRun());
        ASSERT_TRUE(editor);
        EXPECT_FALSE(button(editor, "Merge")->isEnabled());
        EXPECT_TRUE(button(editor, "Log")->isEnabled());
        delete editor.data();
    }
}

}  // namespace
}  // namespace zv::runs
