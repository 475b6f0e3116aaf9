// The street file's field names and settings, from route.ini.

#include "geo/street_network.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"

#include <cmath>

namespace zv::geo {

namespace {

std::string setting(const sys::IniFile& ini, const char* key, const std::string& fallback) {
    const auto value = ini.value("WebMapVals", key);
    if (!value)
        return fallback;
    return value->trimmed().toStdString();
}

}  // namespace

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
    fields.default_speed_mph = std::atof(setting(ini, "DefaultSpeed", "25").c_str());
    if (!(fields.default_speed_mph > 0))
        fields.default_speed_mph = 25;
    fields.units = mapUnitsFromName(setting(ini, "MapUnits", ""));
    fields.offset = std::atof(setting(ini, "Offset", "0").c_str());
    if (!std::isfinite(fields.offset))
        fields.offset = 0;
    fields.parcel_file = setting(ini, "ParcelFilename", "");
    fields.parcel_address = setting(ini, "ParcelAddressField", "");
    return fields;
}

std::string streetFilePathFromSettings(const sys::IniFile& ini) {
    const QString folder = ini.valueOr("WebAppPaths", "MapDatapath", "").trimmed();
    const QString name = ini.valueOr("WebMapVals", "StreetFilename", "").trimmed();
    return sys::normalizeSeparators(sys::joinPath(folder, name + ".shp")).toStdString();
}

}  // namespace zv::geo
