/*
 * Holds the SQL behind the school search, the editor, and the grade-group and trip-type windows. A
 * grade group is tied to a school by a SCHOOL_AGETIER row, and a trip type to that pair by a
 * SCHOOL_AGETIER_RIDEKIND row, so a new code or a delete has to reach both tables as well as
 * SCHOOL. Steps that depend on each other run in one transaction, which repeats the checks that
 * another desk could have upset since the window asked. Refusals come back as result values, and a
 * return ahead of commit() leaves nothing committed. Codes are trimmed before they are bound.
 */
#include "places/schools/school_store.h"

#include "foundation/lookups/getters.h"
#include "places/shared/stop_numbers.h"

#include "platform/system/texts.h"

namespace zv::places {

namespace {

// Written as this fixed text to CREATEDBY and CHANGEDBY of the rows made or changed here.
const QString User = QStringLiteral("USER");

// Blank text becomes NULL and other text is trimmed: "  " gives NULL, " A " gives "A".
QVariant textOrNull(const QString& text) {
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

QVariant timeOrNull(const std::optional<QTime>& time) {
    return time ? QVariant(text::isoTime(*time)) : QVariant();
}

// Keeps NULL apart from a stored 0, which a plain real() result could not show.
std::optional<double> optionalReal(const db::Row& row, const QString& column) {
    return row.isNull(column) ? std::nullopt : std::optional<double>(row.real(column));
}

}  // namespace

// Builds the query from the criteria that are filled in; with none it selects all schools. "1 = 1"
// lets each condition start with AND. The parameters are bound by position, so each condition is
// appended together with its own values.
db::Sql schoolSearchSql(const SchoolCriteria& c) {
    db::Sql sql(QStringLiteral("SELECT SCHOOL.* FROM SCHOOL WHERE 1 = 1"));
    if (!c.name.trimmed().isEmpty()) {
        // The typed text is a plain prefix: its own % and _ match only themselves.
        QString prefix = c.name.trimmed();
        // The backslash must be doubled first. "50%" becomes "50\%" and, with the wildcard added,
        // "50\%%", which finds names beginning with "50%". Done last, the doubling would also hit
        // the backslash just added and turn the typed % back into a wildcard.
        prefix.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        sql.append(QStringLiteral(" AND SCHOOL.SCHOOLNAME LIKE ? ESCAPE '\\'"), {prefix + u'%'});
    }
    if (!c.campuskind.trimmed().isEmpty()) {
        sql.append(QStringLiteral(" AND SCHOOL.CAMPUSKIND = ?"), {c.campuskind.trimmed()});
    }
    if (!c.areamark.trimmed().isEmpty()) {
        sql.append(QStringLiteral(" AND SCHOOL.AREAMARK = ?"), {c.areamark.trimmed()});
    }
    // A school counts as on the map only if both coordinates are set and not 0; XPOS 5 with YPOS 0
    // is not on it. The two conditions are exact opposites, so asking for both finds nothing.
    if (c.notOnMap) {
        sql.append(QStringLiteral(
            " AND (SCHOOL.XPOS IS NULL OR SCHOOL.XPOS = 0 OR SCHOOL.YPOS IS NULL OR SCHOOL.YPOS = 0)"));
    }
    if (c.onMap) {
        sql.append(
            QStringLiteral(" AND SCHOOL.XPOS IS NOT NULL AND SCHOOL.XPOS <> 0 AND SCHOOL.YPOS IS NOT NULL "
                           "AND SCHOOL.YPOS <> 0"));
    }
    // EXISTS lists a school once even if it has several of the chosen groups, where a join would
    // repeat it. Three groups give "IN (?, ?, ?)"; arg() only places the marks, and the codes
    // themselves are bound.
    if (!c.agetiers.isEmpty()) {
        QStringList marks;
        QVariantList params;
        for (const QString& tier : c.agetiers) {
            marks << QStringLiteral("?");
            params << tier.trimmed();
        }
        sql.append(QStringLiteral(" AND EXISTS (SELECT 1 FROM SCHOOL_AGETIER WHERE SCHOOL_AGETIER.SCHOOL = "
                                  "SCHOOL.SCHOOL AND SCHOOL_AGETIER.AGETIER IN (%1))")
                       .arg(marks.join(QStringLiteral(", "))),
                   params);
    }
    return sql;
}

db::Sql schoolRowSql(const QString& code) {
    return db::Sql(QStringLiteral("SELECT SCHOOL.* FROM SCHOOL WHERE SCHOOL.SCHOOL = ?"), {code.trimmed()});
}

// Reads one school into a record; an empty result means that no row has this code, which callers
// use to notice a school deleted or renamed meanwhile.
std::optional<SchoolRecord> loadSchool(db::Connection& routing, const QString& code) {
    const auto row = routing.firstRow(schoolRowSql(code));
    if (!row) {
        return std::nullopt;
    }
    SchoolRecord s;
    auto t = [&](const char* column) { return row->text(QString::fromLatin1(column)).trimmed(); };
    s.school = t("SCHOOL");
    s.name = t("SCHOOLNAME");
    s.campuskind = t("CAMPUSKIND");
    s.areamark = t("AREAMARK");
    s.addr1 = t("ADDR1");
    s.addr2 = t("ADDR2");
    s.city = t("CITY");
    s.state = t("STATE");
    s.zip = t("ZIP");
    s.country = t("COUNTRY");
    s.phone = t("PHONE");
    s.fax = t("FAX");
    s.email = t("EMAIL");
    s.contact = t("Contact");
    s.principal = t("Principal");
    s.secretary = t("Secretary");
    // The arrays count from 0 and the columns from 1: index 0 is BELLTIME1 and index 5 is
    // BELLTIME6.
    for (int i = 0; i < 6; ++i) {
        s.bellTimes[i] = text::parseTime(row->text(QStringLiteral("BELLTIME%1").arg(i + 1)));
        s.bellDescriptions[i] = row->text(QStringLiteral("BELLTIMEDESC%1").arg(i + 1)).trimmed();
    }
    // The comment is the one text not trimmed, here or in saveSchool, so its own blanks and line
    // breaks survive a load and save.
    s.comment = row->text(QStringLiteral("COMMENT"));
    s.active = row->flag(QStringLiteral("ACTIVE"));
    s.xpos = optionalReal(*row, QStringLiteral("XPOS"));
    s.ypos = optionalReal(*row, QStringLiteral("YPOS"));
    s.statusChanged = t("STATUSCHGDT");
    s.createdBy = t("CREATEDBY");
    s.created = t("CREATEDDT");
    s.changedBy = t("CHANGEDBY");
    s.changed = t("CHANGEDDT");
    return s;
}

int studentsOfSchool(db::Connection& routing, const QString& code) {
    return routing.scalar(db::Sql("SELECT COUNT(*) FROM STUDENT WHERE SCHOOL = ?", {code.trimmed()})).toInt();
}

// Counts stops of all types, inactive ones too, so even an inactive stop blocks a delete or a
// change of code.
int stopsOfSchool(db::Connection& routing, const QString& code) {
    return routing.scalar(db::Sql("SELECT COUNT(*) FROM STOP WHERE SCHOOL = ?", {code.trimmed()})).toInt();
}

bool schoolHasGradeGroups(db::Connection& routing, const QString& code) {
    return routing.scalar(db::Sql("SELECT COUNT(*) FROM SCHOOL_AGETIER WHERE SCHOOL = ?", {code.trimmed()}))
               .toInt() > 0;
}

// Saves a new school or a stored one, told apart by whether storedCode is empty. All refusals come
// before the first write. A new school gets a bare row first, and a changed code is moved first;
// then one shared UPDATE under the new code fills in the rest for both.
SchoolSaveResult saveSchool(db::Connection& routing, const SchoolSave& save, const QDateTime& now) {
    const SchoolRecord& s = save.school;
    const QString code = s.school.trimmed();
    const QString stamp = text::isoStamp(now);
    db::Transaction transaction(routing);
    const auto stored = [&](const QString& c) {
        return routing.scalar(db::Sql("SELECT COUNT(*) FROM SCHOOL WHERE SCHOOL = ?", {c.trimmed()}))
                   .toInt() > 0;
    };
    // Compared without regard to case, so changing "ab1" to "AB1" is no rename here. Otherwise the
    // CodeTaken check could find the school's own row if the database ignores case. The branch
    // further down compares exactly and still writes the new spelling.
    const bool renamed =
        !save.storedCode.isEmpty() && save.storedCode.trimmed().compare(code, Qt::CaseInsensitive) != 0;
    // The school was deleted or given another code since it was loaded. Without this check the
    // UPDATE would match no row and the save would still report success.
    if (!save.storedCode.isEmpty() && !stored(save.storedCode)) {
        return SchoolSaveResult::Missing;
    }
    if ((save.storedCode.isEmpty() || renamed) && stored(code)) {
        return SchoolSaveResult::CodeTaken;
    }
    if (save.storedCode.isEmpty()) {
        routing.execute(db::Sql("INSERT INTO SCHOOL (SCHOOL, CREATEDBY, CREATEDDT) VALUES (?, ?, ?)",
                                {code, User, stamp}));
        // Grade groups picked before the first save are stored under pendingGradeCode; they now
        // move to the code the school was really saved with.
        moveGradeGroups(routing, save.pendingGradeCode, code);
    } else if (save.storedCode.trimmed() != code) {
        const QString old = save.storedCode.trimmed();
        // Counted inside the transaction and under the old code, because STUDENT and STOP rows are
        // not rewritten below. This holds for a change of case as well.
        if (studentsOfSchool(routing, old) > 0 || stopsOfSchool(routing, old) > 0) {
            return SchoolSaveResult::CodeInUse;
        }
        routing.execute(db::Sql("UPDATE SCHOOL SET SCHOOL = ? WHERE SCHOOL = ?", {code, old}));
        // These tables carry the school's code too and have to follow it, or their rows would stay
        // behind under a code that no longer exists.
        for (const char* table : {"SCHOOL_AGETIER", "SCHOOL_AGETIER_RIDEKIND", "RUN"}) {
            routing.execute(
                db::Sql(QStringLiteral("UPDATE %1 SET SCHOOL = ? WHERE SCHOOL = ?").arg(QLatin1String(table)),
                        {code, old}));
        }
    }
    // The values must stand in the same order as the columns in `assignments`. A blank type or
    // location is stored as NULL, while the other blank texts are stored as empty strings.
    QVariantList params{s.name.trimmed(),      textOrNull(s.campuskind), textOrNull(s.areamark),
                        s.addr1.trimmed(),     s.addr2.trimmed(),        s.city.trimmed(),
                        s.state.trimmed(),     s.zip.trimmed(),          s.country.trimmed(),
                        s.phone.trimmed(),     s.fax.trimmed(),          s.email.trimmed(),
                        s.principal.trimmed(), s.contact.trimmed(),      s.secretary.trimmed()};
    QString assignments = QStringLiteral(
        "SCHOOLNAME = ?, CAMPUSKIND = ?, AREAMARK = ?, ADDR1 = ?, ADDR2 = ?, CITY = ?, STATE = ?, ZIP = ?, "
        "COUNTRY = ?, PHONE = ?, FAX = ?, EMAIL = ?, Principal = ?, Contact = ?, Secretary = ?");
    for (int i = 0; i < 6; ++i) {
        // arg() replaces both %1, so the first round adds ", BELLTIMEDESC1 = ?, BELLTIME1 = ?",
        // and the two values follow in that order. A missing time is stored as NULL.
        assignments += QStringLiteral(", BELLTIMEDESC%1 = ?, BELLTIME%1 = ?").arg(i + 1);
        params << s.bellDescriptions[i].trimmed() << timeOrNull(s.bellTimes[i]);
    }
    // STATUSCHGDT is stamped only together with ACTIVE, so an ordinary save keeps the date of the
    // last status change.
    if (save.writeActive) {
        assignments += QStringLiteral(", ACTIVE = ?, STATUSCHGDT = ?");
        params << (s.active ? 1 : 0) << stamp;
    }
    // Without a newly picked position the coordinates are left out of the UPDATE, so the stored
    // ones stay; the record's own xpos and ypos are not written.
    if (save.pickedPosition) {
        assignments += QStringLiteral(", XPOS = ?, YPOS = ?");
        params << save.pickedPosition->x() << save.pickedPosition->y();
    }
    assignments += QStringLiteral(", COMMENT = ?, CHANGEDBY = ?, CHANGEDDT = ?");
    // The code goes last because it fills the WHERE clause, behind all the assignments.
    params << s.comment << User << stamp << code;
    routing.execute(
        db::Sql(QStringLiteral("UPDATE SCHOOL SET %1 WHERE SCHOOL = ?").arg(assignments), params));
    transaction.commit();
    return SchoolSaveResult::Saved;
}

// Returns the refusal, or nothing when the school was deleted. The counts are taken again inside
// the transaction, since the caller's own check ran before the user was asked. The dependent rows
// go first and the school last.
std::optional<SchoolProblem> deleteSchool(db::Connection& routing, const QString& code) {
    db::Transaction transaction(routing);
    if (auto problem =
            checkSchoolDelete(code, studentsOfSchool(routing, code), stopsOfSchool(routing, code))) {
        return problem;
    }
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ?", {code.trimmed()}));
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER WHERE SCHOOL = ?", {code.trimmed()}));
    routing.execute(db::Sql("DELETE FROM SCHOOL WHERE SCHOOL = ?", {code.trimmed()}));
    transaction.commit();
    return std::nullopt;
}

namespace {

// Rows kept under the code of a school not yet saved belong to a school once another desk has
// saved one under that code: from then on they are that school's, and only its own delete takes them.
bool heldBySavedSchool(db::Connection& routing, const QString& pendingCode) {
    return routing.firstRow(db::Sql("SELECT 1 FROM SCHOOL WHERE SCHOOL = ?", {pendingCode.trimmed()}))
        .has_value();
}

}  // namespace

// Removes the grade groups and trip types stored under this code, unless SCHOOL has a row with it.
// In that case it returns before any write.
void discardGradeGroups(db::Connection& routing, const QString& code) {
    db::Transaction transaction(routing);
    if (heldBySavedSchool(routing, code)) {
        return;
    }
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ?", {code.trimmed()}));
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER WHERE SCHOOL = ?", {code.trimmed()}));
    transaction.commit();
}

// Moves the grade groups and trip types from one code to another. With pending code "A1" and a
// school saved as "A1" there is nothing to move, and the early return matters: the new row already
// exists then, so the check below would take it for another desk's. Saved as "B2", the rows go
// from "A1" to "B2", unless a school "A1" has been saved meanwhile.
void moveGradeGroups(db::Connection& routing, const QString& from, const QString& to) {
    if (from.trimmed().isEmpty() || from.trimmed() == to.trimmed()) {
        return;
    }
    db::Transaction transaction(routing);
    if (heldBySavedSchool(routing, from)) {
        return;
    }
    for (const char* table : {"SCHOOL_AGETIER", "SCHOOL_AGETIER_RIDEKIND"}) {
        routing.execute(
            db::Sql(QStringLiteral("UPDATE %1 SET SCHOOL = ? WHERE SCHOOL = ?").arg(QLatin1String(table)),
                    {to.trimmed(), from.trimmed()}));
    }
    transaction.commit();
}

// Makes the school's own stop with one ride row per active ride kind. The position is read from
// the database, while the code, name and address come from `shown`, the record the caller passes
// in.
SchoolStopCreated createSchoolStop(db::Connection& routing, const QString& code, const SchoolRecord& shown,
                                   double loadTime, const QDateTime& now) {
    SchoolStopCreated created;
    const QString school = code.trimmed();
    const auto position =
        routing.firstRow(db::Sql("SELECT XPOS, YPOS FROM SCHOOL WHERE SCHOOL = ?", {school}));
    // A school without a row gets the same answer as one not yet located. A 0 on either axis is
    // enough to refuse.
    if (!position || position->real(QStringLiteral("XPOS")) == 0 ||
        position->real(QStringLiteral("YPOS")) == 0) {
        created.result = SchoolStopResult::NotGeocoded;
        return created;
    }
    // Only active stops of type SCHOOL count, whatever their case; an inactive one does not
    // prevent a new stop.
    if (routing
            .scalar(db::Sql(
                "SELECT COUNT(*) FROM STOP WHERE UPPER(STOPTYPE) = 'SCHOOL' AND SCHOOL = ? AND ACTIVE <> 0",
                {school}))
            .toInt() > 0) {
        created.result = SchoolStopResult::AlreadyExists;
        return created;
    }
    const QString stamp = text::isoStamp(now);
    db::Transaction transaction(routing);
    // The final STOPID is worked out from the row's own key, which exists only after the insert,
    // so the row starts with a fixed text that the UPDATE below replaces. School "12" named "Oak"
    // gets the description "12, Oak - School Stop".
    routing.execute(
        db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, SCHOOL, DESCRIPTION, ADDR1, ADDR2, CITY, STATE, ZIP, "
                "COUNTRY, XPOS, "
                "YPOS, CREATEDBY, CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES ('HALVEX', 'SCHOOL', ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?)",
                {shown.school,
                 QStringLiteral("%1, %2 - School Stop").arg(shown.school.trimmed(), shown.name.trimmed()),
                 shown.addr1.trimmed(), shown.addr2.trimmed(), shown.city.trimmed(), shown.state.trimmed(),
                 shown.zip.trimmed(), shown.country.trimmed(), position->real(QStringLiteral("XPOS")),
                 position->real(QStringLiteral("YPOS")), User, stamp, User, stamp}));
    // Must be read before any other insert on this connection, or it would give that row's key.
    created.intStopId = routing.lastInsertId();
    created.stopId = freeStopNumber(routing, created.intStopId);
    routing.execute(
        db::Sql("UPDATE STOP SET STOPID = ? WHERE INT_STOPID = ?", {created.stopId, created.intStopId}));
    // One statement copies each active ride kind to the new stop, all with the same load time; the
    // bound values repeat on every row.
    routing.execute(
        db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, LOAD_TIME, CREATEDBY, CREATEDDT, "
                "CHANGEDBY, CHANGEDDT) "
                "SELECT ?, RIDEKIND, ?, ?, ?, ?, ? FROM RIDEKIND WHERE ACTIVE <> 0 ORDER BY ROWID",
                {created.intStopId, loadTime, User, stamp, User, stamp}));
    transaction.commit();
    return created;
}

