// The district settings window on real widgets: the new-row values, what the boxes store, the
// refusals that keep the window and the typing, and a table that lacks a column.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "platform/ui/form_builder.h"
#include "setup/district/district_window.h"
#include "tests/setup/code_table_desk.h"

namespace zv::test {
namespace {

// Each test prepares the DISTRICT row through the desk first and then calls open(), because the
// window shows what the table held when it was opened.
class DistrictWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<setup::DistrictWindow> open() {
        auto w = std::make_unique<setup::DistrictWindow>(desk.ctx);
        w->show();
        return w;
    }
    // Types with real key events, so the box's pattern and its handlers see each stroke. Delete
    // after selectAll() clears the box first, so an empty text leaves it empty. The ASSERT leaves
    // only this helper, not the calling test.
    void type(QWidget& w, const char* name, const QString& text) {
        auto* box = w.findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void ok(setup::DistrictWindow& w) { desk.click(&w, "cmdOK"); }
    // The column name is put into the statement as text, because SQL cannot bind an identifier.
    // Pass only fixed names.
    QVariant stored(const QString& column) {
        return desk.value(QStringLiteral("SELECT %1 FROM DISTRICT LIMIT 1").arg(column));
    }
    CodeTableDesk desk;
};

TEST_F(DistrictWindowTest, AnEmptyTableGetsTheNewRowValues) {
    // The desk comes with a DISTRICT row, which the other tests update. It has to go for the
    // window to start on a new one.
    desk.db().execute("DELETE FROM DISTRICT");
    auto w = open();
    EXPECT_TRUE(w->isNewRow());
    type(*w, "PhoneEdit", "555-1234 x2");  // no pattern until a stored row is loaded
    // A pattern would show its blanks here, as (___) ___-____, so an empty display proves that
    // none is set.
    EXPECT_EQ(w->findChild<QLineEdit*>("FaxEdit")->displayText(), "");
    // The spy must be connected before the click, or the signal would be missed. Its argument is
    // true after a save and false after Exit.
    QSignalSpy finished(w.get(), &setup::DistrictWindow::finished);
    ok(*w);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM DISTRICT"), 1);
    EXPECT_EQ(stored("RUNREFRESHTIME").toInt(), 5);
    EXPECT_EQ(stored("LOAD_TIME").toDouble(), 1);
    EXPECT_EQ(stored("MAXRIDETIME").toInt(), 30);
    EXPECT_EQ(stored("EARLYLIMIT").toString(), "05:00:00");
    EXPECT_EQ(stored("CHECKRUNNUMPASS").toInt(), 1);
    EXPECT_EQ(stored("CHECKROUTEOVERLAP").toInt(), 1);
    EXPECT_EQ(stored("WEBSHOWSTOPS").toInt(), 1);
    EXPECT_EQ(stored("SCHOOLINSTOPASSIGN").toInt(), 0);
    EXPECT_EQ(stored("SENDQORAP").toString(), "P");
    EXPECT_EQ(stored("RUNCOST").toString(), "seconds");
    EXPECT_EQ(stored("GEOCODE_BYPARCEL").toInt(), 0);
    EXPECT_DOUBLE_EQ(stored("WEBSTOPDIST").toDouble(), 0.003);
    EXPECT_EQ(stored("MATCHPREF_SPELLWEIGHT").toInt(), 0) << "an empty score box stores 0";
    // An empty caption is stored as Null, while an empty district name or fax is stored as empty
    // text.
    EXPECT_TRUE(stored("USERCAPT1").isNull());
    EXPECT_EQ(stored("DISTNAME").toString(), "");
    EXPECT_EQ(stored("PHONE").toString(), "555-1234 x2");
    EXPECT_EQ(stored("FAX").toString(), "");
    EXPECT_FALSE(w->isVisible()) << "OK ends the program";
}

// A phone typed freely on a new row comes back whole: the pattern would cut it, and a save would store the
// cut.
TEST_F(DistrictWindowTest, AStoredPhoneThePatternCannotHoldStaysFreeText) {
    // Neither value is ten bare digits: the phone carries an extension and the fax has blanks
    // between its groups. Both must survive a load and a save that touch nothing.
    desk.db().execute("UPDATE DISTRICT SET PHONE = '555-1234 x2', FAX = '555 123 4567'");
    auto w = open();
    EXPECT_EQ(w->findChild<QLineEdit*>("PhoneEdit")->displayText(), "555-1234 x2");
    EXPECT_EQ(w->findChild<QLineEdit*>("FaxEdit")->displayText(), "555 123 4567");
    ok(*w);
    EXPECT_EQ(stored("PHONE").toString(), "555-1234 x2");
    EXPECT_EQ(stored("FAX").toString(), "555 123 4567");
}

TEST_F(DistrictWindowTest, StoredValuesShowAndSaveBackAsTheWindowReadsThem) {
    // The row mixes values the window reads in its own way. 'N' selects the prompt button and is
    // saved as 'P'. 'Seconds' with a capital is not taken for 'seconds', so it selects the
    // shortest distance and is saved as 'miles'.
    desk.db().execute(
        "UPDATE DISTRICT SET SENDQORAP = 'N', RUNCOST = 'Seconds', LOAD_TIME = 2.5, "
        "EARLYLIMIT = NULL, MATCHPREF_SPELLWEIGHT = NULL, MATCHPREF_MINMATCHSCORE = 0, "
        "DEFAULTFLEETKIND = 'GONE', DISTNAME = '  Lakemont  ', USERCAPT2 = 'Bus Pass', "
        "PHONE = '5551234567', FAX = NULL");
    auto w = open();
    // Ten bare digits fit the pattern and are shown through it, unlike the free text of the test
    // above.
    EXPECT_EQ(w->findChild<QLineEdit*>("PhoneEdit")->displayText(), "(555) 123-4567");
    EXPECT_EQ(w->findChild<QLineEdit*>("FaxEdit")->displayText(), "(___) ___-____")
        << "a stored row's pattern";
    EXPECT_TRUE(w->findChild<QRadioButton*>("optMAP_PROMPT")->isChecked());
    EXPECT_TRUE(w->findChild<QRadioButton*>("Shortest_Distance")->isChecked());
    // Null and 0 differ for a score: a Null is shown as 80, and the slider with it, while the
    // stored 0 of the minimum match score stays 0. Both are saved as shown.
    EXPECT_EQ(w->findChild<QLineEdit*>("MATCHPREF_SPELLWEIGHT")->text(), "80");
    EXPECT_EQ(w->findChild<QSlider*>("Spell_Slider1")->value(), 80);
    EXPECT_EQ(w->findChild<QLineEdit*>("MATCHPREF_MINMATCHSCORE")->text(), "0");
    EXPECT_EQ(w->findChild<QLineEdit*>("DistName")->text(), "Lakemont");
    type(*w, "LOAD_TIME", "0");         // 0 keeps the stored load time
    type(*w, "MAXRIDETIME", "45 min");  // the leading number
    type(*w, "txtUser2Cap", "");
    ok(*w);
    EXPECT_EQ(stored("SENDQORAP").toString(), "P");
    EXPECT_EQ(stored("RUNCOST").toString(), "miles");
    EXPECT_DOUBLE_EQ(stored("LOAD_TIME").toDouble(), 2.5);
    EXPECT_EQ(stored("MAXRIDETIME").toInt(), 45);
    EXPECT_EQ(stored("EARLYLIMIT").toString(), "05:00:00") << "a Null limit shows and saves as 5:00:00 AM";
    EXPECT_EQ(stored("MATCHPREF_SPELLWEIGHT").toInt(), 80);
    EXPECT_EQ(stored("MATCHPREF_MINMATCHSCORE").toInt(), 0);
    // Nothing in this test adds a vehicle type of this code, and still the save must not lose it.
    EXPECT_EQ(stored("DEFAULTFLEETKIND").toString(), "GONE");
    // The blanks around the name were dropped on loading, so a save changes the row although
    // nobody typed in the box.
    EXPECT_EQ(stored("DISTNAME").toString(), "Lakemont");
    EXPECT_TRUE(stored("USERCAPT2").isNull());
}

TEST_F(DistrictWindowTest, ScoreBoxesClampNumbersOnLeavingAndSlidersFillThem) {
    auto w = open();
    // Numbers are pulled to the nearest end of 0 to 100, so 150 becomes 100 and -5 becomes 0. Text
    // without a number is left alone. "abc" comes last on purpose: it is still in the box at OK
    // and gives the 0 checked below.
    for (const auto& [typed, shown] : {std::pair{"150", "100"}, std::pair{"-5", "0"}, std::pair{"100", "100"},
                                       std::pair{"", ""}, std::pair{"abc", "abc"}}) {
        type(*w, "MATCHPREF_MINCANDSCORE", typed);
        QTest::keyClick(w->findChild<QLineEdit*>("MATCHPREF_MINCANDSCORE"), Qt::Key_Return);  // leaves it
        EXPECT_EQ(w->findChild<QLineEdit*>("MATCHPREF_MINCANDSCORE")->text(), shown) << typed;
    }
    // Moving the slider writes 75 into the box. The 90 typed afterwards is what gets saved, so the
    // box decides and not the slider.
    w->findChild<QSlider*>("MinMatch_Slider1")->setValue(75);
    EXPECT_EQ(w->findChild<QLineEdit*>("MATCHPREF_MINMATCHSCORE")->text(), "75");
    type(*w, "MATCHPREF_MINMATCHSCORE", "90");
    ok(*w);
    EXPECT_EQ(stored("MATCHPREF_MINMATCHSCORE").toInt(), 90);
    EXPECT_EQ(stored("MATCHPREF_MINCANDSCORE").toInt(), 0) << "a box without a number stores 0";
    // Still -1: an ordinary OK does not go through endProcess.
    EXPECT_EQ(desk.endedWith, -1);
}

// The parameter comes from WithParamInterface because the fixture already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class RefreshRate : public DistrictWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefreshRate, BelowOneSecondIsRefusedAndNothingIsWritten) {
    // Known values in two columns. The name is changed along with the bad rate, so a save that
    // wrote some boxes before refusing would show up in DISTNAME.
    desk.db().execute("UPDATE DISTRICT SET RUNREFRESHTIME = 7, DISTNAME = 'Before'");
    auto w = open();
    type(*w, "DistName", "After");
    type(*w, "RUNREFRESHTIME", GetParam());
    ok(*w);
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown().front().title, "Invalid Refresh Rate");
    EXPECT_TRUE(w->isVisible());
    auto* box = w->findChild<QLineEdit*>("RUNREFRESHTIME");
    EXPECT_TRUE(ui::isMarkedInvalid(box));
    EXPECT_EQ(box->text(), GetParam());
    EXPECT_EQ(w->findChild<QLineEdit*>("DistName")->text(), "After");
    EXPECT_EQ(stored("RUNREFRESHTIME").toInt(), 7);
    EXPECT_EQ(stored("DISTNAME").toString(), "Before");
}

