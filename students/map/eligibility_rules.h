#pragma once
// The rules of the eligibility check: what the map's boundary answer (BndryRes.txt, one line
// "INT_STUID,school" per student and containing polygon, no header) makes of the students' codes.
// The enrollment pass decides ELIGIBLE, OUT_SCHOOL or OUT_DISTRICT and gives a school to a student
// without one; the walk-zone pass then turns an ELIGIBLE student in its own school's walk zone into
// WALKZONE. Only codes whose ELIGIBILITY row allows updates are changed: a code that has no row is
// left alone, as one that forbids them is.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace zv::students {

struct BoundaryLine {
    qint64 stuId = 0;
    QString school;  // everything after the first comma, as written
};

// The lines of BndryRes.txt; none for an empty file. Empty when a line's key is no whole number.
std::optional<std::vector<BoundaryLine>> parseBoundaryFile(const QByteArray& content);

struct EligibilityStudent {
    qint64 stuId = 0;
    QString eligibility;
    QString school;
    bool schoolGiven = false;  // the pass gave the student its school
};

// ELIGIBILITY.UPDATE_ELIGIBILITY by code in upper case.
using EligibilityCodes = QHash<QString, bool>;

// What a pass writes: each student it set, with its final code and school; all of them get
// CHANGEDBY "ELIGIBILITYCHK" and the pass's stamp.
struct EligibilityPlan {
    std::vector<EligibilityStudent> changed;
    bool mismatch = false;  // a line names a student that was not selected: nothing is written
};

EligibilityPlan planEnrollment(const std::vector<EligibilityStudent>& students,
                               const std::vector<BoundaryLine>& lines, const EligibilityCodes& codes);
EligibilityPlan planWalkZone(const std::vector<EligibilityStudent>& students,
                             const std::vector<BoundaryLine>& lines, const EligibilityCodes& codes);

// The code may be changed by the check: a known code that allows it, or (enrollment) a blank one.
bool eligibilityUpdatable(const EligibilityCodes& codes, const QString& code, bool blankIsUpdatable);

}  // namespace zv::students
