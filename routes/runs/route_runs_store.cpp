/*
 * Finds active runs that belong to no route, and puts runs on a route or takes them off. The
 * search builds one query from the criteria that are filled in, with the values bound as
 * parameters, and turns each row into the same list form as a route's own runs. Both changes work
 * through their list of runs in one transaction and check the stored route in the UPDATE itself,
 * so they hold up when another desktop has moved a run.
 */
#include "routes/runs/route_runs_store.h"

#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"
#include "runs/search/run_search_query.h"

namespace zv::routes {

namespace {

// A criterion of blanks alone counts as not given.
bool set(const QString& text) {
    return !text.trimmed().isEmpty();
}

}  // namespace

// Read from the table itself, as freeRunQuery accepts only these names for sorting.
QStringList runColumnNames(db::Connection& zivavid) {
    QStringList names;
    zivavid.forEach("SELECT name FROM pragma_table_info('RUN')",
                    [&](const db::Row& row) { names << row.text(QStringLiteral("name")); });
    return names;
}

db::Sql freeRunQuery(const FreeRunCriteria& c, const QStringList& runColumns) {
    // The fixed conditions come first, so each criterion can simply append its own AND.
    db::Sql sql("SELECT * FROM RUN WHERE ACTIVE = 1 AND INT_ROUTEID IS NULL");
    if (set(c.run)) {
        sql.append(QStringLiteral(" AND RUN LIKE ? ESCAPE '\\'"), {runs::beginsWith(c.run)});
    }
    if (set(c.runDesc)) {
        sql.append(QStringLiteral(" AND DESCRIPTION LIKE ? ESCAPE '\\'"), {runs::beginsWith(c.runDesc)});
    }
    // The table holds pointers into the criteria, so nothing is copied; these codes must match
    // exactly after trimming, unlike the two prefix searches above.
    const std::pair<const QString*, const char*> codes[] = {{&c.legclan, " AND LEGCLAN = ?"},
                                                            {&c.school, " AND SCHOOL = ?"},
                                                            {&c.areamark, " AND AREAMARK = ?"},
                                                            {&c.ridekind, " AND RIDEKIND = ?"}};
    for (const auto& [value, condition] : codes) {
        if (set(*value)) {
            sql.append(QString::fromLatin1(condition), {value->trimmed()});
        }
    }
    // time() reads a stored time with or without a date part alike.
    const std::pair<const std::optional<int>*, const char*> times[] = {
        {&c.startFrom, " AND time(STARTTIME) >= ?"}, {&c.startTo, " AND time(STARTTIME) <= ?"},
        {&c.endFrom, " AND time(ENDTIME) >= ?"},     {&c.endTo, " AND time(ENDTIME) <= ?"},
        {&c.bellFrom, " AND time(BELLTIME) >= ?"},   {&c.bellTo, " AND time(BELLTIME) <= ?"}};
    // The first star follows the pointer, the second reads the optional. Both bounds are
    // inclusive, and a run whose stored time is NULL fails the comparison, so it drops out as soon
    // as a bound is set on that time.
    for (const auto& [value, condition] : times) {
        if (*value) {
            sql.append(QString::fromLatin1(condition), {text::isoTime(runs::timeOfDay(**value))});
        }
    }
    QStringList order;
    // A column name cannot be bound as a parameter, so a key is used only when it matches a real
    // column, and the table's own spelling goes into the text. " starttime " descending becomes
    // "STARTTIME" DESC. Keys that match nothing are dropped; the others keep their order, the
    // first sorting foremost.
    for (const SortKey& key : c.sort) {
        for (const QString& column : runColumns) {
            if (column.compare(key.column.trimmed(), Qt::CaseInsensitive) == 0) {
                order << QLatin1Char('"') + column + QLatin1Char('"') +
                             (key.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
                break;
            }
        }
    }
    if (!order.isEmpty()) {
        sql.append(QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")));
    }
    return sql;
}

std::vector<ListedRouteRun> findFreeRuns(db::Connection& zivavid, const FreeRunCriteria& criteria) {
    std::vector<ListedRouteRun> runs;
    zivavid.forEach(freeRunQuery(criteria, runColumnNames(zivavid)),
                    [&](const db::Row& row) { runs.push_back(listedRouteRun(row)); });
    return runs;
}

QStringList addRunsToRoute(db::Connection& zivavid, qint64 intRouteId, const QStringList& runIds) {
    QStringList added;
    db::Transaction tx(zivavid);
    for (const QString& run : runIds) {
        // A run that another desktop has meanwhile put on a route stays where it is.
        if (zivavid.execute(db::Sql("UPDATE RUN SET INT_ROUTEID = ? WHERE RUN = ? AND INT_ROUTEID IS NULL",
                                    {intRouteId, run.trimmed()})) > 0) {
            // Only a run whose row was really updated is listed. An id given twice is listed once,
            // since its route is no longer NULL the second time.
            added << run;
        }
    }
    tx.commit();
    return added;
}

void removeRunsFromRoute(db::Connection& zivavid, qint64 intRouteId, const QStringList& runIds) {
    db::Transaction tx(zivavid);
    for (const QString& run : runIds) {
        const QString id = run.trimmed();
        // The route in the condition leaves a run alone that has since gone to another route.
        zivavid.execute(
            db::Sql("UPDATE RUN SET INT_ROUTEID = NULL WHERE RUN = ? AND INT_ROUTEID = ?", {id, intRouteId}));
        // A warning names two runs, so it goes when the removed run is on either side. This
        // happens even if the update above matched no row.
        zivavid.execute(
            db::Sql("DELETE FROM ROUTEWARNING WHERE INT_ROUTEID = ? AND (RUNID1 = ? OR RUNID2 = ?)",
                    {intRouteId, id, id}));
    }
    tx.commit();
}

}  // namespace zv::routes
