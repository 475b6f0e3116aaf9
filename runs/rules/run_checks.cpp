/*
 * Tests the stops of one run against a set of rules and words a warning for each breach. runChecks
 * calls runCheck for each requested check, which hands over to the matching function; that
 * function walks the stop vector in order and fills its own CheckReport, so the checks share no
 * state. A warning holds the index of its stop, so a report is only meaningful together with the
 * stop vector it was built from. Running totals and comparisons with the previous stop make the
 * order of the stops part of the result.
 */
#include "runs/rules/run_checks.h"

#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

using zv::text::singleText;

namespace {

// Seven blanks stand before the asterisks here and six in the next constant, so the two can't be
// merged without changing the text that joined builds.
const QString kSeparator = QStringLiteral("       *** ");
const QString kNeedsSeparator = QStringLiteral("      *** ");

// Blanks around the stored type and its case don't matter: " regular " counts as REGULAR.
bool isType(const CheckStop& stop, const char* type) {
    return stop.stopType.trimmed().compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}
bool isRegular(const CheckStop& stop) {
    return isType(stop, "REGULAR");
}
bool isDirectional(const CheckStop& stop) {
    return isType(stop, "DIRECTIONAL");
}

QString num(double value) {
    return singleText(value).trimmed();
}

// The type comes from report.check, so a report must be given its check before the first warning
// is added. `stop` is the index in the caller's vector, not a stop ID.
void warn(CheckReport& report, std::size_t stop, QString text) {
    report.warnings.push_back({warningType(report.check), std::move(text), stop});
}

QString stopPrefix(const CheckStop& stop) {
    return QStringLiteral("StopID: ") + stop.stopId.trimmed();
}

// One body serves both bell checks: `check` picks the comparison and the wording, and any value
// but EarlyBell is handled as the late one. Without a bell time the report stays empty.
CheckReport bellCheck(RunCheck check, const std::vector<CheckStop>& stops, const RunFacts& facts) {
    CheckReport report{check, {}};
    if (!facts.bellTime) {
        return report;
    }
    const bool early = check == RunCheck::EarlyBell;
    const int bell = *facts.bellTime;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CheckStop& stop = stops[i];
        // Wider than the regular-stop test of the other checks: a school or garage row with an
        // arrival is compared with the bell too.
        if (isDirectional(stop) || !stop.arrival) {
            continue;
        }
        // Only the arrival is folded into one day; the bell time is compared as given, so it must
        // already lie within 0 to 86399.
        const int arrival = wrapDay(*stop.arrival);
        // Both comparisons are strict. With a bell at 28800 (8:00 AM), 28799 is early, 28801 is
        // late and 28800 passes both checks.
        if (early ? arrival < bell : arrival > bell) {
            warn(report, i,
                 stopPrefix(stop) + QStringLiteral(" has an arrival time that is ") +
                     (early ? QStringLiteral("earlier") : QStringLiteral("later")) +
                     QStringLiteral(
                         " than the bell time you have told the run to honor.  The stop's arrival time "
                         "is: ") +
                     timeOfDayText(arrival) + QStringLiteral(".  The bell time is: ") + timeOfDayText(bell) +
                     QStringLiteral("."));
        }
    }
    return report;
}

}  // namespace

QString warningType(RunCheck check) {
    switch (check) {
        case RunCheck::Passengers:
            return QStringLiteral("PASSENGERS");
        case RunCheck::RightSide:
            return QStringLiteral("RIGHTSIDE");
        case RunCheck::EarlyBell:
            return QStringLiteral("EARLY BELL");
        case RunCheck::LateBell:
            return QStringLiteral("LATE BELL");
        case RunCheck::RideTime:
            return QStringLiteral("RIDETIME");
        case RunCheck::SpecialNeeds:
            return QStringLiteral("SPECIAL");
        // Leaves the switch for the return below, so the function has a result on every path. With
        // no default label, a compiler that checks enum switches can point out a new enumerator
        // that has no case.
        case RunCheck::ConflictingTime:
            break;
    }
    return QStringLiteral("CONFLICTING TIME");
}

QString CheckReport::joined() const {
    const QString& separator = check == RunCheck::SpecialNeeds ? kNeedsSeparator : kSeparator;
    QString result;
    for (const RunWarning& w : warnings) {
        // Trimming the text so far also strips the blanks that led it. One warning "A" gives "
        // *** A" with its blanks; adding "B" gives "*** A       *** B", which starts at the
        // asterisks.
        result = result.trimmed() + separator + w.text.trimmed();
    }
    return result;
}

std::vector<std::size_t> CheckReport::flaggedStops() const {
    std::vector<std::size_t> stops;
    for (const RunWarning& w : warnings) {
        // Comparing with the last entry is enough because the checks add warnings in stop order,
        // so those of one stop are adjacent: 2, 2, 5 becomes 2, 5. Warnings added out of order
        // would let duplicates through.
        if (stops.empty() || stops.back() != w.stop) {
            stops.push_back(w.stop);
        }
    }
    return stops;
}

