/*
 * Turns search criteria into SQL text with placeholders and a matching list of values.
 * buildRunSearch first refuses criteria it cannot use, then puts the conditions from
 * runSearchConditions behind two SELECTs, one for the run list and one with school data. Values
 * are bound by position, so text and values have to grow in the same order; the stop subquery is
 * built last but stands first, and keeps its own value list for that reason.
 */
#include "runs/search/run_search_query.h"

#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

namespace {

// A criterion made of blanks alone counts as not given.
bool set(const QString& text) {
    return !text.trimmed().isEmpty();
}

QString timeLiteral(int seconds) {
    return text::isoTime(timeOfDay(seconds));
}

// "(COLUMN = ? OR COLUMN = ?)" with its values.
void addGroup(db::Sql& where, QStringList& conditions, const QString& column, const QStringList& values) {
    // The values must not be empty, or the condition would be "()". The callers test their lists
    // first, except for the school type, which relies on buildRunSearch having refused a type
    // without schools. Two schools give "(RUN.SCHOOL = ? OR RUN.SCHOOL = ?)" and two values.
    QStringList alternatives;
    for (const QString& v : values) {
        alternatives << column + QStringLiteral(" = ?");
        where.params << v.trimmed();
    }
    conditions << QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The aliases EMPLOYEE and EMPLOYEE_1 must match the joins in RoutingFrom: the first is the
// driver, the second the aid.
QString routingColumns() {
    return QStringLiteral(
               "RUN.*, ROUTE.ROUTEID, ROUTE.VEHICLE, ROUTE.EMPNUM, %1 AS EMPNAME, ROUTE.AID_EMPNUM, "
               "%2 AS AIDNAME")
        .arg(employeeNameSql(QStringLiteral("EMPLOYEE")), employeeNameSql(QStringLiteral("EMPLOYEE_1")));
}
// Left joins keep the runs that have no route, and the routes that have no driver or aid.
const char* const RoutingFrom =
    "RUN LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
    "LEFT JOIN EMPLOYEE ON ROUTE.EMPNUM = EMPLOYEE.EMPNUM "
    "LEFT JOIN EMPLOYEE AS EMPLOYEE_1 ON ROUTE.AID_EMPNUM = EMPLOYEE_1.EMPNUM";
const char* const MilesWithDeadHead =
    "RUN.TOTAL_MILES + RUN.DEADHEAD_MILES_BEFORE + RUN.DEADHEAD_MILES_AFTER AS TOTAL_MILES_WITH_DEADHEAD";

}  // namespace

QString beginsWith(const QString& text) {
    // The backslash has to be doubled first; done later, it would also double the escapes just put
    // before "%" and "_". "A_1" becomes "A\_1%".
    QString v = text.trimmed();
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('%'), QLatin1String("\\%"));
    v.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return v + QLatin1Char('%');
}

QString employeeNameSql(const QString& alias) {
    // A null EMPNUM means that the left join found no employee. COALESCE is needed because joining
    // text with NULL gives NULL, so a missing first name would otherwise wipe out the last name
    // too.
    return QStringLiteral(
               "CASE WHEN %1.EMPNUM IS NULL THEN ' ' ELSE TRIM(COALESCE(%1.LASTNAME, '')) || ', ' || "
               "TRIM(COALESCE(%1.FIRSTNAME, '')) END")
        .arg(alias);
}

