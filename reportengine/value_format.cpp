/*
 * Turns a stored value into the text that a report prints. No format, or a null value, leads to
 * plainText; the yes/no formats pick one of their two words; the other named formats are exchanged
 * for a pattern, which is then laid out as a date or as a number. asDateTime and asNumber convert
 * the value before that, and where a pattern finds no date or number in it, the value still prints
 * through plainText. The functions pass everything by argument and share no changing state.
 */
#include "reportengine/value_format.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "platform/system/texts.h"

namespace zv::report {

namespace {

// Null, invalid and byte array values print as nothing. Types without a case of their own take the
// text that QVariant gives them.
QString plainText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return text::doubleText(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDateTime:
            return text::dateTimeText(value.toDateTime());
        case QMetaType::QDate:
            return text::dateText(value.toDate());
        case QMetaType::QTime:
            return text::timeText(value.toTime());
        case QMetaType::QByteArray:
            return {};
        default:
            break;
    }
    // A time of day as the files store it ("07:00:00") prints as a time, as one of the QTime type does.
    const QString text = value.toString();
    // The length and the two colons are checked first, so that ordinary text is not parsed. A text
    // of this shape that is no real time, such as "25:00:00", fails isValid and prints unchanged.
    if (text.size() == 8 && text[2] == u':' && text[5] == u':') {
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (time.isValid())
            return text::timeText(time);
    }
    return text;
}

// Date and time types convert directly; other types go through their text, which may hold a date,
// a time or both. The missing half is filled in: midnight for a lone date, 1899-12-30 for a lone
// time. With neither, the result is empty and the callers fall back to plainText.
std::optional<QDateTime> asDateTime(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            return QDateTime(QDate(1899, 12, 30), value.toTime());
        default:
            break;
    }
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const auto date = text::parseDate(t);
    const auto time = text::parseTime(t);
    if (!date && !time)
        return std::nullopt;
    return QDateTime(date.value_or(QDate(1899, 12, 30)), time.value_or(QTime(0, 0)));
}

// One date letter outside quotes is enough. Quoted words do not count, so the format 0 "days"
// stays a number format and prints 5 as "5 days".
bool isDateFormat(const QString& f) {
    bool quoted = false;
    for (QChar c : f) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && QStringLiteral("dmyhnsDMYHNS").contains(c))
            return true;
    }
    return false;
}

// Walks the pattern from left to right; each branch writes its piece and moves i past what it
// used. Day and month names come out in English whatever the system's language.
QString formatDateTime(const QDateTime& dt, const QString& f) {
    // Settled before the loop, because the hour usually stands ahead of its mark and must be
    // converted when it is reached.
    const bool twelveHour = f.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive) ||
                            f.contains(QStringLiteral("A/P"), Qt::CaseInsensitive);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString out;
    // Set by an hour and cleared by the other date and time letters. Separators and quoted text
    // leave it alone, so the colon in "h:mm" does not part the minutes from their hour.
    bool afterHour = false;
    const auto n = f.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = f[i];
        auto run = [&](QChar ch) {
            qsizetype j = i;
            while (j < n && f[j].toLower() == ch)
                ++j;
            return j - i;
        };
        // Quoted text is copied without its quotes; if the closing quote is missing, the rest of
        // the pattern is taken as text.
        if (c == u'"') {
            const qsizetype end = f.indexOf(u'"', i + 1);
            out += f.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < n) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        // Must come before the single letters, or the M of the mark would be read as a month. The
        // case of the mark's first letter decides the case of the output.
        if (f.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool am = dt.time().hour() < 12;
            QString mark = am ? QStringLiteral("AM") : QStringLiteral("PM");
            if (f[i].isLower())
                mark = mark.toLower();
            out += mark;
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
            QString mark = dt.time().hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += f[i].isLower() ? mark.toLower() : mark;
            i += 3;
            continue;
        }
        const QChar lc = c.toLower();
        if (lc == u'y') {
            // Three or more letters give the whole year, fewer give two digits: 2007 under "yy"
            // prints "07".
            const auto len = run(u'y');
            out += len >= 3 ? QString::number(dt.date().year())
                            : QStringLiteral("%1").arg(dt.date().year() % 100, 2, 10, QLatin1Char('0'));
            i += len;
        } else if (lc == u'd') {
            const auto len = run(u'd');
            if (len >= 4)
                out += english.dayName(dt.date().dayOfWeek(), QLocale::LongFormat);
            else if (len == 3)
                out += english.dayName(dt.date().dayOfWeek(), QLocale::ShortFormat);
            else
                out += QStringLiteral("%1").arg(dt.date().day(), int(len), 10, QLatin1Char('0'));
            i += len;
        } else if (lc == u'h') {
            const auto len = run(u'h');
            int hour = dt.time().hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += QStringLiteral("%1").arg(hour, int(std::min<qsizetype>(len, 2)), 10, QLatin1Char('0'));
            i += len;
            afterHour = true;
            continue;
        } else if (lc == u'n') {
            const auto len = run(u'n');
            out += QStringLiteral("%1").arg(dt.time().minute(), int(std::min<qsizetype>(len, 2)), 10,
                                            QLatin1Char('0'));
            i += len;
        } else if (lc == u's') {
            const auto len = run(u's');
            out += QStringLiteral("%1").arg(dt.time().second(), int(std::min<qsizetype>(len, 2)), 10,
                                            QLatin1Char('0'));
            i += len;
        } else if (lc == u'm') {
            const auto len = run(u'm');
            // After an hour, or before seconds, "m" means minutes.
            qsizetype k = i + len;
            // Looks past separators to the next letter. In "mm:ss" it is s, so these are minutes;
            // in "m/d/yyyy" it is d, so this is the month.
            while (k < n && !f[k].isLetter())
                ++k;
            const bool beforeSeconds = k < n && f[k].toLower() == u's';
            // Three or more letters are a month's name even directly after an hour.
            if ((afterHour || beforeSeconds) && len <= 2)
                out += QStringLiteral("%1").arg(dt.time().minute(), int(len), 10, QLatin1Char('0'));
            else if (len >= 4)
                out += english.monthName(dt.date().month(), QLocale::LongFormat);
            else if (len == 3)
                out += english.monthName(dt.date().month(), QLocale::ShortFormat);
            else
                out += QStringLiteral("%1").arg(dt.date().month(), int(len), 10, QLatin1Char('0'));
            i += len;
        } else {
            out += c;
            ++i;
            continue;
        }
        afterHour = false;
    }
    return out;
}

