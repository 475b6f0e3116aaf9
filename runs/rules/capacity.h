#pragma once
// The capacity of a run: its vehicle type's seats at the run's capacity level plus the run's own overfill.

#include <QString>
#include <optional>

namespace zv::runs {

// One FLEETKIND row's seats and overfills; an empty value reads 0.
struct VehicleType {
    std::optional<double> high, medium, low;
    std::optional<double> highOverfill, mediumOverfill, lowOverfill;
};

// Seats at a level: "High", "Medium", and a blank level means "Medium"; any other text is the low level.
// A vehicle type that is not on record has no seats.
double seatsAtLevel(const std::optional<VehicleType>& type, const QString& level);

// The overfill a run takes when its level is chosen: "High", "Medium", any other text the low one.
double overfillForLevel(const std::optional<VehicleType>& type, const QString& level);

// Seats plus the run's overfill, rounded to a whole number (halves to the even one).
int runCapacity(const std::optional<VehicleType>& type, const QString& level, double overfill);

// The vehicle type that the passenger and special-needs checks measure a run against: the type of the route's
// vehicle when the run is on a route whose vehicle names one, else the run's own.
QString checkedVehicleType(const QString& runType, const std::optional<QString>& routeVehicleType);

}  // namespace zv::runs
