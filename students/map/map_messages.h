#pragma once
// The texts with which the map requests tell the user that the map is not there.

#include <QString>

#include "runs/handoff/map_hand_off.h"

namespace zv::students {

inline QString mapNotRunningTitle() {
    return runs::mapNotOpenTitle();
}
// Geocoding's own wording.
inline QString mapNotRunningForGeocodingText() {
    return QStringLiteral(
        "ArcView is not open.  Please start ArcView and open your current project before trying to locate "
        "addresses on the map.");
}
// Every other request's.
inline QString mapNotRunningText() {
    return runs::mapNotOpenText();
}

}  // namespace zv::students
