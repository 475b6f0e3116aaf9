/*
 * Converts dates, times and numbers to text and back, without keeping state between calls.
 * Formatters give an empty string for an invalid date or time, and the parsers give an empty
 * optional, so callers can pass doubtful values straight through. The composite forms rest on the
 * simple ones: a stored stamp is parsed, then printed by the same functions that print a live date
 * and time. The number side works alike, with rounding done first and the shortest readable text
 * made last.
 */
#include "platform/system/texts.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zv::text {

QString timeText(const QTime& time) {
    if (!time.isValid()) {
        return {};
    }
    const int hour = time.hour();
    // The remainder of 12 is 0 at midnight and at noon, and both must read as 12: hour 0 gives 12
    // AM, 12 gives 12 PM, 13 gives 1 PM.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(shown)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString dateText(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

QString dateTimeText(const QDateTime& dt) {
    if (!dt.isValid()) {
        return {};
    }
    // Only exactly midnight drops the time; one second later the text ends in "12:00:01 AM".
    if (dt.time() == QTime(0, 0)) {
        return dateText(dt.date());
    }
    return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
}

QString shortTimeText(const QTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("hh:mm AP")) : QString();
}

// Tries the stored form first, then general ISO, then a bare date, which is taken as midnight and
// so prints without a time. When all fail, the argument comes back with its outer blanks intact,
// not the trimmed copy.
QString stampText(const QString& stored) {
    const QString trimmed = stored.trimmed();
    QDateTime stamp = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!stamp.isValid()) {
        stamp = QDateTime::fromString(trimmed, Qt::ISODate);
    }
    if (!stamp.isValid()) {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
        stamp = date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    }
    return stamp.isValid() ? dateTimeText(stamp) : stored;
}

std::optional<QTime> parseTime(const QString& input) {
    // A leading date is skipped without being checked. Groups 1 to 3 are hour, minute and second,
    // and group 4 is the A or P; a fraction of a second is matched but dropped.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:\d{4}-\d{2}-\d{2}[ T]|\d{1,2}/\d{1,2}/(?:\d{4}|\d{2})\s+)?(\d{1,2})(?::(\d{2}))?(?::(\d{2}))?(?:\.\d+)?\s*([AaPp])?\.?[Mm]?\.?\s*$)"));
    const auto match = pattern.match(input);
    // A bare number is not a time: "7" is refused, while "7 PM" and "7:00" are accepted.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(4).isEmpty())) {
        return std::nullopt;
    }
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    const QString half = match.captured(4).toUpper();
    if (!half.isEmpty()) {
        // With a half of the day the hour must be 1 to 12, so "13:05 PM" is refused. Then 12 AM
        // becomes hour 0, 12 PM stays 12, and 7 PM becomes 19.
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        if (half == QLatin1String("A") && hour == 12) {
            hour = 0;
        } else if (half == QLatin1String("P") && hour != 12) {
            hour += 12;
        }
    }
    const QTime time(hour, minute, second);
    // The pattern checks only the count of digits, so "25:00" or "7:75" gets this far and is
    // turned away here.
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

// Slashes mean month first, dashes mean year first, and whatever follows a blank (or a "T" after
// dashes) is ignored. Impossible dates such as 2/30/2025 match the pattern but fail the validity
// test at the end.
std::optional<QDate> parseDate(const QString& input) {
    static const QRegularExpression american(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s.*)?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[ T].*)?$)"));
    QDate date;
    if (const auto m = american.match(input); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) {
            // Two-digit years fall in 1930 to 2029: 29 becomes 2029 and 30 becomes 1930. Four
            // digits are taken as written, so "0025" is not moved.
            year += year < 30 ? 2000 : 1900;
        }
        date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    } else if (const auto i = iso.match(input); i.hasMatch()) {
        date = QDate(i.captured(1).toInt(), i.captured(2).toInt(), i.captured(3).toInt());
    }
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

