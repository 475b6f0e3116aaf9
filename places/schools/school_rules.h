#pragma once
// The checks of the school editor's save and the school program's other refusals, as rules over
// plain values. The store answers the questions that need the database.

#include <QString>
#include <functional>
#include <optional>

#include "places/schools/school_record.h"

namespace zv::places {

// A refusal: its message, its title, the control that gets the focus, and whether the code box
// goes back to the stored code.
struct SchoolProblem {
    QString text;
    QString title;
    QString control;  // object name: txtADDR1, txtSchool, txtSchoolName
    bool restoreCode = false;
};

// What the checks ask of the database.
struct SchoolFacts {
    std::function<bool(const QString& code)> codeExists;  // GetSchool finds it
    std::function<int(const QString& code)> studentsOf;   // STUDENT rows of the code
    std::function<int(const QString& code)> stopsOf;      // STOP rows of the code
};

// The save's refusals in their order: address, code, not unique, code in use, name. `storedCode`
// is empty for a school not yet saved.
std::optional<SchoolProblem> checkSchool(const SchoolRecord& school, const QString& storedCode,
                                         const SchoolFacts& facts);

// Only the blank and not-unique refusals, which "Grade Groups" applies to a school not yet saved.
std::optional<SchoolProblem> checkSchoolCode(const QString& code, const SchoolFacts& facts);

// The code typed differs from the stored one in any character (case and blanks count).
bool codeChanged(const QString& typed, const QString& storedCode);

// How the editor's "Active:" box is written: on a new row always, else only when it differs from
// the state last saved (or loaded).
bool writesActive(bool isNew, bool active, bool lastSavedActive);

// An add of the grade-group and trip-type windows that found its row gone meanwhile: a grade group
// or trip type deleted by another desk, or a grade group it took off the school.
SchoolProblem gradeGroupGone();
SchoolProblem gradeGroupOffSchool();
SchoolProblem tripTypeGone();

// The refusals of the school search's Delete; empty when the school may go.
std::optional<SchoolProblem> checkSchoolDelete(const QString& code, int students, int stops);

}  // namespace zv::places
