#pragma once
// The SQL of the code-table template. Each user action is one transaction; codes are trimmed
// before they are compared or stored.

#include <utility>

#include "platform/db/database.h"
#include "setup/codetables/code_table.h"

namespace zv::setup {

// The query of the list: every row, in key order.
db::Sql listSql(const CodeTable& t);
std::vector<CodeRow> listRows(AppContext& ctx, const CodeTable& t);

// The row of a code as stored (and listed), or nothing when no row has it (any more).
std::optional<CodeRow> loadRow(AppContext& ctx, const CodeTable& t, const QString& key);

// The description of a code (NoNullString; one blank for a table without one), whatever the row's
// ACTIVE; nothing when no row has it.
std::optional<QString> describeCode(db::Connection& connection, const QString& table,
                                    const QString& keyColumn, const QString& code,
                                    const QString& descriptionColumn = QStringLiteral("DESCRIPTION"));
// The look-up the checks get: the table's own rows where it lives, other code tables in the routing file.
DescribeCode describer(AppContext& ctx, const CodeTable& t);

enum class SaveOutcome {
    Saved,
    Conflict,  // a new (or renamed) code that another row took meanwhile
    Gone,      // the existing row was deleted meanwhile
};
// Writes a new row or the row opened as `openedKey`, in one transaction. The key is stored trimmed;
// `stamp` is the date and time of the audit columns.
// A new row's child rows kept under `pendingChildKey` (the code the child windows were opened for)
// move to the code as saved, in the same transaction.
SaveOutcome saveRow(AppContext& ctx, const CodeTable& t, const CodeRow& row, bool isNew,
                    const QString& openedKey, const QDateTime& stamp, const QString& pendingChildKey = {});

// The child rows of an unsaved code: moved to another code, or dropped when the row is abandoned.
// Once another desktop has saved that code they are its rows, and both leave them as they are.
void moveChildRows(AppContext& ctx, const CodeTable& t, const QString& from, const QString& to);
void dropChildRows(AppContext& ctx, const CodeTable& t, const QString& key);

struct DeleteOutcome {
    enum Kind { Deleted, InUse, Gone } kind = Deleted;
    const ReferenceCheck* check = nullptr;  // the check that found a row, for InUse
};
// The reference checks in their order, then the child rows and the row, in one write transaction.
DeleteOutcome deleteCode(AppContext& ctx, const CodeTable& t, const QString& key);

}  // namespace zv::setup
