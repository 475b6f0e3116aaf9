#pragma once
// What the route time line reads and writes: the found routes, the "CONFLICT" route warnings of the
// summary view, and a dropped run's new times and route with both routes' dead head, in one transaction.

#include <QString>
#include <vector>

#include "platform/db/database.h"
#include "routes/timeline/route_timeline_model.h"

namespace zv::routes {

// The rows of the route query, in its order; a route without a name, aide or vehicle has one blank.
std::vector<TimeLineRoute> readTimeLineRoutes(db::Connection& zivavid, const db::Sql& selection);

// DISTRICT.CHECKROUTEOVERLAP.
bool routeOverlapChecked(db::Connection& zivavid);

// Replaces the "CONFLICT" warnings of every listed route by the given ones, in one transaction.
void storeTimeLineConflicts(db::Connection& zivavid, const std::vector<TimeLineRoute>& routes,
                            const std::vector<TimeLineConflict>& conflicts, const QString& now);

enum class MoveResult { Moved, Unchanged, RunGone, RouteGone };
// The drop: when both stored times differ from the move's, ENDTIME, the stop times back from it, STARTTIME
// (the first timed stop's, else the dragged start) and, when it moves, INT_ROUTEID; then the dead head of
// each route of the move and of the route the run was stored on. All in one transaction: a failure leaves the
// database as it was and is thrown. A run or a receiving route deleted since the chart was loaded writes
// nothing.
MoveResult moveRunOnTimeLine(db::Connection& zivavid, db::Connection& deadCross, const RunMove& move);

}  // namespace zv::routes
