#pragma once
// The first half of the student window's OK: the checks of the typed fields and of the student
// number, and the write of the STUDENT row. No widget here: the window reads itself into a
// StudentRecord and shows what comes back.

#include <QDateTime>
#include <optional>

#include "foundation/context.h"
#include "students/window/student_record_store.h"

namespace zv::students {

// A refused save: the message, its title and the control that takes the focus (its objectName).
struct FieldProblem {
    QString text;
    QString title;
    QString control;
};

// The field checks in their order: address line, last and first name, grade, then the dates that
// do not read as dates (birth date, shown user dates).
std::optional<FieldProblem> checkStudentFields(const StudentRecord& typed,
                                               const std::array<bool, UserDateCount>& userDateShown);

// The number of another student: `numberOwner` is the INT_STUID that has the typed number (0 for
// none). A new student may take no number in use; an edited one only its own.
std::optional<FieldProblem> checkStudentNumber(bool isNew, qint64 ownId, qint64 numberOwner);

QString generateNumberQuestion();
QString generateNumberTitle();

// What the window holds besides its fields, as the save needs it.
struct StudentSaveState {
    bool isNew = true;
    int activeAtLoad = 100;  // 1 active, 0 inactive, 100 never saved
    std::array<bool, UserFieldCount> userShown{};
    std::array<bool, UserDateCount> userDateShown{};
};

// Writes the row (after the checks): ACTIVE and STATUSCHGDT only when the box differs from
// `activeAtLoad`.
StudentWritten saveStudentRow(db::Connection& routing, const StudentRecord& typed,
                              const StudentSaveState& state, bool generateNumber, const QDateTime& now);

}  // namespace zv::students
