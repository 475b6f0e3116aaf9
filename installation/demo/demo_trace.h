#pragma once
// Traces the runs of a stored demo district as the map and the batch run program would: each run's
// stops along the installation's own streets into the direction reports and the stop list, then the
// pipeline's parse, validation and save stages, then the editor's take-over of times and totals.
// Last come the dead-head travel matrix and the dead head of every route. The work files live in a
// folder of their own, removed at the end; nothing is left in the program folder.

#include <QDateTime>
#include <QString>

#include "installation/layout.h"

namespace zv::install::demo {

struct TraceFigures {
    int runs = 0;
    int deadHeadPairs = 0;  // DEADHEAD_CROSS rows
    int routes = 0;
    int failedRoutes = 0;  // routes whose dead head could not be found
};

// Every run of the installation, by run id. `stamp` is the date and time the saved rows carry.
// Throws zv::Error when a run cannot be traced or saved.
TraceFigures traceDemoRuns(const Layout& layout, const QDateTime& stamp);

}  // namespace zv::install::demo
