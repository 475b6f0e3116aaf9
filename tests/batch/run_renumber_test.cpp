// Legrelabel: a run gets a new id in every table that names it, all at once, after the checks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <map>

#include "batch/renumber/run_renumber.h"
#include "batch/renumber/run_renumber_window.h"
#include "platform/system/error.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_combo.h"
#include "tests/batch/batch_desk.h"
#include "tests/support/queries.h"

namespace zv::test {
namespace {

// Tests the renumbering of a run at three levels: the entry check alone with runs held in a map,
// the rename function called on the database, and the window with its button. The fixture seeds
// rows for one run and sums up who is named where as a string of counts, one per table. A rename
// must carry that string whole from the old id to the new one, while a refusal or a failure must
// leave it with the old id.
struct CheckCase {
    const char* name;
    const char* current;
    const char* next;
    int code;  // 0: accepted
    const char* title;
    const char* control;
};

TEST(RenumberCheck, TheFirstFailingCheckGivesItsCodeTitleAndField) {
    const std::map<QString, QString> runs{{"R100", "Morning run"}, {"R200", " Other run "}};
    // Takes the place of the lookup of a run's description. The text NOT FOUND, not an empty
    // string, tells the check that no run has the id: R999 as the current id gives code 3, while
    // R200 as the new id gives 4 because a description comes back.
    const auto describe = [&](const QString& id) {
        const auto it = runs.find(id);
        return it == runs.end() ? QStringLiteral("NOT FOUND") : it->second;
    };
    // The rows also fix the order of the checks: NOPE is no run, yet A/B gives code 2 and not 3,
    // so the characters of the new id are looked at before the current run. The length limit is
    // tested on both sides, 21 characters refused and 20 accepted, and the spaces around R200 and
    // R100 show that ids are trimmed before the lookup.
    const CheckCase cases[] = {
        {"blank current", "  ", "R300", 1, "Blank RunID", "cmbRUN"},
        {"blank new", "R100", " ", 1, "Blank New RunID", "NewRunID"},
        {"slash, current not looked at", "NOPE", "A/B", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"number sign", "R100", "A#1", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"double quote", "R100", "A\"1", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"quote", "R100", "O'1", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"bar of the hand-off record", "R100", "A|B", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"names the done file", "R100", "RunDone", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"holds .txt", "R100", "a.TXT", 2, "Illegal Character in the New RUNID", "NewRunID"},
        {"21 characters", "R100", "ABCDEFGHIJKLMNOPQRSTU", 5, "New RunID Too Long", "NewRunID"},
        {"no such run", "R999", "R300", 3, "No Run Found", "cmbRUN"},
        {"new id in use", "R100", " R200 ", 4, "Conflicting RunID", "NewRunID"},
        {"20 characters", " R100 ", "ABCDEFGHIJKLMNOPQRST", 0, "", ""},
    };
    for (const CheckCase& c : cases) {
        const auto problem = batch::checkRenumber({c.current, c.next}, describe);
        if (c.code == 0) {
            EXPECT_FALSE(problem) << c.name;
            continue;
        }
        // An assertion that stops the test, because the lines below dereference the result.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->code, c.code) << c.name;
        EXPECT_EQ(problem->title, c.title) << c.name;
        EXPECT_EQ(problem->control, c.control) << c.name;
    }
    // The map holds this description with a space at each end; the message must show it trimmed,
    // directly before the full stop.
    EXPECT_TRUE(batch::checkRenumber({"R100", "R200"}, describe)->text.contains("is: Other run.  Please"));
}

class RunRenumberTest : public ::testing::Test {
protected:
    // The rows go in before the window is built. RUNDIR gets two of them, so the counts differ
    // between tables and a rename that moved just one row would show.
    void SetUp() override {
        auto& db = desk.routing();
        db.execute("INSERT INTO RUNWARNING (RUN, WarningType) VALUES ('E001-A01', 'RIDETIME')");
        db.execute("INSERT INTO RUNLOG (RUNID) VALUES ('E001-A01')");
        db.execute("INSERT INTO RUNDIR (RUN, LineType) VALUES ('E001-A01', 'Start'), ('E001-A01', 'Stop')");
        window = std::make_unique<batch::RunRenumberWindow>(desk.ctx);
        window->show();
    }
    // The rows naming `run`, table by table.
    // On a connection of its own: a trapped error closes the program's.
    QString named(const QString& run) {
        auto db = db::Connection::open(desk.inst->path(install::DatabaseFile::Routing));
        QStringList counts;
        // Tables and columns come from the program's own list of steps, so the string has one
        // count per step in the order of the steps. They are put into the SQL text because a table
        // or column name cannot be bound; the run id is bound.
        for (const batch::RenumberStep& step : batch::RenumberSteps) {
            counts << QString::number(test::count(
                *db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(step.table, step.column),
                {run}));
        }
        return counts.join(',');
    }
    // Goes through the widgets as a user would, so the window's own checks and messages take part.
    void renumber(const QString& current, const QString& next) {
        window->findChild<ui::MultiColumnCombo*>("cmbRUN")->setText(current);
        desk.type(window.get(), "NewRunID", next);
        desk.click(window.get(), "Renumber");
    }
    BatchDesk desk{QStringLiteral("Legrelabel")};
    std::unique_ptr<batch::RunRenumberWindow> window;
};

TEST_F(RunRenumberTest, TheRunIsRenamedInEveryTableAndTheListShowsTheNewId) {
    const QString before = named("E001-A01");
    // Counts have no leading zeros, so ",0" can only come from a table without a row: 3,1,0,2,1
    // would hold it once. For such a table the comparison of counts after the rename would prove
    // nothing.
    ASSERT_EQ(before.count(QStringLiteral(",0")), 0) << qPrintable(before) << ": every table names the run";
    // A second run, to show that the updates touch no rows but those of the renamed one.
    const QString other = named("E001-P01");

    renumber("E001-A01", "  NEW-01 ");

    // The id was typed with spaces around it and is found without them.
    EXPECT_EQ(named("NEW-01"), before);
    EXPECT_EQ(named("E001-A01"), "0,0,0,0,0");
    EXPECT_EQ(named("E001-P01"), other);
    EXPECT_EQ(desk.text(window.get(), "StatusTxt"), "Run ID Successfully Changed to NEW-01");
    auto* runs = window->findChild<ui::MultiColumnCombo*>("cmbRUN");
    QStringList ids;
    for (int i = 0; i < runs->rowCount(); ++i) {
        ids << runs->cell(i, 0);
    }
    EXPECT_TRUE(ids.contains("NEW-01"));
    EXPECT_FALSE(ids.contains("E001-A01"));
    EXPECT_TRUE(desk.messages.shown().empty());

    // A run id of the whole key length stands whole in the run box, as in the new id's box.
    const QString longest = QStringLiteral("LINCOLN-ELEM-AM-0001");
    runs->setText(longest);
    for (QLineEdit* box : {runs->lineEdit(), window->findChild<QLineEdit*>("NewRunID")}) {
        // The 8 pixels are room beyond the bare width of the text, which the font alone decides.
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(longest) + 8)
            << qPrintable(box->objectName());
    }
}

TEST_F(RunRenumberTest, ARefusedEntryChangesNothingAndMarksItsField) {
    const QString before = named("E001-A01");
    renumber("E001-A01", "E001-P01");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown()[0].title, "Conflicting RunID");
    EXPECT_TRUE(ui::isMarkedInvalid(window->findChild<QLineEdit*>("NewRunID")));
    EXPECT_EQ(named("E001-A01"), before);
    EXPECT_TRUE(window->findChild<QWidget*>("StatusTxt")->isHidden());
}

