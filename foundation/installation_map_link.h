#pragma once
// The link to the map of this program's installation, with the program's bound on every call.

#include <QObject>

#include "foundation/context.h"
#include "platform/maplink/map_link.h"

namespace zv {

// Owned by `owner`: when the owner goes (a window is closed), its calls end and the map drops them.
maplink::MapLink* newMapLink(const AppContext& ctx, QObject* owner);

}  // namespace zv
