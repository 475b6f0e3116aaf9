/*
 * Carries a saved student through the steps that depend on the address. runSaveChain copies the
 * input into a ChainState, which the steps read and partly change, and collects what the window
 * must show in a SaveChainOutcome. A changed address or a new student goes through addressStep;
 * otherwise just the secondary address lines are copied. Later steps rely on the address id and
 * school found by earlier ones, so the order matters. The flags for added trips and a created home
 * stop keep the closing steps from doing that work twice.
 */
#include "students/window/student_save_chain.h"

#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "students/map/distance_to_school.h"
#include "students/map/eligibility_store.h"
#include "students/map/eligibility_window.h"
#include "students/window/student_record_store.h"

namespace zv::students {

namespace {

const QString Eligible = QStringLiteral("ELIGIBLE");
const QString OutOfDistrict = QStringLiteral("OUT_DISTRICT");

// Tests for No alone, so whatever else the message returns lets the caller go on.
bool askedNo(const QString& text, const QString& title) {
    return sys::showMessage(text, title, sys::Buttons::YesNo) == sys::Answer::No;
}

QString nowText() {
    return text::isoStamp(sys::now());
}

// Where the chain stands between its steps.
struct ChainState {
    // A working copy: the school in it is replaced when the eligibility check rewrites the
    // student, and the distance and trip steps then use the new one.
    StudentOnWindow student;
    // N skips the map check and the stop assignment, P asks before each, and another value runs
    // them without asking.
    QString mode;  // SENDQORAP
    // Starts as the window's tick and is cleared when no home stop could be created, which also
    // stops runSaveChain from trying a second time.
    bool homeStopTicked = false;
};

// Step 5: the stops of a curb-to-curb student's trips go with the address, unless another student
// uses them too. A moved stop's run is traced again, whether or not it keeps the stop.
void moveHomeStops(AppContext& ctx, const ChainState& state, qint64 eligAddrId) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const qint64 stu = state.student.intStuId;
    // The position is looked up by student and address id and not taken from the input's map pick,
    // so the address step must have run before this.
    const StopAddress to{state.student.addr1,
                         state.student.addr2,
                         state.student.city,
                         state.student.state,
                         state.student.zip,
                         state.student.country,
                         QPointF(lookups::GetStuAddrXPOS(ctx, stu, eligAddrId),
                                 lookups::GetStuAddrYPOS(ctx, stu, eligAddrId))};
    for (const HomeStopLine& line : homeStopLines(routing, stu, eligAddrId)) {
        // Moving a shared stop would move it for the other students as well.
        if (line.usedByOthers) {
            continue;
        }
        moveStop(routing, line.intStopId, to);
        // The stop has moved by now; without a run or a stop trip type there is nothing to take
        // off or to trace again.
        if (line.run.isEmpty() || line.stopRidekindId == 0) {
            continue;
        }
        const bool remove =
            sys::showMessage(QStringLiteral("The address of the student's home stop will be "
                                            "updated, but the stop is on a run, Run ID: %1.  "
                                            "Would you like to remove it?")
                                 .arg(line.run),
                             QStringLiteral("Updating Home Stop"), sys::Buttons::YesNo) == sys::Answer::Yes;
        // Only a Yes takes the stop off. If it stays, its run still has the path to the old place
        // and is marked to be regenerated.
        if (remove) {
            takeStopTripTypeOffRun(routing, line.stopRidekindId, line.run);
        } else {
            markRunToRegenerate(routing, line.run);
        }
    }
}

// Step 7, without a new home stop: offer to take the trips off their stops, then assign.
void assignStopsAfterSave(AppContext& ctx, const ChainState& state, qint64 eligAddrId, QWidget* parent) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const qint64 stu = state.student.intStuId;
    if (studentHasAssignedStops(routing, stu)) {
        // Keeping the present stops ends the whole step, so no assignment is tried over them.
        if (askedNo(
                QStringLiteral("Student is currently assigned stops.  Would you like the system to remove "
                               "student from these stops and attempt to assign a closer stop?"),
                QStringLiteral("STOPS ALREADY ASSIGNED"))) {
            return;
        }
        takeAddressTripsOffStops(routing, stu, eligAddrId, nowText());
    }
    // This test stands after the removal, so mode N holds back the assignment but not the question
    // about stops already assigned.
    if (state.mode == u"N") {
        return;
    }
    if (state.mode == u"P" && askedNo(QStringLiteral("Would you like to have the system automatically assign "
                                                     "stops?"),
                                      QStringLiteral("Assign Stops?"))) {
        return;
    }
    AssignStops(ctx, stu, eligAddrId, parent);
}