QString isoTime(const QTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString isoDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Midnight is written out as 00:00:00 here, unlike in dateTimeText().
QString isoStamp(const QDateTime& stamp) {
    return stamp.isValid() ? stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

std::optional<QTime> timeFromIso(const QString& text) {
    return parseTime(text);
}

// Collects the characters that belong to the number into a clean string and converts that once.
// The scan ends at the first character that cannot continue the number: "1 2.5.7" collects "12.5"
// and stops at the second point.
double leadingNumber(const QString& input) {
    QString digits;
    bool seenPoint = false;
    bool seenDigit = false;
    int i = 0;
    const int n = input.size();
    while (i < n && input[i].isSpace()) {
        ++i;
    }
    if (i < n && (input[i] == QLatin1Char('-') || input[i] == QLatin1Char('+'))) {
        digits += input[i];
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = input[i];
        if (c.isSpace()) {
            continue;
        }
        if (c.isDigit()) {
            digits += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            digits += c;
            // A point alone is not a number; seenDigit stays false for "." or "-." and the result
            // is 0.
            seenPoint = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit) {
            // An exponent counts only when digits follow it.
            int j = i + 1;
            QString exponent = QStringLiteral("e");
            if (j < n && (input[j] == QLatin1Char('-') || input[j] == QLatin1Char('+'))) {
                exponent += input[j++];
            }
            int start = j;
            while (j < n && input[j].isDigit()) {
                exponent += input[j++];
            }
            // "2e3x" gives 2000, but "2em" has no digits after the letter and gives 2. Either way
            // the scan ends here.
            if (j > start) {
                digits += exponent;
            }
            break;
        } else {
            break;
        }
    }
    if (!seenDigit) {
        return 0.0;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}

// Scales the wanted decimal to the units place, rounds there and scales back: 12.25 to one decimal
// becomes 122.5, then 122, then 12.2.
double roundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Halves decided on the decimal text so that 2.675 (stored as 2.67499...) is not taken for a half.
    const double floorValue = std::floor(scaled);
    const double diff = scaled - floorValue;
    double result;
    // Multiplying can leave a half slightly off, so a fraction within 1e-9 of 0.5 counts as one.
    // The floor is kept when even, otherwise the next number up is taken, which also holds below
    // zero: -2.5 has floor -3, which is odd, and gives -2.
    if (std::fabs(diff - 0.5) < 1e-9) {
        result = std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
    } else {
        result = std::round(scaled);
    }
    return result / scale;
}

long long roundHalfEvenToInt(double value) {
    return wholePart(roundHalfEven(value, 0));
}

// Drops the fraction toward zero, so -2.9 gives -2. The range tests must come before the cast,
// because casting a double that long long cannot hold is undefined behaviour.
long long wholePart(double value) {
    // 2^63, the first double beyond the range; -2^63 is its lowest value, exactly.
    constexpr double Beyond = 9223372036854775808.0;
    // NaN compares false with everything and would slip past both range tests below, so it is
    // caught first.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Beyond) {
        return std::numeric_limits<long long>::max();
    }
    if (value <= -Beyond) {
        return std::numeric_limits<long long>::min();
    }
    return static_cast<long long>(value);
}

QString doubleText(double value) {
    // Negative zero equals 0.0 as well, so it never prints as "-0".
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    char buffer[64];
    for (int precision = 1; precision <= 15; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        // Stops at the first precision that reads back as the same double. At 15 digits the text
        // is taken even if it does not: 0.1 + 0.2 prints as "0.3".
        if (std::strtod(buffer, nullptr) == value || precision == 15) {
            break;
        }
    }
    QString result = QString::fromLatin1(buffer);
    if (result.contains(QLatin1Char('e'))) {
        const double magnitude = std::fabs(value);
        // Few digits can bring an exponent to an ordinary number: 100 already matches at precision
        // 1 as "1e+02". Such values are printed again in fixed form, "100.000000000000000", and
        // lose their trailing zeros and point. Beyond these bounds the exponent stays.
        if (magnitude >= 1e-4 && magnitude < 1e15) {
            result = QString::number(value, 'f', 15);
            while (result.endsWith(QLatin1Char('0'))) {
                result.chop(1);
            }
            if (result.endsWith(QLatin1Char('.'))) {
                result.chop(1);
            }
        }
    }
    return result;
}

QString singleText(double value) {
    // Narrowing comes first, so digits that only a double holds do not count, and a value too
    // small for a single prints as "0".
    const float single = static_cast<float>(value);
    if (single == 0.0f) {
        return QStringLiteral("0");
    }
    // A whole number below ten million prints as its digits: the shortest form below gives the same.
    if (std::fabs(single) < 1e7f && std::nearbyint(single) == single) {
        return QString::number(static_cast<qint64>(single));
    }
    // The fewest significant digits that read back as the same single, in the form of "%.*g"
    // (to_chars and from_chars are that form, without the locale's cost).
    char buffer[64];
    char* end = buffer;
    for (int precision = 1; precision <= 7; ++precision) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(single),
                            std::chars_format::general, precision)
                  .ptr;
        float back = 0.0f;
        std::from_chars(buffer, end, back);
        // For 14.2 the tries are "1e+01", "14" and "14.2"; the third reads back as the same single
        // and ends the loop.
        if (back == single || precision == 7) {
            break;
        }
    }
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    QString result = QString::fromLatin1(buffer, end - buffer);
    if (result.contains(QLatin1Char('e'))) {
        const double magnitude = std::fabs(static_cast<double>(single));
        if (magnitude >= 1e-4 && magnitude < 1e7) {
            result = QString::number(static_cast<double>(single), 'f', 7);
            while (result.endsWith(QLatin1Char('0'))) {
                result.chop(1);
            }
            if (result.endsWith(QLatin1Char('.'))) {
                result.chop(1);
            }
        }
    }
    return result;
}

// The sign is taken off before formatting and put back as exactly one character, so zero and
// positive numbers start with a blank.
QString numberWithSign(double value) {
    const QString body = doubleText(std::fabs(value));
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + body;
}

QString minutesText(double minutes) {
    return doubleText(roundHalfEven(minutes, 1));
}

}  // namespace zv::text
