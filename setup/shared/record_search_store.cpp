/*
 * Turns a RecordSearch descriptor and the typed criteria into a query, and its rows into text
 * cells for the list. Table and column names are quoted into the SQL, while the typed text travels
 * as a bound value.
 */
#include "setup/shared/record_search_store.h"

#include "foundation/small_routines.h"

namespace zv::setup {

namespace {

QString ident(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The backslash is escaped too, being the ESCAPE character itself. "a_5%" becomes "a\_5\%%", where
// only the last % is a wildcard.
QString likePattern(const QString& text) {
    QString escaped;
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

}  // namespace

db::Sql searchSql(const RecordSearch& s, const QString& criteria) {
    QStringList order;
    for (const QString& column : s.order) {
        order << ident(column);
    }
    const QString trimmed = criteria.trimmed();
    // No WHERE clause at all for blank criteria: LIKE '%' would leave out rows whose search column
    // is Null.
    if (trimmed.isEmpty()) {
        return db::Sql(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                           .arg(ident(s.table), order.join(QStringLiteral(", "))));
    }
    return db::Sql(QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE ? ESCAPE '\\' ORDER BY %3")
                       .arg(ident(s.table), ident(s.searchColumn), order.join(QStringLiteral(", "))),
                   {likePattern(trimmed)});
}

std::vector<QStringList> searchRows(db::Connection& trip, const RecordSearch& s, const QString& criteria) {
    std::vector<QStringList> rows;
    trip.forEach(searchSql(s, criteria), [&](const db::Row& r) {
        // The key must be the first cell, where selectedKey() looks for it; front() also needs at
        // least one column in the descriptor.
        QStringList cells{r.text(s.columns.front().source)};
        for (size_t i = 1; i < s.columns.size(); ++i) {
            cells << NoNullString(r.value(s.columns[i].source));
        }
        rows.push_back(std::move(cells));
    });
    return rows;
}

bool linkedTableExists(db::Connection& routing, const QString& alias, const QString& table) {
    // Each attached SQLite file has its own sqlite_master, hence the alias. NOCASE is needed
    // because = compares letter case, while SQLite's table names ignore it.
    return routing
        .firstRow(db::Sql(
            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                .arg(ident(alias)),
            {table}))
        .has_value();
}

}  // namespace zv::setup