// A second section after ";" serves negative values and brings its own sign, so the value is made
// positive: -1234.5 under "$#,##0.00;($#,##0.00)" prints "($1,234.50)". With a single section the
// minus is added at the end.
QString formatNumber(double value, QString f) {
    const QStringList sections = f.split(u';');
    if (value < 0 && sections.size() > 1) {
        f = sections[1];
        value = -value;
    } else {
        f = sections[0];
    }
    // A section without a digit place is itself the text: -3 under "0;-" prints "-".
    const qsizetype first = f.indexOf(QRegularExpression(QStringLiteral("[0#]")));
    if (first < 0)
        return f;
    qsizetype last = first;
    for (qsizetype i = first; i < f.size(); ++i)
        if (QStringLiteral("0#,.").contains(f[i]))
            last = i;
    QString prefix = f.left(first);
    QString suffix = f.mid(last + 1);
    const QString body = f.mid(first, last - first + 1);
    // The sign itself stays in the text around the number: 0.256 under "0.00%" prints "25.60%".
    if (f.contains(u'%'))
        value *= 100;
    const qsizetype point = body.indexOf(u'.');
    const QString whole = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);
    const int decimals = int(fraction.count(u'0') + fraction.count(u'#'));
    const int minDecimals = int(fraction.count(u'0'));
    const int minWhole = int(whole.count(u'0'));
    const bool thousands = whole.contains(u',');

    // The minus is dropped when nothing but zeros would show: -0.004 under "0.00" prints "0.00".
    const bool negative = value < 0 && std::round(std::fabs(value) * std::pow(10, decimals)) != 0;
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString intPart = digits.section(u'.', 0, 0);
    QString fracPart = digits.section(u'.', 1);
    // Decimals under "0" stay, those under "#" lose their trailing zeros: 1.5 under "0.0##" is
    // first "1.500", then "1.5".
    while (fracPart.size() > minDecimals && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // Without a "0" before the point a zero whole part vanishes: 0.5 under "#.00" prints ".50".
    if (intPart == u"0" && minWhole == 0)
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(u'0');
    // Commas go in from the right, so that the places still to come do not shift: 1234567 gets one
    // at 4, then one at 1, and becomes 1,234,567.
    if (thousands)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += u'.' + fracPart;
    prefix.remove(u'"');
    suffix.remove(u'"');
    // The minus stands before the prefix: -5 under "$0.00" prints "-$5.00".
    return (negative ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// A Bool counts as -1 or 0 and is decided by its type, because its text is no number. Other values
// must be a number as a whole, apart from blanks around it.
std::optional<double> asNumber(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

QString formatValue(const QVariant& value, const QString& format) {
    const QString f = format.trimmed();
    if (f.isEmpty() || value.isNull() || !value.isValid())
        return plainText(value);
    const QString named = f.toLower();
    if (named == u"general date") {
        const auto dt = asDateTime(value);
        return dt ? text::dateTimeText(*dt) : plainText(value);
    }
    // Keys are in lower case, because the lookup uses the lowered format.
    static const std::map<QString, QString> names = {
        {QStringLiteral("short date"), QStringLiteral("m/d/yyyy")},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
        {QStringLiteral("long date"), QStringLiteral("dddd, mmmm d, yyyy")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
        {QStringLiteral("medium time"), QStringLiteral("h:nn AM/PM")},
        {QStringLiteral("long time"), QStringLiteral("h:nn:ss AM/PM")},
        {QStringLiteral("currency"), QStringLiteral("$#,##0.00;($#,##0.00)")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
    };
    if (named == u"yes/no" || named == u"true/false" || named == u"on/off") {
        const auto number = asNumber(value);
        // A number other than 0 means yes; a value that is no number means yes when its text is
        // not blank. The words are cut from the format as given, so they keep its spelling.
        const bool on = number ? *number != 0 : !value.toString().trimmed().isEmpty();
        const QStringList words = f.split(u'/');
        return on ? words[0] : words[1];
    }
    const auto found = names.find(named);
    const QString effective = found != names.end() ? found->second : f;
    // Dates are tested before numbers, so a format with both an unquoted date letter and a "0" is
    // treated as a date.
    if (isDateFormat(effective)) {
        const auto dt = asDateTime(value);
        return dt ? formatDateTime(*dt, effective) : plainText(value);
    }
    if (effective.contains(u'0') || effective.contains(u'#')) {
        const auto number = asNumber(value);
        return number ? formatNumber(*number, effective) : plainText(value);
    }
    return plainText(value);
}

}  // namespace zv::report
