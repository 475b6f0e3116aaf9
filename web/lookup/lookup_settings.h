#pragma once
// The look-up's settings, error text and log: what one request of the public look-up carries from
// step to step. Nothing here shows a message or throws: a failure is written into LookupErrorText
// ("NA" means none), which the callers test.

#include <cstdint>
#include <string>

namespace zv::web {

struct LookupSettings {
    std::string WebLOG, WebLOGPath, DataPath, ESRIGeoPath, MapDataPath, StreetFilename;
    std::string FromLeft, FromRight, ToLeft, ToRight, LeftZone, RightZone, PreType, UseZip;
    std::string StreetName, PreDir, StreetType, SufDir;
    std::string MinScore, Spelling, Offset, Squeeze, ShowStopDescAddrBoth;
    std::string LogFile;
    std::string WebLOGMaxMB;  // [WebAppPaths] WebLOGMaxMB: the log's size in megabytes; empty for 10
};

// One request's state; each request makes its own, so nothing passes from one to the next.
struct LookupState {
    std::string LookupErrorText = "NA";
    LookupSettings settings;
};

bool isNA(const std::string& text);  // "NA" in any case

// [section] key of a settings file, at most 255 characters. Missing or empty (with an empty
// default): "" and the "Error reading ..." message in LookupErrorText.
std::string INIGetSettingString(LookupState& state, const std::string& section, const std::string& key,
                                const std::string& iniFile, const std::string& defaultValue = {});
// The folder of route.ini, without a trailing separator.
std::string WindowsDirectory(LookupState& state);
std::string TrimNulls(const std::string& text);
// Whether the path names an ordinary file; a path ending in a separator names a folder that holds
// at least one. False for an empty path or on any failure.
bool FileExists(const std::string& path);
// Fills the settings from route.ini, checking the folders and the street file.
void SetPaths(LookupState& state);

// Appends "<date and time>  <text>" to the log, one writer at a time. Control characters of the
// text become blanks, so a typed value cannot forge a line; a new log is readable by its owner
// only. A log that would grow past `maxMegabytes` (empty or out of range: 10) is first kept beside
// it with ".1" before its extension, replacing the one kept before, and a new one begins. False
// when the line cannot be written; the look-up goes on all the same, and LookupErrorText stays.
bool AppendToTextFile(LookupState& state, const std::string& path, const std::string& text,
                      const std::string& maxMegabytes);
inline constexpr unsigned DefaultLogMegabytes = 10;
inline constexpr unsigned MaxLogMegabytes = 4096;
// The limit in bytes of a WebLOGMaxMB value.
std::uintmax_t logLimitBytes(const std::string& megabytes);

// The date and time as a log line starts: "12/29/2026 7:05:09 AM".
std::string generalDateTime();

}  // namespace zv::web
