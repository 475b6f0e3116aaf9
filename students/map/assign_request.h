#pragma once
// Stop assignment through the map, without a window: the students' and the candidate stops'
// layers, "CloseStreets" when a closed-street file is named, "AssignStop", then AsgnRes.txt read
// whole and written with its counts in one transaction, and the runs whose counts rose checked.
//
//     maplink::MapLink link(maplink::mapLinkName(ctx.paths.configDir));
//     const AssignOutcome outcome = assignStops(ctx, link, {students, stops, trips, 1200, closedFile});
//     if (outcome.lastAssignResult()) ...   // every line named a stop
//     for (const auto& m : outcome.runWarnings) sys::showMessage(m.text, m.title, ...);
//
// The measuring request (distance to school) is the same request; its answer is only read.

#include "foundation/context.h"
#include "students/map/assign_store.h"
#include "students/map/map_exchange.h"

namespace zv::students {

struct StopAssignment {
    db::Sql students;          // the students layer: INT_STUID, ADDRESSID, XPOS, YPOS at least
    db::Sql stops;             // the candidate stops: INT_STOPID, XPOS, YPOS at least
    db::Sql trips;             // the trips to update: INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID, UPDATE_STOP
    double distanceFeet = 0;   // the search distance
    QString closedStreetFile;  // blank: none
};

enum class AssignStatus {
    Assigned,         // written; every line named a stop
    SomeWithoutStop,  // written; some student had no stop in reach (its updatable trip lost its stop)
    NoStudents,       // the students layer is empty: nothing sent
    NoStops,          // the candidate stops are none: nothing sent
    EmptyAnswer,      // the map wrote no done flag: nothing changed
    Cancelled,        // nothing changed
    Failed,           // the map was not there or refused a step: nothing changed
};

struct AssignOutcome {
    AssignStatus status = AssignStatus::Cancelled;
    int assigned = 0;
    int removed = 0;
    int lines = 0;
    std::vector<RunCheckMessage> runWarnings;
    int errorNumber = 0;  // of Failed: 282 when the map is not running
    QString errorText;

    // LastAssignResult.
    bool lastAssignResult() const { return status == AssignStatus::Assigned; }
};

AssignOutcome assignStops(AppContext& ctx, maplink::MapLink& link, const StopAssignment& request,
                          const MapProgress& progress = {});

// Reads AsgnRes.txt and writes it into the trips, as the request does after the map's answer.
AssignOutcome applyAssignFile(AppContext& ctx, const db::Sql& trips, const MapProgress& progress = {});

// The measuring request: the layers and "AssignStop" with `distanceFeet`, no closures; the lines of
// the answer. Empty when cancelled or failed (`status` tells which); nothing is written.
std::optional<std::vector<AssignLine>> measureToStops(AppContext& ctx, maplink::MapLink& link,
                                                      const db::Sql& students, const db::Sql& stops,
                                                      double distanceFeet, AssignOutcome* status,
                                                      const MapProgress& progress = {});

}  // namespace zv::students
