#pragma once
// The visible number a new stop gets when none was typed.

#include <QString>

namespace zv::db {
class Connection;
}

namespace zv::places {

// The stop's own key as its number, or the next higher number that no other stop has.
QString freeStopNumber(db::Connection& routing, qint64 intStopId);

}  // namespace zv::places