// The inner join leaves out an assignment whose grade group no longer exists in AGETIER.
std::vector<AssignedGradeGroup> schoolGradeGroups(db::Connection& routing, const QString& school) {
    std::vector<AssignedGradeGroup> result;
    routing.forEach(
        db::Sql("SELECT SCHOOL_AGETIER.AGETIER, AGETIER.DESCRIPTION FROM SCHOOL_AGETIER INNER JOIN AGETIER "
                "ON AGETIER.AGETIER = SCHOOL_AGETIER.AGETIER WHERE SCHOOL_AGETIER.SCHOOL = ? "
                "ORDER BY SCHOOL_AGETIER.AGETIER",
                {school.trimmed()}),
        [&](const db::Row& row) {
            result.push_back({row.text(QStringLiteral("AGETIER")).trimmed(),
                              row.text(QStringLiteral("DESCRIPTION")).trimmed()});
        });
    return result;
}

// Checks that the grade group still exists, then inserts it. OR IGNORE turns a duplicate into 0
// inserted rows, which is reported as AlreadyThere and not as an error.
SchoolAdd addSchoolGradeGroup(db::Connection& routing, const QString& school, const QString& agetier) {
    db::Transaction transaction(routing);
    // Codes are compared trimmed: an old row may hold its key with blanks around it.
    if (!lookups::codeIsStored(routing, QStringLiteral("AGETIER"), QStringLiteral("AGETIER"), agetier)) {
        return SchoolAdd::GradeGroupGone;
    }
    const int added =
        routing.execute(db::Sql("INSERT OR IGNORE INTO SCHOOL_AGETIER (SCHOOL, AGETIER) VALUES (?, ?)",
                                {school.trimmed(), agetier.trimmed()}));
    transaction.commit();
    return added > 0 ? SchoolAdd::Added : SchoolAdd::AlreadyThere;
}

