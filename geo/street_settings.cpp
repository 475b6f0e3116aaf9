// The street file's field names and settings, from route.ini.

#include "geo/geocoder.h"
#include "geo/street_network.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"

#include <cmath>

namespace zv::geo {

namespace {

// Map units beside the street: far more than any district's setting, far less than the world.
constexpr double MaxOffset = 10000;

// The fallback applies only when the key yields no value. One that is blank after trimming comes
// back empty, which lets route.ini switch off a field that has a default name.
std::string setting(const sys::IniFile& ini, const char* key, const std::string& fallback) {
    const auto value = ini.value("WebMapVals", key);
    if (!value)
        return fallback;
    return value->trimmed().toStdString();
}

}  // namespace

// Each name falls back to the default that StreetFields already holds, so those defaults are
// changed in the struct.
StreetFields streetFieldsFromSettings(const sys::IniFile& ini) {
    StreetFields fields;
    fields.from_left = setting(ini, "FromLeft", fields.from_left);
    fields.to_left = setting(ini, "ToLeft", fields.to_left);
    fields.from_right = setting(ini, "FromRight", fields.from_right);
    fields.to_right = setting(ini, "ToRight", fields.to_right);
    fields.left_zone = setting(ini, "LeftZone", fields.left_zone);
    fields.right_zone = setting(ini, "RightZone", fields.right_zone);
    fields.street_name = setting(ini, "StreetName", fields.street_name);
    fields.pre_dir = setting(ini, "PreDir", fields.pre_dir);
    fields.street_type = setting(ini, "StreetType", fields.street_type);
    fields.suf_dir = setting(ini, "SufDir", fields.suf_dir);
    fields.speed = setting(ini, "Speed", "");
    fields.one_way = setting(ini, "OneWay", "");
    // The fallback of 25 repeats the default in StreetFields; the two must be changed together.
    fields.default_speed_mph = ini.number("WebMapVals", "DefaultSpeed", 25, 1, 200);
    fields.units = mapUnitsFromName(setting(ini, "MapUnits", ""));
    fields.parcel_file = setting(ini, "ParcelFilename", "");
    fields.parcel_address = setting(ini, "ParcelAddressField", "");
    return fields;
}

// Fills the geocoder's settings, with the defaults of GeocodeSettings as fallbacks. The casts drop
// any fraction, so a MinScore of 87.9 becomes 87.
GeocodeSettings geocodeSettingsFromSettings(const sys::IniFile& ini) {
    GeocodeSettings settings;
    settings.min_match_score =
        static_cast<int>(ini.number("WebMapVals", "MinScore", settings.min_match_score, 0, 100));
    settings.spelling_sensitivity =
        static_cast<int>(ini.number("WebMapVals", "Spelling", settings.spelling_sensitivity, 0, 100));
    // Unlike the other settings here, the offset may be negative.
    settings.offset = ini.number("WebMapVals", "Offset", settings.offset, -MaxOffset, MaxOffset);
    settings.squeeze = ini.number("WebMapVals", "Squeeze", settings.squeeze, 0, 100);
    return settings;
}

// StreetFilename is given without its extension: "Streets" becomes "Streets.shp". Separators are
// normalised after joining, so those in both settings are covered. Nothing here checks that the
// file exists.
std::string streetFilePathFromSettings(const sys::IniFile& ini) {
    const QString folder = ini.valueOr("WebAppPaths", "MapDatapath", "").trimmed();
    const QString name = ini.valueOr("WebMapVals", "StreetFilename", "").trimmed();
    return sys::normalizeSeparators(sys::joinPath(folder, name + ".shp")).toStdString();
}

}  // namespace zv::geo
