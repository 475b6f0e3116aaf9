/*
 * Reads the time lines' code tables, the runs of a selection and the details of one run, and turns
 * database rows into the model's plain types. readTimeLineCodes comes first, because loadRuns
 * counts each run against the zones and lists it filled. Absent values are settled here, so that
 * the model sees one form of them: a blank for codes and texts, and no value for the times of
 * runs. readRunInquiry stands apart and returns texts ready for display.
 */
#include "runs/timeline/timeline_store.h"

#include "platform/system/texts.h"
#include "platform/ui/colours.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs::timeline {

namespace {

// A column the query did not select, an empty value and a text that is no time all give no value,
// so callers need not tell them apart.
std::optional<int> secondsOf(const db::Row& row, const QString& column) {
    if (!row.has(column) || db::isNone(row.value(column))) {
        return std::nullopt;
    }
    const std::optional<QTime> time = text::parseTime(row.text(column));
    return time ? std::optional<int>(secondsOfDay(*time)) : std::nullopt;
}

// Goes through secondsOf, so a minute is present exactly when the seconds of the same column are.
std::optional<int> minuteOf(const db::Row& row, const QString& column) {
    const std::optional<int> seconds = secondsOf(row, column);
    return seconds ? std::optional<int>(diffMinutes(0, *seconds)) : std::nullopt;
}

// The blank returned for a missing or empty column is the key of the catch-all entry, which is how
// CodeList::find gets there.
QString code(const db::Row& row, const QString& column) {
    if (!row.has(column)) {
        return QStringLiteral(" ");
    }
    const QString value = row.text(column).trimmed();
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

// A stored colour that is no number is the given default.
QColor colourOf(const db::Row& row, const QString& column, const QColor& fallback) {
    if (!row.has(column) || db::isNone(row.value(column))) {
        return fallback;
    }
    bool ok = false;
    const qint64 value = row.value(column).toString().trimmed().toLongLong(&ok);
    // Both the signed and the unsigned spelling of a 32-bit value are accepted: -1 and 4294967295
    // end up as the same bits after the two casts. Anything outside that range would lose its
    // upper bits, so it takes the fallback.
    if (!ok || value < INT32_MIN || value > UINT32_MAX) {
        return fallback;
    }
    const QColor colour = ui::colourFromValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return colour.isValid() ? colour : fallback;
}

// Each of these tables has a key column of the table's own name, so one argument fills both
// places, as in SELECT * FROM SCHOOL ORDER BY SCHOOL. A table name cannot be bound as a parameter;
// the callers here pass fixed literals.
CodeList readList(db::Connection& routing, const QString& table, bool withCampuskind, bool withColour) {
    CodeList list;
    routing.forEach(db::Sql(QStringLiteral("SELECT * FROM %1 ORDER BY %1").arg(table)),
                    [&](const db::Row& row) {
                        CodeEntry entry{code(row, table), {}, {}};
                        if (withCampuskind) {
                            entry.campuskind = code(row, QStringLiteral("CAMPUSKIND"));
                        }
                        if (withColour) {
                            entry.colour = colourOf(row, QStringLiteral("BARCOLOR"), DefaultSchoolTypeColour);
                        }
                        list.entries.push_back(std::move(entry));
                    });
    CodeEntry catchAll{QStringLiteral(" "), {}, {}};
    if (withColour) {
        catchAll.colour = DefaultSchoolTypeColour;
    }
    // Must be added last, since catchAll() takes the final index. An empty table thus still yields
    // a list with one entry.
    list.entries.push_back(std::move(catchAll));
    return list;
}

QString noneText(const db::Row& row, const QString& column) {
    const QString value = row.text(column);
    return db::isNone(value) ? QStringLiteral(" ") : value;
}

// A time that is missing or cannot be parsed shows as a blank, not as midnight.
QString timeText(const db::Row& row, const QString& column) {
    const std::optional<int> seconds = secondsOf(row, column);
    return seconds ? timeOfDayText(*seconds) : QStringLiteral(" ");
}

QString numberText(const db::Row& row, const QString& column) {
    return text::doubleText(row.real(column));
}

QString minutesText(const db::Row& row, const QString& column) {
    return text::minutesText(row.real(column));
}

}  // namespace

TimeLineData readTimeLineCodes(db::Connection& routing) {
    TimeLineData data;
    std::vector<Zone> zones;
    routing.forEach(db::Sql("SELECT * FROM CLOCKBELTS ORDER BY ENDTIME, STARTTIME"), [&](const db::Row& row) {
        Zone zone;
        zone.name = row.text(QStringLiteral("CLOCKBELT_NAME"));
        // A zone time that cannot be read counts as midnight, 0 seconds.
        zone.startSeconds = secondsOf(row, QStringLiteral("STARTTIME")).value_or(0);
        zone.endSeconds = secondsOf(row, QStringLiteral("ENDTIME")).value_or(0);
        zone.colour = colourOf(row, QStringLiteral("BARCOLOR"), ui::colourFromValue(ui::SystemButtonFace));
        zones.push_back(std::move(zone));
    });
    // The zones are sorted again here by their parsed seconds, as the order of the query depends
    // on how the times are stored.
    data.zones = zonesWithCatchAll(std::move(zones), ui::colourFromValue(ui::SystemButtonFace));
    data.schools = readList(routing, QStringLiteral("SCHOOL"), true, false);
    data.campuskinds = readList(routing, QStringLiteral("CAMPUSKIND"), false, true);
    data.ridekinds = readList(routing, QStringLiteral("RIDEKIND"), false, false);
    data.locations = readList(routing, QStringLiteral("AREAMARK"), false, false);
    // Comes after all lists and zones, because it sizes the counters from them; the result is
    // ready for addRun.
    clearRuns(data);
    return data;
}

// Leaves zone and conflict at their defaults; addRun sets the zone. The garage stop and the
// dead-head error are optional columns and keep their defaults when the selection lacks them.
TimeLineRun runOfRow(const db::Row& row) {
    TimeLineRun run;
    run.runId = row.text(QStringLiteral("RUN"));
    run.school = code(row, QStringLiteral("SCHOOL"));
    run.campuskind = code(row, QStringLiteral("CAMPUSKIND"));
    run.ridekind = code(row, QStringLiteral("RIDEKIND"));
    run.areamark = code(row, QStringLiteral("AREAMARK"));
    run.vehicle = code(row, QStringLiteral("VEHICLE"));
    run.routeId = row.has(QStringLiteral("ROUTEID")) && !db::isNone(row.value(QStringLiteral("ROUTEID")))
                      ? row.text(QStringLiteral("ROUTEID"))
                      : QStringLiteral("NOT FOUND");
    run.intRouteId = row.integer(QStringLiteral("INT_ROUTEID"));
    if (row.has(QStringLiteral("GARAGE_STOPID"))) {
        run.garageStop = row.integer(QStringLiteral("GARAGE_STOPID"));
    }
    if (row.has(QStringLiteral("DEADERROR"))) {
        run.deadError = row.flag(QStringLiteral("DEADERROR"));
    }
    run.regenerate = row.flag(QStringLiteral("REGENERATE"));
    // Minutes place the bars on the chart, while the seconds are kept beside them because
    // zoneOfRun compares whole seconds at a zone's end.
    run.startMinute = minuteOf(row, QStringLiteral("STARTTIME"));
    run.endMinute = minuteOf(row, QStringLiteral("ENDTIME"));
    run.startSeconds = secondsOf(row, QStringLiteral("STARTTIME"));
    run.endSeconds = secondsOf(row, QStringLiteral("ENDTIME"));
    run.bellSeconds = secondsOf(row, QStringLiteral("BELLTIME"));
    run.bellMinute = minuteOf(row, QStringLiteral("BELLTIME"));
    run.totalStudents = static_cast<int>(row.integer(QStringLiteral("TOTAL_STUDENTS")));
    run.deadBeforeMinutes = row.real(QStringLiteral("DEADHEAD_BEFORE_TIME"));
    run.deadAfterMinutes = row.real(QStringLiteral("DEADHEAD_AFTER_TIME"));
    run.deadStartMinute = minuteOf(row, QStringLiteral("DEADHEAD_BEFORE_STARTTIME"));
    run.deadEndMinute = minuteOf(row, QStringLiteral("DEADHEAD_AFTER_STARTTIME"));
    run.deadStartSeconds = secondsOf(row, QStringLiteral("DEADHEAD_BEFORE_STARTTIME"));
    run.deadEndSeconds = secondsOf(row, QStringLiteral("DEADHEAD_AFTER_STARTTIME"));
    run.showBothBeg = row.flag(QStringLiteral("SHOW_BOTH_BEG"));
    run.showBothEnd = row.flag(QStringLiteral("SHOW_BOTH_END"));
    return run;
}

void loadRuns(TimeLineData& data, db::Connection& routing, const db::Sql& selection) {
    // Drops the previous runs first, so a reload replaces them instead of counting them twice.
    clearRuns(data);
    // The selection's order becomes the order of data.runs, and the detail view relies on it for
    // its groups. Rows without a run id are skipped, so they are neither drawn nor counted.
    routing.forEach(selection, [&](const db::Row& row) {
        if (!db::isNone(row.value(QStringLiteral("RUN")))) {
            addRun(data, runOfRow(row));
        }
    });
}

std::optional<RunInquiry> readRunInquiry(db::Connection& routing, const QString& runId) {
    const std::optional<db::Row> found =
        routing.firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {runId}));
    if (!found) {
        return std::nullopt;
    }
    const db::Row& row = *found;
    RunInquiry inquiry;
    inquiry.runId = runId;
    inquiry.description = noneText(row, QStringLiteral("DESCRIPTION"));
    inquiry.startTime = timeText(row, QStringLiteral("STARTTIME"));
    inquiry.endTime = timeText(row, QStringLiteral("ENDTIME"));
    inquiry.bellTime = timeText(row, QStringLiteral("BELLTIME"));
    inquiry.school = noneText(row, QStringLiteral("SCHOOL"));
    inquiry.ridekind = noneText(row, QStringLiteral("RIDEKIND"));
    inquiry.deadHeadBegTime = timeText(row, QStringLiteral("DEADHEAD_BEFORE_STARTTIME"));
    inquiry.deadHeadBegMin = minutesText(row, QStringLiteral("DEADHEAD_BEFORE_TIME"));
    inquiry.deadHeadEndTime = timeText(row, QStringLiteral("DEADHEAD_AFTER_STARTTIME"));
    inquiry.deadHeadEndMin = minutesText(row, QStringLiteral("DEADHEAD_AFTER_TIME"));
    inquiry.legclan = noneText(row, QStringLiteral("LEGCLAN"));
    inquiry.location = noneText(row, QStringLiteral("AREAMARK"));
    inquiry.stops = numberText(row, QStringLiteral("TOTAL_STOPS"));
    inquiry.numPass = numberText(row, QStringLiteral("TOTAL_STUDENTS"));
    inquiry.miles = numberText(row, QStringLiteral("TOTAL_MILES"));
    inquiry.numMinutes = minutesText(row, QStringLiteral("TOTAL_TIME"));
    return inquiry;
}

}  // namespace zv::runs::timeline
