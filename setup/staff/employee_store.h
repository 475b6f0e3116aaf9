#pragma once
// EMPLOYEE rows of the trip file, and the employee delete with its checks. Each call is one
// transaction.

#include <QVariant>
#include <map>
#include <optional>

#include "foundation/context.h"
#include "setup/shared/record_search.h"

namespace zv::setup {

using EmployeeValues = std::map<QString, QVariant>;  // column -> value, as written

// The stored row by column (capitals), or nothing when no employee has the number.
std::optional<EmployeeValues> loadEmployee(db::Connection& trip, qint64 empnum);

// Adds the row (giving `empnum` its new number) or changes the row of `empnum`; false when that row
// is gone.
bool saveEmployee(db::Connection& trip, const EmployeeValues& values, std::optional<qint64>& empnum);

// Refused while a route names the employee as its driver or a field-trip table holds the number;
// otherwise the employee's EMPROUTE and EMPCHAR rows go with it. One transaction over the routing
// file and the trip file linked into it; a field-trip table the trip file lacks holds nothing.
DeleteResult deleteEmployee(AppContext& ctx, const QString& empnum);

}  // namespace zv::setup