// Returns the number of newly added groups: with five active groups of which two are already
// assigned, it gives 3. Inactive groups are skipped.
int addAllSchoolGradeGroups(db::Connection& routing, const QString& school) {
    db::Transaction transaction(routing);
    const int added =
        routing.execute(db::Sql("INSERT OR IGNORE INTO SCHOOL_AGETIER (SCHOOL, AGETIER) SELECT ?, "
                                "TRIM(AGETIER) FROM AGETIER WHERE ACTIVE <> 0",
                                {school.trimmed()}));
    transaction.commit();
    return added;
}

// Looks at one grade group of the school, whereas schoolHasTripTypes looks across all of them.
bool gradeGroupHasTripTypes(db::Connection& routing, const QString& school, const QString& agetier) {
    return routing
               .scalar(
                   db::Sql("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND AGETIER = ?",
                           {school.trimmed(), agetier.trimmed()}))
               .toInt() > 0;
}

bool schoolHasTripTypes(db::Connection& routing, const QString& school) {
    return routing
               .scalar(db::Sql("SELECT COUNT(*) FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ?",
                               {school.trimmed()}))
               .toInt() > 0;
}

void removeSchoolGradeGroup(db::Connection& routing, const QString& school, const QString& agetier) {
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER WHERE SCHOOL = ? AND AGETIER = ?",
                            {school.trimmed(), agetier.trimmed()}));
}

