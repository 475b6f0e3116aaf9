#pragma once
// What the student side's result-file requests share: the exchange files of the program folder and
// the layer step. A refused layer step ends the request (it never runs on the previous layer).

#include <QColor>
#include <QString>
#include <functional>

#include "foundation/context.h"
#include "platform/db/database.h"
#include "platform/maplink/map_request.h"
#include "platform/system/files.h"

namespace zv::maplink {
class MapLink;
}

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
// fails before anything is cleared.
void requireMap(maplink::MapLink& link);

// "Show.ShowPoints" with the layer ("Students", "Stops"), its legend, the SQL as one statement and the
// routing database. False when the wait was cancelled; a map that refuses it, or is not there,
// arrives as zv::Error.
bool showLayer(maplink::MapLink& link, const Paths& paths, const db::Sql& sql, const QString& layer);

// Sends one request and waits: false when cancelled; a refusal arrives as zv::Error.
bool sendMapScript(maplink::MapLink& link, const QString& script, const std::vector<QString>& texts);

using sys::doneFlagWritten;

}  // namespace zv::students
