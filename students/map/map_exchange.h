#pragma once
// What the student side's result-file requests share: the exchange files of the program folder, the
// layer step, the "AssignStop" request as steps of a chain and the texts of a map that failed. A
// refused layer step ends the request (it never runs on the previous layer).

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/context.h"
#include "platform/db/database.h"
#include "platform/maplink/map_request.h"
#include "platform/system/files.h"
#include "students/map/assign_rules.h"

namespace zv::maplink {
class MapChain;
class MapLink;
struct MapReply;
}  // namespace zv::maplink

namespace zv::students {

// The status line of a request: its text and colour.
using MapProgress = std::function<void(const QString& text, const QColor& colour)>;

inline void tellProgress(const MapProgress& progress, const QString& text, const QColor& colour) {
    if (progress) {
        progress(text, colour);
    }
}

// The file of the program folder, found without regard to case.
QString exchangeFile(const QString& progPath, const QString& name);

// Removes the files that exist. Throws zv::Error when one cannot be removed.
void removeExchangeFiles(const QString& progPath, const QStringList& names);

// "Show.ShowPoints" with the layer ("Students", "Stops"), its legend, the SQL as one statement and the
// routing database.
maplink::MapRequest showLayerRequest(const Paths& paths, const db::Sql& sql, const QString& layer);

// A request of `script` with the texts as its arguments.
maplink::MapRequest mapScriptRequest(const QString& script, const std::vector<QString>& texts);

// Inside a chain's first step: throws ErrMapNotRunning (282) when no map listens, so that the request
// fails before anything is cleared. It does not wait: a refused connection is known at once.
void requireMap(maplink::MapLink& link);

// "AssignStop" over two layers as steps of a chain, for the assignment, the suggestion and the
// distance to school: the students layer, the candidate stops' layer, AsgnDone.txt and AsgnRes.txt
// removed, "CloseStreets" when a closed-street file is named (it holds for this one request), then
// "AssignStop" with the search distance. The layers go first, so that a map that is not there fails
// before anything is cleared. The first three texts are the status lines of the layer steps and of
// the matching.
//
//     addAssignStopSteps(chain, ctx.paths, {studentsSql, stopsSql, 132000}, progress);
//     ... after the chain's OK:
//     if (const auto lines = readAssignAnswer(ctx.paths.progPath)) ...   // none: no done flag
struct AssignStopCall {
    db::Sql students;          // INT_STUID, ADDRESSID, XPOS, YPOS at least
    db::Sql stops;             // INT_STOPID, XPOS, YPOS at least
    double distanceFeet = 0;   // the search distance
    QString closedStreetFile;  // blank: none
    QString studentsText = QStringLiteral("Sending students to the map...");
    QString stopsText = QStringLiteral("Sending stops to the map...");
    QString matchingText = QStringLiteral("Matching students with stops...");
    // The map holds these stops from the request before it in the chain: the layer is not sent again.
    bool reuseStopsLayer = false;
};
void addAssignStopSteps(maplink::MapChain& chain, const Paths& paths, const AssignStopCall& call,
                        const MapProgress& progress);

// The answer of "AssignStop": the lines of AsgnRes.txt, or none when AsgnDone.txt holds no line.
std::optional<AssignFile> readAssignAnswer(const QString& progPath);

// Tells the user of a request that failed: "Unable to find ArcView" when the map is not there, else
// the number and the text. A cancelled or successful reply tells nothing.
void tellMapFailure(const maplink::MapReply& reply);

using sys::doneFlagWritten;

}  // namespace zv::students
