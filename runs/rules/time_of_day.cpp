/*
 * Turns seconds into display text and converts between minutes and seconds, leaving format and
 * rounding to the zv::text helpers.
 */
#include "runs/rules/time_of_day.h"

#include "platform/system/texts.h"

namespace zv::runs {

QString timeOfDayText(int seconds) {
    return zv::text::timeText(timeOfDay(seconds));
}

int minutesToSeconds(double minutes) {
    return static_cast<int>(zv::text::roundHalfEvenToInt(minutes * 60.0));
}

int diffMinutes(int fromSeconds, int toSeconds) {
    return static_cast<int>(zv::text::roundHalfEvenToInt((toSeconds - fromSeconds) / 60.0));
}

}  // namespace zv::runs
