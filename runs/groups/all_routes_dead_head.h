#pragma once
// The dead-head calculation of every route, run after runs changed their times: reads the routes, their
// runs and the travel matrix, stores each run's figures and each route's error flag in one transaction, and
// notes in SYSTEM that the build is done. With `resetFirst` every run's dead-head times are first set to -2
// (not yet calculated) and every route's error flag to true, in the same transaction.

#include <QDateTime>
#include <optional>

#include "platform/db/database.h"

namespace zv::runs {

struct DeadHeadBuildResult {
    int routes = 0;
    int failedRoutes = 0;
};

DeadHeadBuildResult recalculateAllRoutesDeadHead(db::Connection& zivavid, db::Connection& deadCross,
                                                 const QDateTime& now, bool resetFirst = false);

// The dead-head calculation of one route (INT_ROUTEID) after its runs changed: its runs' figures and its
// DEADERROR in one transaction. None when the route is gone; else whether every leg was found.
std::optional<bool> recalculateRouteDeadHead(db::Connection& zivavid, db::Connection& deadCross,
                                             qint64 routeId);

}  // namespace zv::runs
