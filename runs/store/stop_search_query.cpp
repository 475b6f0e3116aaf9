/*
 * Turns the criteria of a stop search into one SELECT with bound values. Conditions gathers the
 * AND criteria, widen() then adds the school and garage alternatives by OR, and the finished WHERE
 * goes behind one of three column lists. isTripTypeForm() decides beforehand whether STOP_RIDEKIND
 * is joined, and criteria on that table are added only then. Placeholders are positional, so text
 * and values must grow in step all the way through.
 */
#include "runs/store/stop_search_query.h"

namespace zv::runs {
namespace {

struct Conditions {
    QStringList parts;
    QVariantList params;

    // The values must stand in the order of the condition's own ? marks; a condition without marks
    // takes none.
    void add(const QString& condition, const QVariantList& values = {}) {
        parts << condition;
        params << values;
    }
    QString joined() const { return parts.join(QStringLiteral(" AND ")); }
};

// SQL receives a single backslash as the escape character, the one likePattern() puts before %, _
// and the backslash itself.
const char* const beginsWith = " LIKE ? ESCAPE '\\'";

// "(so far) OR (alt 1) OR (alt 2)": the widenings are not bound by the other criteria.
void widen(QString& where, QVariantList& params, const QStringList& alternatives,
           const QVariantList& altParams) {
    // With A AND B so far and the alternatives C and D, the result is (A AND B) OR (C) OR (D).
    // With nothing so far the alternatives stand alone, and so narrow the search to themselves. A
    // second call wraps the first result whole.
    QStringList parts;
    if (!where.isEmpty()) {
        parts << QLatin1Char('(') + where + QLatin1Char(')');
    }
    for (const QString& alt : alternatives) {
        parts << QLatin1Char('(') + alt + QLatin1Char(')');
    }
    where = parts.join(QStringLiteral(" OR "));
    // Appended last, as the alternatives' marks follow those of the earlier text.
    params << altParams;
}

}  // namespace

QString likePattern(const QString& typed, bool anywhere) {
    QString escaped = typed.trimmed();
    // The backslash goes first; done later, it would double the ones put before % and _. Typed
    // 5%_a becomes 5\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return (anywhere ? QStringLiteral("%") : QString()) + escaped + QLatin1Char('%');
}

bool isTripTypeForm(const StopCriteria& c, const StopQueryShape& shape) {
    // The box ticked with no trip type chosen adds no condition, but still gives the joined form.
    return shape.workWithStops || c.ridekindsBox == 1 || !c.ridekinds.isEmpty() ||
           !c.run.trimmed().isEmpty() || c.noRun || c.noStudents;
}

db::Sql buildStopSearch(const StopCriteria& c, const StopQueryShape& shape) {
    const bool tripForm = isTripTypeForm(c, shape);
    Conditions w;
    if (!c.stopId.trimmed().isEmpty()) {
        w.add(QStringLiteral("STOP.STOPID") + QLatin1String(beginsWith), {likePattern(c.stopId)});
    }
    if (!c.description.trimmed().isEmpty()) {
        w.add(QStringLiteral("STOP.DESCRIPTION") + QLatin1String(beginsWith), {likePattern(c.description)});
    }
    if (!c.address.trimmed().isEmpty()) {
        // The work-with-stops window matches from the start even when entireAddress is set.
        w.add(QStringLiteral("STOP.ADDR1") + QLatin1String(beginsWith),
              {likePattern(c.address, c.entireAddress && !shape.workWithStops)});
    }
    if (!c.zip.trimmed().isEmpty()) {
        w.add(QStringLiteral("TRIM(STOP.ZIP) = ? COLLATE NOCASE"), {c.zip.trimmed()});
    }
    if (c.onMap) {
        w.add(QStringLiteral("(STOP.XPOS IS NOT NULL OR STOP.YPOS IS NOT NULL)"));
    }
    if (!c.areamark.isEmpty()) {
        w.add(QStringLiteral("TRIM(STOP.AREAMARK) = ? COLLATE NOCASE"), {c.areamark.trimmed()});
    }
    if (!c.schools.isEmpty()) {
        // The ORs need parentheses of their own, since AND binds tighter: without them a second
        // school would escape the other criteria.
        QStringList any;
        QVariantList values;
        for (const QString& school : c.schools) {
            any << QStringLiteral("TRIM(STOP.SCHOOL) = ? COLLATE NOCASE");
            values << school.trimmed();
        }
        w.add(QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
    }
    if (!c.stopType.isEmpty()) {
        w.add(QStringLiteral("TRIM(STOP.STOPTYPE) = ? COLLATE NOCASE"), {c.stopType.trimmed()});
    }
    if (c.activeOnly) {
        w.add(QStringLiteral("STOP.ACTIVE = 1"));
    }
    if (c.inactiveOnly) {
        w.add(QStringLiteral("STOP.ACTIVE = 0"));
    }
    if (c.notOnMap) {
        // Null and 0 both count as no position, and one such coordinate is enough.
        w.add(QStringLiteral("(COALESCE(STOP.XPOS, 0) = 0 OR COALESCE(STOP.YPOS, 0) = 0)"));
    }
    if (tripForm) {
        if (!c.ridekinds.isEmpty()) {
            QStringList any;
            QVariantList values;
            for (const QString& kind : c.ridekinds) {
                any << QStringLiteral("TRIM(STOP_RIDEKIND.RIDEKIND) = ? COLLATE NOCASE");
                values << kind.trimmed();
            }
            w.add(QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
        }
        if (!shape.workWithStops && !c.run.trimmed().isEmpty()) {
            w.add(QStringLiteral("TRIM(STOP_RIDEKIND.RUN) = ? COLLATE NOCASE"), {c.run.trimmed()});
        }
        // Takes in a null run, the single blank that applyRunStopChange() writes, and a stop with
        // no STOP_RIDEKIND row, whose joined columns are null.
        if (shape.workWithStops || c.noRun) {
            w.add(QStringLiteral("TRIM(COALESCE(STOP_RIDEKIND.RUN, '')) = ''"));
        }
        if (c.noStudents) {
            w.add(QStringLiteral("COALESCE(STOP_RIDEKIND.NUM_STUDENTS, 0) = 0"));
        }
    }

    QString where = w.joined();
    QVariantList params = w.params;
    const QStringList kinds = tripForm ? c.ridekinds : QStringList();
    if (c.allSchoolStops) {
        QStringList alts;
        QVariantList altParams;
        // With no school chosen, the trip types do not limit this alternative.
        if (c.schools.isEmpty()) {
            alts << QStringLiteral("TRIM(STOP.STOPTYPE) = 'SCHOOL' COLLATE NOCASE");
        } else {
            for (const QString& school : c.schools) {
                if (kinds.isEmpty()) {
                    alts << QStringLiteral(
                        "TRIM(STOP.STOPTYPE) = 'SCHOOL' COLLATE NOCASE AND TRIM(STOP.SCHOOL) = ? COLLATE "
                        "NOCASE");
                    altParams << school.trimmed();
                    continue;
                }
                // One alternative per pair: 2 schools and 3 trip types give 6 alternatives and 12
                // values, the trip type before the school as in the text.
                for (const QString& kind : kinds) {
                    alts << QStringLiteral(
                        "TRIM(STOP_RIDEKIND.RIDEKIND) = ? COLLATE NOCASE AND TRIM(STOP.STOPTYPE) = 'SCHOOL' "
                        "COLLATE NOCASE AND "
                        "TRIM(STOP.SCHOOL) = ? COLLATE NOCASE");
                    altParams << kind.trimmed() << school.trimmed();
                }
            }
        }
        widen(where, params, alts, altParams);
    }
    if (c.allGarageStops) {
        QStringList alts;
        QVariantList altParams;
        if (kinds.isEmpty()) {
            alts << QStringLiteral("TRIM(STOP.STOPTYPE) = 'GARAGE' COLLATE NOCASE");
        } else {
            for (const QString& kind : kinds) {
                alts << QStringLiteral(
                    "TRIM(STOP.STOPTYPE) = 'GARAGE' COLLATE NOCASE AND TRIM(STOP_RIDEKIND.RIDEKIND) = ? "
                    "COLLATE NOCASE");
                altParams << kind.trimmed();
            }
        }
        widen(where, params, alts, altParams);
    }

    QString text;
    if (!tripForm) {
        text = QStringLiteral("SELECT STOP.* FROM STOP");
    } else if (shape.workWithStops) {
        text = QStringLiteral(
            "SELECT STOP.*, STOP_RIDEKIND.ID, STOP_RIDEKIND.RIDEKIND, STOP_RIDEKIND.RUN, "
            "STOP_RIDEKIND.RUNSEQ, "
            "STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.TIME_AT_STOP, STOP_RIDEKIND.LOAD_TIME, "
            "STOP_RIDEKIND.CUM_TIME, STOP_RIDEKIND.CUM_MILES "
            "FROM STOP LEFT JOIN STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID");
    } else {
        // The LEFT JOINs keep a stop that has no trip type row, run or route; a trip type
        // condition in the WHERE still drops a stop without such a row.
        text = QStringLiteral(
            "SELECT STOP.*, STOP_RIDEKIND.RIDEKIND, STOP_RIDEKIND.RUN, STOP_RIDEKIND.RUNSEQ, "
            "STOP_RIDEKIND.NUM_STUDENTS, STOP_RIDEKIND.TIME_AT_STOP, STOP_RIDEKIND.LOAD_TIME, "
            "STOP_RIDEKIND.CUM_TIME, STOP_RIDEKIND.CUM_MILES, ROUTE.ROUTEID, ROUTE.VEHICLE "
            "FROM STOP LEFT JOIN STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID "
            "LEFT JOIN RUN ON STOP_RIDEKIND.RUN = RUN.RUN "
            "LEFT JOIN ROUTE ON RUN.INT_ROUTEID = ROUTE.INT_ROUTEID");
    }
    if (!where.isEmpty()) {
        text += QStringLiteral(" WHERE ") + where;
    }
    // The ID settles the order among rows that share an address.
    text += shape.workWithStops ? QStringLiteral(" ORDER BY STOP.ADDR1, STOP_RIDEKIND.ID")
                                : QStringLiteral(" ORDER BY STOP.ADDR1");
    return db::Sql(text, params);
}

}  // namespace zv::runs
