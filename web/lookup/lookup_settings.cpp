/*
 * Reads the look-up's settings from route.ini and appends lines to its log. SetPaths fills the
 * state's settings in order and stops at the first group that fails, leaving the reason in
 * LookupErrorText, where the text NA stands for no error; that text has to be NA beforehand.
 * INIGetSettingString reports through the same text, so its callers test it after reading.
 * AppendToTextFile works apart from this: it takes a path and a size limit, and one lock keeps the
 * threads' lines and the change to a new file in order.
 */
#include "web/lookup/lookup_settings.h"

#include "web/text.h"

#include "platform/system/config_folder.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/seams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

namespace zv::web {

namespace {

// Follows a procedure's name directly, hence the space in front and the two behind.
constexpr const char* NetlookupModule = " of Module: mdlNetlookup.  ";

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    // Only spaces and tabs are cut, and a text of nothing else gives an empty one. For "  5 " both
    // ends are found at 2, so one character from there is kept.
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

// The slash at the end is also what makes FileExists look for a folder and not for a file. An
// empty name becomes "/".
std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// One of the three folders of steps 2 to 4: read, given its separator, and found.
bool readFolder(LookupState& state, const std::string& ini, const char* section, const char* key,
                const char* what, std::string& field) {
    field = INIGetSettingString(state, section, key, ini);
    // INIGetSettingString writes this text only when it fails, so an error left from before would
    // count as this key's own.
    if (!isNA(state.LookupErrorText))
        return false;
    field = withSeparator(sys::normalizeSeparators(QString::fromStdString(field)).toStdString());
    if (!FileExists(field)) {
        state.LookupErrorText = joined(
            {"Error in Procedure: SetPaths", NetlookupModule, "Unable to locate ", what, ", ", field, "."});
        return false;
    }
    return true;
}

std::mutex& logLock() {
    // Made at the first use, which the language keeps to one thread.
    static std::mutex lock;
    return lock;
}

}  // namespace

bool isNA(const std::string& text) {
    return upper(text) == "NA";
}

// An empty value counts as a missing one: both take the default, and without a default both are an
// error. The value is returned either way, so callers have to look at LookupErrorText.
std::string INIGetSettingString(LookupState& state, const std::string& section, const std::string& key,
                                const std::string& iniFile, const std::string& defaultValue) {
    std::string value;
    try {
        const sys::IniFile ini = sys::IniFile::load(QString::fromStdString(iniFile));
        const auto found = ini.value(QString::fromStdString(section), QString::fromStdString(key));
        value = found ? found->toStdString() : std::string();
        if (value.empty())
            value = defaultValue;
    } catch (...) {
        // A failure while reading drops the default too, so it ends in the error below.
        value.clear();
    }
    if (value.size() > 255)
        value.resize(255);
    if (value.empty())
        state.LookupErrorText = joined(
            {"Error in Procedure: INIGetSettingString", NetlookupModule, "Error reading ", iniFile, ", ",
             section, " - ", key,
             ".  Please make sure the appropriate user has permissions to read this file and that the "
             "lastest "
             "version of the ini file is in the correct path.  Contact the transportation webmaster."});
    return value;
}

std::string WindowsDirectory(LookupState&) {
    std::string folder = sys::configFolder().toStdString();
    // The last slash is kept when it is all there is, so the root folder does not become an empty
    // name.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return TrimNulls(folder);
}

std::string TrimNulls(const std::string& text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

bool FileExists(const std::string& path) {
    if (path.empty())
        return false;
    try {
        const QString resolved = sys::resolveCaseBlind(QString::fromStdString(path));
        // A path that ends in a separator is taken as a folder, which has to hold at least one
        // file: a folder with nothing but other folders in it counts as not found. A hidden file
        // does not count either, here or below.
        if (path.back() == '/' || path.back() == '\\') {
            const QDir folder(resolved);
            return folder.exists() && !folder.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
        }
        const QFileInfo file(resolved);
        return file.isFile() && !file.isHidden();
    } catch (...) {
        return false;
    }
}

namespace {

// WebLOGMaxMB as a whole number of megabytes from 1 to MaxLogMegabytes; none for any other text.
std::optional<unsigned> logMegabytesOf(const std::string& setting) {
    const std::string text = trimmed(setting);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to reach the end of the text and lie in range: "5" passes, while "5MB", "0",
    // "-1" and an empty text give none. A number too large for unsigned is reported by from_chars
    // as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > MaxLogMegabytes)
        return std::nullopt;
    return value;
}

}  // namespace

void SetPaths(LookupState& state) {
    LookupSettings& s = state.settings;
    try {
        // The same file is used for every setting below.
        const std::string ini = trimmed(WindowsDirectory(state)) + "/route.ini";
        if (!readFolder(state, ini, "AppPaths", "datapath", "strDataPath", s.DataPath))
            return;
        if (!readFolder(state, ini, "WebAppPaths", "ESRIGeocodingpath", "strESRIGeoPath", s.ESRIGeoPath))
            return;
        if (!readFolder(state, ini, "WebAppPaths", "MapDatapath", "strMapDataPath", s.MapDataPath))
            return;
        s.WebLOG = INIGetSettingString(state, "WebAppPaths", "WebLOG", ini);
        if (!isNA(state.LookupErrorText))
            return;
        // For any other value the log's path and size are not read and keep what they held.
        if (upper(s.WebLOG) == "ON") {
            s.WebLOGPath = trimmed(INIGetSettingString(state, "WebAppPaths", "WebLOGPath", ini));
            if (!isNA(state.LookupErrorText))
                return;
            s.WebLOGPath = withSeparator(s.WebLOGPath);
            // Optional: the size in megabytes past which the log begins anew.
            const auto limit = sys::IniFile::load(QString::fromStdString(ini))
                                   .value(QStringLiteral("WebAppPaths"), QStringLiteral("WebLOGMaxMB"));
            s.WebLOGMaxMB = limit ? trimmed(limit->left(255).toStdString()) : std::string();
            if (!s.WebLOGMaxMB.empty() && !logMegabytesOf(s.WebLOGMaxMB)) {
                state.LookupErrorText = joined(
                    {"Error in Procedure: SetPaths", NetlookupModule, "WebLOGMaxMB of [WebAppPaths] in ", ini,
                     " must be a whole number of megabytes from 1 to ", std::to_string(MaxLogMegabytes),
                     ", not ", s.WebLOGMaxMB, "."});
                return;
            }
        }
        s.StreetFilename = INIGetSettingString(state, "WebMapVals", "StreetFilename", ini);
        if (!isNA(state.LookupErrorText))
            return;
        // Needs MapDataPath, read above with its slash at the end: /maps/ and streets give
        // /maps/streets.shp.
        if (!FileExists(s.MapDataPath + s.StreetFilename + ".shp")) {
            state.LookupErrorText =
                joined({"Error in Procedure: SetPaths", NetlookupModule,
                        "Unable to locate strStreetFilename, ", s.MapDataPath, s.StreetFilename, "."});
            return;
        }
        // All eight are read before the test below. Each failure overwrites the text of the one
        // before, so with FromLeft and UseZip both missing, the message names UseZip.
        for (auto [key, field] : {std::pair{"FromLeft", &s.FromLeft},
                                  {"FromRight", &s.FromRight},
                                  {"ToLeft", &s.ToLeft},
                                  {"ToRight", &s.ToRight},
                                  {"LeftZone", &s.LeftZone},
                                  {"RightZone", &s.RightZone},
                                  {"PreType", &s.PreType},
                                  {"UseZip", &s.UseZip}})
            *field = INIGetSettingString(state, "WebMapVals", key, ini);
        if (!isNA(state.LookupErrorText))
            return;
        // The street-name fields: the installation names them (an empty name is no such field);
        // without a key, the usual names.
        const sys::IniFile file = sys::IniFile::load(QString::fromStdString(ini));
        // Read from the file directly, because INIGetSettingString would turn an empty name into
        // an error, while here it is a valid choice. Only a key that is absent takes the fallback.
        for (auto [key, field, fallback] : {std::tuple{"StreetName", &s.StreetName, "Name"},
                                            {"PreDir", &s.PreDir, "Prefix"},
                                            {"StreetType", &s.StreetType, "Type"},
                                            {"SufDir", &s.SufDir, "Suffix"}}) {
            const auto value = file.value(QStringLiteral("WebMapVals"), QString::fromLatin1(key));
            *field = value ? value->trimmed().left(255).toStdString() : std::string(fallback);
        }
        // These may be left out. A missing or empty key takes its fallback here.
        for (auto [key, field, fallback] : {std::tuple{"MinScore", &s.MinScore, "60"},
                                            {"Spelling", &s.Spelling, "80"},
                                            {"Offset", &s.Offset, "0"},
                                            {"Squeeze", &s.Squeeze, "0"},
                                            {"ShowStopDescAddrBoth", &s.ShowStopDescAddrBoth, "0"}}) {
            *field = INIGetSettingString(state, "WebMapVals", key, ini);
            if (!isNA(state.LookupErrorText)) {
                *field = fallback;
                // The text was NA before this loop, so only this key's error is wiped. Left
                // standing, it would make each later key take its fallback too and SetPaths end as
                // failed.
                state.LookupErrorText = "NA";
            }
        }
    } catch (const std::exception& e) {
        state.LookupErrorText =
            joined({"Error in Procedure: SetPaths", NetlookupModule, "Error: 5 - ", withFullStop(e.what())});
    }
}

std::string generalDateTime() {
    // The AP makes the hour run to 12: 14:05:09 is written as 2:05:09 PM.
    return sys::now().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")).toStdString();
}

std::uintmax_t logLimitBytes(const std::string& megabytes) {
    // 5 gives 5 * 1048576 = 5242880 bytes. The number is widened before the shift, as 4096
    // megabytes would already overflow 32 bits. Empty or unusable text gives DefaultLogMegabytes.
    return std::uintmax_t{logMegabytesOf(megabytes).value_or(DefaultLogMegabytes)} << 20;
}

bool AppendToTextFile(LookupState&, const std::string& path, const std::string& text,
                      const std::string& maxMegabytes) {
    std::string line = generalDateTime() + "  " + text;
    // Line breaks and other control characters become spaces, so one call makes one line. The
    // line's own end is added after this loop for that reason.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    line += '\n';
    // Held to the end of the function: the size test, the renaming and the write belong together,
    // and reported below is shared as well. It orders the threads of this process only.
    std::lock_guard lock(logLock());
    const std::string file = sys::resolveCaseBlind(QString::fromStdString(path)).toStdString();
    // Never waiting in the open: a pipe in the log's place would hold this worker, and with it the
    // lock that every other worker's log line waits for. Only a plain file is written to.
    const auto open = [&] {
        return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                      0600);
    };
    int fd = open();
    bool ok = fd >= 0;
    int error = ok ? 0 : errno;
    struct stat info {};
    // Looking at the opened descriptor, not at the path, makes sure that the file tested is the
    // file written. The descriptor stays open here and is closed further down.
    if (ok && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ok = false;
        error = ENXIO;
    }
    // Past its size the log is kept as weblog.1.txt (the one before goes) and a new one begins.
    if (ok && info.st_size > 0 &&
        static_cast<std::uintmax_t>(info.st_size) + line.size() > logLimitBytes(maxMegabytes)) {
        const std::size_t dot = file.rfind('.');
        const std::size_t slash = file.rfind('/');
        // A dot counts only in the file's own name: /logs.d/weblog becomes /logs.d/weblog.1, since
        // its dot stands before the last slash.
        const std::string kept = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                     ? file + ".1"
                                     : file.substr(0, dot) + ".1" + file.substr(dot);
        ::close(fd);
        if (::rename(file.c_str(), kept.c_str()) != 0) {
            ok = false;
            error = errno;
            // The descriptor is closed already. Without this, the close below would hit its number
            // again, which another thread may have been given meanwhile.
            fd = -1;
        } else {
            fd = open();
            ok = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
            // Set even when the new file is fine, but read only when ok is false.
            error = fd < 0 ? errno : ENXIO;
        }
    }
    if (ok) {
        const ssize_t written = ::write(fd, line.data(), line.size());
        if (written != static_cast<ssize_t>(line.size())) {
            ok = false;
            error = errno;
        }
    }
    // Closes on the failing paths too. The error of the close is taken only when nothing failed
    // before, so the first cause is the one reported.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The visitor can do nothing about the server's log, and the look-up goes on without its line:
    // the server's own output says so, once until the log can be written again.
    static bool reported = false;
    if (!ok && !reported)
        std::fprintf(stderr, "Netlookup cannot write its log %s: %s\n", file.c_str(), std::strerror(error));
    // A line written with success clears this, so the next failure is reported again.
    reported = !ok;
    return ok;
}

}  // namespace zv::web
