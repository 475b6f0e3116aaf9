/*
 * Turns the text of the map's answer into a plan of row changes. parseMatchFile() cuts the content
 * into MatchLine values, and planGeocode() looks each of them up among the selected records and
 * sorts the records into located and emptied. Both planGeocode() and sameKey() compare through
 * foldedKey(), so they agree on what counts as the same record. The theme functions supply the
 * words and the column name that the request, the messages and the SQL use for a kind of record.
 */
#include "students/map/geocode_results.h"

#include <QHash>

#include "platform/system/error.h"

namespace zv::students {

GeocodeTheme geocodeTheme(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(u"Stops", Qt::CaseInsensitive) == 0) {
        return GeocodeTheme::Stops;
    }
    if (t.compare(u"Students", Qt::CaseInsensitive) == 0) {
        return GeocodeTheme::Students;
    }
    return GeocodeTheme::Schools;
}

// The switch has no default, so a compiler can warn when a theme is added but not handled. Schools
// leaves by break to the final return, which also gives the function a value on that path.
QString themeText(GeocodeTheme theme) {
    switch (theme) {
        case GeocodeTheme::Students:
            return QStringLiteral("Students");
        case GeocodeTheme::Stops:
            return QStringLiteral("Stops");
        case GeocodeTheme::Schools:
            break;
    }
    return QStringLiteral("Schools");
}

QString recordKind(GeocodeTheme theme) {
    switch (theme) {
        case GeocodeTheme::Students:
            return QStringLiteral("Student");
        case GeocodeTheme::Stops:
            return QStringLiteral("Stop");
        case GeocodeTheme::Schools:
            break;
    }
    return QStringLiteral("School");
}

QString keyColumn(GeocodeTheme theme) {
    switch (theme) {
        case GeocodeTheme::Students:
            return QStringLiteral("INT_STUID");
        case GeocodeTheme::Stops:
            return QStringLiteral("STOPID");
        case GeocodeTheme::Schools:
            break;
    }
    return QStringLiteral("SCHOOL");
}

namespace {

// The conversion uses the C locale whatever the user's settings, so the decimal sign is a point.
// An empty field fails to convert and yields no coordinate.
std::optional<double> coordinate(QStringView field) {
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The key field and the index just past its closing comma; -1 when there is no comma.
std::pair<QString, qsizetype> splitKey(QStringView line) {
    // A quoted key is read character by character, with a doubled quote standing for one quote.
    // For "A""B",10,20 the key is A"B and the returned index is 7, where the 10 starts.
    if (line.startsWith(u'"')) {
        QString key;
        qsizetype i = 1;
        while (i < line.size()) {
            if (line[i] == u'"') {
                // The pair has to be recognised before a single quote is taken as the end, or the
                // key would be cut at its first inner quote.
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    key += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            key += line[i++];
        }
        if (i < line.size() && line[i] == u',') {
            return {key, i + 1};
        }
        // Reached when the closing quote is missing or is not followed directly by a comma;
        // parseMatchFile() then rejects the line.
        return {key, -1};
    }
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0) {
        return {line.toString(), -1};
    }
    return {line.left(comma).toString(), comma + 1};
}

// A student key goes through a number, so "007" and "7" are the same student. A student key that
// is no number is kept as trimmed text and matches only the same text.
QString foldedKey(GeocodeTheme theme, const QString& key) {
    if (theme == GeocodeTheme::Students) {
        bool ok = false;
        const qlonglong id = key.trimmed().toLongLong(&ok);
        return ok ? QString::number(id) : key.trimmed();
    }
    return key.trimmed().toCaseFolded();
}

}  // namespace

std::vector<MatchLine> parseMatchFile(const QByteArray& content) {
    const QString text = QString::fromUtf8(content);
    const QStringList lines = text.split(u'\n');
    std::vector<MatchLine> result;
    result.reserve(static_cast<std::size_t>(lines.size()));
    bool header = true;
    int number = 0;
    for (QString line : lines) {
        // Header and blank lines are counted too, so the number in the error message is the line's
        // place in the file.
        ++number;
        // Splitting at the line feed leaves the carriage return of a Windows line end, which would
        // otherwise stay in the last field.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        // The first line is dropped unread, even when it is blank, because this test precedes the
        // one for blank lines.
        if (header) {
            header = false;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const auto [key, afterKey] = splitKey(line);
        // The search starts behind the key, so commas inside a quoted key are not taken for
        // separators.
        const qsizetype secondComma = afterKey < 0 ? -1 : line.indexOf(u',', afterKey);
        if (secondComma < 0) {
            throw Error(ErrTypeMismatch,
                        QStringLiteral("Line %1 of Match.txt has no key, x and y: %2").arg(number).arg(line));
        }
        MatchLine m;
        m.key = key;
        m.x = coordinate(QStringView(line).mid(afterKey, secondComma - afterKey));
        // The third comma is optional. S1,100.5,200.25,12 Main St, Apt 4 gives x 100.5, y 200.25
        // and the rest "12 Main St, Apt 4" with its comma kept; without a third comma the rest
        // stays empty, which reads as an intersection.
        const qsizetype thirdComma = line.indexOf(u',', secondComma + 1);
        if (thirdComma < 0) {
            m.y = coordinate(QStringView(line).mid(secondComma + 1));
        } else {
            m.y = coordinate(QStringView(line).mid(secondComma + 1, thirdComma - secondComma - 1));
            m.rest = line.mid(thirdComma + 1);
        }
        result.push_back(std::move(m));
    }
    return result;
}

bool sameKey(GeocodeTheme theme, const QString& a, const QString& b) {
    return foldedKey(theme, a) == foldedKey(theme, b);
}

GeocodePlan planGeocode(GeocodeTheme theme, const std::vector<GeocodeRecord>& records,
                        const std::vector<MatchLine>& lines) {
    QHash<QString, std::size_t> byKey;
    byKey.reserve(static_cast<qsizetype>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QString key = foldedKey(theme, records[i].key);
        if (!byKey.contains(key)) {  // a repeated key names its first record
            byKey.insert(key, i);
        }
    }

    GeocodePlan plan;
    // Both vectors run parallel to the records. A later numeric line replaces an earlier one,
    // while a line without numbers does not undo it: A at 1,1 then A at 2,2 then A without numbers
    // leaves A at 2,2.
    std::vector<std::optional<LocatedRecord>> found(records.size());
    std::vector<bool> intersection(records.size(), false);
    for (const MatchLine& line : lines) {
        const auto it = byKey.constFind(foldedKey(theme, line.key));
        if (it == byKey.cend()) {
            // One unknown key refuses the whole answer, however many lines matched before it.
            plan.foreignKey = line.key;
            plan.located.clear();
            plan.emptied.clear();
            plan.rightSideIntersection = false;
            return plan;
        }
        if (line.located()) {
            found[*it] = LocatedRecord{*it, *line.x, *line.y};
            intersection[*it] = line.intersection();
        }
    }
    // Walking the records instead of the lines puts each record in exactly one of the two lists,
    // in selection order, including records the map did not mention.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (found[i]) {
            plan.located.push_back(*found[i]);
            // The flag belongs to the line that supplied the position, so a replaced line has no
            // say in it.
            if (theme == GeocodeTheme::Stops && records[i].rightSide && intersection[i]) {
                plan.rightSideIntersection = true;
            }
        } else {
            plan.emptied.push_back(i);
        }
    }
    return plan;
}

}  // namespace zv::students
