#pragma once
// Handing a run to the map: "CloseStreets", the busy test, the StartEnd row, Runs.txt and
// "SolveRun", in that order; and ShowPoints, which draws a selection as a point layer. Map
// failures arrive as zv::Error: ErrMapNotRunning (282) when no map listens, the map's own number
// when it refuses a request.

#include <QString>

#include "platform/db/database.h"
#include "runs/handoff/hand_off_files.h"

namespace zv::maplink {
class MapLink;
}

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
};

// CloseStreets first (also for a busy run), then everything else unless the run is busy. Work files that an
// earlier hand-off left and nobody works on (a Legmill that was killed) are swept first.
HandOffResult handOffRun(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& handOff);

// "Work with Map": the same files, then "ShowMap" and "StartRun", which shows the run for the user to
// trace and answers at once; the user's Save or Cancel on the map ends in RunDone.txt. No CloseStreets.
HandOffResult startRunOnMap(maplink::MapLink& link, db::Connection& work, const SolveRunHandOff& handOff);

// False when the wait for the map's answer was cancelled.
bool sendCloseStreets(maplink::MapLink& link, const QString& closedStreetFile, const QString& progPath);

// "ShowMap", then "Show.ShowPoints" with the layer, the legend file of the theme in the program
// folder, the SQL rendered as one statement, the data source and the database, and True.
void ShowPoints(maplink::MapLink& link, const QString& progPath, const QString& dataPath, const db::Sql& sql,
                const QString& theme);

// The legend file of a theme: stops.avl, students.avl, school.avl.
QString legendFile(const QString& theme);

// The messages of the hand-off.
QString mapNotRunningText();
QString mapNotRunningTitle();
QString busyRunText();
QString busyRunTitle();

}  // namespace zv::runs
