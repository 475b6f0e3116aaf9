#pragma once
// The route search's one write: deleting a route that has no runs.

#include "platform/db/database.h"

namespace zv::routes {

enum class RouteDeletion { Deleted, HasRuns, Gone };

// Deletes the ROUTE row of the key unless a run names it, in one transaction; its warning rows stay.
RouteDeletion deleteRouteWithoutRuns(db::Connection& zivavid, qint64 intRouteId);

}  // namespace zv::routes
