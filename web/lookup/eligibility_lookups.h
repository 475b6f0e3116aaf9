#pragma once
// What the look-up reads of the routing file: the district's texts and active grades for the entry
// page, and for a request the grade's boundary files, the school, the stop-search settings and
// the default trip types. Each opens the file for queries only (see routing_file.h), reads, and closes it
// on every path; a failure is only written into LookupErrorText.

#include "web/lookup/lookup_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace zv::web {

// What the look-ups found for one request.
struct LookupResults {
    std::string boundaryFile, walkZoneFile, agetier;     // GetAgetier
    std::string schoolName, schoolAddress, schoolPhone;  // SetSchoolInfo
    bool schoolInStopAssign = false;                     // SetStopInfo
    std::string searchDistance;                          // SetStopInfo
    std::vector<std::string> ridekinds;                  // SetRidekinds, without a limit
};

// The district row's texts, each trimmed, Null as "".
struct DistrictTexts {
    std::string name, address, city, state, zip, phone, webTitle;
    std::string link1, link2, linkUrl1, linkUrl2, comment1, comment2;
    std::string showStops;  // "True" or "False"; Null is "False"
};

// The first district row; nullopt with the error in LookupErrorText when there is none or the
// file cannot be read (`procedure` names the caller in the message).
std::optional<DistrictTexts> readDistrictTexts(LookupState& state, const char* procedure);
// The active grades in the file's order, as stored.
std::optional<std::vector<std::string>> readActiveGrades(LookupState& state, const char* procedure);

// `log` writes one step text of the look-up's own when the log is on.
void GetAgetier(LookupState& state, LookupResults& results, const std::string& sessionId,
                const std::string& grade);
void SetSchoolInfo(LookupState& state, LookupResults& results, const std::string& sessionId,
                   const std::string& school);
void SetStopInfo(LookupState& state, LookupResults& results, const std::string& sessionId);
// The number of trip types listed.
int SetRidekinds(LookupState& state, LookupResults& results, const std::string& school,
                 const std::string& agetier);

// The file name of a stored path: the text after its last "\" or "/".
std::string bareFileName(const std::string& stored);

}  // namespace zv::web
