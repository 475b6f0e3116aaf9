// One table of cases drives every code table through the real windows: add, edit, conflict, illegal
// character, reserved code, refusal while in use, and a free delete.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>

#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_tables.h"
#include "tests/setup/code_table_desk.h"

namespace zv::test {
namespace {

using setup::CodeTable;

// One row of the table of cases. Both hooks default to functions that do nothing, so the fixture
// can call them without a test for empty.
struct TableCase {
    const char* name;
    const CodeTable& (*table)();
    // Seeds what the table's further fields look up.
    std::function<void(CodeTableDesk&)> prepare = [](CodeTableDesk&) {};
    // Fills the further fields that a save needs, in the open edit window.
    std::function<void(CodeTableDesk&)> fill = [](CodeTableDesk&) {};
};

// GoogleTest prints a parameter through this operator, so a failure names the table instead of
// listing raw bytes.
std::ostream& operator<<(std::ostream& out, const TableCase& c) {
    return out << c.name;
}

// The list is a static inside the function, so it is built on the first call and does not depend
// on the order in which globals are set up.
const std::vector<TableCase>& cases() {
    static const std::vector<TableCase> all = {
        {"Legclan", setup::legclanTable},
        {"Pathclan", setup::pathclanTable},
        {"Placekind", setup::placekindTable},
        {"Areamark", setup::areamarkTable},
        {"Careflag", setup::careflagTable},
        {"Eligibility", setup::eligibilityTable},
        {"Campuskind", setup::campuskindTable},
        {"Clockbelt", setup::clockbeltTable, [](CodeTableDesk&) {},
         [](CodeTableDesk& d) {
             // A time zone is refused without a valid start and end, and the start may not lie
             // after the end.
             d.type("StartTime", "7:00 AM");
             d.type("EndTime", "8:30 AM");
         }},
        {"Grade", setup::gradeTable,
         [](CodeTableDesk& d) {
             // The group must exist before the fill step types it, because the save refuses a
             // group that has no row in AGETIER.
             d.db().execute("INSERT INTO AGETIER (AGETIER, DESCRIPTION) VALUES ('K5', 'Kinder')");
         },
         [](CodeTableDesk& d) { d.type("cmbAgetier", "K5"); }},
        {"Ridekind", setup::ridekindTable},
        {"Agetier", setup::agetierTable},
        {"Fleetkind", setup::fleetkindTable},
    };
    return all;
}

// GoogleTest makes a new fixture for each test and parameter, so each one gets its own desk with
// fresh database files. SetUp seeds the looked-up rows before the test body opens a window.
class CodeTableCases : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override { GetParam().prepare(desk); }
    // Runs after the body even when an ASSERT has ended it early, so a shut-down is reported for
    // every table and test.
    void TearDown() override { EXPECT_EQ(desk.endedWith, -1) << "the program was shut down"; }

    const CodeTable& table() const { return GetParam().table(); }
    qint64 rowsWithKey(const QString& key) {
        // SQL cannot bind the names of tables and columns, so these are put into the text and only
        // the key is bound as a parameter.
        return desk.count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table().table, table().keyColumn),
            {key});
    }
    qint64 rows() { return desk.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table().table)); }
    QString lastTitle() const {
        return desk.messages.shown().empty() ? QString() : desk.messages.shown().back().title;
    }
    // What the key box keeps of a typed text.
    QString fit(const QString& typed) const { return typed.left(table().keyLength); }
    // Leaves the edit window open with its needed fields filled. The caller types anything further
    // and clicks OK itself. The list must be open already.
    void startNew(const QString& key) {
        desk.clickList("Add");
        desk.type(table().keyBox, key);
        GetParam().fill(desk);
    }

    CodeTableDesk desk;
};

