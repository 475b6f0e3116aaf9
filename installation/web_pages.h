#pragma once
// The public look-up's two page templates and its geocoding rules file, as an installation
// provides them in its program folder.

#include <QByteArray>

namespace zv::install {

inline constexpr const char* EntryPageTemplate = "DetermineElig2.htm";
inline constexpr const char* ResultPageTemplate = "EligResults1.htm";
// The look-up's geocoding folder holds this file; the geocoder is ready only when it is there.
inline constexpr const char* GeocodingRulesFile = "us_addr.stn";
inline constexpr const char* GeocodingFolder = "geocoding/";

QByteArray entryPageTemplate();
QByteArray resultPageTemplate();
QByteArray geocodingRules();

}  // namespace zv::install
