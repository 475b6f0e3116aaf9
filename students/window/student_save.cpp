/*
 * Checks a typed student record before it is saved and then writes its row. The two check
 * functions return the first problem they find, or nothing, and leave showing the message to the
 * caller. The number question and its title are likewise just texts, whose answer comes back as
 * generateNumber. saveStudentRow does not run the checks itself, so the caller must have passed
 * them first.
 */
#include "students/window/student_save.h"

#include "platform/system/texts.h"

namespace zv::students {

namespace {

// An empty or blank date counts as readable, so dates stay optional.
bool unreadableDate(const QString& typed) {
    return !typed.trimmed().isEmpty() && !text::parseDate(typed.trimmed());
}

FieldProblem badDate(const QString& control) {
    return {QStringLiteral("Please enter a valid date (month/day/year) or leave the date empty."),
            QStringLiteral("Invalid Date"), control};
}

}  // namespace

std::optional<FieldProblem> checkStudentFields(const StudentRecord& typed,
                                               const std::array<bool, UserDateCount>& userDateShown) {
    if (typed.addr1.trimmed().isEmpty()) {
        return FieldProblem{QStringLiteral("Please enter the student's eligibility street address."),
                            QStringLiteral("First Line of Address is Required"), QStringLiteral("txtADDR1")};
    }
    const QString nameText = QStringLiteral("Please enter the student's first and last name.");
    const QString nameTitle = QStringLiteral("Student's Name is Required");
    if (typed.lastName.trimmed().isEmpty()) {
        return FieldProblem{nameText, nameTitle, QStringLiteral("txtLASTNAME")};
    }
    if (typed.firstName.trimmed().isEmpty()) {
        return FieldProblem{nameText, nameTitle, QStringLiteral("txtFIRSTNAME")};
    }
    if (typed.grade.trimmed().isEmpty()) {
        return FieldProblem{QStringLiteral("Please select a grade."), QStringLiteral("Grade is Required"),
                            QStringLiteral("cmbGRADE")};
    }
    if (unreadableDate(typed.birthDate)) {
        return badDate(QStringLiteral("BIRTHDATE"));
    }
    // A date whose control is not shown is skipped, so the focus is not sent to a hidden field.
    // The array counts from 0 and the controls from 1: i = 0 gives USERDT1.
    for (int i = 0; i < UserDateCount; ++i) {
        if (userDateShown[i] && unreadableDate(typed.userDate[i])) {
            return badDate(QStringLiteral("USERDT%1").arg(i + 1));
        }
    }
    return std::nullopt;
}

std::optional<FieldProblem> checkStudentNumber(bool isNew, qint64 ownId, qint64 numberOwner) {
    // With ownId 7, an edited student passes for owner 0 or 7 and is refused for 9. A new student
    // is refused for any owner but 0.
    if (numberOwner == 0 || (!isNew && numberOwner == ownId)) {
        return std::nullopt;
    }
    return FieldProblem{QStringLiteral("Oops, the student number you entered is not unique.  Please enter a "
                                       "unique number or leave blank and the system can assign a number."),
                        QStringLiteral("Student Number is not Unique"), QStringLiteral("txtSTUID")};
}

QString generateNumberQuestion() {
    return QStringLiteral(
        "A student number was not entered, would you like the system to generate a number for you?");
}

QString generateNumberTitle() {
    return QStringLiteral("No Student ID");
}

StudentWritten saveStudentRow(db::Connection& routing, const StudentRecord& typed,
                              const StudentSaveState& state, bool generateNumber, const QDateTime& now) {
    StudentWrite how;
    how.isNew = state.isNew;
    how.generateNumber = generateNumber;
    // A loaded 1 with the box still ticked gives 1 != 1, so nothing is written; the start value
    // 100 differs from both 0 and 1, so a student never saved gets the column written.
    how.writeActive = (typed.active ? 1 : 0) != state.activeAtLoad;
    how.userShown = state.userShown;
    how.userDateShown = state.userDateShown;
    return writeStudent(routing, typed, how, now);
}

}  // namespace zv::students
