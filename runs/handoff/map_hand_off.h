#pragma once
// Handing a run to the map: "CloseStreets", the busy test, the StartEnd row, Runs.txt and
// "SolveRun", in that order; and ShowPoints, which draws a selection as a point layer. Each runs as a
// chain of calls on the caller's link (see platform/maplink/map_chain.h): nothing waits, and the
// outcome comes once, to `done`, unless the link goes first (its window was closed). The chain that
// is returned is the caller's Cancel.
#include <QString>
#include <functional>
#include <optional>

#include "platform/maplink/map_reply.h"

#include "platform/db/database.h"
#include "runs/handoff/hand_off_files.h"

namespace zv::maplink {
class MapChain;
class MapLink;
}  // namespace zv::maplink

namespace zv::runs {

struct SolveRunHandOff {
    QString runId;
    QString closedStreetFile;  // the run's GIS_CLOSEDSTREETFILENAME as no-null text, untrimmed
    bool hasStops = false;
    bool solve = true;           // "YES": trace without asking the user
    QString runCost;             // DISTRICT.RunCost: "seconds" or "miles"
    StartEndValues startEnd;     // what Legmill reads
    QString progPath, dataPath;  // each ending with a separator
};

enum class HandOffResult {
    Sent,       // the map traces the run; RunDone.txt will tell
    Busy,       // a Legmill still works on the run's files of the last hand-off: nothing handed over
    Cancelled,  // the user cancelled the wait for the map's answer
    Failed,     // the map was not there, did not answer in time or refused: `reply` says which
};

struct HandOffOutcome {
    HandOffResult result = HandOffResult::Sent;
    maplink::MapReply reply;  // the failure, when Failed
};
using HandOffDone = std::function<void(const HandOffOutcome&)>;

// CloseStreets first (also for a busy run), then everything else unless the run is busy. Work files that an
// earlier hand-off left and nobody works on (a Legmill that was killed) are swept first.
maplink::MapChain* handOffRun(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& handOff,
                              HandOffDone done);

// "Work with Map": the same files, then "ShowMap" and "StartRun", which shows the run for the user to
// trace and answers at once; the user's Save or Cancel on the map ends in RunDone.txt. No CloseStreets.
// `showFirst`, when given, is drawn as the layer "Stops" before.
maplink::MapChain* startRunOnMap(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& handOff,
                                 const std::optional<db::Sql>& showFirst, HandOffDone done);

// Adds "ShowMap" and "Show.ShowPoints" (below) to a chain.
void addShowPoints(maplink::MapChain& chain, const QString& progPath, const QString& dataPath,
                   const db::Sql& sql, const QString& theme);

// "ShowMap", then "Show.ShowPoints" with the layer, the legend file of the theme in the program
// folder, the SQL rendered as one statement, the data source and the database, and True. `done` gets
// the first reply that is not OK, or OK.
maplink::MapChain* ShowPoints(maplink::MapLink& link, const QString& progPath, const QString& dataPath,
                              const db::Sql& sql, const QString& theme,
                              std::function<void(const maplink::MapReply&)> done);

// What a failed map step tells the user: the not-running message for 282, the time-out message for
// 286. Any other refusal is an error of the procedure and is thrown, for its trap.
void tellMapFailure(const maplink::MapReply& reply);

// What a failed ShowPoints tells the user: the same, in the words of the windows that show things on
// the map ("Unable to find ArcView").
void tellShowPointsFailure(const maplink::MapReply& reply);

// The legend file of a theme: stops.avl, students.avl, school.avl.
QString legendFile(const QString& theme);

// The messages of the hand-off.
QString mapNotRunningText();
QString mapNotRunningTitle();
QString busyRunText();
QString busyRunTitle();
QString mapTimeoutText();
// ShowPoints' words for a map that is not there, which the student and school windows' requests share.
QString mapNotOpenText();
QString mapNotOpenTitle();

}  // namespace zv::runs
