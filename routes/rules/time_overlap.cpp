/*
 * Decides whether runs of a route collide in time and words a warning for each colliding pair.
 * intervalOf turns listed texts into seconds of the day, timeOverlap compares two such intervals
 * piece by piece, and routeConflicts applies it to the list. Nothing here touches the database.
 */
#include "routes/rules/time_overlap.h"

#include <array>

#include "platform/system/texts.h"

namespace zv::routes {

namespace {

constexpr int Midnight = 24 * 60 * 60;

struct Piece {
    int start, end;
};

// One piece, or two when the interval passes midnight.
int pieces(int start, int end, std::array<Piece, 2>& out) {
    // 23:00 to 01:00 is 82800 to 3600 and becomes 82800 to 86400 and 0 to 3600. An end of exactly
    // midnight is 0, so its second piece is 0 to 0 and still meets a run starting at midnight.
    // Equal ends stay one piece, an instant.
    if (start > end) {
        out[0] = {start, Midnight};
        out[1] = {0, end};
        return 2;
    }
    out[0] = {start, end};
    return 1;
}

// Fills an empty end from its partner; false when both are empty.
bool complete(RunInterval& i) {
    // When both are empty the two copies change nothing, so testing the start alone is enough at
    // the end.
    if (!i.start) {
        i.start = i.end;
    }
    if (!i.end) {
        i.end = i.start;
    }
    return i.start.has_value();
}

}  // namespace

bool timeOverlap(RunInterval first, RunInterval second) {
    // Must come before the pieces are built, which read both ends without a check. The intervals
    // are passed by value, so the caller's stay as they were.
    if (!complete(first) || !complete(second)) {
        return false;
    }
    std::array<Piece, 2> a{}, b{};
    const int na = pieces(*first.start, *first.end, a);
    const int nb = pieces(*second.start, *second.end, b);
    for (int i = 0; i < na; ++i) {
        for (int j = 0; j < nb; ++j) {
            // Both comparisons include equality: 8:00 to 9:00 and 9:00 to 10:00 meet, as 32400 >=
            // 32400.
            if (a[i].start <= b[j].end && a[i].end >= b[j].start) {
                return true;
            }
        }
    }
    return false;
}

RunInterval intervalOf(const QString& startText, const QString& endText) {
    auto seconds = [](const QString& text) -> std::optional<int> {
        if (const auto t = text::parseTime(text.trimmed())) {
            // The division drops fractions of a second; 7:30:00 AM gives 27000.
            return t->msecsSinceStartOfDay() / 1000;
        }
        return std::nullopt;
    };
    return {seconds(startText), seconds(endText)};
}

std::vector<RouteConflict> routeConflicts(const std::vector<ListedRun>& runs) {
    std::vector<RouteConflict> found;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Starting at i + 1 keeps a run from meeting itself and a pair from being found twice.
        // Three runs that all overlap give three conflicts.
        for (std::size_t j = i + 1; j < runs.size(); ++j) {
            if (!timeOverlap(runs[i].interval, runs[j].interval)) {
                continue;
            }
            const ListedRun& a = runs[i];
            const ListedRun& b = runs[j];
            found.push_back({a.runId.trimmed(), b.runId.trimmed(),
                             QStringLiteral("Run: ") + a.runId.trimmed() +
                                 QStringLiteral(" with a start time of: ") + a.startText.trimmed() +
                                 QStringLiteral(" and an end Time of: ") + a.endText.trimmed() +
                                 QStringLiteral(" has a time conflict with run: ") + b.runId.trimmed() +
                                 QStringLiteral(" with a start time of: ") + b.startText.trimmed() +
                                 QStringLiteral(" and an end time of: ") + b.endText.trimmed()});
        }
    }
    return found;
}

QString conflictMessageText() {
    return QStringLiteral(
        "Warning, time conflicts between two or more runs have been found.  Please refer to the Warnings "
        "Section of this screen for a detailed explanation.");
}

QString conflictMessageTitle() {
    return QStringLiteral("Time Conflicts Between Run in Routes");
}

}  // namespace zv::routes
