#pragma once
// The SQL of geocoding: the records of a selection, and the plan written in one transaction.

#include <QDateTime>

#include "platform/db/database.h"
#include "students/map/geocode_results.h"

namespace zv::students {

// The distinct records of the selection, in its order (a key that repeats, as a search by trip
// type repeats stops, is one record). The key column must be there when the selection has rows.
std::vector<GeocodeRecord> readGeocodeRecords(db::Connection& routing, const db::Sql& selection,
                                              GeocodeTheme theme);

// Writes the plan in one transaction: the located records get XPOS, YPOS, CHANGEDBY "GEOCODER" and
// CHANGEDDT `stamp`; the emptied ones lose XPOS and YPOS, with the same marker and stamp. A failure
// rolls everything back.
void applyGeocodePlan(db::Connection& routing, GeocodeTheme theme, const std::vector<GeocodeRecord>& records,
                      const GeocodePlan& plan, const QDateTime& stamp);

}  // namespace zv::students
