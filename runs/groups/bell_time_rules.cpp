/*
 * Works out a bell change by pure calculation, from the ordered selection to each run's new start
 * and end. buildBellGroups makes the rows, and planBellChange reads all typed entries and yields
 * either a plan or a message, with no partial plan. For each run of the plan, bellAnchor fixes one
 * end from the new bell and bellRunResult joins it with the calculated other end. Times are whole
 * seconds since midnight, and an empty optional means that there is no time, which is not the same
 * as midnight.
 */
#include "runs/groups/bell_time_rules.h"

#include <cmath>

#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

namespace {

constexpr double MinutesPerDay = 24 * 60;

// An empty school and one of spaces both become a single blank, so they compare equal and share a
// group.
QString blankWhenNone(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

QString bellTextOf(const std::optional<int>& bell) {
    return bell ? timeOfDayText(*bell) : QStringLiteral(" ");
}

}  // namespace

// A run is compared with the last group only, so the input must already be ordered: 8:00, 8:00,
// 8:15 gives two groups, but 8:00, 8:15, 8:00 would give three. School case is ignored, and the
// group keeps the spelling of its first run.
std::vector<BellGroup> buildBellGroups(const std::vector<BellSelectionRun>& selection) {
    std::vector<BellGroup> groups;
    for (const BellSelectionRun& run : selection) {
        const QString school = blankWhenNone(run.school.trimmed());
        const QString bellText = bellTextOf(run.bellTime);
        // The empty test must stay first, because back() on an empty vector is undefined.
        if (groups.empty() || groups.back().school.compare(school, Qt::CaseInsensitive) != 0 ||
            groups.back().bellText != bellText) {
            groups.push_back({school, bellText, run.bellTime, {}});
        }
        groups.back().runs << run.run;
    }
    return groups;
}

// A minus sign is read, so "-10" subtracts ten minutes, while "7.5" counts as 0.
int minutesToAdd(const QString& text) {
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    return ok ? minutes : 0;
}

std::optional<QString> shiftedBellText(const BellGroup& group, int minutes) {
    if (!group.bellTime) {
        return std::nullopt;
    }
    // The 60LL makes the sum long long, so a large number of minutes does not overflow int before
    // wrapDay. A bell at 8:00 is 28800; with -10 minutes it becomes 28200, which is 7:50.
    return timeOfDayText(wrapDay(static_cast<long long>(*group.bellTime) + minutes * 60LL));
}

BellPlanResult planBellChange(const std::vector<BellEntry>& entries, BellChangeChoices choices,
                              const QString& fixedMinutesText) {
    BellPlanResult result;
    // The fixed minutes are read only when they will be used, so unreadable text there does not
    // block a change that ignores it.
    if (choices.changeRunTimes && choices.method == BellSpanMethod::FixedMinutes) {
        bool ok = false;
        const double minutes = fixedMinutesText.trimmed().toDouble(&ok);
        // The conversion also takes "inf" and "nan"; minutes beyond a day keep no run near its bell.
        if (!ok || !std::isfinite(minutes)) {
            result.problem = QStringLiteral(
                                 "Oops, the Number of Fixed Minutes \"%1\" is not a number.  Please type the "
                                 "minutes between "
                                 "the bell and the run and try again.")
                                 .arg(fixedMinutesText.trimmed());
            return result;
        }
        // Exactly 1440 minutes, in either direction, is still accepted.
        if (std::abs(minutes) > MinutesPerDay) {
            result.problem =
                QStringLiteral(
                    "Oops, the Number of Fixed Minutes \"%1\" is more than a day.  Please type the "
                    "minutes between the bell and the run and try again.")
                    .arg(fixedMinutesText.trimmed());
            return result;
        }
        choices.fixedMinutes = minutes;
    }
    BellChangePlan plan;
    plan.choices = choices;
    // Blank rows are skipped, so plan.groups can be shorter than entries. Each planned group
    // therefore carries its row, which changeBellTimes uses to find the runs again.
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const BellEntry& entry = entries[static_cast<std::size_t>(row)];
        if (entry.newBellText.trimmed().isEmpty()) {
            continue;
        }
        const auto time = text::parseTime(entry.newBellText.trimmed());
        if (!time) {
            result.problem = QStringLiteral(
                                 "Oops, the New Bell Time \"%1\" of school %2 (current bell time %3) is not "
                                 "a time.  Please "
                                 "type a time such as 8:15 AM and try again.  No run was changed.")
                                 .arg(entry.newBellText.trimmed(), entry.school.trimmed(),
                                      entry.currentBellText.trimmed());
            // Returning here leaves result.plan empty even when earlier rows were read without
            // trouble.
            return result;
        }
        plan.groups.push_back({row, secondsOfDay(*time)});
    }
    result.plan = std::move(plan);
    return result;
}

// The chosen end decides the mode for both methods; the method decides only the time. With a new
// bell at 8:00 and 5 fixed minutes, a pick-up run is anchored at 7:55 and a drop-off run at 8:05,
// whatever its old times were.
BellAnchor bellAnchor(const BellRunTimes& run, int newBell, const BellChangeChoices& choices) {
    BellAnchor anchor;
    anchor.mode = choices.fromEnd ? TimeMode::End : TimeMode::Start;
    long long time = newBell;
    if (choices.method == BellSpanMethod::FixedMinutes) {
        const int k = minutesToSeconds(choices.fixedMinutes);
        time = run.pickup ? newBell - k : newBell + k;
    } else {
        if (!run.bellTime) {
            // No bell to keep a distance to: a span of one minute.
            time = run.pickup ? newBell + 60LL : newBell - 60LL;
        } else if (!choices.fromEnd) {
            // "Start Time": the start moves by the bell's shift, to the second.
            time =
                run.startTime ? *run.startTime + (static_cast<long long>(newBell) - *run.bellTime) : newBell;
        } else {
            // "End Time": the span between the end and the bell, in whole minutes.
            const int span = run.endTime ? (run.pickup ? diffMinutes(*run.bellTime, *run.endTime)
                                                       : diffMinutes(*run.endTime, *run.bellTime))
                                         : 0;
            // The operands of the span and the sign here swap together for a drop-off run, so the
            // end stays on its own side of the bell. A run without an end time has a span of 0 and
            // ends at the new bell.
            time = run.pickup ? newBell + span * 60LL : newBell - span * 60LL;
        }
    }
    // The time can lie outside the day here: a bell at 180 seconds less 300 is -120. It must pass
    // through wrapDay before it becomes the anchor.
    anchor.time = wrapDay(time);
    return anchor;
}

BellRunResult bellRunResult(const BellRunTimes& run, const BellAnchor& anchor,
                            const std::optional<StopTimes>& calculated) {
    // Starting from the old times is what keeps the other end when nothing was calculated for it.
    BellRunResult result{run.startTime, run.endTime};
    const std::optional<int> other =
        calculated ? std::optional<int>(calculated->otherEnd(anchor.mode)) : std::nullopt;
    if (anchor.mode == TimeMode::Start) {
        result.startTime = anchor.time;
        if (other) {
            result.endTime = *other;
        }
    } else {
        result.endTime = anchor.time;
        if (other) {
            result.startTime = *other;
        }
    }
    return result;
}

QString bellChangedText(int runs) {
    return QStringLiteral("Bell Times Changed.  %1 Runs changed.").arg(runs);
}

}  // namespace zv::runs
