#pragma once
// The default trip types of an address: the first of three sources that has any (school and grade
// group, grade group, the district's trip types), written as trips in one statement.

#include <QString>

#include "platform/db/database.h"

namespace zv::students {

enum class DefaultFlag { Ordinary, SpecialNeeds };  // "DEFAULT" or SPECNEEDS_DEFAULT

// Gives the address a trip per default trip type of the most specific source that has any, in the
// caller's transaction; a source with rows hides the less specific ones. Returns the trips added.
int insertDefaultTrips(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& school,
                       const QString& gradeGroup, DefaultFlag flag);

}  // namespace zv::students
