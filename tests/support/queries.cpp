/*
 * Runs a test's SQL with bound parameters and turns the result into plain values or texts.
 */
#include "tests/support/queries.h"

namespace zv::test {

QVariant value(db::Connection& db, const QString& sql, const QVariantList& params) {
    return db.scalar(db::Sql(sql, params));
}

qint64 count(db::Connection& db, const QString& sql, const QVariantList& params) {
    return value(db, sql, params).toLongLong();
}

// Rows keep the query's order, so comparing two readings needs an ORDER BY where order matters.
QStringList rowTexts(db::Connection& db, const QString& sql, const QVariantList& params) {
    QStringList rows;
    db.forEach(db::Sql(sql, params), [&](const db::Row& row) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) {
            cells << row.at(i).toString();
        }
        rows << cells.join(u'|');
    });
    return rows;
}

}  // namespace zv::test
