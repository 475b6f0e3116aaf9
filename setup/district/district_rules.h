#pragma once
// The district window's rules: how stored values show in its boxes and how the boxes are written
// back. No widget and no SQL.

#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace zv::setup {

// The geocoder's starting scores, shown for a Null score: spelling, minimum match, minimum candidate.
inline constexpr int DefaultSpellWeight = 80;
inline constexpr int DefaultMinMatchScore = 60;
inline constexpr int DefaultMinCandidateScore = 30;
inline const QTime DefaultEarlyLimit{5, 0, 0};

// A number column in its box: the stored number, 0 for Null or text without one.
QString numberForBox(const QVariant& stored);
// What a number box stores: its leading number, 0 when it has none ("5 min" stores 5).
QVariant numberFromBox(const QString& typed, bool whole);
// A score box on leaving it: a number above 100 becomes 100, below 0 becomes 0; anything else stays.
QString clampScore(const QString& typed);
// The refresh rate must be at least one second: the run windows poll at that pace.
bool refreshRateAccepted(const QString& typed);
// The stored early limit as a time of day; Null, empty or unreadable is 5:00:00 AM.
QTime earlyLimitFromStored(const QVariant& stored);

}  // namespace zv::setup
