#pragma once
// Step 1 of the dead-head preparation: marks every stop that begins or ends a run (STOP.RUNENDPOINT), every
// garage and school as a destination (STOP.DESTINATION_STOP, never cleared here), and records each run's
// first and last stop (RUN.FirstStop, RUN.LastStop; 0 when the run has no stops). One transaction: a
// failure or a kill leaves the earlier marks.

#include <QString>
#include <functional>

#include "platform/db/database.h"

namespace zv::batch {

struct EndPointResult {
    qint64 runs = 0;
    qint64 marks = 0;  // two for each run with stops, as the status text counts them
};

// `progress` hears each run before it is handled (1-based) out of the number of runs. Stop rows whose
// stop has no STOP row are passed over.
EndPointResult identifyRunEndPoints(db::Connection& routing,
                                    const std::function<void(qint64 run, qint64 runs)>& progress = {});

QString endPointProgressText(qint64 run, qint64 runs);
QString endPointDoneText(const EndPointResult& result);

}  // namespace zv::batch
