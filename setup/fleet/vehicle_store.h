#pragma once
// VEHICLE rows of the trip file, and the vehicle delete with its route check. Each call is one
// transaction.

#include <QVariant>
#include <map>
#include <optional>

#include "foundation/context.h"
#include "setup/shared/record_search.h"

namespace zv::setup {

using VehicleValues = std::map<QString, QVariant>;  // column -> value, as written

std::optional<VehicleValues> loadVehicle(db::Connection& trip, const QString& vehicle);

enum class VehicleSave { Saved, Duplicate, Gone };
// A new vehicle is added under `vehicle` (refused when that number is taken); a stored one is
// changed by its number, which is not written.
VehicleSave saveVehicle(db::Connection& trip, const QString& vehicle, const VehicleValues& values,
                        bool isNew);

// Refused while a route names the vehicle; one transaction over the routing file and the trip file
// linked into it.
DeleteResult deleteVehicle(AppContext& ctx, const QString& vehicle);

}  // namespace zv::setup
