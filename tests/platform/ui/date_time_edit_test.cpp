/*
 * Drives the time box and the date box through key presses and focus events, and checks both the
 * text shown and the value read from it. Text is free while it is being typed: the value is parsed
 * from it on request, and leaving the box rewrites readable text in the standard form. Empty,
 * invalid and valid are separate states, and both empty and invalid text give no value. A fake
 * clock stands in for the present, so "now" and "today" are fixed.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/ui/date_edit.h"
#include "platform/ui/time_edit.h"
#include "tests/platform/ui/widget_helpers.h"
#include "tests/support/seams.h"

using namespace zv::ui;

namespace {

// Sends the event straight to the widget, so its leaving code runs without a shown window or a
// second widget to take the focus.
void leave(QWidget& widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &out);
}

TEST(TimeEdit, MayBeEmptyOrInvalidAndReadsWhatUsersType) {
    TimeEdit edit("StartTime");
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.isValid());
    EXPECT_EQ(edit.time(), std::nullopt);

    struct Case {
        const char* typed;
        std::optional<QTime> time;
        const char* shownAfterLeaving;
    };
    const Case cases[] = {
        {"7:05", QTime(7, 5), "7:05:00 AM"},
        {"19:05", QTime(19, 5), "7:05:00 PM"},
        {"7:05 pm", QTime(19, 5), "7:05:00 PM"},
        {"25:00", std::nullopt, "25:00"},  // stays for the window's check to report
        {" ", std::nullopt, " "},
    };
    for (const Case& c : cases) {
        // Typing adds to what is there, so the text left by the previous case must go first.
        edit.clear();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        // Read before leaving, to show that the value does not depend on the rewriting.
        EXPECT_EQ(edit.time(), c.time) << c.typed;
        leave(edit);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shownAfterLeaving)) << c.typed;
    }
    EXPECT_TRUE(edit.isEmpty());  // a single blank is empty, as the windows set "no time"
    edit.setText("25:00");
    EXPECT_FALSE(edit.isEmpty());
    EXPECT_FALSE(edit.isValid());

    QTest::keyClicks(&edit, "x");  // letters that belong to no time are refused
    EXPECT_EQ(edit.text(), "25:00");
}

TEST(TimeEdit, UpAndDownStepByAMinuteAndStartFromTheClock) {
    zv::test::FakeClock clock(QDateTime(QDate(2025, 9, 2), QTime(7, 5, 42)));
    TimeEdit edit("EndTime");
    // In an empty box the first step only fills in the clock's minute: 7:05:42 becomes 7:05:00.
    // The second step adds the minute.
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "7:05:00 AM");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.time(), QTime(7, 6));
    // Stepping down from midnight wraps round to 23:59 of the same box, as no date is involved.
    edit.setTime(QTime(0, 0));
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "11:59:00 PM");
    edit.setTime(std::nullopt);
    EXPECT_TRUE(edit.isEmpty());
}

TEST(DateEdit, MayBeEmptyReadsTypedDatesAndStepsByADay) {
    DateEdit edit("BIRTHDATE");
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(edit.date(), std::nullopt);
    QTest::keyClicks(&edit, "09/02/2025");
    EXPECT_EQ(edit.date(), QDate(2025, 9, 2));
    leave(edit);
    EXPECT_EQ(edit.text(), "9/2/2025");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "9/3/2025");
    // February has no 30th, so the text stays but gives no valid date.
    edit.setText("2/30/2025");
    EXPECT_FALSE(edit.isEmpty());
    EXPECT_FALSE(edit.isValid());
    edit.setDate(std::nullopt);
    EXPECT_TRUE(edit.isEmpty());
}

TEST(DateEdit, TheCalendarOpensOnTheShownDateAndPicksTheChosenDay) {
    zv::test::FakeClock clock;
    QWidget window;
    auto* edit = new DateEdit("BIRTHDATE", &window);
    zv::test::showActive(window);
    edit->setDate(QDate(2025, 9, 2));
    QSignalSpy picked(edit, &DateEdit::datePicked);
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(edit->calendar()->isVisible());
    EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2025, 9, 2));
    // The calendar handles its keys in an inner table view, so they are sent there: Right moves
    // from the 2nd to the 3rd, Return picks it.
    auto* days = edit->calendar()->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "9/3/2025");
    EXPECT_FALSE(edit->calendar()->isVisible());
    // The spy was made after setDate, so it counts the pick alone.
    ASSERT_EQ(picked.count(), 1);

    edit->clear();  // an empty box opens on today
    edit->showCalendar();
    EXPECT_EQ(edit->calendar()->selectedDate(), clock.now().date());
}

}  // namespace
