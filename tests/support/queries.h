#pragma once
// Reading a database file for the checks of a test: one value, or whole rows as texts.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/db/database.h"

namespace zv::test {

// The first column of the first row.
QVariant value(db::Connection& db, const QString& sql, const QVariantList& params = {});
// The same as a number: a COUNT(*), an id.
qint64 count(db::Connection& db, const QString& sql, const QVariantList& params = {});

// Every row as one text, its cells joined by '|': for "nothing changed" checks.
QStringList rowTexts(db::Connection& db, const QString& sql, const QVariantList& params = {});

}  // namespace zv::test
