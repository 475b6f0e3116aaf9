#pragma once
// The group route change: a new route family, location or both for several routes at once.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"

namespace zv::routes {

struct GroupRouteChange {
    std::optional<QString> pathclan;  // written (trimmed) when set
    std::optional<QString> areamark;
};

// Writes the change into every route of `routeIds` that is still there, in one transaction; gives the ids
// of the routes changed, in order. No other column is touched.
QStringList changeRoutes(db::Connection& zivavid, const QStringList& routeIds,
                         const GroupRouteChange& change);

}  // namespace zv::routes
