#include "batch/deadhead/travel_matrix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/system/texts.h"

namespace zv::batch {

namespace {

// The files are read as bytes, field by field, with no copy of a line: a district's matrix is some hundred
// thousand pairs, and a garbled file of millions is read through once.
using Bytes = std::string_view;

// The lines of a file, CR LF or LF alike; the end of the last line opens no further one.
class Lines {
public:
    explicit Lines(const QByteArray& bytes)
        : m_rest(bytes.constData(), static_cast<std::size_t>(bytes.size())) {}
    static qsizetype count(const QByteArray& bytes) {
        const qsizetype breaks = bytes.count('\n');
        return breaks + (!bytes.isEmpty() && !bytes.endsWith('\n') ? 1 : 0);
    }
    Bytes next() {
        const std::size_t end = m_rest.find('\n');
        Bytes line = m_rest.substr(0, end);
        m_rest = end == Bytes::npos ? Bytes() : m_rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

private:
    Bytes m_rest;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A stop id that the id columns (32-bit integers) can take, once rounded.
bool isStopId(double id) {
    return id > std::numeric_limits<qint32>::min() - 0.5 && id < std::numeric_limits<qint32>::max() + 0.5;
}

// A time or distance that the travel columns (single-precision reals) can take.
bool isTravelFigure(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// The number at the start of a field, as a lenient reader takes it: leading blanks skipped, a sign, digits
// with one decimal point, an exponent when digits follow it, and nothing read past the first other
// character. None when the field begins with no number.
std::optional<double> leadingNumber(Bytes field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' || field[i] == '\n' ||
                                field[i] == '\f' || field[i] == '\v')) {
        ++i;
    }
    const std::size_t from = i;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        ++i;
    }
    const std::size_t digits = i;
    while (i < field.size() && isDigit(field[i])) {
        ++i;
    }
    bool any = i > digits;
    if (i < field.size() && field[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < field.size() && isDigit(field[i])) {
            ++i;
        }
        any = any || i > fraction;
    }
    if (!any) {
        return std::nullopt;
    }
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < field.size() && (field[e] == '-' || field[e] == '+')) {
            ++e;
        }
        const std::size_t exponent = e;
        while (e < field.size() && isDigit(field[e])) {
            ++e;
        }
        if (e > exponent) {
            i = e;
        }
    }
    const bool negative = field[from] == '-';
    const char* first = field.data() + from + (field[from] == '+' ? 1 : 0);
    double value = 0.0;
    const auto read = std::from_chars(first, field.data() + i, value);
    if (read.ec == std::errc::result_out_of_range) {
        // Beyond a double no column takes it; below the smallest it is as good as 0.
        const Bytes number(first, static_cast<std::size_t>(field.data() + i - first));
        const std::size_t e = number.find_first_of("eE");
        const bool tiny = e != Bytes::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -value : value;
    }
    return value;
}

struct Fields {
    Bytes first, second, rest;
};

// Field 1 before the first comma, field 2 up to the second, field 3 the rest.
std::optional<Fields> cut(Bytes line) {
    const std::size_t a = line.find(',');
    const std::size_t b = a == Bytes::npos ? Bytes::npos : line.find(',', a + 1);
    if (b == Bytes::npos) {
        return std::nullopt;
    }
    return Fields{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
}

TravelMatrixProblem badLine(const QString& file, qsizetype index, const QString& why) {
    return {QStringLiteral("Line %1 of %2 %3; the dead head cross reference was not changed.")
                .arg(index + 1)
                .arg(file, why)};
}

}  // namespace

