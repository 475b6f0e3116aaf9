/*
 * Turns a vehicle type and a capacity level into seats, overfill and a run's whole capacity. Both
 * lookups read the level through levelOf but treat a blank one differently, and an absent type or
 * figure counts as 0.
 */
#include "runs/rules/capacity.h"

#include "platform/system/texts.h"

namespace zv::runs {

namespace {

enum class Level { High, Medium, Low };

// The comparison is case-sensitive after trimming: " High " is High, but "high" falls through to
// Low.
Level levelOf(const QString& text, bool blankIsMedium) {
    const QString level = text.trimmed();
    if (level == QLatin1String("High")) {
        return Level::High;
    }
    if (level == QLatin1String("Medium") || (blankIsMedium && level.isEmpty())) {
        return Level::Medium;
    }
    return Level::Low;
}

}  // namespace

double seatsAtLevel(const std::optional<VehicleType>& type, const QString& level) {
    if (!type) {
        return 0.0;
    }
    switch (levelOf(level, true)) {
        case Level::High:
            return type->high.value_or(0.0);
        case Level::Medium:
            return type->medium.value_or(0.0);
        case Level::Low:
            break;
    }
    return type->low.value_or(0.0);
}

double overfillForLevel(const std::optional<VehicleType>& type, const QString& level) {
    if (!type) {
        return 0.0;
    }
    // A blank level takes the low overfill here, although seatsAtLevel gives it the medium seats.
    switch (levelOf(level, false)) {
        case Level::High:
            return type->highOverfill.value_or(0.0);
        case Level::Medium:
            return type->mediumOverfill.value_or(0.0);
        case Level::Low:
            break;
    }
    return type->lowOverfill.value_or(0.0);
}

int runCapacity(const std::optional<VehicleType>& type, const QString& level, double overfill) {
    // Rounding comes after the sum: 47.5 seats plus 1 gives 48.5 and so 48, while 48.5 plus 1
    // gives 49.5 and so 50.
    return static_cast<int>(zv::text::roundHalfEvenToInt(seatsAtLevel(type, level) + overfill));
}

QString checkedVehicleType(const QString& runType, const std::optional<QString>& routeVehicleType) {
    if (routeVehicleType && !routeVehicleType->trimmed().isEmpty()) {
        return routeVehicleType->trimmed();
    }
    return runType.trimmed();
}

}  // namespace zv::runs
