/*
 * Reads and writes a contact person in CONTACTS together with the row in STU_CONTACTS that ties
 * the person to a student. The relationship sits on that link, so one person can be linked to
 * several students with a different relationship to each. PersonColumns and personValues() hold
 * one common column order, from which both the INSERT and the UPDATE are built. Each write works
 * inside a Transaction and counts only once commit() is reached.
 */
#include "students/records/contact_store.h"

namespace zv::students {

namespace {

// The person's columns in the order of personValues(); texts are stored trimmed.
const QString PersonColumns = QStringLiteral(
    "LASTNAME, FIRSTNAME, ADDR1, ADDR2, CITY, STATE, ZIP, COUNTRY, PHONE, PHONEDESC, ADDITPHONE1, "
    "ADDITPHONE2, "
    "ADDITPHONE3, ADDITPHONEDESC1, ADDITPHONEDESC2, ADDITPHONEDESC3, EMAIL, COMMENT");

// Values are bound by position, so the 18 texts here must match the 18 names in PersonColumns one
// for one. A new column goes into both at the same place.
QVariantList personValues(const StudentContact& c) {
    QVariantList values;
    for (const QString& text :
         {c.lastName, c.firstName, c.addr1, c.addr2, c.city, c.state, c.zip, c.country, c.phone, c.phoneDesc,
          c.additPhone[0], c.additPhone[1], c.additPhone[2], c.additPhoneDesc[0], c.additPhoneDesc[1],
          c.additPhoneDesc[2], c.email, c.comment}) {
        values << text.trimmed();
    }
    return values;
}

}  // namespace

std::optional<StudentContact> readStudentContact(db::Connection& routing, qint64 intStuId, qint64 contactId) {
    const auto row = routing.firstRow(
        db::Sql("SELECT CONTACTS.*, STU_CONTACTS.RELATIONSHIP FROM CONTACTS INNER JOIN STU_CONTACTS ON "
                "STU_CONTACTS.CONTACTID = CONTACTS.CONTACTID WHERE CONTACTS.CONTACTID = ? AND "
                "STU_CONTACTS.INT_STUID = ?",
                {contactId, intStuId}));
    if (!row) {
        return std::nullopt;
    }
    StudentContact c;
    c.contactId = contactId;
    c.lastName = row->text(QStringLiteral("LASTNAME"));
    c.firstName = row->text(QStringLiteral("FIRSTNAME"));
    c.addr1 = row->text(QStringLiteral("ADDR1"));
    c.addr2 = row->text(QStringLiteral("ADDR2"));
    c.city = row->text(QStringLiteral("CITY"));
    c.state = row->text(QStringLiteral("STATE"));
    c.zip = row->text(QStringLiteral("ZIP"));
    c.country = row->text(QStringLiteral("COUNTRY"));
    c.phone = row->text(QStringLiteral("PHONE"));
    c.phoneDesc = row->text(QStringLiteral("PHONEDESC"));
    for (int i = 0; i < 3; ++i) {
        // The array counts from 0 and the columns from 1: i = 0 reads ADDITPHONE1 and
        // ADDITPHONEDESC1.
        c.additPhone[i] = row->text(QStringLiteral("ADDITPHONE%1").arg(i + 1));
        c.additPhoneDesc[i] = row->text(QStringLiteral("ADDITPHONEDESC%1").arg(i + 1));
    }
    c.email = row->text(QStringLiteral("EMAIL"));
    c.comment = row->text(QStringLiteral("COMMENT"));
    c.active = row->flag(QStringLiteral("ACTIVE"));
    c.relationship = row->text(QStringLiteral("RELATIONSHIP"));
    return c;
}

qint64 addStudentContact(db::Connection& routing, qint64 intStuId, const StudentContact& contact,
                         const QString& now) {
    db::Transaction transaction(routing);
    QVariantList values = personValues(contact);
    values << (contact.active ? 1 : 0) << now;
    // The 18 person values plus ACTIVE and STATUSCHGDT make 20. The repeat gives 20 - 2 = 18
    // placeholders, and the two written out in the statement take the last two values.
    routing.execute(
        db::Sql(QStringLiteral("INSERT INTO CONTACTS (%1, ACTIVE, STATUSCHGDT) VALUES (%2?, ?)")
                    .arg(PersonColumns, QStringLiteral("?, ").repeated(static_cast<int>(values.size()) - 2)),
                values));
    // Read before the next INSERT, which could replace the last id with its own.
    const qint64 contactId = routing.lastInsertId();
    routing.execute(db::Sql("INSERT INTO STU_CONTACTS (INT_STUID, CONTACTID, RELATIONSHIP) VALUES (?, ?, ?)",
                            {intStuId, contactId, contact.relationship.trimmed()}));
    transaction.commit();
    return contactId;
}

bool updateStudentContact(db::Connection& routing, qint64 intStuId, const StudentContact& contact,
                          bool writeActive, const QString& now) {
    db::Transaction transaction(routing);
    const int linked = routing.execute(
        db::Sql("UPDATE STU_CONTACTS SET RELATIONSHIP = ? WHERE INT_STUID = ? AND CONTACTID = ?",
                {contact.relationship.trimmed(), intStuId, contact.contactId}));
    QStringList assignments;
    // The split relies on a comma and exactly one blank between the names: "LASTNAME, FIRSTNAME"
    // becomes "LASTNAME = ?" and "FIRSTNAME = ?".
    for (const QString& column : PersonColumns.split(QStringLiteral(", "))) {
        assignments << column + QStringLiteral(" = ?");
    }
    QVariantList values = personValues(contact);
    // Names and values are appended in the same order, after the person's columns, to keep the
    // positions aligned.
    if (writeActive) {
        assignments << QStringLiteral("ACTIVE = ?") << QStringLiteral("STATUSCHGDT = ?");
        values << (contact.active ? 1 : 0) << now;
    }
    // Bound last, because the WHERE clause follows the assignments: value 19 without writeActive,
    // value 21 with it.
    values << contact.contactId;
    const int written = routing.execute(db::Sql(QStringLiteral("UPDATE CONTACTS SET %1 WHERE CONTACTID = ?")
                                                    .arg(assignments.join(QStringLiteral(", "))),
                                                values));
    // Both counts matter: if the link is there but the person is gone, the new relationship must
    // not stay either.
    if (linked == 0 || written == 0) {
        return false;  // rolled back
    }
    transaction.commit();
    return true;
}

bool deleteStudentContact(db::Connection& routing, qint64 intStuId, qint64 contactId) {
    db::Transaction transaction(routing);
    // The link goes first, since otherwise the NOT EXISTS below would find it and keep the person.
    // With two students linked, the first call removes only a link; the second removes its link
    // and the person.
    const int unlinked = routing.execute(
        db::Sql("DELETE FROM STU_CONTACTS WHERE INT_STUID = ? AND CONTACTID = ?", {intStuId, contactId}));
    if (unlinked > 0) {
        routing.execute(
            db::Sql("DELETE FROM CONTACTS WHERE CONTACTID = ? AND NOT EXISTS (SELECT 1 FROM STU_CONTACTS "
                    "WHERE STU_CONTACTS.CONTACTID = CONTACTS.CONTACTID)",
                    {contactId}));
    }
    // When no link was found, nothing has changed and the commit is empty.
    transaction.commit();
    return unlinked > 0;
}

}  // namespace zv::students
