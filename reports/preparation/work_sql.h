#pragma once
// What the work tables' statements share: the routing file as the work connection sees it, so that
// one INSERT ... SELECT copies rows from one file into the other, and the SQL forms of the small
// routines that the rows' values pass through.

#include <QString>

#include "foundation/context.h"

namespace zv::reports {

// The schema under which the work connection reads the routing file: the work file's own link when
// it names that file, otherwise the file attached for the preparation. Attaching is refused inside
// a transaction, so a caller that opens one asks first. Throws zv::Error.
QString routingSchema(AppContext& ctx);

// The SQL of NoNullString(expr).trimmed(): "" for Null, the text without the white space around it.
QString sqlTrimmed(const QString& expr);
// The SQL of NoNullString(expr): one blank for Null or white space only, the value otherwise.
QString sqlNoNullString(const QString& expr);
// 1 when the value is a non-zero number, 0 for Null and zero.
QString sqlFlag(const QString& expr);

}  // namespace zv::reports