void removeAllSchoolGradeGroups(db::Connection& routing, const QString& school) {
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER WHERE SCHOOL = ?", {school.trimmed()}));
}

// Default trip types come first, then the rest by code. DEFAULT is an SQL keyword, so the column
// name has to be quoted.
std::vector<SchoolTripType> schoolTripTypes(db::Connection& routing, const QString& school,
                                            const QString& agetier) {
    std::vector<SchoolTripType> result;
    routing.forEach(db::Sql("SELECT RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT FROM SCHOOL_AGETIER_RIDEKIND "
                            "WHERE SCHOOL = ? AND AGETIER = ? ORDER BY \"DEFAULT\" DESC, RIDEKIND",
                            {school.trimmed(), agetier.trimmed()}),
                    [&](const db::Row& row) {
                        result.push_back({row.text(QStringLiteral("RIDEKIND")).trimmed(),
                                          row.flag(QStringLiteral("DEFAULT")),
                                          row.flag(QStringLiteral("SPECNEEDS_DEFAULT"))});
                    });
    return result;
}

namespace {

bool schoolHasGradeGroup(db::Connection& routing, const QString& school, const QString& agetier) {
    return routing
        .firstRow(db::Sql("SELECT 1 FROM SCHOOL_AGETIER WHERE SCHOOL = ? AND AGETIER = ?",
                          {school.trimmed(), agetier.trimmed()}))
        .has_value();
}

}  // namespace

