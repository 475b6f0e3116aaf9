#pragma once
// Picking an address on the map: FindAddr opens the map's find-address tool, and the pick comes
// back on the clipboard as "address|x|y|" (MapPickText), which the stop, school and student
// windows paste with "Paste Map Address to Screen".
//
//     if (!FindAddr(ctx)) return;            // told the user when the map is not running
//     ... later ...
//     if (const auto pick = parseMapPick(QGuiApplication::clipboard()->text())) {
//         txtADDR1->setText(pick->address); m_pickedPosition = pick->position(); ...
//     }

#include <QPointF>
#include <QString>
#include <optional>

#include "foundation/context.h"

namespace zv::maplink {
class MapLink;
}

namespace zv::students {

// A pick: the three fields as they stand (not trimmed) and the position they give.
struct MapPick {
    QString address;
    QString xText;
    QString yText;
    double x = 0;
    double y = 0;
    QPointF position() const { return {x, y}; }
};

// Only a text with three bars whose second and third fields are numbers is a pick; whatever
// follows the third bar is ignored. Anything else gives nothing, so that a stray clipboard text
// changes nothing.
std::optional<MapPick> parseMapPick(const QString& clipboardText);

// FindAddr: empties the clipboard, then asks the map to show itself ("ShowMap" with the data
// folder) and to open its find-address tool ("FindAddr_Parcel_Open" when the district geocodes by
// parcel, else "FindAddr_Open"). Returns at once: the user picks in the map. When the map is not
// running it shows the "Unable to find ArcView" message and gives false; a refusal by the map
// comes as zv::Error.
bool FindAddr(AppContext& ctx, maplink::MapLink& link);
bool FindAddr(AppContext& ctx);

}  // namespace zv::students
