#pragma once
// Find Now of the route search: the route criteria (columns of ROUTE) and the run criteria (a route is
// found when one of its runs is selected), turned into the list query and the two kept queries of the time
// line, every value bound.

#include <QString>
#include <variant>

#include "platform/db/database.h"
#include "runs/search/run_search_query.h"

namespace zv::routes {

struct RouteSearchCriteria {
    QString routeId, routeDesc;           // begins with
    QString pathclan, areamark, vehicle;  // equals
    QString employee, aid;                // equals as a number; a value that is none finds no route
    bool showName = false;                // the list shows the driver's and the aide's names
    runs::RunSearchCriteria runs;         // times, schools, trip types and school type of the runs
};

struct RouteSearchQuery {
    db::Sql list;       // the window's list: one row per found route, in the order the database gives
    db::Sql selection;  // RouteSelectionSql: the found routes with both names, by ROUTEID
    db::Sql timeLine;   // RouteTimeLineSql: every route passing the route criteria with all its runs
};

// Why no query was built: a school type that no listed school has (the window resets).
struct RouteSearchAbandoned {};

std::variant<RouteSearchQuery, RouteSearchAbandoned> buildRouteSearch(const RouteSearchCriteria& criteria);

}  // namespace zv::routes
