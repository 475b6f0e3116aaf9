#pragma once
// The eligibility check without a window: the grade group's boundary files, then the enrollment
// test and the walk-zone test, each a "Boundry.GetStudentsInSchools" request on the students of the
// selection, each answer read whole and written in one transaction.
//
//     EligibilityRequest request(ctx, {selection, grade, {}});
//     if (const auto early = request.prepare()) ...   // no boundary to check: nothing is sent
//     request.addTo(*chain);                          // the chain's finished() gives the reply
//     const EligibilityOutcome outcome = request.answer(reply);
//     if (outcome.success()) ...                   // EligibilitySuccess
//     if (outcome.enrollmentWritten) reloadStudent();  // also after a walk-zone failure
//
// The map not running (282) or refusing a request ends the check as Failed, keeping the passes
// already written. A cancelled chain ends the wait; the pass in progress writes nothing.

#include <QString>
#include <optional>

#include "foundation/context.h"
#include "students/map/eligibility_store.h"
#include "students/map/map_exchange.h"

namespace zv::maplink {
class MapChain;
struct MapReply;
}  // namespace zv::maplink

namespace zv::students {

struct EligibilityCheck {
    db::Sql selection;  // the students, with INT_STUID, ELIGIBILITY, SCHOOL and the ELIGIBLE position
    QString grade;      // a check by grade (wins when both are given)
    QString agetier;    // a check by grade group
};

enum class EligibilityStatus {
    Done,                   // both passes written
    NoBoundaryRow,          // the group, or the grade's group, is not on record: nothing sent
    NoEnrollmentFile,       // the group names no enrollment file: nothing sent
    EnrollmentFileMissing,  // the enrollment file does not exist: nothing sent
    WalkZoneFileMissing,    // the enrollment pass is written; the walk-zone file does not exist
    EmptyAnswer,            // the map wrote no done flag
    Mismatch,               // the answer names a student that was not selected: that pass wrote nothing
    Cancelled,              // the user cancelled: that pass wrote nothing
    Failed,                 // the map was not there or refused a request: that pass wrote nothing
};

struct EligibilityOutcome {
    EligibilityStatus status = EligibilityStatus::Cancelled;
    QString agetier;                 // the group checked
    bool byGrade = false;            // a check by grade: NoBoundaryRow names the grade in agetier
    QString file;                    // the file of a missing-file status
    bool enrollmentWritten = false;  // the enrollment pass ran and its results are stored
    int changed = 0;                 // rows written by both passes
    int errorNumber = 0;             // of Failed: 282 when the map is not running
    QString errorText;

    bool success() const { return status == EligibilityStatus::Done; }
};

enum class BoundaryPass { Enrollment, WalkZone };

// The whole check as the steps of a chain: each pass shows the students' layer, clears the result
// files, sends the boundary request and writes its answer before the next pass goes out.
class EligibilityRequest {
public:
    EligibilityRequest(AppContext& ctx, EligibilityCheck check, MapProgress progress = {});

    // Finds the boundary files: the outcome when there is nothing to send.
    std::optional<EligibilityOutcome> prepare();
    void addTo(maplink::MapChain& chain);
    // The outcome after the chain's reply.
    EligibilityOutcome answer(const maplink::MapReply& reply);

private:
    void addPass(maplink::MapChain& chain, const QString& file, BoundaryPass pass);

    AppContext& m_ctx;
    EligibilityCheck m_check;
    MapProgress m_progress;
    QString m_enrollmentFile;
    QString m_walkZoneFile;
    EligibilityOutcome m_outcome;
};

// Reads BndryRes.txt and writes the pass, as the request does after the map's answer.
EligibilityStatus applyBoundaryFile(db::Connection& routing, const QString& progPath,
                                    const db::Sql& selection, BoundaryPass pass, const QDateTime& stamp,
                                    int* written);

}  // namespace zv::students
