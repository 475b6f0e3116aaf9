/*
 * Checks the conversions between values and the texts people see or type: times, dates, numbers
 * and minutes. Times and dates are checked both ways, written in one fixed form but read in
 * several, and a text that cannot be read gives an empty optional instead of a default. The number
 * checks pin down the rounding and the count of digits shown. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include "platform/system/texts.h"

using namespace zv::text;

TEST(Texts, TimeAndDateAreShownTheAmericanWay) {
    EXPECT_EQ(timeText(QTime(7, 5, 0)), "7:05:00 AM");
    // Hour 0 is written as 12 AM, while hour 12 stays 12 and turns to PM.
    EXPECT_EQ(timeText(QTime(0, 0, 9)), "12:00:09 AM");
    EXPECT_EQ(timeText(QTime(12, 30, 0)), "12:30:00 PM");
    EXPECT_EQ(timeText(QTime(23, 59, 59)), "11:59:59 PM");
    EXPECT_EQ(dateText(QDate(2025, 9, 2)), "9/2/2025");
    EXPECT_EQ(dateTimeText(QDateTime(QDate(2025, 12, 31), QTime(14, 0))), "12/31/2025 2:00:00 PM");
}

TEST(Texts, TimesAreReadAsUsersTypeThem) {
    struct Case {
        const char* text;
        QTime expected;
    };
    const Case cases[] = {
        {"7:05", QTime(7, 5)},
        {"7:05 AM", QTime(7, 5)},
        {"07:05:00", QTime(7, 5)},
        {"7:05:00 PM", QTime(19, 5)},
        {"12:00 AM", QTime(0, 0)},
        {"12:15 pm", QTime(12, 15)},
        {"2025-09-02 07:05:30", QTime(7, 5, 30)},
        {"7 PM", QTime(19, 0)},
        {"9/2/2025 7:05:00 PM", QTime(19, 5)},
    };
    for (const Case& c : cases) {
        const auto t = parseTime(QString::fromLatin1(c.text));
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.expected) << c.text;
    }
    // A bare "7" is refused though "7 PM" is read: an hour alone needs its AM or PM. Hour 13 does
    // not go with PM.
    for (const char* bad : {"", "  ", "25:00", "7:61", "13:00 PM", "abc", "7"}) {
        EXPECT_FALSE(parseTime(QString::fromLatin1(bad)).has_value()) << bad;
    }
    EXPECT_EQ(parseDate("9/2/2025"), QDate(2025, 9, 2));
    EXPECT_EQ(parseDate("2025-09-02 07:00:00"), QDate(2025, 9, 2));
    EXPECT_FALSE(parseDate("2/30/2025").has_value());
}

TEST(Texts, LeadingNumberReadsWhatPrecedesTheFirstOtherCharacter) {
    EXPECT_DOUBLE_EQ(leadingNumber("12 min"), 12.0);
    EXPECT_DOUBLE_EQ(leadingNumber("  3.5x"), 3.5);
    // Blanks are skipped even between digits, so the three digits join into 123.
    EXPECT_DOUBLE_EQ(leadingNumber("1 2 3"), 123.0);
    EXPECT_DOUBLE_EQ(leadingNumber("-4"), -4.0);
    EXPECT_DOUBLE_EQ(leadingNumber("5x"), 5.0);
    EXPECT_DOUBLE_EQ(leadingNumber("x5"), 0.0);
    EXPECT_DOUBLE_EQ(leadingNumber(""), 0.0);
    EXPECT_DOUBLE_EQ(leadingNumber("1e3 feet"), 1000.0);
    // An "e" counts as an exponent only with digits after it: "1e3" is 1000, but here reading
    // stops at the 2.
    EXPECT_DOUBLE_EQ(leadingNumber("2east"), 2.0);
}

TEST(Texts, HalvesRoundToEven) {
    EXPECT_EQ(roundHalfEvenToInt(2.5), 2);
    EXPECT_EQ(roundHalfEvenToInt(3.5), 4);
    EXPECT_EQ(roundHalfEvenToInt(-2.5), -2);
    EXPECT_EQ(roundHalfEvenToInt(2.6), 3);
    // 1.25 is exact in binary, so it is a true tie and goes to the even digit 2.
    EXPECT_DOUBLE_EQ(roundHalfEven(1.25, 1), 1.2);
    EXPECT_DOUBLE_EQ(roundHalfEven(1.35, 1), 1.4);
}

TEST(Texts, NumberTexts) {
    EXPECT_EQ(numberWithSign(5), " 5");
    EXPECT_EQ(numberWithSign(-5), "-5");
    EXPECT_EQ(numberWithSign(2.5), " 2.5");
    EXPECT_EQ(singleText(14.2f), "14.2");
    EXPECT_EQ(singleText(0.1f + 0.2f), "0.3");
    EXPECT_EQ(singleText(1234567.0), "1234567");
    // Whole numbers print as their digits, trailing zeros and sign kept; from ten million on, as before.
    EXPECT_EQ(singleText(1200.0), "1200");
    EXPECT_EQ(singleText(-40.0), "-40");
    // Eight digits are one more than a single shows, so the exponent form takes over.
    EXPECT_EQ(singleText(10000000.0), "1e+07");
    EXPECT_EQ(doubleText(0.1 + 0.2), "0.3");
    EXPECT_EQ(doubleText(42), "42");
}

TEST(Texts, MinutesAreShownAsAPersonReadsThem) {
    // One decimal at most, and a zero decimal is dropped: 3.983 rounds to 4.0 and shows "4". The
    // tie 7.25 goes to the even 7.2.
    const struct {
        double minutes;
        const char* shown;
    } cases[] = {{3.98333333333333, "4"}, {12.5, "12.5"},     {0.04, "0"},
                 {7.25, "7.2"},           {-1.66666, "-1.7"}, {90, "90"}};
    for (const auto& c : cases) {
        EXPECT_EQ(minutesText(c.minutes), c.shown) << c.minutes;
    }
}
