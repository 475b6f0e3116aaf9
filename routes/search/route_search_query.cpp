/*
 * Turns the search criteria into three SELECTs with bound values, or into the answer that there is
 * nothing to search for. The route conditions are built once, and the run conditions are added to
 * a copy of them as a subquery, so the list and the selection obey both while the time line obeys
 * the route conditions alone. Text and parameters grow side by side, and the parameters must keep
 * the order of the question marks.
 */
#include "routes/search/route_search_query.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace zv::routes {

namespace {

// Text of nothing but spaces counts as not given, so its criterion is left out.
bool set(const QString& text) {
    return !text.trimmed().isEmpty();
}

// Decides whether the subquery on RUN is added. Without it, routes that have no runs are found as
// well.
bool runCriteriaSet(const runs::RunSearchCriteria& r) {
    return r.startFrom || r.startTo || r.endFrom || r.endTo || r.bellFrom || r.bellTo ||
           !r.schools.isEmpty() || !r.ridekinds.isEmpty() || set(r.campuskind);
}

// An employee criterion compared as a number: "4.0" is employee 4. A whole number is bound as one,
// so that no digit of a long one is lost; none at all (a name, "1e400") gives nothing.
std::optional<QVariant> employeeNumber(const QString& text) {
    bool ok = false;
    if (const qint64 whole = text.trimmed().toLongLong(&ok); ok) {
        return whole;
    }
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<QVariant>(number) : std::nullopt;
}

// The route conditions, joined with AND; an employee number that is none matches no route.
db::Sql routeConditions(const RouteSearchCriteria& c) {
    QStringList conditions;
    QVariantList params;
    // Adds a condition and its value together; the condition must hold exactly one question mark,
    // or the later values shift.
    auto add = [&](const char* condition, const QVariant& value) {
        conditions << QString::fromLatin1(condition);
        params << value;
    };
    auto number = [&](const char* condition, const QString& value) {
        if (const auto n = employeeNumber(value)) {
            add(condition, *n);
        } else {
            // Makes the whole AND false. Leaving the condition out would find routes of every
            // employee instead. It has no question mark, so no value is added.
            conditions << QStringLiteral("0 = 1");
        }
    };
    if (set(c.routeId)) {
        add("ROUTE.ROUTEID LIKE ? ESCAPE '\\'", runs::beginsWith(c.routeId));
    }
    if (set(c.routeDesc)) {
        add("ROUTE.ROUTENAME LIKE ? ESCAPE '\\'", runs::beginsWith(c.routeDesc));
    }
    if (set(c.pathclan)) {
        add("ROUTE.PATHCLAN = ?", c.pathclan.trimmed());
    }
    if (set(c.areamark)) {
        add("ROUTE.AREAMARK = ?", c.areamark.trimmed());
    }
    if (set(c.employee)) {
        number("ROUTE.EMPNUM = ?", c.employee);
    }
    if (set(c.vehicle)) {
        add("ROUTE.VEHICLE = ?", c.vehicle.trimmed());
    }
    if (set(c.aid)) {
        number("ROUTE.AID_EMPNUM = ?", c.aid);
    }
    return db::Sql(conditions.join(QStringLiteral(" AND ")), params);
}

// No conditions give no WHERE at all, which selects all rows.
QString where(const db::Sql& conditions) {
    return conditions.text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.text;
}

// EMPLOYEE is joined twice, once for the driver and once for the aide; the left joins keep routes
// that lack either.
QString namesFrom() {
    return QStringLiteral(
        "ROUTE LEFT JOIN EMPLOYEE ON ROUTE.EMPNUM = EMPLOYEE.EMPNUM "
        "LEFT JOIN EMPLOYEE AS EMPLOYEE_1 ON ROUTE.AID_EMPNUM = EMPLOYEE_1.EMPNUM");
}

// The route list reads its name columns by these two aliases.
QString names() {
    return runs::employeeNameSql(QStringLiteral("EMPLOYEE")) + QStringLiteral(" AS EMPNAME, ") +
           runs::employeeNameSql(QStringLiteral("EMPLOYEE_1")) + QStringLiteral(" AS AIDNAME");
}

}  // namespace

std::variant<RouteSearchQuery, RouteSearchAbandoned> buildRouteSearch(const RouteSearchCriteria& c) {
    if (set(c.runs.campuskind) && c.runs.schoolsOfCampuskind.isEmpty()) {
        return RouteSearchAbandoned{};
    }
    const db::Sql routeOnly = routeConditions(c);
    db::Sql all = routeOnly;
    if (runCriteriaSet(c.runs)) {
        runs::RunSearchCriteria r = c.runs;
        r.useRoute = false;
        const db::Sql runConditions = runs::runSearchConditions(r);
        // A subquery and not a join, so a route with three matching runs is still one row.
        const QString in = QStringLiteral("ROUTE.INT_ROUTEID IN (SELECT RUN.INT_ROUTEID FROM RUN WHERE %1)")
                               .arg(runConditions.text);
        all.text = all.text.isEmpty() ? in : all.text + QStringLiteral(" AND ") + in;
        // Appended last because the subquery stands last in the text.
        all.params += runConditions.params;
    }

    RouteSearchQuery q;
    q.list =
        c.showName
            ? db::Sql(QStringLiteral("SELECT ROUTE.*, %1 FROM %2%3").arg(names(), namesFrom(), where(all)),
                      all.params)
            : db::Sql(QStringLiteral("SELECT ROUTE.* FROM ROUTE%1").arg(where(all)), all.params);
    // Has the names whatever showName says. The arg call with three texts fills the places in one
    // pass, so a percent sign in an inserted text is not taken for another place.
    q.selection = db::Sql(QStringLiteral("SELECT ROUTE.*, %1 FROM %2%3 ORDER BY ROUTE.ROUTEID")
                              .arg(names(), namesFrom(), where(all)),
                          all.params);
    // Gives one row per run: a route with three runs has three rows, and one without runs has a
    // single row whose run columns are null.
    q.timeLine = db::Sql(
        QStringLiteral(
            "SELECT ROUTE.ROUTEID, ROUTE.ROUTENAME, ROUTE.PATHCLAN, ROUTE.AREAMARK AS ROUTE_LOC, "
            "ROUTE.VEHICLE, ROUTE.EMPNUM, ROUTE.AID_EMPNUM, ROUTE.GARAGE_STOPID, ROUTE.DEADERROR, RUN.*, "
            "%1, SCHOOL.CAMPUSKIND FROM %2 LEFT JOIN RUN ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
            "LEFT JOIN SCHOOL ON SCHOOL.SCHOOL = RUN.SCHOOL%3 "
            "ORDER BY ROUTE.ROUTEID, RUN.STARTTIME, RUN.ENDTIME")
            .arg(names(), namesFrom(), where(routeOnly)),
        routeOnly.params);
    return q;
}

}  // namespace zv::routes