// A trip type hangs on the school's grade group, so that assignment is checked first; if both are
// gone, the answer is GradeGroupGone. A new row starts as the default and not as the special-needs
// default.
SchoolAdd addSchoolTripType(db::Connection& routing, const QString& school, const QString& agetier,
                            const QString& ridekind) {
    db::Transaction transaction(routing);
    if (!schoolHasGradeGroup(routing, school, agetier)) {
        return SchoolAdd::GradeGroupGone;
    }
    if (!lookups::codeIsStored(routing, QStringLiteral("RIDEKIND"), QStringLiteral("RIDEKIND"), ridekind)) {
        return SchoolAdd::TripTypeGone;
    }
    const int added =
        routing.execute(db::Sql("INSERT OR IGNORE INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, "
                                "\"DEFAULT\", SPECNEEDS_DEFAULT) VALUES (?, ?, ?, 1, 0)",
                                {school.trimmed(), agetier.trimmed(), ridekind.trimmed()}));
    transaction.commit();
    return added > 0 ? SchoolAdd::Added : SchoolAdd::AlreadyThere;
}

// An empty result means the school no longer has the grade group; 0 means that it does, but every
// active trip type was already there.
std::optional<int> addAllSchoolTripTypes(db::Connection& routing, const QString& school,
                                         const QString& agetier) {
    db::Transaction transaction(routing);
    if (!schoolHasGradeGroup(routing, school, agetier)) {
        return std::nullopt;
    }
    const int added = routing.execute(
        db::Sql("INSERT OR IGNORE INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\", "
                "SPECNEEDS_DEFAULT) SELECT ?, ?, TRIM(RIDEKIND), 1, 0 FROM RIDEKIND WHERE ACTIVE <> 0",
                {school.trimmed(), agetier.trimmed()}));
    transaction.commit();
    return added;
}