CheckReport checkPassengers(const std::vector<CheckStop>& stops, const RunFacts& facts) {
    CheckReport report{RunCheck::Passengers, {}};
    long long total = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CheckStop& stop = stops[i];
        if (!isRegular(stop)) {
            continue;
        }
        total += stop.numStudents;
        // The total is carried along the run, so once it passes the capacity the later regular
        // stops are warned as well, even one that adds nobody. With a capacity of 50 and counts
        // 30, 20, 5, 0 the totals are 30, 50, 55, 55: the last two stops are warned, and exactly
        // 50 is not.
        if (facts.capacity < total) {
            warn(report, i,
                 stopPrefix(stop) +
                     QStringLiteral(
                         " has added more passengers than the capacity (with the overfill added) of the "
                         "vehicle type assigned to the run. The stop's number of passengers is: ") +
                     QString::number(stop.numStudents) +
                     QStringLiteral(".  The run's total passenger up to and including this stop is: ") +
                     QString::number(total) +
                     QStringLiteral(".  The vehicle type assigned to this run is: ") +
                     facts.vehicleType.trimmed() + QStringLiteral(" with a capacity of: ") +
                     QString::number(facts.capacity) + QStringLiteral("."));
        }
    }
    return report;
}

CheckReport checkRightSide(const std::vector<CheckStop>& stops, const RunFacts& facts) {
    CheckReport report{RunCheck::RightSide, {}};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CheckStop& stop = stops[i];
        if (!isRegular(stop)) {
            continue;
        }
        const QString side = stop.pickupSide.trimmed();
        // The two rules part only when the side is neither "left" nor "right", such as an empty
        // one: ServedFromLeft passes over that stop, the other rule tests it.
        const bool tested = facts.sideRule == SideRule::ServedFromLeft
                                ? side.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
                                : side.compare(QLatin1String("right"), Qt::CaseInsensitive) != 0;
        // A stop with no right-side value counts as not restricted and gets no warning.
        if (tested && stop.rightSideOnly.value_or(false)) {
            warn(report, i,
                 stopPrefix(stop) +
                     QStringLiteral(" was marked as Right Hand Side Pickup Only and the run currently "
                                    "picks up the stop on the left side."));
        }
    }
    return report;
}

CheckReport checkEarlyBell(const std::vector<CheckStop>& stops, const RunFacts& facts) {
    return bellCheck(RunCheck::EarlyBell, stops, facts);
}

CheckReport checkLateBell(const std::vector<CheckStop>& stops, const RunFacts& facts) {
    return bellCheck(RunCheck::LateBell, stops, facts);
}

CheckReport checkRideTime(const std::vector<CheckStop>& stops, const RunFacts& facts) {
    CheckReport report{RunCheck::RideTime, {}};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CheckStop& stop = stops[i];
        // A ride time equal to the maximum passes. A maximum left at its default of 0 warns every
        // regular stop with a positive ride time.
        if (isRegular(stop) && stop.cumTime > facts.maxRideTime) {
            warn(report, i,
                 stopPrefix(stop) +
                     QStringLiteral(
                         " has a ride time greater than the max allowed.  Stop's total ride time: ") +
                     num(stop.cumTime) + QStringLiteral(" minutes max allowed: ") + num(facts.maxRideTime) +
                     QStringLiteral(" minutes."));
        }
    }
    return report;
}

// Keeps one running total per need code along the whole run and judges each need of a stop by the
// total reached there, so one stop can get several warnings.
CheckReport checkSpecialNeeds(const std::vector<CheckStop>& stops, const RunFacts& facts) {
    CheckReport report{RunCheck::SpecialNeeds, {}};
    std::vector<std::pair<QString, long long>> runTotals;  // in the order first met along the run
    const QString type = facts.vehicleType.trimmed();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CheckStop& stop = stops[i];
        if (!isRegular(stop)) {
            continue;
        }
        for (const NeedCount& need : stop.needs) {
            const QString code = need.code.trimmed();
            if (code.isEmpty()) {
                continue;
            }
            // Codes match without regard to case, so "WC" and "wc" share one total, kept under the
            // spelling met first.
            auto total = std::find_if(runTotals.begin(), runTotals.end(), [&](const auto& t) {
                return t.first.compare(code, Qt::CaseInsensitive) == 0;
            });
            if (total == runTotals.end()) {
                runTotals.emplace_back(code, 0);
                // emplace_back may move the elements and invalidate iterators, so the position is
                // taken anew from the end.
                total = runTotals.end() - 1;
            }
            // Added before the capacity test, so the total compared and shown includes this stop.
            total->second += need.count;

            const VehicleNeed* carried = nullptr;  // the last match wins
            // Runs to the end without a break on purpose of the rule above: with "WC" at 2
            // followed by "wc" at 4, the capacity used is 4.
            for (const VehicleNeed& v : facts.vehicleNeeds) {
                if (v.code.trimmed().compare(code, Qt::CaseInsensitive) == 0) {
                    carried = &v;
                }
            }
            const QString head = stopPrefix(stop) + QStringLiteral(" has ") + QString::number(need.count) +
                                 QStringLiteral(" passengers with the special need of: ") + code;
            // A need the vehicle type doesn't list is warned at each regular stop that has it,
            // whatever the count.
            if (!carried) {
                warn(report, i,
                     head + QStringLiteral(" and the vehicle type of: ") + type +
                         QStringLiteral(" was assigned to the run and does not handle this special need."));
            } else if (const double capacity = carried->capacity.value_or(0.0);
                       capacity < static_cast<double>(total->second)) {
                // Reached only when the total exceeds the capacity: with a capacity of 2 and one
                // passenger at each of three stops, the third is warned with a total of 3. An
                // empty capacity reads 0, so the first passenger is already too many.
                warn(report, i,
                     head +
                         QStringLiteral(
                             " bringing the total number of passangers with this special need to: ") +
                         QString::number(total->second) + QStringLiteral(" and the vehicle type of: ") +
                         type +
                         QStringLiteral(
                             " was assigned to the run and only has a capacity for this special need "
                             "of:") +
                         num(capacity) + QStringLiteral("."));
            }
        }
    }
    return report;
}