// Keeps three places in agreement when no stop is created: the stored flag, the chain's own tick
// and the outcome from which the window unticks its box.
void createHomeStopOrUntick(AppContext& ctx, ChainState& state, SaveChainOutcome& out, QWidget* parent) {
    if (CreateHomeStop(ctx, state.student, parent)) {
        out.homeStopCreated = true;
        return;
    }
    clearStudentHomeStop(ctx.connection(Database::Zivavid), state.student.intStuId);
    state.homeStopTicked = false;
    out.homeStopCleared = true;
}

// Steps 1 to 8: the ELIGIBLE address and everything that follows from it.
void addressStep(AppContext& ctx, const SaveChainInput& in, const SaveChainHooks& hooks, ChainState& state,
                 SaveChainOutcome& out) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const qint64 stu = state.student.intStuId;
    const StudentAddressFields address{state.student.addr1, state.student.addr2, state.student.city,
                                       state.student.state, state.student.zip,   state.student.country,
                                       in.pickedPosition};
    // A new student gets an ELIGIBLE address added, an existing one has it changed. From here on
    // the id returned by this step replaces the one the window passed in.
    const AddressStep step = in.isNew ? Add_STUADDR(ctx, stu, Eligible, address, hooks.parent)
                                      : Change_STUADDR(ctx, stu, address, hooks.parent);
    out.addressStepRan = true;
    out.pickUsed = in.pickedPosition.has_value();
    out.eligAddrId = step.addressId;
    out.addressGeocoded = step.addressGeocoded;

    if (step.addressGeocoded) {
        // Mode N gives false without a question. In mode P the question appears and a No gives
        // false. For other modes both parts are true and the check runs at once.
        const bool check = state.mode != u"N" &&
                           !(state.mode == u"P" &&
                             askedNo(QStringLiteral("Would you like to check the student's eligibility on "
                                                    "the map?"),
                                     QStringLiteral("Check Eligibility?")));
        if (check) {
            const EligibilityStepResult e = checkStudentEligibility(
                ctx, stu, readStudentCodes(routing, stu).eligibility, state.student.grade, hooks.parent);
            // A check refused for its code returns an address id of 0, which must not overwrite
            // the id from the address step.
            if (e.ran) {
                out.eligAddrId = e.eligAddrId;
            }
            if (e.codesWritten) {
                // The check may have changed the school in the database, so it is read again
                // before the distance and the trips use it.
                state.student.school = readStudentCodes(routing, stu).school;
                out.codesChanged = true;
            }
        }
        // Measured for a geocoded address even when the eligibility check was skipped or declined,
        // with the school then being the one the window held.
        out.distance = measureDistanceToSchool(ctx, stu, state.student.school, hooks.parent);
    } else {
        // Without a geocoded position neither the map check nor the distance is run; the student
        // is set to OUT_DISTRICT instead.
        setStudentEligibility(routing, stu, OutOfDistrict);
        out.codesChanged = true;
        state.mode.clear();
    }

    // Moves only a home stop that existed before this save. A new student has none yet, and one
    // newly asked for is created further down.
    if (!in.isNew && in.homeStop && !in.homeStopNewlyAsked) {
        moveHomeStops(ctx, state, out.eligAddrId);
    }

    // An ineligible student gets no trips and no stops. The address, the code and the home stop's
    // move are already done and stay.
    if (!ChkStuEligibility(ctx, stu, hooks.parent)) {
        return;
    }
    const bool trips =
        in.specialNeeds
            ? Add_SPECNEEDS_STUADDRRIDEKIND(ctx, stu, out.eligAddrId, state.student.school, in.agetier,
                                            hooks.parent)
            : Add_STUADDRRIDEKIND(ctx, stu, out.eligAddrId, state.student.school, in.agetier, hooks.parent);
    if (in.specialNeeds && trips) {
        // Tells runSaveChain that the trips exist, so that it does not add them again after this
        // step.
        out.specNeedsTripsAdded = true;
    }
    if (!trips) {
        return;
    }
    // A newly asked home stop takes the place of the general stop assignment; one save does not do
    // both here.
    if (in.homeStopNewlyAsked && state.homeStopTicked) {
        createHomeStopOrUntick(ctx, state, out, hooks.parent);
    } else {
        assignStopsAfterSave(ctx, state, out.eligAddrId, hooks.parent);
    }
}