// Blank and "soon" hold no number, 0 and -3 are too low, and 0.5 is above zero but still below one
// second.
INSTANTIATE_TEST_SUITE_P(Texts, RefreshRate, ::testing::Values("", "0", "-3", "soon", "0.5"));

TEST_F(DistrictWindowTest, ANumberBeyondWhatItsColumnHoldsKeepsItsSignAndNoInfinityIsStored) {
    // Read before the window opens, because the test sets no load time of its own and must compare
    // with what the desk supplied.
    const double storedLoad = stored("LOAD_TIME").toDouble();
    auto w = open();
    // Twenty digits exceed the 64-bit maximum of 9223372036854775807, so the largest value is
    // stored. The negative one below ends at the smallest value and does not wrap round to a
    // positive number.
    type(*w, "MAXRIDETIME", "99999999999999999999");
    type(*w, "txtBACK_TO_GARAGE_GAP", "-99999999999999999999");
    type(*w, "LOAD_TIME", "1e400");  // beyond any number: no number, so the load time stays
    // The same text has another outcome here than in the load time: this column has no rule to
    // keep the old value, so 0 is stored.
    type(*w, "txtWEBSTOPDIST", "1e400");
    ok(*w);
    EXPECT_EQ(stored("MAXRIDETIME").toLongLong(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(stored("BACK_TO_GARAGE_GAP").toLongLong(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(stored("LOAD_TIME").toDouble(), storedLoad);
    EXPECT_EQ(stored("WEBSTOPDIST").toDouble(), 0);
}

TEST_F(DistrictWindowTest, AColumnTheTableLacksIsPassedOver) {
    // Dropped before the window opens, so loading and saving both meet the gap. The box falls back
    // to the new-row value 0.003, and the other columns are still written.
    desk.db().execute("ALTER TABLE DISTRICT DROP COLUMN WEBSTOPDIST");
    auto w = open();
    EXPECT_EQ(w->findChild<QLineEdit*>("txtWEBSTOPDIST")->text(), "0.003");
    type(*w, "DistName", "Saved Anyway");
    ok(*w);
    EXPECT_EQ(stored("DISTNAME").toString(), "Saved Anyway");
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(DistrictWindowTest, ExitWritesNothing) {
    auto w = open();
    type(*w, "DistName", "Changed");
    QSignalSpy finished(w.get(), &setup::DistrictWindow::finished);
    desk.click(w.get(), "cmdEXIT");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.front().front().toBool());
    // Compared with the typed text only, since the test does not set the name the desk's row
    // starts with.
    EXPECT_NE(stored("DISTNAME").toString(), "Changed");
}

}  // namespace
}  // namespace zv::test