db::Sql runSearchConditions(const RunSearchCriteria& c) {
    // Gives a number only when the route search is on and the text is a whole number; otherwise
    // the criterion adds no condition.
    auto number = [&](const QString& value) -> std::optional<qint64> {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        return c.useRoute && set(value) && ok ? std::optional<qint64>(n) : std::nullopt;
    };
    const std::optional<qint64> employee = number(c.employee);
    const std::optional<qint64> aid = number(c.aid);
    db::Sql where;
    QStringList conditions;
    // Adds condition and value together, which keeps placeholders and values in step.
    auto add = [&](const QString& condition, const QVariant& value) {
        conditions << condition;
        where.params << value;
    };
    if (set(c.runId)) {
        add(QStringLiteral("RUN.RUN LIKE ? ESCAPE '\\'"), beginsWith(c.runId));
    }
    if (set(c.runDesc)) {
        add(QStringLiteral("RUN.DESCRIPTION LIKE ? ESCAPE '\\'"), beginsWith(c.runDesc));
    }
    // Both ends of a range are included, and each bound works alone: with only a start bound the
    // range is open upwards.
    const std::pair<const std::optional<int>*, const char*> times[] = {
        {&c.startFrom, "RUN.STARTTIME >= ?"}, {&c.startTo, "RUN.STARTTIME <= ?"},
        {&c.endFrom, "RUN.ENDTIME >= ?"},     {&c.endTo, "RUN.ENDTIME <= ?"},
        {&c.bellFrom, "RUN.BELLTIME >= ?"},   {&c.bellTo, "RUN.BELLTIME <= ?"}};
    for (const auto& [value, condition] : times) {
        if (*value) {
            add(QString::fromLatin1(condition), timeLiteral(**value));
        }
    }
    if (set(c.legclan)) {
        add(QStringLiteral("RUN.LEGCLAN = ?"), c.legclan.trimmed());
    }
    // With the stop box ticked the schools are looked for among the stops in the subquery below,
    // not on the run itself. The trip types follow the same pattern.
    if (!c.schools.isEmpty() && !c.searchSchoolStops) {
        addGroup(where, conditions, QStringLiteral("RUN.SCHOOL"), c.schools);
    }
    if (!c.ridekinds.isEmpty() && !c.searchStopsRidekind) {
        addGroup(where, conditions, QStringLiteral("RUN.RIDEKIND"), c.ridekinds);
    }
    // This group is joined with AND to the one for the selected schools, so with both given the
    // run's school must be in both lists.
    if (set(c.campuskind) && !c.searchSchoolStops) {
        addGroup(where, conditions, QStringLiteral("RUN.SCHOOL"), c.schoolsOfCampuskind);
    }
    if (c.needResolve) {
        conditions << QStringLiteral("RUN.REGENERATE = 1");
    }
    if (set(c.areamark)) {
        add(QStringLiteral("RUN.AREAMARK = ?"), c.areamark.trimmed());
    }
    if (employee) {
        add(QStringLiteral("ROUTE.EMPNUM = ?"), *employee);
    }
    if (c.useRoute && set(c.vehicle)) {
        add(QStringLiteral("ROUTE.VEHICLE = ?"), c.vehicle.trimmed());
    }
    if (aid) {
        add(QStringLiteral("ROUTE.AID_EMPNUM = ?"), *aid);
    }
    if (c.useRoute && set(c.route)) {
        add(QStringLiteral("ROUTE.ROUTEID = ?"), c.route.trimmed());
    }
    // Needs only the RUN table, so it also works without the route search. Together with a driver,
    // vehicle, aid or route it finds nothing, since a run without a route has no joined ROUTE row.
    if (c.notOnRoute) {
        conditions << QStringLiteral("RUN.INT_ROUTEID IS NULL");
    }

    // The stop subqueries come first, their values before those of the conditions.
    db::Sql sub;
    QString subquery;
    // The two stop flags should not both be set: the school branch is taken first and the trip
    // types would then add no condition. The page's boxes exclude each other.
    const bool schoolStops = c.searchSchoolStops && (!c.schools.isEmpty() || set(c.campuskind));
    if (schoolStops) {
        QStringList groups;
        // Each list that applies becomes one OR group, and the groups are joined with AND, so a
        // single stop must satisfy both. The lists are told apart by address, not by content.
        for (const QStringList* list : {&c.schools, &c.schoolsOfCampuskind}) {
            if (list == &c.schoolsOfCampuskind && !set(c.campuskind)) {
                continue;
            }
            if (list->isEmpty()) {
                continue;
            }
            QStringList alternatives;
            for (const QString& school : *list) {
                alternatives << QStringLiteral("(STOP.SCHOOL = ? AND UPPER(TRIM(STOP.STOPTYPE)) = 'SCHOOL')");
                sub.params << school.trimmed();
            }
            groups << QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        subquery = QStringLiteral(
                       "RUN.RUN IN (SELECT STOP_RIDEKIND.RUN FROM STOP INNER JOIN STOP_RIDEKIND ON "
                       "STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID WHERE %1)")
                       .arg(groups.join(QStringLiteral(" AND ")));
    } else if (c.searchStopsRidekind && !c.ridekinds.isEmpty()) {
        QStringList alternatives;
        for (const QString& kind : c.ridekinds) {
            alternatives << QStringLiteral("STOP_RIDEKIND.RIDEKIND = ?");
            sub.params << kind.trimmed();
        }
        subquery = QStringLiteral("RUN.RUN IN (SELECT STOP_RIDEKIND.RUN FROM STOP_RIDEKIND WHERE %1)")
                       .arg(alternatives.join(QStringLiteral(" OR ")));
    }
    QStringList all;
    if (!subquery.isEmpty()) {
        all << subquery;
    }
    all << conditions;
    // The subquery's values go first because its placeholders come first in the text.
    return db::Sql(all.join(QStringLiteral(" AND ")), sub.params + where.params);
}

// The refusals come before the conditions are built, since runSearchConditions passes silently
// over a bad number and expects schools for a given type.
std::variant<RunSearchQuery, RunSearchRefusal> buildRunSearch(const RunSearchCriteria& c) {
    if (set(c.campuskind) && c.schoolsOfCampuskind.isEmpty()) {
        return RunSearchRefusal::SchoolTypeWithoutSchools;
    }
    auto notANumber = [&](const QString& value) {
        bool ok = false;
        value.trimmed().toLongLong(&ok);
        return c.useRoute && set(value) && !ok;
    };
    if (notANumber(c.employee)) {
        return RunSearchRefusal::DriverNotANumber;
    }
    if (notANumber(c.aid)) {
        return RunSearchRefusal::AidNotANumber;
    }
    const db::Sql conditions = runSearchConditions(c);
    const QString whereText =
        conditions.text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.text;
    const QVariantList& params = conditions.params;

    RunSearchQuery q;
    // Without the route search ROUTE is not joined. That holds together only because conditions on
    // ROUTE columns are likewise added just when useRoute is set.
    if (c.useRoute) {
        q.selection = db::Sql(QStringLiteral("SELECT %1, %2 FROM %3%4")
                                  .arg(routingColumns(), QString::fromLatin1(MilesWithDeadHead),
                                       QString::fromLatin1(RoutingFrom), whereText),
                              params);
    } else {
        q.selection = db::Sql(QStringLiteral("SELECT RUN.*, %1 FROM RUN%2")
                                  .arg(QString::fromLatin1(MilesWithDeadHead), whereText),
                              params);
    }
    // Joins the route tables whether or not the route search is on. The condition text is the same
    // as in the first query, so the same values serve both.
    q.schoolSelection = db::Sql(
        QStringLiteral(
            "SELECT %1, SCHOOL.CAMPUSKIND, %2, RUN.DEADHEAD_MILES_BEFORE + RUN.DEADHEAD_MILES_AFTER AS "
            "TOTAL_DEADHEAD_MILES FROM %3 LEFT JOIN SCHOOL ON SCHOOL.SCHOOL = RUN.SCHOOL%4")
            .arg(routingColumns(), QString::fromLatin1(MilesWithDeadHead), QString::fromLatin1(RoutingFrom),
                 whereText),
        params);
    return q;
}

QString refusalText(RunSearchRefusal refusal) {
    switch (refusal) {
        case RunSearchRefusal::DriverNotANumber:
            return QStringLiteral(
                "Oops, the selected driver is not an employee number.  Please pick a driver from the "
                "list or type a whole number.");
        case RunSearchRefusal::AidNotANumber:
            return QStringLiteral(
                "Oops, the selected aid is not an employee number.  Please pick an aid from the list "
                "or type a whole number.");
        // Has no message, because the search window answers this case with a reset and a count of
        // "0".
        case RunSearchRefusal::SchoolTypeWithoutSchools:
            break;
    }
    return {};
}

}  // namespace zv::runs
