// The list and edit windows of the template around the table of cases: stale rows, the frame's close
// box, keyboard use, long lists, and the store's guards against another desktop.

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_table_store.h"
#include "setup/codetables/code_tables.h"
#include "tests/setup/code_table_desk.h"

namespace zv::test {
namespace {

// The SQL in these tests names this table directly as LEGCLAN, so the two must be changed
// together.
const setup::CodeTable& runFamilies() {
    return setup::legclanTable();
}

// Gives the title of the newest message, or a null string when none was shown, so that back() is
// not called on an empty list.
QString lastTitle(const CodeTableDesk& d) {
    return d.messages.shown().empty() ? QString() : d.messages.shown().back().title;
}

TEST(CodeListWindow, EditOnARowDeletedElsewhereRefillsTheListAndOpensNothing) {
    CodeTableDesk d;
    d.seed(runFamilies(), "A");
    d.seed(runFamilies(), "B");
    auto& list = d.openList(runFamilies());
    d.selectByMouse(d.rowOf("A"));
    // The row goes by plain SQL, past the open list, which still shows A as selected when Edit is
    // clicked.
    d.db().execute("DELETE FROM LEGCLAN WHERE LEGCLAN = 'A'");
    d.clickList("Edit");
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_EQ(lastTitle(d), "No Run Family Selected - Can't Edit");
    // Only B is left. A count of 2 here would mean that the list had kept its old rows.
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_FALSE(list.selectedCode().has_value());
}

TEST(CodeListWindow, ARowDeletedBeforeOkIsNotWrittenNorReportedSaved) {
    CodeTableDesk d;
    d.seed(runFamilies(), "A");
    auto& list = d.openList(runFamilies());
    d.selectByMouse(0);
    d.clickList("Edit");
    d.type("Desc", "changed");
    // The row disappears while its edit window is open. The count of 0 after OK shows that the
    // save does not insert it again.
    d.db().execute("DELETE FROM LEGCLAN");
    d.clickEditor("OK");
    EXPECT_EQ(lastTitle(d), "Run Family Not Found");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM LEGCLAN"), 0);
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.rowCount(), 0);
}

TEST(CodeListWindow, TheFrameCloseBoxAndEscapeLeaveLikeExit) {
    CodeTableDesk d;
    auto& list = d.openList(runFamilies());
    d.clickList("Add");
    // The list hides while an edit window is open, so each way out of that window has to bring it
    // back.
    EXPECT_FALSE(list.isVisible());
    d.type("Legclan", "NEVER");
    d.editor()->close();
    QApplication::processEvents();
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_TRUE(list.isVisible());
    d.clickList("Add");
    d.type("Legclan", "NEVER");
    // Escape goes to the window itself, under the conventions that the desk's constructor
    // installs.
    QTest::keyClick(d.editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM LEGCLAN"), 0);
    // The typed code is dropped on both ways out without a question or a warning.
    EXPECT_TRUE(d.messages.shown().empty());
}

TEST(CodeListWindow, EnterSavesAndTheKeyboardSelectionIsTheOneDeleted) {
    CodeTableDesk d;
    d.seed(runFamilies(), "A");
    d.seed(runFamilies(), "C");
    auto& list = d.openList(runFamilies());
    d.clickList("Add");
    d.type("Legclan", "B");
    // Return is sent to the key box, not to the OK button, so the save has to come from the
    // keyboard handling alone.
    QTest::keyClick(d.editor()->findChild<QLineEdit*>("Legclan"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_EQ(list.rowCount(), 3);

    auto* view = list.findChild<QAbstractItemView*>("ItemList");
    view->setFocus();
    list.selectRow(0);
    // Arrow keys move from the view's current index, so it is set to row 0 first. Two presses of
    // Down then go from A over B to C.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    // Asserted, so that the test stops before a Delete could hit another row.
    ASSERT_EQ(list.selectedCode().value_or(""), "C");
    d.clickList("Delete");
    // group_concat promises no order of its own, so the inner SELECT sorts the rows first.
    EXPECT_EQ(
        d.value("SELECT group_concat(LEGCLAN) FROM (SELECT LEGCLAN FROM LEGCLAN ORDER BY 1)").toString(),
        "A,B");
}

TEST(CodeListWindow, NoToTheConfirmationChangesNothing) {
    CodeTableDesk d;
    d.seed(runFamilies(), "A");
    auto& list = d.openList(runFamilies());
    d.selectByMouse(0);
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    d.messages.answer(sys::Answer::No);
    d.clickList("Delete");
    EXPECT_EQ(d.messages.shown().size(), 1u);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM LEGCLAN"), 1);
    EXPECT_EQ(list.selectedCode().value_or(""), "A");
}

TEST(CodeListWindow, BlankDescriptionsAndInactiveRowsAndLongLists) {
    CodeTableDesk d;
    {
        // One transaction holds the 40000 inserts. Without it SQLite would commit each one
        // separately, which is far slower.
        auto tx = d.db().transaction();
        for (int i = 0; i < 40000; ++i) {
            // The number is padded to five digits, so 7 becomes F00007 and text order equals
            // number order. Row i of the list is then code i, up to F39999 in row 39999.
            d.db().execute(db::Sql("INSERT INTO LEGCLAN (LEGCLAN, DESCRIPTION, ACTIVE) VALUES (?, ?, ?)",
                                   {QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0')),
                                    i == 0 ? QVariant() : "d", i == 1 ? 0 : 1}));
        }
        tx.commit();
    }
    auto& list = d.openList(runFamilies());
    EXPECT_EQ(list.rowCount(), 40000);
    EXPECT_EQ(list.findChild<QLineEdit*>("TotSel")->text(), "40000");
    auto* model = list.findChild<QAbstractItemView*>("ItemList")->model();
    // A NULL description is shown as one blank, not as an empty text.
    EXPECT_EQ(model->index(0, 1).data().toString(), " ");
    EXPECT_EQ(model->index(1, 2).data().toString(), "InActive");
    EXPECT_EQ(model->index(2, 2).data().toString(), "");
    list.selectRow(39999);
    EXPECT_EQ(list.selectedCode().value_or(""), "F39999");
}

TEST(CodeListWindow, AfterASaveTheSamePositionIsSelected) {
    CodeTableDesk d;
    d.seed(runFamilies(), "B");
    d.seed(runFamilies(), "C");
    auto& list = d.openList(runFamilies());
    d.selectByMouse(1);
    d.clickList("Add");
    d.type("Legclan", "A");
    d.clickEditor("OK");
    // The position is kept, not the code: C stood in row 1, and after A is added the rows are A,
    // B, C, so row 1 is now B.
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(list.selectedCode().value_or(""), "B");
}

TEST(CodeTableStore, AKeyTakenOrARowGoneMeanwhileWritesNothing) {
    CodeTableDesk d;
    d.seed(runFamilies(), "A", "first");
    setup::CodeRow row;
    // Differs from the stored A in case and in the blanks around it, and still counts as the same
    // key.
    row.key = " a ";
    row.description = "second";
    EXPECT_EQ(setup::saveRow(d.ctx, runFamilies(), row, true, {}, d.clock.now()),
              setup::SaveOutcome::Conflict);
    row.key = "GONE";
    EXPECT_EQ(setup::saveRow(d.ctx, runFamilies(), row, false, "GONE", d.clock.now()),
              setup::SaveOutcome::Gone);
    // Key and description are joined, so a change to either one would show.
    EXPECT_EQ(d.value("SELECT group_concat(LEGCLAN || DESCRIPTION) FROM LEGCLAN").toString(), "Afirst");
    // Both refused saves must leave no transaction open on the shared connection.
    EXPECT_EQ(d.ctx.zivavid->transactionDepth(), 0);
}

TEST(CodeTableStore, ADeleteChecksByTheTrimmedCodeAndSharesOneTransaction) {
    CodeTableDesk d;
    // The code is stored with its blanks, while the rows that refer to it hold plain AM. The check
    // has to compare the trimmed code, but the delete has to find the row by the stored one.
    d.seed(setup::ridekindTable(), " AM ");
    d.db().execute("INSERT INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND) VALUES ('K5', 'AM')");
    d.addDependent("STU_ADDR_RIDEKIND", "RIDEKIND", "AM");
    const auto refused = setup::deleteCode(d.ctx, setup::ridekindTable(), " AM ");
    EXPECT_EQ(refused.kind, setup::DeleteOutcome::InUse);
    EXPECT_EQ(refused.check->dependents, "Students");
    EXPECT_EQ(d.ctx.zivavid->transactionDepth(), 0);
    // The refused delete must leave the grade group's row as well, since both go in one
    // transaction or not at all.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM AGETIER_RIDEKIND"), 1);
    d.db().execute("DELETE FROM STU_ADDR_RIDEKIND");
    EXPECT_EQ(setup::deleteCode(d.ctx, setup::ridekindTable(), " AM ").kind, setup::DeleteOutcome::Deleted)
        << "an old row stored with blanks goes by its stored key";
    // Neither count can be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM RIDEKIND") + d.count("SELECT COUNT(*) FROM AGETIER_RIDEKIND"), 0);
}

}  // namespace
}  // namespace zv::test