void removeSchoolTripType(db::Connection& routing, const QString& school, const QString& agetier,
                          const QString& ridekind) {
    routing.execute(
        db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND AGETIER = ? AND RIDEKIND = ?",
                {school.trimmed(), agetier.trimmed(), ridekind.trimmed()}));
}

void removeAllSchoolTripTypes(db::Connection& routing, const QString& school, const QString& agetier) {
    routing.execute(db::Sql("DELETE FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND AGETIER = ?",
                            {school.trimmed(), agetier.trimmed()}));
}

// Flips each flag on its own: 1 and 0 become 0 and 1, while 1 and 1 become 0 and 0. A NULL fails
// the test and becomes 1. Returns false when no such row exists any more.
bool switchSchoolTripTypeDefaults(db::Connection& routing, const QString& school, const QString& agetier,
                                  const QString& ridekind) {
    return routing.execute(
               db::Sql("UPDATE SCHOOL_AGETIER_RIDEKIND SET \"DEFAULT\" = CASE WHEN \"DEFAULT\" <> 0 THEN 0 "
                       "ELSE 1 END, SPECNEEDS_DEFAULT = CASE WHEN SPECNEEDS_DEFAULT <> 0 THEN 0 ELSE 1 END "
                       "WHERE SCHOOL = ? AND AGETIER = ? AND RIDEKIND = ?",
                       {school.trimmed(), agetier.trimmed(), ridekind.trimmed()})) > 0;
}

}  // namespace zv::places
