#pragma once
// What follows the write of the student row, in its order: the ELIGIBLE address and its map
// position, the eligibility and distance, the home stop's move, the default trips, the home stop or
// the stop assignment, the address what-if record. It reads a plain struct of what the window
// holds; its questions and messages go through the message seam, its map steps through the map.
//
//     SaveChainInput in = window.chainInput(written);
//     const SaveChainOutcome out = runSaveChain(ctx, in, hooks);
//     window.show(out);

#include <functional>
#include <optional>

#include "foundation/context.h"
#include "students/map/map_exchange.h"
#include "students/records/student_records.h"
#include "students/trips/student_trips.h"

namespace zv::students {

struct SaveChainInput {
    StudentOnWindow student;   // the student as the window shows it (intStuId, number, address, ...)
    bool isNew = false;        // chkNEW
    bool addrChanged = false;  // AddrChanged
    std::optional<QPointF> pickedPosition;  // a map pick not yet stored (Xpos, YPos)
    QString agetier;                        // the grade group of the grade
    bool specialNeeds = false;              // chkSPECIAL_NEEDS
    bool homeStop = false;                  // chkHOME_STOP
    bool homeStopNewlyAsked = false;
    bool specNeedsTripsAdded = false;  // SpecNeedsTripsAdded
    bool homeStopCreated = false;      // HomeStopCreated
    qint64 eligAddrId = 0;             // EligAddrId
};

// What the window shows afterwards.
struct SaveChainOutcome {
    bool addressStepRan = false;
    bool savedStatus = false;      // "Student has been saved." on the status line
    bool addressGeocoded = false;  // of the address step
    bool pickUsed = false;         // the map pick was stored: the window forgets it
    qint64 eligAddrId = 0;
    bool codesChanged = false;       // the eligibility check or the chain rewrote school or code
    std::optional<double> distance;  // a distance measured and stored
    bool homeStopCleared = false;    // chkHOME_STOP unticked, HOME_STOP stored False
    bool specNeedsTripsAdded = false;
    bool homeStopCreated = false;
};

// The window's part in the map steps.
struct SaveChainHooks {
    QWidget* parent = nullptr;  // the map wait windows' parent
};

SaveChainOutcome runSaveChain(AppContext& ctx, const SaveChainInput& in, const SaveChainHooks& hooks);

// ---- Steps the window's buttons share ----

// The window's Chk Eligibility: refuses a code that may not be updated; else checks the ELIGIBLE
// address. `eligAddrId` gets that address; true when the enrollment pass wrote the student, so
// that the window reloads school, code and change stamp (also after a later failure).
struct EligibilityStepResult {
    bool ran = false;
    bool codesWritten = false;
    qint64 eligAddrId = 0;
};
EligibilityStepResult checkStudentEligibility(AppContext& ctx, qint64 intStuId, const QString& shownCode,
                                              const QString& grade, QWidget* parent);

// The distance to school of the ELIGIBLE address in its wait window, stored when measured; the
// message when not (also after Cancel).
std::optional<double> measureDistanceToSchool(AppContext& ctx, qint64 intStuId, const QString& school,
                                              QWidget* parent);

}  // namespace zv::students
