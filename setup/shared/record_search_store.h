#pragma once
// The query of a search window: every row, or those whose search column begins with the typed
// text (any letter case; the database's pattern characters match themselves).

#include "platform/db/database.h"
#include "setup/shared/record_search.h"

namespace zv::setup {

db::Sql searchSql(const RecordSearch& s, const QString& criteria);
// The rows as the list shows them: the key, then the further columns, through NoNullString.
std::vector<QStringList> searchRows(db::Connection& trip, const RecordSearch& s, const QString& criteria);

// Whether the trip file (as linked into the routing file) has a table: the field-trip tables come
// with another product and may be missing.
bool linkedTableExists(db::Connection& routing, const QString& alias, const QString& table);

}  // namespace zv::setup
