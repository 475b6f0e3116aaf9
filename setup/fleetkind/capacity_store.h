#pragma once
// The special-needs capacities of one vehicle type (FLEETKIND_CAREFLAG, routing file). Each write
// is one transaction.

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace zv::setup {

struct Capacity {
    QString careflag;
    QString capacity;  // as shown: the number, "0" when none
};

std::vector<Capacity> listCapacities(db::Connection& c, const QString& fleetkind);
// The stored capacity of a row ("" for a Null one), or nothing when the row is gone.
std::optional<QString> loadCapacity(db::Connection& c, const QString& fleetkind, const QString& careflag);

// Gone: the row edited was removed meanwhile. TypeGone: a new row for a type that was saved when
// its capacities were opened, and that another desktop has deleted since; its delete took the
// type's rows, and a row written now would wait for the next type of that code.
enum class CapacitySave { Saved, Duplicate, Gone, TypeGone };
CapacitySave saveCapacity(db::Connection& c, const QString& fleetkind, const QString& careflag,
                          qint64 capacity, bool isNew, bool typeSaved);
int deleteCapacity(db::Connection& c, const QString& fleetkind, const QString& careflag);

}  // namespace zv::setup
