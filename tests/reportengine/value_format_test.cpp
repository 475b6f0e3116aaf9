/*
 * Runs a table of values and format strings through formatValue() and compares the results,
 * covering dates and times given as text, numbers, named formats and empty formats.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "report_fixture.h"
#include "reportengine/value_format.h"

using zv::report::formatValue;

TEST(ValueFormat, DatesTimesNumbersAndNamedFormats) {
    struct Case {
        QVariant value;
        const char* format;
        const char* expected;
    };
    // mm stands for minutes after hours but for months beside days: hh:mm:ss gives 13:04:09,
    // mm/dd/yyyy gives 09/02/2025. With AM/PM the hour runs from 12, so 00:15:00 becomes 12:15. A
    // # drops a digit that is not needed and a 0 keeps it, so 0.5 is ".5" under #.## and 7 is
    // "007" under 000. Text that does not fit a time format comes back unchanged.
    const Case cases[] = {
        {"07:05:00", "h:mm AM/PM", "7:05 AM"},
        {"19:30:00", "h:mm AM/PM", "7:30 PM"},
        {"00:15:00", "h:mm am/pm", "12:15 am"},
        {"2025-09-02 13:04:09", "hh:mm:ss", "13:04:09"},
        {"2025-09-02", "m/d/yy", "9/2/25"},
        {"2025-09-02", "mm/dd/yyyy", "09/02/2025"},
        {"2025-09-02", "mmmm d, yyyy", "September 2, 2025"},
        {"2025-09-02", "ddd mmm d", "Tue Sep 2"},
        {"2025-09-02", "Short Date", "9/2/2025"},
        {"2025-09-02", "Long Date", "Tuesday, September 2, 2025"},
        {"2025-09-02 07:05:00", "General Date", "9/2/2025 7:05:00 AM"},
        {"9/2/2025 7:05:00 PM", "General Date", "9/2/2025 7:05:00 PM"},  // what Now() gives
        {QDateTime(QDate(2025, 1, 31), QTime(16, 0)), "Medium Time", "4:00 PM"},
        {"not a time", "h:mm AM/PM", "not a time"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567, "#,##0", "1,234,567"},
        {0.256, "0.0%", "25.6%"},
        {-3.14159, "0.00", "-3.14"},
        {7, "000", "007"},
        {0.5, "#.##", ".5"},
        {12.5, "$#,##0.00", "$12.50"},
        {-12.5, "Currency", "($12.50)"},
        {"42", "0.0", "42.0"},
        {1, "Yes/No", "Yes"},
        {0, "True/False", "False"},
        {QVariant(), "0.00", ""},
        {"O'Hara <b>", "", "O'Hara <b>"},
        {2.5, "", "2.5"},
        {"07:00:00", "", "7:00:00 AM"},  // a stored time without a format prints as a time
        {"13:04:09", "", "1:04:09 PM"},
        {"07:00", "", "07:00"},
        {"Run 07:00:00", "", "Run 07:00:00"},
        {QByteArray("\x89PNG"), "", ""},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the message tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format << " of " << c.value.toString().toStdString();
}
