#pragma once
// The search window's "Assign Stops": the search's trips in SelStu, then one request a school, trip
// type and grade group, all in one chain in the assignment window ("Locating Stop"), whose Cancel
// ends the batch; the groups answered before it keep what they wrote.

#include "platform/db/database.h"

namespace zv::students {

// The search selects trips: its FROM part joins the trips, their stops, QRY_STOPRUNROUTE and GRADE,
// so that SelStu can take all its columns from it.
bool isTripModeSearch(db::Connection& routing, const db::Sql& search);

// The group's students of SelStu whose code is marked eligible (a code without a row is not), as
// the map reads them.
db::Sql groupStudents(const QString& school, const QString& ridekind, const QString& agetier);
// The trips of the type of those students, at any address: the answer's lines pick the address.
db::Sql groupTrips(const QString& school, const QString& ridekind, const QString& agetier);

}  // namespace zv::students
