#include "students/window/student_record_store.h"

#include "platform/system/error.h"
#include "platform/system/texts.h"

namespace zv::students {

namespace {

const QString UserNames[UserFieldCount] = {QStringLiteral("USER1"), QStringLiteral("USER2"),
                                           QStringLiteral("USER3"), QStringLiteral("USER4"),
                                           QStringLiteral("USER5")};
const QString UserDateNames[UserDateCount] = {QStringLiteral("USERDT1"), QStringLiteral("USERDT2")};

// A typed date as stored: ISO, or Null when blank. A text that is no date is refused by the checks
// before the save; reaching here it is an error, never a silent Null.
QVariant storedDate(const QString& typed) {
    if (typed.trimmed().isEmpty()) {
        return {};
    }
    const auto date = text::parseDate(typed.trimmed());
    if (!date) {
        throw Error(ErrTypeMismatch, QStringLiteral("\"%1\" is not a date.").arg(typed.trimmed()));
    }
    return text::isoDate(*date);
}

QVariant noneAsNull(const QString& value) {
    return db::isNone(value) ? QVariant() : QVariant(value.trimmed());
}

}  // namespace

QString pupilsyncStatusText(const QString& status) {
    const QString s = status.trimmed();
    if (s == u"C") {
        return QStringLiteral("Changed");
    }
    if (s == u"N") {
        return QStringLiteral("New");
    }
    return QStringLiteral("Unchanged");
}

std::optional<StudentRecord> readStudent(db::Connection& routing, qint64 intStuId) {
    const auto row = routing.firstRow(db::Sql("SELECT * FROM STUDENT WHERE INT_STUID = ?", {intStuId}));
    if (!row) {
        return std::nullopt;
    }
    StudentRecord s;
    s.intStuId = row->integer("INT_STUID");
    s.stuId = row->text("STUID");
    s.firstName = row->text("FIRSTNAME");
    s.middleName = row->text("MIDDLENAME");
    s.lastName = row->text("LASTNAME");
    s.birthDate = row->text("BIRTHDATE");
    s.grade = row->text("GRADE");
    s.addr1 = row->text("ADDR1");
    s.addr2 = row->text("ADDR2");
    s.city = row->text("CITY");
    s.state = row->text("STATE");
    s.zip = row->text("ZIP");
    s.country = row->text("COUNTRY");
    s.phone = row->text("PHONE");
    s.email = row->text("EMAIL");
    s.school = row->text("SCHOOL");
    s.eligibility = row->text("ELIGIBILITY");
    s.ethnicity = row->text("ETHNICITY");
    s.emergPhone = row->text("EMERGPHONE");
    s.gender = row->text("GENDER");
    s.specialNeeds = row->flag("SPECIAL_NEEDS");
    s.leaveUnattended = row->flag("LEAVE_UNATTENDED");
    s.homeStop = row->flag("HOME_STOP");
    s.active = row->flag("ACTIVE");
    s.parent = row->text("PARENT");
    s.emergContact = row->text("EMERGCONTACT");
    s.comment = row->text("COMMENT");
    s.specNeedsComment = row->text("SPECNEEDSCOMMENT");
    for (int i = 0; i < UserFieldCount; ++i) {
        s.user[i] = row->text(UserNames[i]);
    }
    for (int i = 0; i < UserDateCount; ++i) {
        s.userDate[i] = row->text(UserDateNames[i]);
    }
    s.updateStu = row->flag("UPDATE_STU");
    s.pupilsyncStatus = row->text("PUPILSYNC_STATUS");
    if (!row->isNull("DISTSCHOOL")) {
        s.distSchool = row->real("DISTSCHOOL");
    }
    s.statusChanged = row->text("STATUSCHGDT");
    s.createdBy = row->text("CREATEDBY");
    s.created = row->text("CREATEDDT");
    s.changedBy = row->text("CHANGEDBY");
    s.changed = row->text("CHANGEDDT");
    return s;
}

StudentWritten writeStudent(db::Connection& routing, const StudentRecord& typed, const StudentWrite& how,
                            const QDateTime& now) {
    const QString stamp = text::isoStamp(now);
    StudentWritten written;
    db::Transaction transaction(routing);
    std::optional<db::Row> stored;
    if (how.isNew) {
        routing.execute(
            db::Sql("INSERT INTO STUDENT (STUID, CREATEDBY, CREATEDDT) VALUES (?, 'USER', ?)",
                    {how.generateNumber ? QStringLiteral("HALVEX") : typed.stuId.trimmed(), stamp}));
        written.intStuId = routing.lastInsertId();
    } else {
        stored = routing.firstRow(db::Sql("SELECT * FROM STUDENT WHERE INT_STUID = ?", {typed.intStuId}));
        if (!stored) {
            written.found = false;
            return written;
        }
        written.intStuId = typed.intStuId;
    }
    written.homeStopNewlyAsked = typed.homeStop && !(stored && stored->flag("HOME_STOP"));
    written.stuId = how.generateNumber ? QString::number(written.intStuId) : typed.stuId.trimmed();

    QStringList columns;
    QVariantList values;
    const auto set = [&](const char* column, const QVariant& value) {
        columns << QString::fromLatin1(column) + QStringLiteral(" = ?");
        values << value;
    };
    set("STUID", written.stuId);
    set("FIRSTNAME", typed.firstName.trimmed());
    set("LASTNAME", typed.lastName.trimmed());
    set("MIDDLENAME", typed.middleName.trimmed());
    set("BIRTHDATE", storedDate(typed.birthDate));
    set("GRADE", typed.grade);
    set("ADDR1", typed.addr1.trimmed());
    set("ADDR2", typed.addr2.trimmed());
    set("CITY", typed.city.trimmed());
    set("STATE", typed.state.trimmed());
    set("ZIP", typed.zip.trimmed());
    set("COUNTRY", typed.country.trimmed());
    set("PHONE", noneAsNull(typed.phone));
    set("EMAIL", typed.email.trimmed());
    set("SCHOOL", noneAsNull(typed.school));
    set("ELIGIBILITY", typed.eligibility);
    set("ETHNICITY", typed.ethnicity.trimmed());
    set("EMERGPHONE", noneAsNull(typed.emergPhone));
    if (typed.gender == u"M" || typed.gender == u"F") {
        set("GENDER", typed.gender);
    }
    set("SPECIAL_NEEDS", typed.specialNeeds ? 1 : 0);
    set("LEAVE_UNATTENDED", typed.leaveUnattended ? 1 : 0);
    set("HOME_STOP", typed.homeStop ? 1 : 0);
    if (how.writeActive) {
        set("ACTIVE", typed.active ? 1 : 0);
        set("STATUSCHGDT", stamp);
    }
    set("PARENT", typed.parent.trimmed());
    set("EMERGCONTACT", typed.emergContact.trimmed());
    set("COMMENT", typed.comment);
    set("SPECNEEDSCOMMENT", typed.specNeedsComment);
    for (int i = 0; i < UserFieldCount; ++i) {
        if (!how.userShown[i]) {
            continue;
        }
        const QString was = stored ? stored->text(UserNames[i]).trimmed() : QString();
        const QString typedValue = typed.user[i].trimmed();
        if (typedValue != was) {
            columns << UserNames[i] + QStringLiteral(" = ?");
            values << typedValue;
            written.changedUserValues.push_back({UserNames[i], typedValue});
        }
    }
    for (int i = 0; i < UserDateCount; ++i) {
        if (!how.userDateShown[i]) {
            continue;
        }
        const QVariant date = storedDate(typed.userDate[i]);
        columns << UserDateNames[i] + QStringLiteral(" = ?");
        values << date;
        const QString was = stored ? stored->text(UserDateNames[i]) : QString();
        if (!date.isNull() && date.toString() != was) {
            written.changedUserValues.push_back({UserDateNames[i], typed.userDate[i]});
        }
    }
    set("UPDATE_STU", typed.updateStu ? 1 : 0);
    set("CHANGEDBY", QStringLiteral("USER"));
    set("CHANGEDDT", stamp);
    values << written.intStuId;
    routing.execute(db::Sql(
        QStringLiteral("UPDATE STUDENT SET %1 WHERE INT_STUID = ?").arg(columns.join(u", ")), values));
    transaction.commit();
    return written;
}

std::vector<ContactRow> studentContacts(db::Connection& routing, qint64 intStuId) {
    std::vector<ContactRow> rows;
    routing.forEach(db::Sql("SELECT CONTACTS.FIRSTNAME, CONTACTS.LASTNAME, CONTACTS.ADDR1, CONTACTS.PHONE, "
                            "CONTACTS.COMMENT, CONTACTS.CONTACTID FROM CONTACTS INNER JOIN STU_CONTACTS ON "
                            "CONTACTS.CONTACTID = STU_CONTACTS.CONTACTID WHERE STU_CONTACTS.INT_STUID = ?",
                            {intStuId}),
                    [&](const db::Row& row) {
                        rows.push_back({row.text("FIRSTNAME"), row.text("LASTNAME"), row.text("ADDR1"),
                                        row.text("PHONE"), row.text("COMMENT"), row.integer("CONTACTID")});
                    });
    return rows;
}

std::vector<QString> studentCareflags(db::Connection& routing, qint64 intStuId) {
    std::vector<QString> codes;
    routing.forEach(db::Sql("SELECT CAREFLAG_CODE FROM STU_CAREFLAG WHERE INT_STUID = ?", {intStuId}),
                    [&](const db::Row& row) { codes.push_back(row.text("CAREFLAG_CODE")); });
    return codes;
}

bool addStudentCareflag(db::Connection& routing, qint64 intStuId, const QString& code) {
    return routing.execute(
               db::Sql("INSERT OR IGNORE INTO STU_CAREFLAG (INT_STUID, CAREFLAG_CODE) VALUES (?, ?)",
                       {intStuId, code.trimmed()})) > 0;
}

void removeStudentCareflag(db::Connection& routing, qint64 intStuId, const QString& code) {
    routing.execute(db::Sql("DELETE FROM STU_CAREFLAG WHERE INT_STUID = ? AND CAREFLAG_CODE = ?",
                            {intStuId, code.trimmed()}));
}

std::optional<qint64> findTripStop(db::Connection& routing, const TripKey& trip) {
    const auto row =
        routing.firstRow(db::Sql("SELECT INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND "
                                 "ADDRESSID = ? AND RIDEKIND = ?",
                                 {trip.stuId, trip.addressId, trip.ridekind.trimmed()}));
    if (!row) {
        return std::nullopt;
    }
    return row->integer("INT_STOPID");
}

void deleteStudentAddress(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    routing.execute(
        db::Sql("DELETE FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", {intStuId, addressId}));
}

void setStudentEligibility(db::Connection& routing, qint64 intStuId, const QString& code) {
    routing.execute(db::Sql("UPDATE STUDENT SET ELIGIBILITY = ? WHERE INT_STUID = ?", {code, intStuId}));
}

void clearStudentHomeStop(db::Connection& routing, qint64 intStuId) {
    routing.execute(db::Sql("UPDATE STUDENT SET HOME_STOP = 0 WHERE INT_STUID = ?", {intStuId}));
}

StudentCodes readStudentCodes(db::Connection& routing, qint64 intStuId) {
    StudentCodes codes;
    if (const auto row = routing.firstRow(
            db::Sql("SELECT SCHOOL, ELIGIBILITY, CHANGEDBY, CHANGEDDT FROM STUDENT WHERE INT_STUID = ?",
                    {intStuId}))) {
        codes = {row->text("SCHOOL"), row->text("ELIGIBILITY"), row->text("CHANGEDBY"),
                 row->text("CHANGEDDT")};
    }
    return codes;
}

std::vector<HomeStopLine> homeStopLines(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    std::vector<HomeStopLine> lines;
    routing.forEach(
        db::Sql(
            "SELECT T.INT_STOPID, T.RIDEKIND, SR.ID AS STOP_RIDEKIND_ID, SR.RUN, EXISTS (SELECT 1 FROM "
            "STU_ADDR_RIDEKIND O WHERE O.INT_STOPID = T.INT_STOPID AND O.INT_STUID <> T.INT_STUID) AS SHARED "
            "FROM STU_ADDR_RIDEKIND T INNER JOIN STOP ON STOP.INT_STOPID = T.INT_STOPID LEFT JOIN "
            "STOP_RIDEKIND SR ON SR.INT_STOPID = T.INT_STOPID AND SR.RIDEKIND = T.RIDEKIND "
            "WHERE T.INT_STUID = ? AND T.ADDRESSID = ? AND coalesce(T.INT_STOPID, 0) <> 0",
            {intStuId, addressId}),
        [&](const db::Row& row) {
            lines.push_back({row.integer("INT_STOPID"), row.text("RIDEKIND"), row.integer("STOP_RIDEKIND_ID"),
                             row.text("RUN").trimmed(), row.flag("SHARED")});
        });
    return lines;
}

void moveStop(db::Connection& routing, qint64 intStopId, const StopAddress& to) {
    routing.execute(
        db::Sql("UPDATE STOP SET ADDR1 = ?, ADDR2 = ?, CITY = ?, STATE = ?, ZIP = ?, COUNTRY = ?, "
                "XPOS = ?, YPOS = ? WHERE INT_STOPID = ?",
                {to.addr1.trimmed(), to.addr2.trimmed(), to.city.trimmed(), to.state.trimmed(),
                 to.zip.trimmed(), to.country.trimmed(), to.position.x(), to.position.y(), intStopId}));
}

void takeStopTripTypeOffRun(db::Connection& routing, qint64 stopRidekindId, const QString& run) {
    db::Transaction transaction(routing);
    routing.execute(
        db::Sql("UPDATE STOP_RIDEKIND SET RUN = NULL, RUNSEQ = 0, RUN_PICKUP_SIDE = ' ', "
                "TIME_AT_STOP = NULL, UPDATE_TIME = 1, TIME_TOSTOP = 0, DIST_TOSTOP = 0, "
                "CUM_TIME = 0, CUM_MILES = 0 WHERE ID = ?",
                {stopRidekindId}));
    markRunToRegenerate(routing, run);
    transaction.commit();
}

void markRunToRegenerate(db::Connection& routing, const QString& run) {
    if (db::isNone(run)) {
        return;
    }
    routing.execute(db::Sql("UPDATE RUN SET REGENERATE = 1 WHERE RUN = ?", {run.trimmed()}));
}

bool studentHasAssignedStops(db::Connection& routing, qint64 intStuId) {
    return routing
        .firstRow(
            db::Sql("SELECT 1 FROM STU_ADDR_RIDEKIND T INNER JOIN STU_ADDR A ON A.INT_STUID = T.INT_STUID "
                    "AND A.ADDRESSID = T.ADDRESSID INNER JOIN STOP ON STOP.INT_STOPID = T.INT_STOPID "
                    "WHERE T.INT_STUID = ?",
                    {intStuId}))
        .has_value();
}

int takeAddressTripsOffStops(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& now) {
    std::vector<TripKey> trips;
    routing.forEach(
        db::Sql("SELECT RIDEKIND FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = ? AND "
                "coalesce(INT_STOPID, 0) <> 0",
                {intStuId, addressId}),
        [&](const db::Row& row) {
            trips.push_back({intStuId, addressId, row.text("RIDEKIND")});
        });
    db::Transaction transaction(routing);
    for (const TripKey& trip : trips) {
        setTripStop(routing, trip, std::nullopt, now);
    }
    transaction.commit();
    return static_cast<int>(trips.size());
}

WhatIfResult readWhatIfResult(db::Connection& routing, qint64 intStuId) {
    WhatIfResult result;
    if (const auto row = routing.firstRow(
            db::Sql("SELECT ADDR1, ELIGIBILITY, SCHOOL FROM STUDENT WHERE INT_STUID = ?", {intStuId}))) {
        result = {row->text("ADDR1").trimmed(), row->text("ELIGIBILITY").trimmed(), row->text("SCHOOL")};
    }
    return result;
}

void resetWhatIfRecord(db::Connection& routing, qint64 intStuId, const QString& now) {
    std::vector<TripKey> trips;
    routing.forEach(
        db::Sql("SELECT ADDRESSID, RIDEKIND FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ?", {intStuId}),
        [&](const db::Row& row) {
            trips.push_back({intStuId, row.integer("ADDRESSID"), row.text("RIDEKIND")});
        });
    db::Transaction transaction(routing);
    for (const TripKey& trip : trips) {
        deleteTrip(routing, trip, now);
    }
    routing.execute(db::Sql(
        "UPDATE STUDENT SET SCHOOL = NULL, ELIGIBILITY = 'OUT_DISTRICT' WHERE INT_STUID = ?", {intStuId}));
    transaction.commit();
}

}  // namespace zv::students
