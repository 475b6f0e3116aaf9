#include "tests/support/queries.h"

namespace zv::test {

QVariant value(db::Connection& db, const QString& sql, const QVariantList& params) {
    return db.scalar(db::Sql(sql, params));
}

qint64 count(db::Connection& db, const QString& sql, const QVariantList& params) {
    return value(db, sql, params).toLongLong();
}

}  // namespace zv::test