CheckReport checkConflictingTimes(const std::vector<CheckStop>& stops, const RunFacts&) {
    CheckReport report{RunCheck::ConflictingTime, {}};
    const CheckStop* previous = nullptr;  // the first row of the last stop visited
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CheckStop& stop = stops[i];
        if (isDirectional(stop)) {
            continue;
        }
        // Skipping before `previous` is updated keeps it on the first row of a repeated stop,
        // whose load time then counts for the next stop, as in stepsBetween. IDs of 0 or less are
        // never taken as repeats.
        if (previous && stop.intStopId > 0 && stop.intStopId == previous->intStopId) {
            continue;  // the same stop again, reached at once
        }
        if (previous && previous->arrival && stop.arrival) {
            // An arrival of 28800 with 2.5 load minutes gives 28950: a next arrival of 28949 is
            // warned, 28950 is not. Drive time plays no part.
            const long long ready = *previous->arrival + minutesToSeconds(previous->loadMinutes);
            if (*stop.arrival < ready) {
                warn(report, i,
                     stopPrefix(stop) +
                         QStringLiteral(
                             " has an arrival time that is earlier than the arrival time of the stop before "
                             "it plus its load time.  The stop's arrival time is: ") +
                         timeOfDayText(*stop.arrival) +
                         QStringLiteral(".  The previous stop's arrival time plus its load time is: ") +
                         timeOfDayText(static_cast<int>(ready % secondsPerDay)) + QStringLiteral("."));
            }
        }
        // A stop without an arrival becomes `previous` too, so the stop after it is not compared
        // with anything earlier.
        previous = &stop;
    }
    return report;
}

CheckReport runCheck(RunCheck check, const std::vector<CheckStop>& stops, const RunFacts& facts) {
    switch (check) {
        case RunCheck::Passengers:
            return checkPassengers(stops, facts);
        case RunCheck::RightSide:
            return checkRightSide(stops, facts);
        case RunCheck::EarlyBell:
            return checkEarlyBell(stops, facts);
        case RunCheck::LateBell:
            return checkLateBell(stops, facts);
        case RunCheck::RideTime:
            return checkRideTime(stops, facts);
        case RunCheck::SpecialNeeds:
            return checkSpecialNeeds(stops, facts);
        case RunCheck::ConflictingTime:
            break;
    }
    return checkConflictingTimes(stops, facts);
}

std::vector<CheckReport> runChecks(const std::vector<RunCheck>& checks, const std::vector<CheckStop>& stops,
                                   const RunFacts& facts) {
    std::vector<CheckReport> reports;
    reports.reserve(checks.size());
    for (RunCheck check : checks) {
        // Reports match `checks` one for one and in order; a check that found nothing still gives
        // its empty report.
        reports.push_back(runCheck(check, stops, facts));
    }
    return reports;
}

double firstWarnedRideTime(const CheckReport& rideTime, const std::vector<CheckStop>& stops) {
    if (rideTime.warnings.empty()) {
        return 0.0;
    }
    // Takes the first warned stop in run order, not the longest ride. at() throws
    // std::out_of_range if `stops` is shorter than the vector the report was built from.
    return stops.at(rideTime.warnings.front().stop).cumTime;
}

int totalStudents(const std::vector<CheckStop>& stops) {
    int total = 0;
    for (const CheckStop& stop : stops) {
        // Counts the same rows as checkPassengers, so the result agrees with the total that check
        // reaches at the last regular stop.
        if (isRegular(stop)) {
            total += stop.numStudents;
        }
    }
    return total;
}

}  // namespace zv::runs
