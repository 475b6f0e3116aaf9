/*
 * Decides which checks a run gets and turns their outcome into an answer string, warning types and
 * message texts. Two selections exist: checkRunSelection follows a caller's mask in answer order,
 * pipelineSelection takes a fixed list in its own order. Both pass each candidate through
 * switchedOn and fitsRunKind. The reports of the checks then go to checkRunAnswer, which uses the
 * same kAnswerOrder as the mask, so a position means the same check on the way in and out.
 */
#include "runs/rules/run_checks.h"

#include <algorithm>

// Which checks run, the answer they give and the messages that go with it.

namespace zv::runs {
namespace {

// Answer positions 2 to 8.
constexpr RunCheck kAnswerOrder[] = {RunCheck::Passengers,     RunCheck::RightSide, RunCheck::EarlyBell,
                                     RunCheck::LateBell,       RunCheck::RideTime,  RunCheck::SpecialNeeds,
                                     RunCheck::ConflictingTime};

// The last check leaves the switch by break so that the function ends in a return; a RunCheck
// added without its own case would silently follow the conflictingTime switch.
bool switchedOn(RunCheck check, const CheckSwitches& s) {
    switch (check) {
        case RunCheck::Passengers:
            return s.passengers;
        case RunCheck::RightSide:
            return s.rightSide;
        case RunCheck::EarlyBell:
            return s.earlyBell;
        case RunCheck::LateBell:
            return s.lateBell;
        case RunCheck::RideTime:
            return s.rideTime;
        case RunCheck::SpecialNeeds:
            return s.specialNeeds;
        case RunCheck::ConflictingTime:
            break;
    }
    return s.conflictingTime;
}

// Early bell applies to drop-off runs only and late bell to pickup runs only, so a selection holds
// at most one of the two. The other checks fit either kind.
bool fitsRunKind(RunCheck check, bool pickup) {
    return !(check == RunCheck::EarlyBell && pickup) && !(check == RunCheck::LateBell && !pickup);
}

}  // namespace

// Positions count from 1: position p is character p - 1 of the mask and entry p - 2 of
// kAnswerOrder. The mask "NYNY" asks for Passengers (position 2) and EarlyBell (position 4), and
// the latter is then dropped for a pickup run.
std::vector<RunCheck> checkRunSelection(const QString& mask, const CheckSwitches& switches, bool pickup) {
    // A leading Y asks for every check, whatever the other letters say, but switches and run kind
    // still apply.
    const bool all = mask.startsWith(QLatin1Char('Y'));
    std::vector<RunCheck> checks;
    for (int position = 2; position <= 8; ++position) {
        const RunCheck check = kAnswerOrder[position - 2];
        // The size test must come before the index: a short mask counts as N for the positions it
        // lacks, and an empty one selects nothing.
        const bool allowed = all || (mask.size() >= position && mask[position - 1] == QLatin1Char('Y'));
        if (allowed && switchedOn(check, switches) && fitsRunKind(check, pickup)) {
            checks.push_back(check);
        }
    }
    return checks;
}

std::vector<RunCheck> pipelineSelection(const CheckSwitches& switches, bool pickup) {
    std::vector<RunCheck> checks;
    // ConflictingTime is not in this list, so its switch has no effect here. The order of the list
    // is the order of the returned checks and differs from the answer's.
    for (RunCheck check : {RunCheck::Passengers, RunCheck::RideTime, RunCheck::LateBell, RunCheck::EarlyBell,
                           RunCheck::SpecialNeeds, RunCheck::RightSide}) {
        if (switchedOn(check, switches) && fitsRunKind(check, pickup)) {
            checks.push_back(check);
        }
    }
    return checks;
}

// Position 1 says whether anything was found, and the others name the checks. A single RideTime
// finding is entry 4 of kAnswerOrder, so letters 0 and 5 are set: "YNNNNYNN". With no findings all
// eight letters stay N, and a repeated check changes nothing.
QString checkRunAnswer(const std::vector<CheckReport>& reports) {
    QString answer(8, QLatin1Char('N'));
    for (const CheckReport& report : reports) {
        if (!report.found()) {
            continue;
        }
        // Each check must be listed in kAnswerOrder: one that is not would give index 8, past the
        // end of the eight letters.
        const auto at = std::find(std::begin(kAnswerOrder), std::end(kAnswerOrder), report.check);
        answer[0] = QLatin1Char('Y');
        answer[static_cast<int>(at - std::begin(kAnswerOrder)) + 1] = QLatin1Char('Y');
    }
    return answer;
}

// The two bell warnings are replaced together. A run switched from pickup to drop-off gets only
// the early bell check from then on, so an old late bell warning would otherwise stay behind.
std::vector<QString> replacedWarningTypes(RunCheck check) {
    if (check == RunCheck::EarlyBell || check == RunCheck::LateBell) {
        return {warningType(RunCheck::EarlyBell), warningType(RunCheck::LateBell)};
    }
    return {warningType(check)};
}

// A route id of 0 means the run is on no route, so nothing goes to a route warning. Only the two
// checks that depend on the vehicle qualify.
bool goesToRouteWarning(RunCheck check, int routeId) {
    return routeId != 0 && (check == RunCheck::Passengers || check == RunCheck::SpecialNeeds);
}

CheckMessage checkRunMessage(RunCheck check, const QString& runId) {
    const QString thisScreen =
        QStringLiteral("  See the Warnings Section of this screen for more information.");
    const QString runScreen =
        QStringLiteral("  See the Warnings Section of the run screen for more information.");
    QString title;
    QString text;
    // The run screen is the default; Passengers and SpecialNeeds replace it in their cases, so a
    // new case has to set closing only if it differs.
    QString closing = runScreen;
    switch (check) {
        case RunCheck::Passengers:
            title = QStringLiteral("Run Has Too Many Passengers");
            text = QStringLiteral(
                " has too many passengers for the route's vehicle or if no vehicle specified for the "
                "route then the run's vehicle type.");
            closing = thisScreen;
            break;
        case RunCheck::RightSide:
            title = QStringLiteral("Run Has Right Hand Side Stop Violations");
            text = QStringLiteral(
                " has at least one stops marked as right side pickup only and the run is picking up "
                "the stop on the left side.");
            break;
        case RunCheck::EarlyBell:
            title = QStringLiteral("Run Leaves Before Bell Time");
            text = QStringLiteral(" leaves before the bell time that the run is suppose to honor.");
            break;
        case RunCheck::LateBell:
            title = QStringLiteral("Run Arrives After Bell Time");
            text = QStringLiteral(" arrives after the bell time that the run is suppose to honor.");
            break;
        case RunCheck::RideTime:
            title = QStringLiteral("Run Has Passengers On Vehicle Too Long");
            text = QStringLiteral(" has some passengers riding on the vehicle longer than is allowed.");
            break;
        case RunCheck::SpecialNeeds:
            title = QStringLiteral("Run Has Special Needs Passengers Warnings");
            text = QStringLiteral(
                " has at least one passenger with a special needs not serviced by the vehicle "
                "assigned to the route or if no vehicle then the vehicle type assigned to the run.");
            closing = thisScreen;
            break;
        case RunCheck::ConflictingTime:
            title = QStringLiteral("Run Has Stops With Conflicting Times");
            text = QStringLiteral(" has two or more stops with conflicting stop times.");
            break;
    }
    // Each text begins with a space because the run id is put straight in front of it: " 12 "
    // gives "Run: 12 arrives after...".
    return {title, QStringLiteral("Run: ") + runId.trimmed() + text + closing};
}

// The flag has the opposite sense to the pickup flag of the selections, so a caller holding that
// one must negate it. The pairing matches fitsRunKind: drop-off goes with too early, pickup with
// too late.
CheckMessage bellMessage(bool dropOff) {
    if (dropOff) {
        return {QStringLiteral("Stop Times Earlier than Bell Time."),
                QStringLiteral(
                    "Oops, one or more stops have times that are earlier than the bell time you indicated "
                    "that this run is to honor.  This run is marked as a drop off run. So in effect you "
                    "have this run leaving before the bell time. For more information look at the "
                    "Warnings sections of this screen.")};
    }
    return {QStringLiteral("Stop Times Later than Bell Time."),
            QStringLiteral(
                "Oops, one or more stops have times that are later than the bell time you indicated that "
                "this run is to honor.  This run is marked as a pickup run. So in effect you have this run "
                "arriving after the bell time. For more information look at the Warnings sections of this "
                "screen.")};
}

}  // namespace zv::runs
