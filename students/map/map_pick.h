#pragma once
// Picking an address on the map: FindAddr opens the map's find-address tool, and the pick comes
// back on the clipboard as "address|x|y|" (MapPickText), which the stop, school and student
// windows paste with "Paste Map Address to Screen".
//
//     connect(&FindAddr(ctx, link), &MapChain::finished, ...);  // the map answers at once
//     ... later, when the user has picked ...
//     if (const auto pick = parseMapPick(QGuiApplication::clipboard()->text())) {
//         txtADDR1->setText(pick->address); m_pickedPosition = pick->position(); ...
//     }

#include <QPointF>
#include <QString>
#include <optional>

#include "foundation/context.h"

namespace zv::maplink {
class MapChain;
class MapLink;
}  // namespace zv::maplink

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

// FindAddr: empties the clipboard, then asks the map, as a chain on `link`, to show itself
// ("ShowMap" with the data folder) and to open its find-address tool ("FindAddr_Parcel_Open" when
// the district geocodes by parcel, else "FindAddr_Open"). The chain is started; the map answers both
// at once, and the user then picks in the map. Its finished() brings OK, the map's refusal, 282
// when the map is not running, or Cancelled.
maplink::MapChain& FindAddr(AppContext& ctx, maplink::MapLink& link);

}  // namespace zv::students
