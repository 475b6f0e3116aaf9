/*
 * Reads the selected records from the database and writes a finished plan back to their rows.
 * readGeocodeRecords() gives each record an identity, the values that pick out its row, and
 * applyGeocodePlan() turns that into an UPDATE with whereOf() and updateOf(). The length and value
 * type of the identity choose the condition, so identityOf() and whereOf() must change together.
 * The plan refers to records by index and must be applied with the same list it was made from.
 */
#include "students/map/geocode_store.h"

#include <QSet>

#include "platform/system/error.h"
#include "platform/system/texts.h"

namespace zv::students {

namespace {

const QString Marker = QStringLiteral("GEOCODER");

// The columns present in the selection decide how precisely a row is named. A student row with
// ADDRESSID gives two values; without it, whereOf() falls back on the 'ELIGIBLE' address.
QVariantList identityOf(GeocodeTheme theme, const db::Row& row) {
    switch (theme) {
        case GeocodeTheme::Students:
            if (row.has(QStringLiteral("ADDRESSID"))) {
                return {row.integer(QStringLiteral("INT_STUID")), row.integer(QStringLiteral("ADDRESSID"))};
            }
            return {row.integer(QStringLiteral("INT_STUID"))};
        case GeocodeTheme::Stops:
            if (row.has(QStringLiteral("INT_STOPID"))) {
                return {row.integer(QStringLiteral("INT_STOPID"))};
            }
            return {row.text(QStringLiteral("STOPID")).trimmed()};
        case GeocodeTheme::Schools:
            break;
    }
    return {row.text(QStringLiteral("SCHOOL")).trimmed()};
}

// "WHERE ..." of the row a record names.
QString whereOf(GeocodeTheme theme, const GeocodeRecord& record) {
    switch (theme) {
        case GeocodeTheme::Students:
            return record.identity.size() == 2
                       ? QStringLiteral("STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?")
                       : QStringLiteral("STU_ADDR WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'");
        case GeocodeTheme::Stops:
            // Text means the identity holds a STOPID, any other type an INT_STOPID.
            return record.identity.front().typeId() == QMetaType::QString
                       ? QStringLiteral("STOP WHERE STOPID = ?")
                       : QStringLiteral("STOP WHERE INT_STOPID = ?");
        case GeocodeTheme::Schools:
            break;
    }
    return QStringLiteral("SCHOOL WHERE SCHOOL = ?");
}

// "UPDATE <table> SET ... WHERE ...": the table comes with the condition.
QString updateOf(const QString& where, const QString& assignments) {
    // Cuts at the first space, so the table name may not contain one: "STOP WHERE STOPID = ?"
    // becomes UPDATE STOP SET ... WHERE STOPID = ?.
    const qsizetype space = where.indexOf(u' ');
    return QStringLiteral("UPDATE %1 SET %2%3").arg(where.left(space), assignments, where.mid(space));
}

}  // namespace

std::vector<GeocodeRecord> readGeocodeRecords(db::Connection& routing, const db::Sql& selection,
                                              GeocodeTheme theme) {
    std::vector<GeocodeRecord> records;
    QSet<QString> seen;
    const QString key = keyColumn(theme);
    routing.forEach(selection, [&](const db::Row& row) {
        const QString value = row.text(key).trimmed();
        const QString folded =
            theme == GeocodeTheme::Students ? QString::number(row.integer(key)) : value.toCaseFolded();
        // A row without a key could not be matched to an answer line. Of rows with the same key
        // the first is kept, and its identity decides which row is updated.
        if (value.isEmpty() || seen.contains(folded)) {
            return;
        }
        seen.insert(folded);
        GeocodeRecord record{value, identityOf(theme, row), false};
        // RIGHTSIDE is optional in the selection; without it the stop counts as not restricted,
        // and no right-side intersection is reported for it.
        if (theme == GeocodeTheme::Stops && row.has(QStringLiteral("RIGHTSIDE"))) {
            record.rightSide = row.flag(QStringLiteral("RIGHTSIDE"));
        }
        records.push_back(std::move(record));
    });
    return records;
}

void applyGeocodePlan(db::Connection& routing, GeocodeTheme theme, const std::vector<GeocodeRecord>& records,
                      const GeocodePlan& plan, const QDateTime& stamp) {
    // A refused plan has empty lists, so without this check it would commit no change and look
    // like a success.
    if (plan.foreignKey) {
        throw Error(ErrDatabase, QStringLiteral("A refused geocoding answer cannot be written"));
    }
    const QString when = text::isoStamp(stamp);
    db::Transaction transaction(routing);
    for (const LocatedRecord& located : plan.located) {
        // at() throws when the index lies outside the list, before the transaction is committed.
        const GeocodeRecord& record = records.at(located.record);
        // The values follow the order of the question marks: first the four assignments, then the
        // identity for the condition, so a student with ADDRESSID has six.
        QVariantList params{located.x, located.y, Marker, when};
        params.append(record.identity);
        routing.execute(db::Sql(updateOf(whereOf(theme, record),
                                         QStringLiteral("XPOS = ?, YPOS = ?, CHANGEDBY = ?, CHANGEDDT = ? ")),
                                params));
    }
    // NULL stands in the SQL itself, so only the marker and the time come before the identity
    // here.
    for (const std::size_t index : plan.emptied) {
        const GeocodeRecord& record = records.at(index);
        QVariantList params{Marker, when};
        params.append(record.identity);
        routing.execute(
            db::Sql(updateOf(whereOf(theme, record),
                             QStringLiteral("XPOS = NULL, YPOS = NULL, CHANGEDBY = ?, CHANGEDDT = ? ")),
                    params));
    }
    transaction.commit();
}

}  // namespace zv::students
