#pragma once
// The runs of a route: the search of active runs on no route, and putting runs on the route or taking them
// off it.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "routes/editor/route_store.h"

namespace zv::routes {

struct SortKey {
    QString column;  // the text of the sort combo
    bool descending = false;
};

struct FreeRunCriteria {
    QString run, runDesc;                                                     // begins with
    QString legclan, school, areamark, ridekind;                              // equals
    std::optional<int> startFrom, startTo, endFrom, endTo, bellFrom, bellTo;  // seconds since midnight
    std::array<SortKey, 3> sort;
};

// The names of RUN's columns, as the sort keys may name them.
QStringList runColumnNames(db::Connection& zivavid);

// The search: active runs on no route that meet every criterion, in the order of the keys that name a
// column of RUN (`runColumns`); any other key is left out of the order.
db::Sql freeRunQuery(const FreeRunCriteria& criteria, const QStringList& runColumns);
std::vector<ListedRouteRun> findFreeRuns(db::Connection& zivavid, const FreeRunCriteria& criteria);

// Puts the runs on the route in one transaction, each only while it is still on no route; gives the runs
// that were put on it, in the order given.
QStringList addRunsToRoute(db::Connection& zivavid, qint64 intRouteId, const QStringList& runIds);

// Takes the runs off the route in one transaction, with the route's warnings that name them.
void removeRunsFromRoute(db::Connection& zivavid, qint64 intRouteId, const QStringList& runIds);

}  // namespace zv::routes
