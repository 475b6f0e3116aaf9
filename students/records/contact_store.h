#pragma once
// The SQL of a student's contacts: the person (CONTACTS) and the link that gives the relationship
// to the student (STU_CONTACTS). Each write is one transaction.

#include <QString>
#include <array>
#include <optional>

#include "platform/db/database.h"

namespace zv::students {

struct StudentContact {
    qint64 contactId = 0;
    QString lastName, firstName;
    QString addr1, addr2, city, state, zip, country;
    QString phone, phoneDesc;
    std::array<QString, 3> additPhone, additPhoneDesc;
    QString email, comment;
    bool active = true;
    QString relationship;  // on the link
};

// The contact together with its link to the student; nothing when either is gone.
std::optional<StudentContact> readStudentContact(db::Connection& routing, qint64 intStuId, qint64 contactId);

// Adds the contact (ACTIVE and STATUSCHGDT `now` included) and its link; returns the new CONTACTID.
qint64 addStudentContact(db::Connection& routing, qint64 intStuId, const StudentContact& contact,
                         const QString& now);

// Rewrites the contact and the link's relationship; ACTIVE and STATUSCHGDT only with `writeActive`.
// False, with nothing written, when the contact or its link to the student is gone.
bool updateStudentContact(db::Connection& routing, qint64 intStuId, const StudentContact& contact,
                          bool writeActive, const QString& now);

// Takes the contact off the student, and deletes the contact when no other student links to it.
// False when the link was already gone.
bool deleteStudentContact(db::Connection& routing, qint64 intStuId, qint64 contactId);

}  // namespace zv::students
