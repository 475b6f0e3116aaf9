#pragma once
// The texts of dates, times and numbers as the users have always read them.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace zv::text {

// "7:05:00 AM": hours without a leading zero, minutes and seconds with one.
QString timeText(const QTime& time);
// "9/2/2025": month and day without leading zeros.
QString dateText(const QDate& date);
// "9/2/2025 7:05:00 AM", or only the date when the time is midnight (as a date column shows).
QString dateTimeText(const QDateTime& dt);
// "08:50 AM": the short time of the lists that give this form (two-digit hour and minute).
QString shortTimeText(const QTime& time);
// A stored ISO stamp ("2025-08-15 09:00:00") or date as a person reads it ("8/15/2025 9:00:00 AM");
// a text that is neither stays as it is.
QString stampText(const QString& stored);

// Reads a time as users type or the database stores it: "7:05", "7:05 AM", "07:05:00", "19:05",
// "7:05:00 PM", "2025-09-02 07:05:00", and the time of a date and time as shown,
// "9/2/2025 7:05:00 AM". Empty optional when it is not a time.
std::optional<QTime> parseTime(const QString& text);
// Reads "9/2/2025", "09/02/2025", "2025-09-02" (a time part may follow).
std::optional<QDate> parseDate(const QString& text);

// ISO forms stored in the database.
QString isoTime(const QTime& time);        // "07:05:00"
QString isoDate(const QDate& date);        // "2025-09-02"
QString isoStamp(const QDateTime& stamp);  // "2025-09-02 07:05:00"
std::optional<QTime> timeFromIso(const QString& text);

// The leading number of a text, as users expect of "12 min" or " 3.5x": 12, 3.5; 0 when none.
// Blanks are skipped anywhere before and inside the digits; "&H" hex is not read.
double leadingNumber(const QString& text);

// Rounds halves to the even neighbour: 2.5 -> 2, 3.5 -> 4.
double roundHalfEven(double value, int decimals = 0);
long long roundHalfEvenToInt(double value);
// The whole part of a number as a 64-bit whole number: one too large for that keeps its sign and
// becomes the nearest the range holds; no number (NaN) gives 0.
long long wholePart(double value);

// The leading-blank form of a number: " 5", "-5", " 2.5".
QString numberWithSign(double value);
// The shortest text of a single-precision value (at most 7 significant digits): 14.2, not 14.19999981.
QString singleText(double value);
// The shortest text of a double (at most 15 significant digits), without exponent for ordinary sizes.
QString doubleText(double value);
// Minutes as a person reads them: to a tenth at most, halves to the even neighbour, "4" for
// 3.98333333333333 and "12.5" for 12.5.
QString minutesText(double minutes);

}  // namespace zv::text
