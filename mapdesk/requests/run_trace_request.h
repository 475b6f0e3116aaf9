#pragma once
// SolveRun, StartRun and Form.RunStop.UpdateCost: the run of Runs.txt traced over the streets,
// its files written for the batch program, which is then started.

#include "mapdesk/requests/request_context.h"
#include "mapdesk/requests/run_reports.h"

namespace zv::mapdesk {

// The last record of Runs.txt.
struct RunRecord {
    QString runId;
    QString sql;
    QString programFolder;
    QString capacity;
    QString dataSource;
    QString database;
};
// Reads the last non-blank line of Runs.txt in `folder`. Throws zv::Error when there is none or
// it has fewer than eight fields.
RunRecord readRunRecord(const QString& folder);

// The stop rows of a run (as the SQL of Runs.txt selects them, in order) traced over the streets,
// with the files of the trace. `files` is empty, with `problem` set, when the run cannot be saved.
struct TracedRun {
    std::vector<RunStop> stops;
    geo::RouteTrace trace;
    std::optional<RunFiles> files;
    QString problem;
};
TracedRun traceRunStops(const geo::StreetNetwork& network, const geo::ClosedStreets& closed,
                        const db::Rows& rows, geo::PathCost cost, const QString& runId);

// The cost argument of SolveRun and StartRun: "miles" (any case) is distance, anything else time.
geo::PathCost pathCostOfText(const QString& text);

// Writes the run's files into `folder`: the busy marker, both reports, the stop list and
// RUNNAME.TXT last. Returns their paths in that order. Throws zv::Error. With `markerLock`, the marker
// is locked for handing on to Legmill as soon as it is written (-1 when it could not be).
QStringList writeTracedRunFiles(const QString& folder, const QString& runId, const RunFiles& files,
                                int* markerLock = nullptr);

// A run traced and on show. `files` is empty, with `problem` set, when it cannot be saved.
struct OpenRun {
    QString folder;
    RunRecord record;
    QString legmillFolder;  // the installation's program folder, where Legmill is started from
    std::vector<RunStop> stops;
    geo::RouteTrace trace;
    std::optional<RunFiles> files;
    QString problem;
    bool interactive = false;  // opened by StartRun: Save or Cancel to come
    bool finished = false;     // saved or cancelled
};

// Reads and traces the run of Runs.txt. Never throws for the run's own faults: they are `problem`.
std::shared_ptr<OpenRun> traceRunOfRecord(MapState& state, const QString& folder, geo::PathCost cost);

// Writes the run's files (busy marker, reports, stop list, RUNNAME.TXT last) and starts the batch
// program; or, when the run cannot be saved, only RunDone.txt with "Run Not Saved.". Throws
// zv::Error when a file cannot be written or the batch program cannot be started.
void saveTracedRun(OpenRun& run, MapEvents& events);
// Cancel, or closing without saving: "Run Not Saved." into RunDone.txt.
void cancelTracedRun(OpenRun& run);

void answerSolveRun(RequestContext& context);
void answerStartRun(RequestContext& context);
void answerUpdateCost(RequestContext& context);

}  // namespace zv::mapdesk
