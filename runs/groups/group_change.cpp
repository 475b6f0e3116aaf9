/*
 * Reads the typed overfill and writes the chosen fields of one run as a single UPDATE built from
 * the values that are present. Column names come from literals in the code, and the values are
 * bound as parameters.
 */
#include "runs/groups/group_change.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace zv::runs {

// An empty text or "abc" gives 0 and "-3" gives -3. "3000000000" is a number but exceeds the int
// range, so it is refused just as "5x" is.
std::optional<double> readOverfill(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression beginsWithNumber(QStringLiteral("^[-+]?(\\d|\\.\\d)"));
    if (!beginsWithNumber.match(t).hasMatch()) {
        return 0.0;  // "inf" and "nan" too, which the conversion below would take for numbers
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    // OVERFILL holds a whole number, as the run editor reads it.
    if (!ok || std::abs(value) > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return value;
}

QString overfillRefusedText(const QString& text) {
    return QStringLiteral(
               "Oops, the Overfill \"%1\" is not a number.  Please type a whole number of extra seats and "
               "try "
               "again.  No run was changed.")
        .arg(text.trimmed());
}

bool changeRunFields(db::Connection& zivavid, const QString& runId, const GroupChangeValues& values) {
    QStringList sets;
    QVariantList params;
    // Both lists grow together, so the n-th placeholder matches the n-th value. The run id must be
    // appended after all of them, for the WHERE.
    const auto add = [&](const char* column, const QVariant& value) {
        sets << QStringLiteral("%1 = ?").arg(QString::fromLatin1(column));
        params << value;
    };
    // The test is for presence, not content: a present but empty code still sets its column to the
    // empty text.
    if (values.legclan)
        add("LEGCLAN", *values.legclan);
    if (values.areamark)
        add("AREAMARK", *values.areamark);
    if (values.school)
        add("SCHOOL", *values.school);
    if (values.ridekind)
        add("RIDEKIND", *values.ridekind);
    if (values.fleetkind)
        add("FLEETKIND", *values.fleetkind);
    if (values.capacity)
        add("CAPACITY", *values.capacity);
    if (values.overfill)
        add("OVERFILL", *values.overfill);
    // With no field there is no SET list to write, so the run is only looked up. The result keeps
    // its meaning: true when the run exists.
    if (sets.isEmpty()) {
        return zivavid.scalar(db::Sql("SELECT COUNT(*) FROM RUN WHERE RUN = ?", {runId.trimmed()})).toInt() >
               0;
    }
    params << runId.trimmed();
    return zivavid.execute(
               db::Sql(QStringLiteral("UPDATE RUN SET %1 WHERE RUN = ?").arg(sets.join(QStringLiteral(", "))),
                       params)) > 0;
}

QString groupChangedText(int runs) {
    return QStringLiteral("Changed selected information on  %1 runs.").arg(runs);
}

QString groupChangeRunText(const QString& runId) {
    return QStringLiteral("Changed information for run: %1.").arg(runId);
}

}  // namespace zv::runs
