/*
 * Writes the chosen family and location into each listed route that still has a row, and all
 * updates take effect together at the commit after the loop.
 */
#include "routes/groups/group_route_change.h"

#include "foundation/small_routines.h"

namespace zv::routes {

QStringList changeRoutes(db::Connection& zivavid, const QStringList& routeIds,
                         const GroupRouteChange& change) {
    QStringList changed;
    db::Transaction tx(zivavid);
    for (const QString& id : routeIds) {
        const QString routeId = NoNullString(id).trimmed();
        if (!zivavid.firstRow(db::Sql("SELECT INT_ROUTEID FROM ROUTE WHERE ROUTEID = ?", {routeId}))) {
            continue;  // deleted by another desktop meanwhile
        }
        if (change.pathclan) {
            zivavid.execute(db::Sql("UPDATE ROUTE SET PATHCLAN = ? WHERE ROUTEID = ?",
                                    {change.pathclan->trimmed(), routeId}));
        }
        if (change.areamark) {
            zivavid.execute(db::Sql("UPDATE ROUTE SET AREAMARK = ? WHERE ROUTEID = ?",
                                    {change.areamark->trimmed(), routeId}));
        }
        // The id goes back as the caller passed it, untrimmed. A route that was found is listed
        // even when neither value is set.
        changed << id;
    }
    tx.commit();
    return changed;
}

}  // namespace zv::routes