std::variant<TravelMatrix, TravelMatrixProblem> parseTravelMatrix(const std::optional<QByteArray>& seconds,
                                                                  const std::optional<QByteArray>& miles) {
    for (const auto& [bytes, name] :
         {std::pair{&seconds, DeadHeadSecondsFile}, std::pair{&miles, DeadHeadMilesFile}}) {
        if (!*bytes) {
            return TravelMatrixProblem{
                QStringLiteral("The map's result file %1 is missing; the dead head cross "
                               "reference was not changed.  Please run step 2 again.")
                    .arg(name)};
        }
    }
    const qsizetype timeLines = Lines::count(*seconds);
    const qsizetype distanceLines = Lines::count(*miles);
    if (timeLines == 0 || distanceLines == 0) {
        return TravelMatrixProblem{
            QStringLiteral("The map's result file %1 is empty; the dead head cross reference "
                           "was not changed.  Please run step 2 again.")
                .arg(timeLines == 0 ? DeadHeadSecondsFile : DeadHeadMilesFile)};
    }
    if (timeLines != distanceLines) {
        return TravelMatrixProblem{
            QStringLiteral(
                "The map's result files do not match: %1 has %2 lines and %3 has %4; the dead head "
                "cross reference was not changed.  Please run step 2 again.")
                .arg(DeadHeadSecondsFile)
                .arg(timeLines)
                .arg(DeadHeadMilesFile)
                .arg(distanceLines)};
    }
    TravelMatrix matrix;
    matrix.rows.reserve(static_cast<std::size_t>(timeLines - 1));
    Lines time(*seconds);
    Lines distance(*miles);
    time.next();  // line 1 is the heading of each file
    distance.next();
    for (qsizetype i = 1; i < timeLines; ++i) {
        const Bytes timeLine = time.next();
        const Bytes distanceLine = distance.next();
        const std::optional<Fields> t = cut(timeLine);
        if (!t) {
            return badLine(DeadHeadSecondsFile, i, QStringLiteral("does not hold three fields"));
        }
        const std::optional<double> dest = leadingNumber(t->first);
        if (!dest) {
            return badLine(DeadHeadSecondsFile, i, QStringLiteral("does not begin with a stop id"));
        }
        // A row that its columns cannot take is left out, and the lines after it still count.
        if (!isStopId(*dest)) {
            continue;
        }
        TravelRow row;
        row.dest = text::roundHalfEvenToInt(*dest);
        if (t->second == "NONE FOUND") {
            row.endpoint = static_cast<qint64>(NotOnNetwork);
            row.minutes = NotOnNetwork;
            row.miles = NotOnNetwork;
            ++matrix.notFound;
            matrix.rows.push_back(row);
            continue;
        }
        const std::optional<double> endpoint = leadingNumber(t->second);
        if (!endpoint) {
            return badLine(DeadHeadSecondsFile, i, QStringLiteral("does not hold a second stop id"));
        }
        const std::optional<Fields> m = cut(distanceLine);
        if (!m || leadingNumber(m->first) != dest || leadingNumber(m->second) != endpoint) {
            return badLine(
                DeadHeadMilesFile, i,
                QStringLiteral("is not the pair of stops of the same line of %1").arg(DeadHeadSecondsFile));
        }
        if (!isStopId(*endpoint)) {
            continue;
        }
        row.endpoint = text::roundHalfEvenToInt(*endpoint);
        const double secs = leadingNumber(t->rest).value_or(0.0);
        row.minutes = secs == 0.0 ? 0.0 : secs / 60.0;
        row.miles = leadingNumber(m->rest).value_or(0.0);
        if (!isTravelFigure(row.minutes) || !isTravelFigure(row.miles)) {
            continue;
        }
        matrix.rows.push_back(row);
    }
    return matrix;
}

TravelMatrixProblem unfinishedTravelMatrix() {
    return {QStringLiteral("The map has not finished its result files (%1 and %2 are not both there); the "
                           "dead head cross reference was not changed.  Please wait until step 2 reads "
                           "complete, or run it again.")
                .arg(DeadHeadSecondsFlag, DeadHeadMilesFlag)};
}

qint64 storeTravelMatrix(db::Connection& deadCross, const std::vector<TravelRow>& rows) {
    // Rows go in by statements of many rows each: one statement a pair would cost more than the map's own
    // work on a large district.
    constexpr std::size_t RowsPerStatement = 250;
    const auto statement = [](std::size_t count) {
        QString text = QStringLiteral(
            "INSERT INTO DEADHEAD_CROSS (DEST_INT_STOPID, ENDPOINT_INT_STOPID, TRAVEL_MINUTES, TRAVEL_MILES) "
            "VALUES ");
        for (std::size_t i = 0; i < count; ++i) {
            text += i == 0 ? QStringLiteral("(?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?)");
        }
        return text;
    };
    const QString full = statement(RowsPerStatement);
    db::Transaction tx(deadCross);
    deadCross.execute("DELETE FROM DEADHEAD_CROSS");
    qint64 stored = 0;
    for (std::size_t from = 0; from < rows.size(); from += RowsPerStatement) {
        const std::size_t count = std::min(RowsPerStatement, rows.size() - from);
        QVariantList values;
        values.reserve(static_cast<qsizetype>(count * 4));
        for (std::size_t i = from; i < from + count; ++i) {
            const TravelRow& r = rows[i];
            values << r.dest << r.endpoint << r.minutes << r.miles;
        }
        stored += deadCross.execute(db::Sql(count == RowsPerStatement ? full : statement(count), values));
    }
    tx.commit();
    return stored;
}

QString travelMatrixDoneText(qint64 stored, qint64 notFound) {
    QString text = QStringLiteral("Dead Head Cross Reference Table Built!  %1 references created.")
                       .arg(text::numberWithSign(static_cast<double>(stored)));
    if (notFound > 0) {
        text += QStringLiteral(
                    "  NOTE: %1 stops NOT found on your street network - no dead head time / miles "
                    "could be calculated for them!")
                    .arg(text::numberWithSign(static_cast<double>(notFound)));
    }
    return text;
}

}  // namespace zv::batch
