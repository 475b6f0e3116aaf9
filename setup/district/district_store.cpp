/*
 * Reads and writes the one row used of DISTRICT, with whatever columns the database file has.
 * Column names in upper case link the two ways: loadDistrict fills the map under them, and
 * saveDistrict writes the values whose column exists, to the first row or to a new one when the
 * table is empty.
 */
#include "setup/district/district_store.h"

#include <QStringList>

namespace zv::setup {

namespace {

QSet<QString> tableColumns(db::Connection& c) {
    QSet<QString> names;
    for (const db::Row& r : c.rows(db::Sql("PRAGMA table_info(DISTRICT)"))) {
        names.insert(r.text(QStringLiteral("name")).toUpper());
    }
    return names;
}

QString ident(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

DistrictRow loadDistrict(db::Connection& routing) {
    DistrictRow row;
    row.columns = tableColumns(routing);
    if (const auto r = routing.firstRow(db::Sql("SELECT * FROM DISTRICT LIMIT 1"))) {
        DistrictValues values;
        for (int i = 0; i < r->size(); ++i) {
            values[r->names().at(i).toUpper()] = r->at(i);
        }
        // Set only when a row was found, so an empty table can be told from a row of Nulls.
        row.stored = std::move(values);
    }
    return row;
}

void saveDistrict(db::Connection& routing, const DistrictValues& values) {
    db::Transaction tx(routing);
    const QSet<QString> columns = tableColumns(routing);
    QStringList names;
    QVariantList params;
    for (const auto& [column, value] : values) {
        // Keys have to be in upper case to match; a value without a column is skipped, not
        // reported.
        if (columns.contains(column)) {
            names << ident(column);
            params << value;
        }
    }
    const auto first = routing.firstRow(db::Sql("SELECT rowid AS ROW_ID FROM DISTRICT LIMIT 1"));
    // Without a column, both the UPDATE and the INSERT below would be invalid SQL.
    if (names.isEmpty()) {
        tx.commit();
        return;
    }
    if (first) {
        QStringList sets;
        for (const QString& n : names) {
            sets << n + QStringLiteral(" = ?");
        }
        // Names and values were added in pairs, so the rowid has to come last, for the final mark.
        // Two columns give "A" = ?, "B" = ? WHERE rowid = ?, with three parameters.
        params << first->integer(QStringLiteral("ROW_ID"));
        routing.execute(db::Sql(
            QStringLiteral("UPDATE DISTRICT SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
            params));
    } else {
        const QStringList marks(names.size(), QStringLiteral("?"));
        routing.execute(db::Sql(QStringLiteral("INSERT INTO DISTRICT (%1) VALUES (%2)")
                                    .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                params));
    }
    tx.commit();
}

}  // namespace zv::setup
