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

// Replaces the "CONFLICT" warnings of each listed route whose stored ones differ from the given ones (their
// pairs and texts, in order), in one transaction; a route whose warnings stand as given is not written, so a
// drawing that changed nothing writes nothing. Gives the routes written.
std::vector<qint64> storeChangedTimeLineConflicts(db::Connection& zivavid,
                                                  const std::vector<TimeLineRoute>& routes,
                                                  const std::vector<TimeLineConflict>& conflicts,
                                                  const QString& now);

// The runs of `routes` as the run query `timeLine` gives them, in its order (a drop reads only the routes
// it changed).
std::vector<TimeLineRun> readTimeLineRunsOfRoutes(db::Connection& zivavid, const db::Sql& timeLine,
                                                  const std::vector<qint64>& routes);

enum class MoveResult { Moved, Unchanged, RunGone, RouteGone };
// The drop: when both stored times differ from the move's, ENDTIME, the stop times back from it, STARTTIME
// (the first timed stop's, else the dragged start) and, when it moves, INT_ROUTEID; then the dead head of
// each route of the move and of the route the run was stored on. All in one transaction: a failure leaves the
// database as it was and is thrown. A run or a receiving route deleted since the chart was loaded writes
// nothing. `changedRoutes` gets the routes whose runs were written: those of the move and the one the run was
// stored on.
MoveResult moveRunOnTimeLine(db::Connection& zivavid, db::Connection& deadCross, const RunMove& move,
                             std::vector<qint64>* changedRoutes = nullptr);

}  // namespace zv::routes
