#pragma once
// A time of day as whole seconds since midnight: what arrival, bell and run times are.
// It never carries a date, so comparisons with a bell time stay plain.

#include <QString>
#include <QTime>

namespace zv::runs {

constexpr int secondsPerDay = 24 * 60 * 60;

// Folds any count of seconds into one day: -60 is 11:59:00 PM.
constexpr int wrapDay(long long seconds) {
    const long long r = seconds % secondsPerDay;
    return static_cast<int>(r < 0 ? r + secondsPerDay : r);
}

inline int secondsOfDay(const QTime& time) {
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}
inline QTime timeOfDay(int seconds) {
    return QTime(0, 0).addSecs(wrapDay(seconds));
}

// "7:05:00 AM".
QString timeOfDayText(int seconds);

// Whole seconds of a count of minutes, halves to the even neighbour (2.5 s -> 2 s).
int minutesToSeconds(double minutes);

// The minutes from one time of day to another, rounded to the nearest whole minute with halves to the even
// one; negative when the second is earlier.
int diffMinutes(int fromSeconds, int toSeconds);

}  // namespace zv::runs
