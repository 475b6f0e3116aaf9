#pragma once
// The texts with which the map requests tell the user that the map is not there.

#include <QString>

namespace zv::students {

inline QString mapNotRunningTitle() {
    return QStringLiteral("Unable to find ArcView");
}
// Geocoding's own wording.
inline QString mapNotRunningForGeocodingText() {
    return QStringLiteral(
        "ArcView is not open.  Please start ArcView and open your current project before trying to locate "
        "addresses on the map.");
}
// Every other request's.
inline QString mapNotRunningText() {
    return QStringLiteral(
        "ArcView is not open.  Please start ArcView and open your current project before continuing.");
}

}  // namespace zv::students