// Step 11: the address what-if record reports where its address lies, then forgets it.
void whatIfStep(AppContext& ctx, const ChainState& state, SaveChainOutcome& out) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    // Must be read before the reset below, or the message would no longer have the findings to
    // show.
    const WhatIfResult r = readWhatIfResult(routing, state.student.intStuId);
    sys::showMessage(
        QStringLiteral("ADDRESS: %1 is found to be %2.  SCHOOL is %3.").arg(r.addr1, r.eligibility, r.school),
        ctx.title);
    resetWhatIfRecord(routing, state.student.intStuId, nowText());
    out.codesChanged = true;
}

}  // namespace

SaveChainOutcome runSaveChain(AppContext& ctx, const SaveChainInput& in, const SaveChainHooks& hooks) {
    SaveChainOutcome out;
    // The outcome starts from the window's values, so when the address step is skipped the window
    // gets back its own id and flags.
    out.eligAddrId = in.eligAddrId;
    out.specNeedsTripsAdded = in.specNeedsTripsAdded;
    out.homeStopCreated = in.homeStopCreated;
    ChainState state{in.student, lookups::GetDistrictSENDQORAP(ctx), in.homeStop};

    if (in.addrChanged || in.isNew) {
        addressStep(ctx, in, hooks, state, out);
    } else {
        // The ELIGIBLE row keeps the other address lines in step with the student row, so that a
        // later geocoding reads the right zip; its first line and position stay.
        copySecondaryAddressFields(ctx.connection(Database::Zivavid), state.student.intStuId,
                                   {state.student.addr1,
                                    state.student.addr2,
                                    state.student.city,
                                    state.student.state,
                                    state.student.zip,
                                    state.student.country,
                                    {}});
        out.savedStatus = true;
    }

    // An existing student may have been given special needs or a home stop without an address
    // change, so both are caught up here. After an address step that added the trips or made the
    // stop, the flags skip them. A new student has already passed through addressStep.
    if (!in.isNew) {
        if (in.specialNeeds && !out.specNeedsTripsAdded) {
            const qint64 eligAddrId = lookups::GetEligAddrid(ctx, state.student.intStuId);
            // An id of 0 means there is no eligible address to hang the trips on.
            if (eligAddrId != 0 &&
                Add_SPECNEEDS_STUADDRRIDEKIND(ctx, state.student.intStuId, eligAddrId, state.student.school,
                                              in.agetier, hooks.parent)) {
                out.specNeedsTripsAdded = true;
            }
        }
        if (state.homeStopTicked && !out.homeStopCreated) {
            createHomeStopOrUntick(ctx, state, out, hooks.parent);
        }
    }

    // Runs last, on either path, because it reports the results of the steps above and then resets
    // the record.
    if (state.student.stuId.trimmed() == u"TEMPSTU") {
        whatIfStep(ctx, state, out);
    }
    return out;
}

EligibilityStepResult checkStudentEligibility(AppContext& ctx, qint64 intStuId, const QString& shownCode,
                                              const QString& grade, QWidget* parent) {
    EligibilityStepResult result;
    db::Connection& routing = ctx.connection(Database::Zivavid);
    // A refusal returns the untouched result, with ran false and the address id 0, so callers must
    // look at ran before they use the id.
    if (!eligibilityCodeUpdatable(routing, shownCode)) {
        tellEligibilityNotUpdatable();
        return result;
    }
    result.ran = true;
    result.eligAddrId = lookups::GetEligAddrid(ctx, intStuId);
    const EligibilityOutcome outcome = runEligibilityWindow(
        ctx, {studentEligibilitySelection(intStuId, result.eligAddrId), grade, {}}, parent);
    result.codesWritten = outcome.enrollmentWritten;
    if (!outcome.success()) {
        sys::showMessage(QStringLiteral("An error occurred determining eligibility."),
                         QStringLiteral("Error"));
    }
    return result;
}

std::optional<double> measureDistanceToSchool(AppContext& ctx, qint64 intStuId, const QString& school,
                                              QWidget* parent) {
    const DistanceOutcome d = distToSchoolSingle(ctx, intStuId, school, parent);
    if (d.succeeded()) {
        return d.miles;
    }
    sys::showMessage(
        QStringLiteral("Error occurred calculating distance to school, %1.  Please try that school "
                       "later.")
            .arg(school),
        QStringLiteral("Error Occurred Calculating Distance"));
    return std::nullopt;
}

}  // namespace zv::students
