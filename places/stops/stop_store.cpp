/*
 * Reads and writes the stop rows, and the trip-type rows that hang on them by INT_STOPID. Rows
 * come in through readStop, which trims most texts; saveStop writes them back through column and
 * value lists built side by side. The writing functions open a db::Transaction first and commit
 * last, so an early return or an exception undoes their work. addDefaultTripTypes reads the type
 * and school from the stored row, so the stop has to be saved before it is called.
 */
#include "places/stops/stop_store.h"

#include "places/shared/stop_numbers.h"

#include "foundation/small_routines.h"
#include "places/stops/stop_rules.h"
#include "platform/system/texts.h"
#include "runs/stops/stop_search_window.h"

namespace zv::places {

namespace {

const QString User = QStringLiteral("USER");
// Stands in STOPID between the first write and the UPDATE that sets the generated number; both are
// in one transaction, so other connections do not see it.
const QString Placeholder = QStringLiteral("HALVEX");

// Keeps Null apart from a stored 0, which Row::real alone would not: it gives 0.0 for both.
std::optional<double> optionalReal(const db::Row& row, const QString& column) {
    return row.isNull(column) ? std::nullopt : std::optional<double>(row.real(column));
}

QString trimmedText(const db::Row& row, const char* column) {
    return row.text(QString::fromLatin1(column)).trimmed();
}

StopRecord readStop(const db::Row& r) {
    StopRecord s;
    s.intStopId = r.integer(QStringLiteral("INT_STOPID"));
    s.stopId = trimmedText(r, "STOPID");
    s.stopType = trimmedText(r, "STOPTYPE");
    s.school = trimmedText(r, "SCHOOL");
    s.description = trimmedText(r, "DESCRIPTION");
    s.addr1 = trimmedText(r, "ADDR1");
    s.addr2 = trimmedText(r, "ADDR2");
    s.city = trimmedText(r, "CITY");
    s.state = trimmedText(r, "STATE");
    s.zip = trimmedText(r, "ZIP");
    s.country = trimmedText(r, "COUNTRY");
    s.areamark = trimmedText(r, "AREAMARK");
    s.comment = r.text(QStringLiteral("COMMENT"));
    s.active = r.flag(QStringLiteral("ACTIVE"));
    s.rightSide = r.flag(QStringLiteral("RIGHTSIDE"));
    s.xpos = optionalReal(r, QStringLiteral("XPOS"));
    s.ypos = optionalReal(r, QStringLiteral("YPOS"));
    s.statusChanged = r.text(QStringLiteral("STATUSCHGDT"));
    s.createdBy = r.text(QStringLiteral("CREATEDBY"));
    s.created = r.text(QStringLiteral("CREATEDDT"));
    s.changedBy = r.text(QStringLiteral("CHANGEDBY"));
    s.changed = r.text(QStringLiteral("CHANGEDDT"));
    return s;
}

// An invalid QVariant is bound as Null, so a blank text is stored as Null and not as an empty
// string.
QVariant textOrNull(const QString& text) {
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

}  // namespace

std::optional<StopRecord> loadStopByNumber(db::Connection& routing, const QString& stopId) {
    // TRIM on the column finds numbers stored with padding too; the order by key makes the lowest
    // INT_STOPID win when two stops share a number.
    const auto row = routing.firstRow(
        db::Sql("SELECT * FROM STOP WHERE TRIM(STOPID) = ? ORDER BY INT_STOPID", {stopId.trimmed()}));
    return row ? std::optional<StopRecord>(readStop(*row)) : std::nullopt;
}

std::optional<StopRecord> loadStop(db::Connection& routing, qint64 intStopId) {
    const auto row = routing.firstRow(db::Sql("SELECT * FROM STOP WHERE INT_STOPID = ?", {intStopId}));
    return row ? std::optional<StopRecord>(readStop(*row)) : std::nullopt;
}

db::Sql stopRowSql(qint64 intStopId) {
    return db::Sql("SELECT * FROM STOP WHERE INT_STOPID = ?", {intStopId});
}

StopSaved saveStop(db::Connection& routing, const StopSave& save, const QDateTime& now) {
    const StopRecord& s = save.stop;
    const QString stamp = text::isoStamp(now);
    const QString number = save.generateNumber ? Placeholder : s.stopId.trimmed();
    StopSaved saved;
    db::Transaction transaction(routing);

    // Values are bound by position, so whatever is added to columns has to be added to values at
    // the same place.
    QStringList columns{"STOPID",   "STOPTYPE", "SCHOOL",    "DESCRIPTION", "ADDR1",
                        "ADDR2",    "CITY",     "STATE",     "ZIP",         "COUNTRY",
                        "AREAMARK", "COMMENT",  "RIGHTSIDE", "CHANGEDBY",   "CHANGEDDT"};
    QVariantList values{number,
                        s.stopType.trimmed(),
                        s.school.trimmed(),
                        s.description.trimmed(),
                        s.addr1.trimmed(),
                        s.addr2.trimmed(),
                        s.city.trimmed(),
                        s.state.trimmed(),
                        s.zip.trimmed(),
                        s.country.trimmed(),
                        textOrNull(s.areamark),
                        s.comment,
                        s.rightSide ? 1 : 0,
                        User,
                        stamp};
    // The status date moves together with ACTIVE; without writeActive neither column is named, and
    // an update leaves both as stored.
    if (save.writeActive) {
        columns << QStringLiteral("ACTIVE") << QStringLiteral("STATUSCHGDT");
        values << (s.active ? 1 : 0) << stamp;
    }
    // A position wins over clearPosition. With neither, XPOS and YPOS are not named: an update
    // keeps the stored ones, an insert leaves them to the table's defaults.
    if (save.position) {
        columns << QStringLiteral("XPOS") << QStringLiteral("YPOS");
        values << save.position->x() << save.position->y();
    } else if (save.clearPosition) {
        columns << QStringLiteral("XPOS") << QStringLiteral("YPOS");
        values << QVariant() << QVariant();
    }

    if (s.intStopId == 0) {
        columns << QStringLiteral("CREATEDBY") << QStringLiteral("CREATEDDT");
        values << User << stamp;
        QStringList marks;
        // One mark for each column: three columns give "?, ?, ?".
        for (qsizetype i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        routing.execute(
            db::Sql(QStringLiteral("INSERT INTO STOP (%1) VALUES (%2)")
                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values));
        saved.intStopId = routing.lastInsertId();
    } else {
        QStringList sets;
        for (const QString& column : columns) {
            sets << column + QStringLiteral(" = ?");
        }
        // The key goes in last, because its mark in the WHERE clause follows those of the SET
        // list.
        values << s.intStopId;
        // SQLite counts the rows an UPDATE matches, even where the new values equal the old, so 0
        // means that the stop is gone and not that nothing changed.
        if (routing.execute(db::Sql(QStringLiteral("UPDATE STOP SET %1 WHERE INT_STOPID = ?")
                                        .arg(sets.join(QStringLiteral(", "))),
                                    values)) == 0) {
            saved.result = StopSaveResult::Missing;
            return saved;  // the transaction rolls back: nothing was written
        }
        saved.intStopId = s.intStopId;
    }
    saved.stopId = number;
    if (save.generateNumber) {
        // The number is derived from INT_STOPID, which a new stop has only after its INSERT; hence
        // the placeholder first and this second write.
        saved.stopId = freeStopNumber(routing, saved.intStopId);
        routing.execute(
            db::Sql("UPDATE STOP SET STOPID = ? WHERE INT_STOPID = ?", {saved.stopId, saved.intStopId}));
    }
    // The commit comes before the result is handed out: if it throws, the caller gets no key or
    // number of a stop that was not stored.
    transaction.commit();
    return saved;
}

int addDefaultTripTypes(db::Connection& routing, qint64 intStopId, double loadTime) {
    db::Transaction transaction(routing);
    const auto stop =
        routing.firstRow(db::Sql("SELECT STOPTYPE, SCHOOL FROM STOP WHERE INT_STOPID = ?", {intStopId}));
    // The test and the inserts share one transaction, so no other connection can add trip types in
    // between. A missing stop and one that has trip types already both give 0.
    if (!stop || routing.firstRow(db::Sql("SELECT 1 FROM STOP_RIDEKIND WHERE INT_STOPID = ?", {intStopId}))) {
        return 0;
    }
    const QString school = stop->text(QStringLiteral("SCHOOL")).trimmed();
    QStringList kinds;
    auto collect = [&](const db::Sql& sql) {
        routing.forEach(sql, [&](const db::Row& r) {
            const QString kind = r.text(QStringLiteral("RIDEKIND")).trimmed();
            // Blank kinds are dropped and kinds that differ in case count as one: "AM" followed by
            // "am" adds a single row, spelled "AM".
            if (!kind.isEmpty() && !kinds.contains(kind, Qt::CaseInsensitive)) {
                kinds << kind;
            }
        });
    };
    switch (defaultTripTypesFor(stop->text(QStringLiteral("STOPTYPE")))) {
        case DefaultTripTypes::SchoolDefaults:
            if (!school.isEmpty()) {
                collect(
                    db::Sql("SELECT DISTINCT RIDEKIND FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND "
                            "\"DEFAULT\" <> 0 ORDER BY RIDEKIND",
                            {school}));
            }
            // Reached both by a stop without a school and by a school that has no default kinds.
            if (kinds.isEmpty()) {
                collect(
                    db::Sql("SELECT RIDEKIND FROM RIDEKIND WHERE ACTIVE <> 0 AND \"DEFAULT\" <> 0 "
                            "ORDER BY RIDEKIND"));
            }
            break;
        case DefaultTripTypes::AllButDirectional:
            collect(
                db::Sql("SELECT RIDEKIND FROM RIDEKIND WHERE ACTIVE <> 0 AND UPPER(TRIM(RIDEKIND)) <> "
                        "'DIRECTIONAL' ORDER BY RIDEKIND"));
            break;
        case DefaultTripTypes::DirectionalOnly:
            // Added by its fixed name, without looking whether RIDEKIND has it or has it active.
            kinds << QStringLiteral("DIRECTIONAL");
            break;
        case DefaultTripTypes::None:
            break;
    }
    for (const QString& kind : kinds) {
        // A new row starts with no run and no students, which is the state in which
        // deleteStopTripType will remove it again.
        routing.execute(
            db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, LOAD_TIME, NUM_STUDENTS, "
                    "ACTIVE) VALUES (?, ?, ?, 0, 1)",
                    {intStopId, kind, loadTime}));
    }
    transaction.commit();
    return static_cast<int>(kinds.size());
}

std::vector<StopTripTypeLine> stopTripTypes(db::Connection& routing, qint64 intStopId) {
    std::vector<StopTripTypeLine> lines;
    // The left joins keep a trip type that is on no run, or whose run has no route; its vehicle
    // then comes back Null. ID settles the order of rows with equal times.
    routing.forEach(
        db::Sql("SELECT SR.ID, SR.INT_STOPID, STOP.STOPID, SR.RIDEKIND, SR.RUN, SR.TIME_AT_STOP, "
                "ROUTE.VEHICLE, SR.NUM_STUDENTS, SR.LOAD_TIME, SR.RUNSEQ FROM STOP_RIDEKIND SR "
                "INNER JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID "
                "LEFT JOIN RUN ON RUN.RUN = SR.RUN LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
                "WHERE SR.INT_STOPID = ? ORDER BY SR.TIME_AT_STOP, SR.ID",
                {intStopId}),
        [&](const db::Row& r) {
            StopTripTypeLine line;
            line.id = r.integer(QStringLiteral("ID"));
            line.intStopId = r.integer(QStringLiteral("INT_STOPID"));
            // RUN and VEHICLE can be Null here, so the texts are read through NoNullString.
            line.stopId = NoNullString(r.value(QStringLiteral("STOPID")));
            line.ridekind = NoNullString(r.value(QStringLiteral("RIDEKIND")));
            line.run = NoNullString(r.value(QStringLiteral("RUN")));
            line.time = runs::searchStopTime(r.value(QStringLiteral("TIME_AT_STOP")));
            line.vehicle = NoNullString(r.value(QStringLiteral("VEHICLE")));
            line.students = r.integer(QStringLiteral("NUM_STUDENTS"));
            line.loadTime = r.real(QStringLiteral("LOAD_TIME"));
            line.runSeq = r.integer(QStringLiteral("RUNSEQ"));
            lines.push_back(line);
        });
    return lines;
}

// The outcome starts as Missing and is raised step by step. The kind's name is filled in for InUse
// as well as Deleted, so the caller can name the row in either case.
TripTypeDelete deleteStopTripType(db::Connection& routing, qint64 id) {
    TripTypeDelete outcome;
    db::Transaction transaction(routing);
    const auto row =
        routing.firstRow(db::Sql("SELECT RIDEKIND, RUN, NUM_STUDENTS FROM STOP_RIDEKIND WHERE ID = ?", {id}));
    if (!row) {
        return outcome;
    }
    outcome.ridekind = row->text(QStringLiteral("RIDEKIND")).trimmed();
    // Either one keeps the row: a run with 0 students, or 3 students without a run. A Null run
    // reads as blank and a Null count as 0, so neither blocks the delete.
    if (!row->text(QStringLiteral("RUN")).trimmed().isEmpty() ||
        row->integer(QStringLiteral("NUM_STUDENTS")) != 0) {
        outcome.result = TripTypeDeleteResult::InUse;
        return outcome;
    }
    routing.execute(db::Sql("DELETE FROM STOP_RIDEKIND WHERE ID = ?", {id}));
    transaction.commit();
    // Set after the commit, so Deleted is reported for a row that is really gone.
    outcome.result = TripTypeDeleteResult::Deleted;
    return outcome;
}

}  // namespace zv::places
