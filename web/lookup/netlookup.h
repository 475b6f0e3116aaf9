#pragma once
// Netlookup: the public look-up's web class. One instance answers one request: the entry page
// (Input_ChkElig_Respond) reads the settings into the session, the district's texts into the
// application values and lists the active grades; the posted form
// (Input_ChkElig_DetermineEligibility) answers the school, the eligibility and the stops of an
// address and grade. Each writes the page (or a message) into the response text.

#include "web/lookup/eligibility_lookups.h"
#include "web/lookup/lookup_settings.h"
#include "web/lookup/sessions.h"

#include <map>
#include <string>
#include <vector>

namespace zv::web {

// What stays beside the program: the folder of the two templates.
struct LookupSite {
    std::string templateFolder;  // ends with "/"
};

// The posted form's fields, as received (valid UTF-8).
using FormFields = std::map<std::string, std::string>;

// What a request writes: the page (empty when none was written) and the message after it, already
// HTML-encoded (empty for none). `html()` puts them into one valid page.
struct LookupResponse {
    std::string page;
    std::string message;
    std::string html() const;
};

class Netlookup {
public:
    Netlookup(const LookupSite& site, Session& session, ApplicationValues& application);

    // The entry page, for a request that names no web item or names Input_ChkElig alone.
    LookupResponse Input_ChkElig_Respond();
    // The posted form of the entry page.
    LookupResponse Input_ChkElig_DetermineEligibility(const FormFields& form);

    // Tag handlers of the two templates.
    std::string Input_ChkElig_ProcessTag(const std::string& TagName, const std::string& TagContents) const;
    std::string EligResults_ProcessTag(const std::string& TagName, const std::string& TagContents) const;

    // The relative addresses of the pages, as the templates and the server know them.
    static constexpr const char* EntryPath = "/Input_ChkElig";
    static constexpr const char* PostPath = "/Input_ChkElig/DetermineEligibility";

private:
    std::string sessionId() const;
    void log(const std::string& text);
    void writeTemplate(const char* file, bool entry);
    LookupResponse finish(const char* procedure);
    void SetPathsFromSession();
    std::string districtTag(const std::string& name, const std::string& contents, bool& known) const;

    const LookupSite& m_site;
    Session& m_session;
    ApplicationValues& m_application;
    LookupState m_state;
    LookupResponse m_response;
    LookupResults m_results;

    std::vector<std::string> GradeList;
    int GradeCount = 0;
    std::string strAddress, strGrade, strSchoolName, strSchoolAddr, strSchoolPhone, strEligibility;
    std::vector<std::string> strPUStops, strDOStops;
};

}  // namespace zv::web
