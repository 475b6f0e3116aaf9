#pragma once
// "Determine Eligibility" (frmEligibility): runs one eligibility check with its progress and Cancel
// and tells the user what the check found missing or could not do.
//
//     const EligibilityOutcome outcome = runEligibilityWindow(ctx, {selection, grade, {}}, this);
//     if (outcome.enrollmentWritten) reload the student's school and code;   // also after a failure
//     if (!outcome.success()) "An error occurred determining eligibility."

#include "students/map/eligibility_request.h"
#include "students/map/map_wait_window.h"

namespace zv::students {

class EligibilityWindow final : public MapWaitWindow {
    Q_OBJECT
public:
    explicit EligibilityWindow(AppContext& ctx, QWidget* parent = nullptr);
    EligibilityOutcome run(const EligibilityCheck& check);
};

EligibilityOutcome runEligibilityWindow(AppContext& ctx, const EligibilityCheck& check,
                                        QWidget* parent = nullptr);

// The messages of a check's outcome (none for a done or cancelled check).
void tellEligibilityOutcome(const EligibilityOutcome& outcome);

// "ELIGIBILITY NOT UPDATEABLE", for a single check whose code may not be changed.
void tellEligibilityNotUpdatable();

// Called with every eligibility window as it opens, so that tests can reach the live window.
void setEligibilityWindowObserver(std::function<void(EligibilityWindow&)> observer);

}  // namespace zv::students
