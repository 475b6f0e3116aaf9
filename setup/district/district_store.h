#pragma once
// The one DISTRICT row: read as the first row returned, written by one statement. Columns that an
// older table lacks are passed over, in both directions.

#include <QSet>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>

#include "platform/db/database.h"

namespace zv::setup {

// Values by column name in capitals ("DISTNAME").
using DistrictValues = std::map<QString, QVariant>;

struct DistrictRow {
    QSet<QString> columns;                 // the table's columns, in capitals
    std::optional<DistrictValues> stored;  // the first row, or nothing on an empty table
    bool has(const QString& column) const { return columns.contains(column.toUpper()); }
};

DistrictRow loadDistrict(db::Connection& routing);

// Updates the first row, or adds one when the table is empty (then or by now), in one transaction.
// Columns the table lacks are left out.
void saveDistrict(db::Connection& routing, const DistrictValues& values);

}  // namespace zv::setup
