/*
 * Turns a projection text or a setting's word into a map unit, and a map unit into the scale that
 * gives distances in feet. Both parsers search an upper-case copy and return an empty optional for
 * text they do not recognise, which leaves the fallback to the caller. feetScaleOfMapUnits then
 * gives feet per unit for each axis, and distanceInFeet applies that scale to the difference of
 * two points.
 */
#include "geo/map_units.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace zv::geo {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

}  // namespace

std::optional<MapUnits> mapUnitsFromProjection(std::string_view prj_text) {
    const std::string text = upper(prj_text);
    if (text.empty())
        return std::nullopt;
    // PROJCS is looked for first, because a projected text usually holds a GEOGCS as well and
    // would otherwise pass for degrees.
    const bool projected = text.find("PROJCS") != std::string::npos;
    if (!projected)
        return text.find("GEOGCS") != std::string::npos ? std::optional(MapUnits::Degrees) : std::nullopt;
    // The linear unit is the last UNIT of the PROJCS; the GEOGCS inside names degrees.
    const auto at = text.rfind("UNIT[");
    if (at == std::string::npos)
        return std::nullopt;
    // Forty characters are enough to hold the unit's name, and substr stops early when the text
    // ends sooner.
    const std::string unit = text.substr(at, 40);
    if (unit.find("FOOT") != std::string::npos || unit.find("FEET") != std::string::npos ||
        unit.find("FT") != std::string::npos)
        return MapUnits::Feet;
    if (unit.find("METER") != std::string::npos || unit.find("METRE") != std::string::npos)
        return MapUnits::Metres;
    return std::nullopt;
}

std::optional<MapUnits> mapUnitsFromName(std::string_view name) {
    std::string word = upper(name);
    // Blanks inside the word go as well as those around it, so " f t " is read as FT.
    word.erase(std::remove_if(word.begin(), word.end(), [](unsigned char c) { return std::isspace(c); }),
               word.end());
    if (word == "FEET" || word == "FOOT" || word == "FT")
        return MapUnits::Feet;
    if (word == "METRES" || word == "METERS" || word == "METRE" || word == "METER" || word == "M")
        return MapUnits::Metres;
    if (word == "DEGREES" || word == "DEGREE" || word == "DD")
        return MapUnits::Degrees;
    return std::nullopt;
}

FeetScale feetScaleOfMapUnits(MapUnits units, double latitude) {
    switch (units) {
        case MapUnits::Feet:
            return {1, 1};
        case MapUnits::Metres:
            return {1 / 0.3048, 1 / 0.3048};
        case MapUnits::Degrees: {
            // Mean earth radius 20,902,231 feet: one degree of latitude is about 364,813 feet.
            const double feet_per_degree = 20902231.0 * std::numbers::pi / 180;
            // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees x is
            // about 182,406 feet while y stays near 364,813.
            return {feet_per_degree * std::cos(latitude * std::numbers::pi / 180), feet_per_degree};
        }
    }
    return {};
}

double distanceInFeet(const FeetScale& scale, Point a, Point b) {
    return std::hypot((a.x - b.x) * scale.x, (a.y - b.y) * scale.y);
}

}  // namespace zv::geo
