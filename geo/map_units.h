#pragma once
// Points in map units, and the scale that turns map units into feet. Every distance that a caller
// sees is in feet, whatever the units of the street file.

#include <optional>
#include <string_view>

namespace zv::geo {

struct Point {
    double x = 0;
    double y = 0;
};

enum class MapUnits { Feet, Metres, Degrees };

// The linear unit named by the text of a `.prj` file (PROJCS ... UNIT["Foot_US"...]); degrees for a
// GEOGCS alone. Empty when the text names none.
std::optional<MapUnits> mapUnitsFromProjection(std::string_view prj_text);

// A setting's word for the units: "feet", "metres"/"meters", "degrees" (any case). Empty otherwise.
std::optional<MapUnits> mapUnitsFromName(std::string_view name);

// Feet per map unit along x and along y. For degrees the scale holds near `latitude` (the centre of
// the street file), which is close enough over a district.
struct FeetScale {
    double x = 1;
    double y = 1;
};
FeetScale feetScaleOfMapUnits(MapUnits units, double latitude = 0);

double distanceInFeet(const FeetScale& scale, Point a, Point b);

}  // namespace zv::geo