TEST_P(CodeTableCases, AddStoresTheTrimmedCodeAndListsIt) {
    auto& list = desk.openList(table());
    // There are blanks at both ends and one inside. Only the outer ones may be lost.
    startNew("  NEW 1 ");
    if (table().hasDescription) {
        desk.type("Desc", "First one");
    }
    desk.clickEditor("OK");
    // Should a message appear against expectation, its title is printed with the failure.
    EXPECT_TRUE(desk.messages.shown().empty()) << lastTitle().toStdString();
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_TRUE(list.isVisible());
    // The blanks in front use up room in the box: with a key length of 5 it would keep two blanks
    // and NEW, which trims to NEW. The query needs no WHERE, as the table holds just the one new
    // row.
    EXPECT_EQ(
        desk.value(QStringLiteral("SELECT %1 FROM %2").arg(table().keyColumn, table().table)).toString(),
        fit("  NEW 1 ").trimmed());
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.findChild<QLineEdit*>("TotSel")->text(), "1");
}

TEST_P(CodeTableCases, EditSavesTheHighlightedRow) {
    desk.seed(table(), "AAA");
    // There are two rows, so that a save that reached the wrong one, or both, would show.
    desk.seed(table(), "OLD");
    if (table().field("AGETIER")) {
        // Seeding leaves the group empty, and the edit window would refuse to save such a grade.
        // K5 was put in by the case's prepare step.
        desk.db().execute("UPDATE GRADE SET AGETIER = 'K5'");
    }
    auto& list = desk.openList(table());
    desk.selectByMouse(desk.rowOf("OLD"));
    desk.clickList("Edit");
    ASSERT_NE(desk.editor(), nullptr);
    // A table either lets its key be changed or shows it read-only. In the second case the
    // description is what the edit changes.
    if (table().renamable) {
        desk.type(table().keyBox, "RENAMED");
    } else {
        EXPECT_TRUE(desk.editor()->findChild<QLineEdit*>(table().keyBox)->isReadOnly());
        desk.type("Desc", "Changed");
    }
    desk.clickEditor("OK");
    EXPECT_TRUE(desk.messages.shown().empty()) << lastTitle().toStdString();
    if (table().renamable) {
        // A rename has to move the row: nothing is left under the old key, one row is under the
        // new key, and the total stays at 2.
        EXPECT_EQ(rowsWithKey("OLD"), 0);
        EXPECT_EQ(rowsWithKey("RENAMED"), 1);
    } else {
        // The markers are filled by number, not by place: %3 stands first in the text but takes
        // the third argument, the description column.
        EXPECT_EQ(desk.value(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = 'OLD'")
                                 .arg(table().table, table().keyColumn, table().descriptionColumn))
                      .toString(),
                  "Changed");
        // The other row must still have the description that it was seeded with.
        EXPECT_EQ(desk.value(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = 'AAA'")
                                 .arg(table().table, table().keyColumn, table().descriptionColumn))
                      .toString(),
                  "Seeded");
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(list.rowCount(), 2);
}

// A row from an imported or older database may hold texts longer than the boxes take: opened and
// saved untouched, it keeps them whole, and a time zone keeps its name.
TEST_P(CodeTableCases, AnUntouchedRowKeepsTextsLongerThanItsBoxes) {
    const QString key = QStringLiteral("A CODE FROM AN OLDER DATABASE, LONGER THAN ANY BOX TAKES");
    const QString description =
        QStringLiteral("A description written elsewhere, well beyond the fifty characters");
    const QString group = QStringLiteral("GRADE GROUP OF AN OLDER DATABASE");
    // Seeding writes by SQL and so gets past the length limits of the boxes.
    desk.seed(table(), key, description);
    if (table().field("AGETIER")) {
        // The long group needs a row of its own, because the save looks the group up.
        desk.db().execute(db::Sql("INSERT INTO AGETIER (AGETIER, DESCRIPTION) VALUES (?, 'Old')", {group}));
        desk.db().execute(db::Sql("UPDATE GRADE SET AGETIER = ?", {group}));
    }
    auto& list = desk.openList(table());
    desk.selectByMouse(desk.rowOf(key));
    desk.clickList("Edit");
    ASSERT_NE(desk.editor(), nullptr);
    // OK follows directly on opening, with nothing typed. If the save took its values from
    // shortened boxes, the stored texts would come back cut.
    desk.clickEditor("OK");
    EXPECT_TRUE(desk.messages.shown().empty()) << lastTitle().toStdString();
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_EQ(rows(), 1);
    // The whole long key is looked up, so a shortened one would give 0 here.
    EXPECT_EQ(rowsWithKey(key), 1);
    if (table().hasDescription) {
        EXPECT_EQ(
            desk.value(QStringLiteral("SELECT %1 FROM %2").arg(table().descriptionColumn, table().table))
                .toString(),
            description);
    }
    if (table().field("AGETIER")) {
        EXPECT_EQ(desk.value(QStringLiteral("SELECT AGETIER FROM GRADE")).toString(), group);
    }
}

TEST_P(CodeTableCases, ConflictMarksTheKeyKeepsTheWindowAndWritesNothing) {
    // The seeded key is cut as the key box cuts typed text, so the two still meet in a table with
    // short keys: at a length of 4 they are TAKE and take.
    desk.seed(table(), fit("TAKEN"), "  Already here ");
    desk.openList(table());
    // Lower case and a blank at the end do not make it a different code.
    startNew("taken ");
    desk.clickEditor("OK");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(lastTitle(), "Conflicting " + table().thing);
    if (table().hasDescription) {
        // The message quotes the description of the row that holds the code, without the blanks it
        // was stored with.
        EXPECT_TRUE(
            desk.messages.sawText("conflicting " + table().thing + " is: Already here.  Please change"));
    }
    ASSERT_NE(desk.editor(), nullptr);
    EXPECT_TRUE(desk.marked(table().keyBox));
    // The refused text stays in the box just as typed, neither trimmed nor changed in case.
    EXPECT_EQ(desk.editor()->findChild<QLineEdit*>(table().keyBox)->text(), fit("taken "));
    EXPECT_EQ(rows(), 1);
}

TEST_P(CodeTableCases, IllegalCharactersAreRefusedWhereTheTableRejectsThem) {
    desk.openList(table());
    if (!table().checkIllegalCharacters) {
        // This code is 14 characters long and is looked up whole below, so a table that takes this
        // branch needs a key box at least that long.
        startNew("O'HARA #1 \"%*\"");
        desk.clickEditor("OK");
        EXPECT_TRUE(desk.messages.shown().empty()) << lastTitle().toStdString();
        EXPECT_EQ(rowsWithKey("O'HARA #1 \"%*\""), 1);
        return;
    }
    // One edit window serves the whole loop, since a refusal leaves it open. The filled fields
    // stay valid, so the key is the only thing to refuse.
    startNew("X");
    for (const QString bad : {"#", "%", "*", "'", "\""}) {
        desk.messages.clear();
        // The bad character comes second, as in O#HARA, so a short key box does not cut it off.
        // Typing replaces the text of the round before.
        desk.type(table().keyBox, "O" + bad + "HARA");
        desk.clickEditor("OK");
        ASSERT_EQ(desk.messages.shown().size(), 1u) << bad.toStdString();
        EXPECT_EQ(lastTitle(), "Illegal Character in the " + table().thing);
        EXPECT_TRUE(desk.marked(table().keyBox));
    }
    EXPECT_EQ(rows(), 0);
}

// The tables that reserve codes of their own (the installed address types and eligibility codes).
std::vector<TableCase> casesWithReservedCodes() {
    std::vector<TableCase> found;
    for (const TableCase& c : cases()) {
        // Picked by the table's own data, so a table that gets reserved codes joins these tests
        // without a second list to keep up.
        if (!c.table().reserved.isEmpty()) {
            found.push_back(c);
        }
    }
    return found;
}

// A suite is instantiated as a whole, so the reserved-code test needs a class of its own. It
// inherits the helpers, but the tests of the base suite are not run again under it.
class ReservedCodeCases : public CodeTableCases {};

TEST_P(ReservedCodeCases, ReservedCodesAreRefusedAfterTheConfirmation) {
    for (const QString& code : table().reserved) {
        desk.seed(table(), code);
    }
    // The first reserved code is also in use, and is still refused as reserved, so that check
    // comes before the references. A table with reserved codes must have at least one reference,
    // or front() has nothing to return.
    desk.addDependent(table().references.front().table, table().references.front().column,
                      table().reserved.front());
    auto& list = desk.openList(table());
    for (const QString& code : table().reserved) {
        desk.messages.clear();
        desk.selectByMouse(desk.rowOf(code));
        desk.clickList("Delete");
        // Two messages are expected: first the request to confirm, then the refusal.
        ASSERT_EQ(desk.messages.shown().size(), 2u) << code.toStdString();
        EXPECT_EQ(desk.messages.shown().front().title, "Please Confirm Removal of this " + table().thing);
        EXPECT_EQ(lastTitle(), "Cannot Delete - " + table().thing + " is reserved by software.");
    }
    EXPECT_EQ(rows(), table().reserved.size());
    EXPECT_EQ(list.rowCount(), table().reserved.size());
}

TEST_P(CodeTableCases, EachReferenceRefusesTheDeleteWhileItNamesTheCode) {
    // With no references there is nothing to refuse, and the one seeded row must go.
    if (table().references.empty()) {
        desk.seed(table(), "ANY");
        desk.openList(table());
        desk.selectByMouse(0);
        desk.clickList("Delete");
        EXPECT_EQ(rows(), 0) << "a table without references deletes after the confirmation";
        return;
    }
    desk.seed(table(), "USED");
    desk.openList(table());
    for (const setup::ReferenceCheck& check : table().references) {
        // The referring tables are emptied first, so only the rows added below can refuse the
        // delete.
        desk.db().execute(db::Sql(QStringLiteral("DELETE FROM %1").arg(check.table)));
    }
    // Every check in turn: the first that finds a row refuses, with its own words.
    for (auto it = table().references.rbegin(); it != table().references.rend(); ++it) {
        // The loop runs from the last check to the first and leaves earlier rows in place. With
        // three checks, round two has rows for the third and second, and the second must answer.
        // This proves the order of the checks, not only that each one works.
        desk.addDependent(it->table, it->column, "USED");
        desk.messages.clear();
        desk.selectByMouse(desk.rowOf("USED"));
        desk.clickList("Delete");
        EXPECT_EQ(lastTitle(),
                  "Cannot Delete - " + table().thing + " Has " + it->dependents + " Assigned to it");
        // The row has to survive each refusal, as the next round selects it again.
        EXPECT_EQ(rowsWithKey("USED"), 1);
    }
}

TEST_P(CodeTableCases, AFreeDeleteLeavesNothingSelected) {
    desk.seed(table(), "FREE");
    desk.seed(table(), "KEEP");
    auto& list = desk.openList(table());
    desk.selectByMouse(desk.rowOf("FREE"));
    desk.clickList("Delete");
    EXPECT_EQ(rowsWithKey("FREE"), 0);
    EXPECT_EQ(rowsWithKey("KEEP"), 1);
    EXPECT_EQ(list.rowCount(), 1);
    // KEEP is now the only row, but it must not take over the selection. Otherwise a second click
    // on Delete would be aimed at a row that nobody chose.
    EXPECT_FALSE(list.selectedCode().has_value());
    desk.messages.clear();
    desk.clickList("Edit");
    EXPECT_EQ(lastTitle(), "No " + table().thing + " Selected - Can't Edit");
    desk.clickList("Delete");
    EXPECT_EQ(lastTitle(), "No " + table().thing + " Selected - Can't Delete");
    EXPECT_EQ(rowsWithKey("KEEP"), 1);
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// which limits what a case may be called.
std::string caseName(const ::testing::TestParamInfo<TableCase>& param) {
    return std::string(param.param.name);
}

// The names come out as AllTables/CodeTableCases.EditSavesTheHighlightedRow/Grade, so one table
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(AllTables, CodeTableCases, ::testing::ValuesIn(cases()), caseName);
INSTANTIATE_TEST_SUITE_P(TablesWithReservedCodes, ReservedCodeCases,
                         ::testing::ValuesIn(casesWithReservedCodes()), caseName);

}  // namespace
}  // namespace zv::test
