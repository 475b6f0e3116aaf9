#pragma once
// One value read from a database file, for the checks of a test.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/db/database.h"

namespace zv::test {

// The first column of the first row.
QVariant value(db::Connection& db, const QString& sql, const QVariantList& params = {});
// The same as a number: a COUNT(*), an id.
qint64 count(db::Connection& db, const QString& sql, const QVariantList& params = {});

}  // namespace zv::test
