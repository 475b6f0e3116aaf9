// The stop trip type window on a demo installation: what it shows, its save, taking passengers off
// the stop in one transaction, and the recalculation, which stops after a refused save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/controls.h"
#include "runs/stops/stop_trip_type_window.h"
#include "tests/runs/stops_fixture.h"

namespace zv::runs {
namespace {

class StopTripType : public ::testing::Test {
protected:
    test::StopsFixture f;
    qint64 stop = 0, row = 0;
    std::unique_ptr<StopTripTypeWindow> window;

    // Gives one stop an AM row on run T1 and a PM row on no run, with three students riding both.
    // The AM and PM trips share stop and student, so a test can tell whether an operation touches
    // only its own trip type.
    void SetUp() override {
        stop = f.addStop("ZP", "REGULAR", {"AM", "PM"});
        row = f.rowOf(stop);
        f.putOnRun(row, 2);
        // The count of 3 agrees with the three students added below; tests that need a stale count
        // overwrite it.
        f.ctx.zivavid->execute(
            {"UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 3, TIME_AT_STOP = '07:05:00', LOAD_TIME = 0.5 "
             "WHERE ID = ?",
             {row}});
        for (int i = 1; i <= 3; ++i) {
            f.ctx.zivavid->execute({"INSERT INTO STUDENT (STUID, FIRSTNAME, LASTNAME) VALUES (?, 'Ann', ?)",
                                    {QString("ZS%1").arg(i), QString("Zed%1").arg(i)}});
            // Taken before the address insert, which would change the last id.
            const qint64 stu = f.ctx.zivavid->lastInsertId();
            f.ctx.zivavid->execute(
                {"INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, ADDR1) VALUES (?, 1, '5 Elm St')", {stu}});
            for (const char* kind : {"AM", "PM"}) {
                f.ctx.zivavid->execute(
                    {"INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) "
                     "VALUES (?, 1, ?, ?)",
                     {stu, QString::fromLatin1(kind), stop}});
            }
        }
    }
    void open() {
        window = std::make_unique<StopTripTypeWindow>(
            f.ctx, &f.editor, StopTripTypeRow{row, stop, "ZP", "AM"}, StopTripTypeOptions{}, nullptr);
        window->show();
    }
    template <class T>
    T* control(const char* name) {
        return ui::find<T>(window.get(), QString::fromUtf8(name));
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Counts the students' actual trips, whereas count() reads the number stored on the AM row.
    // The two can disagree, and the removal test relies on that.
    int tripsOnStop(const char* kind) {
        return f.ctx.zivavid
            ->scalar({"SELECT COUNT(*) FROM STU_ADDR_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ?",
                      {stop, QString::fromLatin1(kind)}})
            .toInt();
    }
    qint64 count() {
        return f.ctx.zivavid->scalar({"SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE ID = ?", {row}})
            .toLongLong();
    }
};

TEST_F(StopTripType, ShowsTheRowItsRunAndItsPassengers) {
    open();
    EXPECT_EQ(window->windowTitle(), "Stop Trip Type");
    EXPECT_EQ(control<QLineEdit>("txtStopID2")->text(), "ZP");
    EXPECT_EQ(control<QLineEdit>("txtRun")->text(), "T1");
    EXPECT_EQ(control<QLineEdit>("txtRunDesc")->text(), "Test run");
    // RUNSEQ 2 comes from putOnRun in SetUp; the run's key and description come from the RUN row
    // the fixture inserts.
    EXPECT_EQ(control<QLineEdit>("txtRunSeq")->text(), "2");
    EXPECT_EQ(control<QLineEdit>("LoadTime")->text(), "0.5");
    EXPECT_EQ(control<ui::TimeEdit>("ArriveTime")->text(), "7:05:00 AM");
    EXPECT_EQ(control<ui::MultiColumnList>("lstPassengers")->rowCount(), 3) << "only the AM trips";
    EXPECT_TRUE(control<ui::CheckBox>("AllowRecalc")->isTicked());
}

// In a tall window the fields stand at the top of their page or frame, the spare height below them.
TEST_F(StopTripType, FieldsStandAtTheTopOfTheirPageWhateverItsHeight) {
    open();
    window->resize(640, 740);
    auto* tabs = control<ui::Tabs>("StopRidekindTab");
    // Only the first entry spells out std::pair; the element type is deduced from it, so the rest
    // can be plain braces.
    for (const auto& [tab, name] : {std::pair{0, "txtRun"}, {0, "txtRoute"}, {2, "txtNUM_STUDENTS"}}) {
        SCOPED_TRACE(name);
        tabs->showTab(tab);
        // The layout has to run for the newly shown page before the field's position means
        // anything.
        QApplication::processEvents();
        const auto* field = control<QLineEdit>(name);
        // Less than two field heights from the top leaves room for a margin but fails when spare
        // height is spread above the field.
        EXPECT_LT(field->y(), 2 * field->height())
            << "in a parent " << field->parentWidget()->height() << " high";
    }
}

TEST_F(StopTripType, RemoveClearsExactlyTheListedTripAndNeverGoesBelowZero) {
    open();
    auto* list = control<ui::MultiColumnList>("lstPassengers");
    // Nothing is selected yet, so the click may only bring the message.
    click("cmdDelete");
    EXPECT_TRUE(f.messages.sawText("Please select from the list to delete."));
    list->setCurrentRow(1);
    list->setSelected(1, true);
    click("cmdDelete");
    EXPECT_EQ(tripsOnStop("AM"), 2);
    // Had the update matched on student and stop alone, this would be 2.
    EXPECT_EQ(tripsOnStop("PM"), 3) << "the same student's other trip type stays";
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(control<QLineEdit>("txtNUM_STUDENTS")->text(), "2");
    EXPECT_EQ(list->rowCount(), 2);

    // The stored count now says 1 while two trips are left, so plain subtraction would give 1 - 2
    // = -1.
    f.ctx.zivavid->execute({"UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 1 WHERE ID = ?", {row}});
    click("cmdDeleteAll");
    EXPECT_EQ(tripsOnStop("AM"), 0);
    EXPECT_EQ(count(), 0) << "a stale count is not pushed below 0";
    EXPECT_EQ(list->rowCount(), 0);
    // Deleting from an empty list must leave the count at 0.
    click("cmdDeleteAll");
    EXPECT_EQ(control<QLineEdit>("txtNUM_STUDENTS")->text(), "0");
}

TEST_F(StopTripType, OkSavesWhatChangedAndAsksTheEditorToRebuild) {
    open();
    control<QLineEdit>("LoadTime")->setText("1.25");
    // Typed without seconds; the row must hold the full form 07:20:00.
    control<ui::TimeEdit>("ArriveTime")->setText("7:20 AM");
    control<ui::CheckBox>("AllowRecalc")->setTickedByCode(false);
    click("cmdOK");
    const auto r = f.ctx.zivavid->firstRow({"SELECT * FROM STOP_RIDEKIND WHERE ID = ?", {row}});
    EXPECT_DOUBLE_EQ(r->real("LOAD_TIME"), 1.25);
    EXPECT_EQ(r->text("TIME_AT_STOP"), "07:20:00");
    EXPECT_FALSE(r->flag("UPDATE_TIME"));
    EXPECT_TRUE(r->flag("ACTIVE"));
    // The status date belongs to a change of Active, so a save that leaves the box alone must not
    // stamp it.
    EXPECT_TRUE(r->isNull("STATUSCHGDT")) << "Active unchanged";
    EXPECT_EQ(r->text("CHANGEDBY"), "USER");
    EXPECT_TRUE(f.editor.calls.contains("stopRowSaved"));
    EXPECT_TRUE(window->saved());
}

// The stop program's New: the run, times and route have no place yet, and the row is saved active, on
// no run, with the district's load time and a time the system may recalculate.
TEST_F(StopTripType, ANewRowShowsNoRunPartsAndIsSavedActiveAndRecalculable) {
    // Set to a distinctive value so that the load time expected below can only come from the
    // district.
    f.ctx.zivavid->execute("UPDATE DISTRICT SET LOAD_TIME = 2.5");
    // Row id 0 with an empty trip type asks for a new row, and there is no editor, so the window
    // must cope with a null one.
    window = std::make_unique<StopTripTypeWindow>(f.ctx, nullptr, StopTripTypeRow{0, stop, "ZP", ""},
                                                  StopTripTypeOptions{.recalcButton = false}, nullptr);
    window->show();
    EXPECT_TRUE(control<QWidget>("Frame2")->isHidden());
    EXPECT_TRUE(control<QWidget>("Frame3")->isHidden());
    EXPECT_TRUE(control<QWidget>("lstRidekind")->isEnabled());
    control<ui::MultiColumnCombo>("lstRidekind")->setText("PM");
    click("cmdOK");
    ASSERT_TRUE(window->saved());
    // SetUp already gave this stop a PM row, so the highest ID picks out the one just saved.
    const auto r = f.ctx.zivavid->firstRow(
        {"SELECT * FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = 'PM' ORDER BY ID DESC", {stop}});
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->flag("UPDATE_TIME"));
    EXPECT_TRUE(r->flag("ACTIVE"));
    // A new row is stamped with a status date, whereas saving an existing row with Active
    // unchanged is not.
    EXPECT_FALSE(r->isNull("STATUSCHGDT"));
    EXPECT_DOUBLE_EQ(r->real("LOAD_TIME"), 2.5);
    EXPECT_TRUE(r->isNull("RUN"));
    EXPECT_EQ(r->integer("NUM_STUDENTS"), 0);
}

TEST_F(StopTripType, TheBuildWithoutTheRecalculationBoxKeepsALockedTime) {
    // Locks the time. Without the box the window cannot show this flag, so the save has to carry
    // the stored value over and not fall back to a default.
    f.ctx.zivavid->execute({"UPDATE STOP_RIDEKIND SET UPDATE_TIME = 0 WHERE ID = ?", {row}});
    window = std::make_unique<StopTripTypeWindow>(f.ctx, &f.editor, StopTripTypeRow{row, stop, "ZP", "AM"},
                                                  StopTripTypeOptions{.showAllowRecalc = false}, nullptr);
    window->show();
    // An ordinary change shows that the save really wrote the row, which gives the check on the
    // lock its meaning.
    control<QLineEdit>("LoadTime")->setText("2");
    click("cmdOK");
    const auto r = f.ctx.zivavid->firstRow({"SELECT * FROM STOP_RIDEKIND WHERE ID = ?", {row}});
    EXPECT_DOUBLE_EQ(r->real("LOAD_TIME"), 2.0);
    EXPECT_FALSE(r->flag("UPDATE_TIME")) << "the time the user locked stays locked";
}

TEST_F(StopTripType, AFailedSaveShowsTheNumberAndDescriptionAndTheWindowStays) {
    open();
    // Renaming the table makes the save's SQL fail. It is renamed back right after the click,
    // before any check can end the test.
    f.ctx.zivavid->execute("ALTER TABLE STOP_RIDEKIND RENAME TO STOP_RIDEKIND_AWAY");
    click("cmdOK");
    f.ctx.zivavid->execute("ALTER TABLE STOP_RIDEKIND_AWAY RENAME TO STOP_RIDEKIND");
    ASSERT_FALSE(f.messages.shown().empty());
    EXPECT_TRUE(f.messages.shown().back().text.contains(" - "))
        << f.messages.shown().back().text.toStdString();
    EXPECT_FALSE(window->saved());
    EXPECT_TRUE(window->isVisible());
}

// Another desktop deleted the stop, or its trip type row, while the window was open: OK says so and
// writes nothing, where it used to report the save done (or add a row for a stop that is gone).
TEST_F(StopTripType, ASaveOfARowOrStopDeletedMeanwhileIsRefusedAndWritesNothing) {
    struct Case {
        const char* name;
        qint64 rowId;  // 0: a new row of the stop
        const char* otherDesktop;
    };
    // The passes share one database, so the AM row is already gone when the second begins. That
    // one opens a new row instead and then loses the stop itself.
    const Case cases[] = {{"row deleted", row, "DELETE FROM STOP_RIDEKIND WHERE ID = ?"},
                          {"stop deleted before a new row", 0, "DELETE FROM STOP WHERE INT_STOPID = ?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.messages.clear();
        window = std::make_unique<StopTripTypeWindow>(
            f.ctx, &f.editor, StopTripTypeRow{c.rowId, stop, "ZP", c.rowId ? "AM" : ""},
            StopTripTypeOptions{}, nullptr);
        window->show();
        if (c.rowId == 0) {
            // The new row gets a trip type, so a missing one cannot be the reason for the refusal.
            control<ui::MultiColumnCombo>("lstRidekind")->setText("PM");
        }
        // Runs after the window has loaded its data. The id passed is the row's in the first case
        // and the stop's in the second, matching each statement's WHERE.
        f.ctx.zivavid->execute({QString::fromUtf8(c.otherDesktop), {c.rowId ? c.rowId : stop}});
        // Counted after the other desktop's delete, so any difference later is the window's own
        // doing.
        const int rowsBefore =
            f.ctx.zivavid->scalar({"SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {stop}})
                .toInt();
        click("cmdOK");
        EXPECT_FALSE(window->saved());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(f.messages.sawText("no longer on record"));
        EXPECT_EQ(f.ctx.zivavid->scalar({"SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {stop}})
                      .toInt(),
                  rowsBefore);
    }
}

TEST_F(StopTripType, RecalculationStopsAfterARefusedSaveAndNeedsAnArrivalTime) {
    struct Case {
        const char* arrival;
        bool saved;
        bool retimed;
    } cases[] = {{"25:99", false, false}, {"", true, false}, {"7:10 AM", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrival);
        f.editor.calls.clear();
        open();
        control<ui::TimeEdit>("ArriveTime")->setText(QString::fromUtf8(c.arrival));
        click("CalcTimes");
        EXPECT_EQ(window->saved(), c.saved);
        EXPECT_EQ(f.editor.calls.contains("retimeFromStop"), c.retimed);
        if (c.retimed) {
            // The anchor is the trip type row's ID, not the stop's INT_STOPID.
            EXPECT_EQ(f.editor.retimedAnchor, row);
            // 7:10 AM in seconds after midnight: 25200 + 600 = 25800.
            EXPECT_EQ(f.editor.retimedTime, 7 * 3600 + 600);
        }
    }
}

}  // namespace
}  // namespace zv::runs
