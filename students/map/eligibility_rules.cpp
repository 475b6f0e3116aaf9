/*
 * Decides in memory which students get a new eligibility code, without touching the database or
 * the map. parseBoundaryFile() turns the answer into lines, and each planning function walks them
 * over a PassState, its own working copy of the students. Rows changed there are flagged, and only
 * flagged rows reach the returned plan. The order of the lines matters, since a later line sees
 * what an earlier one did to the same student.
 */
#include "students/map/eligibility_rules.h"

#include <QSet>

namespace zv::students {

namespace {

const QString Eligible = QStringLiteral("ELIGIBLE");
const QString OutSchool = QStringLiteral("OUT_SCHOOL");
const QString OutDistrict = QStringLiteral("OUT_DISTRICT");
const QString WalkZone = QStringLiteral("WALKZONE");

// Schools are compared without regard to case or outer blanks, so " oak " and "OAK" are the same
// school.
QString schoolKey(const QString& school) {
    return school.trimmed().toUpper();
}

// The students by key, in their order, with the changes of the pass applied as it goes.
struct PassState {
    std::vector<EligibilityStudent> rows;
    QHash<qint64, std::size_t> index;
    std::vector<bool> set;

    // A repeated student keeps its first row only, so index and rows stay one to one and a plan
    // can't hold a student twice.
    explicit PassState(const std::vector<EligibilityStudent>& students) {
        for (const EligibilityStudent& s : students) {
            if (!index.contains(s.stuId)) {
                index.insert(s.stuId, rows.size());
                rows.push_back(s);
            }
        }
        set.assign(rows.size(), false);
    }

    EligibilityPlan plan() const {
        EligibilityPlan result;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (set[i]) {
                result.changed.push_back(rows[i]);
            }
        }
        return result;
    }
};

EligibilityPlan mismatched() {
    EligibilityPlan plan;
    plan.mismatch = true;
    return plan;
}

}  // namespace

// Only the first comma splits a line: "1042,Oak, North" gives key 1042 and school "Oak, North". A
// line without a comma gives a blank school, and blank lines are skipped.
std::optional<std::vector<BoundaryLine>> parseBoundaryFile(const QByteArray& content) {
    std::vector<BoundaryLine> lines;
    for (QByteArray raw : content.split('\n')) {
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.trimmed().isEmpty()) {
            continue;
        }
        const QString line = QString::fromUtf8(raw);
        const qsizetype comma = line.indexOf(u',');
        bool ok = false;
        const qint64 key = line.left(comma < 0 ? line.size() : comma).trimmed().toLongLong(&ok);
        // One unreadable key rejects the whole file, so a damaged answer is not applied in part.
        if (!ok) {
            return std::nullopt;
        }
        lines.push_back({key, comma < 0 ? QString() : line.mid(comma + 1)});
    }
    return lines;
}

bool eligibilityUpdatable(const EligibilityCodes& codes, const QString& code, bool blankIsUpdatable) {
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty()) {
        return blankIsUpdatable;
    }
    const auto it = codes.constFind(key);
    return it != codes.constEnd() && it.value();
}

EligibilityPlan planEnrollment(const std::vector<EligibilityStudent>& students,
                               const std::vector<BoundaryLine>& lines, const EligibilityCodes& codes) {
    PassState state(students);
    for (const BoundaryLine& line : lines) {
        const auto it = state.index.constFind(line.stuId);
        if (it == state.index.constEnd()) {
            // Changes made by earlier lines are dropped with the local state, so the plan comes
            // back with no rows.
            return mismatched();
        }
        const std::size_t i = it.value();
        EligibilityStudent& s = state.rows[i];
        // This tests the code as the pass has left it so far, not the one read from the database.
        if (!eligibilityUpdatable(codes, s.eligibility, true)) {
            continue;
        }
        if (s.school.trimmed().isEmpty()) {
            s.school = line.school.toUpper();
            s.schoolGiven = true;
            s.eligibility = Eligible;
        } else if (schoolKey(s.school) == schoolKey(line.school)) {
            // A student in overlapping polygons can have several lines. With own school OAK, the
            // lines ELM and then OAK give OUT_SCHOOL first and ELIGIBLE after, if OUT_SCHOOL is
            // updatable. In the reverse order ELM changes nothing, because the student is already
            // set.
            s.eligibility = Eligible;
        } else if (!state.set[i]) {
            s.eligibility = OutSchool;
        } else {
            continue;
        }
        state.set[i] = true;
    }
    // Students still unset here had no line that changed them, so those with an updatable or blank
    // code lie outside the boundaries.
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        EligibilityStudent& s = state.rows[i];
        if (!state.set[i] && eligibilityUpdatable(codes, s.eligibility, true)) {
            s.eligibility = OutDistrict;
            state.set[i] = true;
        }
    }
    return state.plan();
}

EligibilityPlan planWalkZone(const std::vector<EligibilityStudent>& students,
                             const std::vector<BoundaryLine>& lines, const EligibilityCodes& codes) {
    PassState state(students);
    for (const BoundaryLine& line : lines) {
        const auto it = state.index.constFind(line.stuId);
        if (it == state.index.constEnd()) {
            return mismatched();
        }
        const std::size_t i = it.value();
        EligibilityStudent& s = state.rows[i];
        const QString code = s.eligibility.trimmed().toUpper();
        // A blank code is not updatable in this pass, and the two OUT codes are kept even when
        // their rows allow updates.
        if (!eligibilityUpdatable(codes, code, false) || code == OutDistrict || code == OutSchool) {
            continue;
        }
        if (schoolKey(s.school) != schoolKey(line.school)) {
            continue;
        }
        s.eligibility = WalkZone;
        state.set[i] = true;
    }
    return state.plan();
}

}  // namespace zv::students