TEST_F(RunRenumberTest, AFailureInTheLastTableLeavesEveryTableWithTheOldId) {
    const QString before = named("E001-A01");
    // A temporary trigger exists only on the connection that creates it, so it can stop the
    // window's update only because the window works on this same connection. The update of RUN in
    // STOP_RIDEKIND then aborts, and the renames already made in other tables must be undone with
    // it.
    desk.routing().execute(
        "CREATE TEMP TRIGGER stops_locked BEFORE UPDATE OF RUN ON STOP_RIDEKIND BEGIN SELECT RAISE(ABORT, "
        "'database is locked'); END");
    renumber("E001-A01", "NEW-01");
    EXPECT_EQ(named("E001-A01"), before);
    EXPECT_EQ(named("NEW-01"), "0,0,0,0,0");
    EXPECT_TRUE(desk.messages.sawText("database is locked"));
    EXPECT_TRUE(desk.messages.sawText("Renumber_Run of Module: frmLegrelabel."))
        << "the procedure that failed";
    EXPECT_EQ(desk.endedWith, 1) << "the error convention: logged, shown, and the program ends";
}

TEST_F(RunRenumberTest, ARunThatVanishedOrAnIdTakenMeanwhileChangesNothing) {
    auto& db = desk.routing();
    EXPECT_THROW(
        {
            try {
                // Called directly, without the entry check, as if the data had changed after the
                // check. The inner catch reads the error number, which EXPECT_THROW cannot see,
                // and throws the error on so that the outer macro still meets it.
                batch::renumberRun(db, "GONE", "NEW-01");
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), batch::ErrRunVanished);
                throw;
            }
        },
        Error);
    const QString before = named("E001-A01");
    // The taken id is given in small letters and with spaces, and must still be recognised as
    // E001-P01.
    EXPECT_THROW(batch::renumberRun(db, "E001-A01", " e001-p01 "), Error);
    EXPECT_EQ(named("E001-A01"), before);
}

}  // namespace
}  // namespace zv::test
