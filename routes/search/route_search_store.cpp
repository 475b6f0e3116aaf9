/*
 * Deletes a route unless a run is on it, with the test and the delete in one transaction.
 */
#include "routes/search/route_search_store.h"

namespace zv::routes {

RouteDeletion deleteRouteWithoutRuns(db::Connection& zivavid, qint64 intRouteId) {
    db::Transaction tx(zivavid);
    if (zivavid.firstRow(db::Sql("SELECT RUN FROM RUN WHERE INT_ROUTEID = ? LIMIT 1", {intRouteId}))) {
        return RouteDeletion::HasRuns;
    }
    const int deleted = zivavid.execute(db::Sql("DELETE FROM ROUTE WHERE INT_ROUTEID = ?", {intRouteId}));
    tx.commit();
    // No row deleted means the route was not there any more.
    return deleted > 0 ? RouteDeletion::Deleted : RouteDeletion::Gone;
}

}  // namespace zv::routes
