#include "batch/deadhead/travel_matrix.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/system/texts.h"

namespace zv::batch {

namespace {

QStringList lines(const QByteArray& bytes) {
    QStringList out = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& line : out) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (!out.isEmpty() && out.back().isEmpty()) {
        out.removeLast();  // the end of the last line
    }
    return out;
}

// A stop id that the id columns (32-bit integers) can take, once rounded.
bool isStopId(double id) {
    return id > std::numeric_limits<qint32>::min() - 0.5 && id < std::numeric_limits<qint32>::max() + 0.5;
}

// A time or distance that the travel columns (single-precision reals) can take.
bool isTravelFigure(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// The number at the start of a field, leading blanks skipped.
std::optional<double> leadingNumber(const QString& field) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(field);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return m.captured(1).toDouble();
}

struct Fields {
    QString first, second, rest;
};

std::optional<Fields> cut(const QString& line) {
    const qsizetype a = line.indexOf(QLatin1Char(','));
    const qsizetype b = a < 0 ? -1 : line.indexOf(QLatin1Char(','), a + 1);
    if (b < 0) {
        return std::nullopt;
    }
    return Fields{line.left(a), line.mid(a + 1, b - a - 1), line.mid(b + 1)};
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
    const QStringList time = lines(*seconds);
    const QStringList distance = lines(*miles);
    if (time.isEmpty() || distance.isEmpty()) {
        return TravelMatrixProblem{
            QStringLiteral("The map's result file %1 is empty; the dead head cross reference "
                           "was not changed.  Please run step 2 again.")
                .arg(time.isEmpty() ? DeadHeadSecondsFile : DeadHeadMilesFile)};
    }
    if (time.size() != distance.size()) {
        return TravelMatrixProblem{
            QStringLiteral(
                "The map's result files do not match: %1 has %2 lines and %3 has %4; the dead head "
                "cross reference was not changed.  Please run step 2 again.")
                .arg(DeadHeadSecondsFile)
                .arg(time.size())
                .arg(DeadHeadMilesFile)
                .arg(distance.size())};
    }
    TravelMatrix matrix;
    matrix.rows.reserve(static_cast<std::size_t>(time.size()));
    for (qsizetype i = 1; i < time.size(); ++i) {  // line 1 is the heading of each file
        const std::optional<Fields> t = cut(time[i]);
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
        if (t->second == QLatin1String("NONE FOUND")) {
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
        const std::optional<Fields> m = cut(distance[i]);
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
    db::Transaction tx(deadCross);
    deadCross.execute("DELETE FROM DEADHEAD_CROSS");
    qint64 stored = 0;
    for (const TravelRow& r : rows) {
        stored += deadCross.execute(db::Sql(
            "INSERT INTO DEADHEAD_CROSS (DEST_INT_STOPID, ENDPOINT_INT_STOPID, TRAVEL_MINUTES, TRAVEL_MILES) "
            "VALUES (?, ?, ?, ?)",
            {r.dest, r.endpoint, r.minutes, r.miles}));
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
