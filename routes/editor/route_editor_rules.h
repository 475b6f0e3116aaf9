#pragma once
// The route editor's check before a save (Check_For_Error) and the values a save writes, over plain values.

#include <QString>
#include <functional>
#include <optional>

#include "routes/editor/route_store.h"

namespace zv::routes {

// The header as the route editor's controls hold it.
struct RouteHeaderInput {
    QString routeId, routeDesc, pathclan, areamark, employee, vehicle, aid, comment;
    qint64 garageStopId = 0;
    bool active = true;
};

enum class RouteField { RouteID, Pathclan, Areamark, Employee, Vehicle };

struct RouteProblem {
    int code = 0;
    RouteField field = RouteField::RouteID;
    QString text, title;
};

// What the check looks up.
struct RouteLookups {
    // The description of another route that already has the id; none when no other route has it.
    std::function<std::optional<QString>(const QString& routeId)> otherRoute;
    std::function<bool(const QString&)> pathclanKnown, areamarkKnown, employeeKnown, vehicleKnown;
};

// The first failing test, in order; the aide and the garage are not tested. The id test runs on every
// save, against every route but the route's own.
std::optional<RouteProblem> checkRouteHeader(const RouteHeaderInput& input, const RouteLookups& lookups);

// The values of a save; `activeChanged` writes ACTIVE and STATUSCHGDT.
RouteSave routeSave(const RouteHeaderInput& input, bool activeChanged);

}  // namespace zv::routes
