#pragma once
// The student as the student window holds it: the STUDENT row as loaded, and the same fields as
// typed when it is saved. Dates stay texts here, so that a typed date that is no date can be refused.

#include <QString>
#include <array>
#include <optional>

namespace zv::students {

inline constexpr int UserFieldCount = 5;
inline constexpr int UserDateCount = 2;

struct StudentRecord {
    qint64 intStuId = 0;  // 0: never saved
    QString stuId;
    QString firstName, middleName, lastName;
    QString birthDate;  // loaded: the stored ISO date ("" for none); typed: the box's text
    QString grade;
    QString addr1, addr2, city, state, zip, country;
    QString phone, email;
    QString school;  // the code; "" for none
    QString eligibility;
    QString ethnicity;
    QString emergPhone;
    QString gender;  // "M", "F" or "" (neither option set)
    bool specialNeeds = false;
    bool leaveUnattended = false;
    bool homeStop = false;
    bool active = true;
    QString parent, emergContact;
    QString comment, specNeedsComment;
    std::array<QString, UserFieldCount> user;
    std::array<QString, UserDateCount> userDate;  // as birthDate
    bool updateStu = true;
    QString pupilsyncStatus;
    std::optional<double> distSchool;
    QString statusChanged, createdBy, created, changedBy, changed;
};

// "Changed", "New" or "Unchanged", as the Other tab shows the student update's mark.
QString pupilsyncStatusText(const QString& status);

}  // namespace zv::students
