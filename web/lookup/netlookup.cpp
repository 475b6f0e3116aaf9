/*
 * Answers the two requests of the public bus stop look-up. The entry request loads the settings
 * into the session and the district's texts into the application values, then fills the entry
 * template. The posted form reads those values back, so it depends on an entry request having run
 * in the same session; it geocodes the address, then finds school, eligibility and stops in that
 * order, each step using what the earlier ones left in the instance's fields. Pages are made by a
 * template filler that calls back into the tag handlers, so the fields must be set before a
 * template is written. Failures gather in LookupErrorText, and finish() turns them into a log line
 * and a message.
 */
#include "web/lookup/netlookup.h"

#include "web/lookup/page_template.h"
#include "web/netseek/netseek.h"
#include "web/text.h"

#include "platform/system/files.h"

#include <QFile>
#include <cctype>
#include <charconv>
#include <mutex>
#include <stdexcept>

namespace zv::web {

namespace {

constexpr const char* EntryTemplate = "DetermineElig2.htm";
constexpr const char* ResultTemplate = "EligResults1.htm";
// Serves both as the prefix of the log lines and as the argument by which finish() tells the two
// procedures apart.
constexpr const char* RespondStep = "- Procedure: Input_ChkElig_Respond of Netlookup.  ";
constexpr const char* RequestStep = "- Procedure: Input_ChkElig_DetermineEligibility of Netlookup.  ";
constexpr const char* Eligible = "Eligible for Transport";
// Already HTML, so it goes into the response message as it stands; encoding it would show the tags
// as text.
constexpr const char* TimedOut =
    "<br><br>Sorry, your session has timed out.  Please click your Browser's Back button and refresh the "
    "main "
    "page before trying again.";

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 can be. The text keeps its length, so a position found in the result is valid in
// the original too; html() relies on this.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Strips blanks only; tabs and line ends stay. For "  a b " the first kept position is 2 and the
// last is 4, so 4 + 1 - 2 = 3 characters are taken: "a b". A text of blanks alone gives an empty
// one.
std::string trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

bool sameText(const std::string& a, const std::string& b) {
    return upper(a) == upper(b);
}

// True for TRUE, YES and ON in any case and for a whole number other than zero, so "-1" and " 1 "
// are true. "0", an empty text, "1.5" and "+1" are false: from_chars must use up the entire text
// and takes no plus sign.
bool truthValue(const std::string& text) {
    const std::string t = upper(trimmed(text));
    if (t == "TRUE" || t == "YES" || t == "ON")
        return true;
    int number = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    return error == std::errc() && end == t.data() + t.size() && number != 0;
}

// A number of the search's answer, as a 16-bit integer.
int16_t shortNumber(const std::string& text) {
    const std::string t = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Digits must fill the whole text. A number too large even for int also ends here, because
    // from_chars reports it as an error; 40000 fits int and so reaches the range check below. Both
    // exceptions are caught in Input_ChkElig_DetermineEligibility and become its error text.
    if (t.empty() || error != std::errc() || end != t.data() + t.size())
        throw std::invalid_argument("13.  Type mismatch");
    if (value < -32768 || value > 32767)
        throw std::out_of_range("6.  Overflow");
    return static_cast<int16_t>(value);
}

// One mutex for the whole process, made on the first call; the language makes that first creation
// thread-safe. It must be shared by all instances, since each request has its own Netlookup and a
// member mutex would lock nobody out.
std::mutex& stopLayerBuild() {
    static std::mutex lock;
    return lock;
}

}  // namespace

// Three cases: no page gives a small page around the message, no message gives the page untouched,
// and both give the page with the message inserted. The message is not encoded here, so whoever
// sets it must have done that.
std::string LookupResponse::html() const {
    if (page.empty())
        return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
               "content=\"width=device-width, initial-scale=1\"><title>Bus stop "
               "look-up</title><style>body { overflow-wrap: anywhere; }</style></head><body><p>" +
               message + "</p></body></html>\n";
    if (message.empty())
        return page;
    std::string out = page;
    // Searching an upper-case copy finds the tag in any letter case, and rfind takes the last one,
    // so the note lands at the end of the body. A template without a closing body tag gets the
    // note appended.
    const std::size_t body_end = upper(out).rfind("</BODY>");
    const std::string note = "<p class=\"message\">" + message + "</p>";
    if (body_end == std::string::npos)
        out += note;
    else
        out.insert(body_end, note);
    return out;
}

// Keeps references, so the site, session and application values must outlive this object.
Netlookup::Netlookup(const LookupSite& site, Session& session, ApplicationValues& application)
    : m_site(site), m_session(session), m_application(application) {}

std::string Netlookup::sessionId() const {
    return std::to_string(m_session.number());
}

// Reads the switch, folder and size limit from the session rather than from m_state.settings, so
// the posted form can log before SetPathsFromSession has run. The result of the write is ignored:
// a log that cannot be written does not stop the look-up.
void Netlookup::log(const std::string& text) {
    if (!sameText(m_session.value("WebLOG"), "ON"))
        return;
    AppendToTextFile(m_state, m_session.value("WebLOGPath") + "weblog.txt",
                     "SessionID = " + sessionId() + text, m_session.value("WebLOGMaxMB"));
}

// Throws when the template cannot be found or read; both callers run it inside their try block.
// The page is assigned only after the filler returns, so a tag handler that throws leaves
// m_response.page as it was.
void Netlookup::writeTemplate(const char* file, bool entry) {
    const auto path =
        sys::fileInFolder(QString::fromStdString(m_site.templateFolder), QString::fromLatin1(file));
    const auto content = path ? sys::readFile(*path) : std::nullopt;
    if (!content)
        throw std::runtime_error(joined({"53.  File not found: ", file}));
    m_response.page =
        fillTemplate(content->toStdString(), [&](const std::string& name, const std::string& inside) {
            return entry ? Input_ChkElig_ProcessTag(name, inside) : EligResults_ProcessTag(name, inside);
        });
}

// The common exit of both procedures. With "NA" the response goes out as it is; otherwise the
// error is logged raw and encoded for the page. A page that was already written stays, so the user
// can get both the page and the message.
LookupResponse Netlookup::finish(const char* procedure) {
    if (!isNA(m_state.LookupErrorText)) {
        const std::string error = m_state.LookupErrorText;
        log(joined(
            {procedure, error,
             procedure == std::string(RequestStep) ? ".  About to Display Error Message to User." : ""}));
        m_response.message = htmlEncode(error);
    }
    return m_response;
}

LookupResponse Netlookup::Input_ChkElig_Respond() {
    const auto step = [&](const std::string& text) { log(RespondStep + text); };
    try {
        SetPaths(m_state);
        const LookupSettings& s = m_state.settings;
        // The settings are stored before the error text is tested, because log() reads its switch
        // and path from the session: otherwise a failure of SetPaths would be logged by the
        // session's former values, or not at all.
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"WebLOG", upper(s.WebLOG)},
                 {"WebLOGPath", s.WebLOGPath},
                 {"WebLOGMaxMB", s.WebLOGMaxMB},
                 {"DataPath", s.DataPath},
                 {"ESRIGeoPath", s.ESRIGeoPath},
                 {"MapDataPath", s.MapDataPath},
                 {"StreetFilename", s.StreetFilename},
                 {"FromLeft", s.FromLeft},
                 {"FromRight", s.FromRight},
                 {"ToLeft", s.ToLeft},
                 {"ToRight", s.ToRight},
                 {"LeftZone", s.LeftZone},
                 {"Rightzone", s.RightZone},
                 {"PreType", s.PreType},
                 {"UseZip", s.UseZip},
                 {"streetname", s.StreetName},
                 {"PreDir", s.PreDir},
                 {"StreetType", s.StreetType},
                 {"SufDir", s.SufDir},
                 {"MinScore", s.MinScore},
                 {"Spelling", s.Spelling},
                 {"Offset", s.Offset},
                 {"Squeeze", s.Squeeze},
                 {"ShowStopDescAddrBoth", s.ShowStopDescAddrBoth}})
            m_session.setValue(key, value);
        step("Just returned from SetPaths.");
        if (!isNA(m_state.LookupErrorText))
            return finish(RespondStep);
        step("Just returned from SetDBConnection.");
        if (!isNA(m_state.LookupErrorText))
            return finish(RespondStep);
        step("About to open rs for District Table and set Application Values.");
        const auto district = readDistrictTexts(m_state, "Input_ChkElig_Respond");
        if (!district)
            return finish(RespondStep);
        m_application.setValue("DISTNAME", district->name);
        m_application.setValue("DISTADDR1", district->address);
        m_application.setValue("DISTCITYSTZIP",
                               district->city + ", " + district->state + "  " + district->zip);
        m_application.setValue("DISTPHONE", district->phone);
        m_application.setValue("WEBTITLE", district->webTitle);
        m_application.setValue("WEBLINK1", district->link1);
        m_application.setValue("WEBLINK2", district->link2);
        // A link address is kept only when the link has a text, so a link without a text leaves no
        // address behind.
        m_application.setValue("WEBLINKURL1", district->link1.empty() ? "" : district->linkUrl1);
        m_application.setValue("WEBLINKURL2", district->link2.empty() ? "" : district->linkUrl2);
        m_application.setValue("WEBCOMMENT1", district->comment1);
        m_application.setValue("WEBCOMMENT2", district->comment2);
        step("About to set session variable for WEBSHOWSTOPS.");
        // This value has a second use: the posted form takes a blank one as a sign that the
        // session has expired. It must therefore be stored before the entry page goes out.
        m_session.setValue("WEBSHOWSTOPS", district->showStops);
        step("Set session variable for WEBSHOWSTOPS to: " + m_session.value("WEBSHOWSTOPS") + ".");
        step("About to Grade table and fill values for drop down.");
        const auto grades = readActiveGrades(m_state, "Input_ChkElig_Respond");
        if (!grades)
            return finish(RespondStep);
        // The WC@SELECTELEMENT handler reads these two while the template is being filled, so they
        // must be set before writeTemplate, and the count must not exceed the list's size.
        GradeList = *grades;
        GradeCount = static_cast<int>(GradeList.size());
        step("About to call function to close db connection.");
        step("About to write Input_ChkElig template.");
        writeTemplate(EntryTemplate, true);
    } catch (const std::exception& e) {
        // Replaces any earlier error text; the finish() below then logs and shows it.
        m_state.LookupErrorText =
            joined({"Error in Procedure: Input_ChkElig_Respond of Module: Netlookup.  Error: ",
                    withFullStop(e.what())});
    }
    return finish(RespondStep);
}

// Each request starts with blank settings in m_state, so the posted form has to restore them from
// the session before it calls the look-ups that receive m_state. The search options from MinScore
// to ShowStopDescAddrBoth are not restored here; they go from the session straight into the
// Netseek object.
void Netlookup::SetPathsFromSession() {
    LookupSettings& s = m_state.settings;
    s.WebLOG = m_session.value("WebLOG");
    s.WebLOGPath = m_session.value("WebLOGPath");
    s.LogFile = s.WebLOGPath + "weblog.txt";
    s.WebLOGMaxMB = m_session.value("WebLOGMaxMB");
    s.DataPath = m_session.value("DataPath");
    s.ESRIGeoPath = m_session.value("ESRIGeoPath");
    s.MapDataPath = m_session.value("MapDataPath");
    s.StreetFilename = m_session.value("StreetFilename");
    s.FromLeft = m_session.value("FromLeft");
    s.FromRight = m_session.value("FromRight");
    s.ToLeft = m_session.value("ToLeft");
    s.ToRight = m_session.value("ToRight");
    s.LeftZone = m_session.value("LeftZone");
    s.RightZone = m_session.value("Rightzone");
    s.PreType = m_session.value("PreType");
    s.UseZip = m_session.value("UseZip");
    s.StreetName = m_session.value("streetname");
    s.PreDir = m_session.value("PreDir");
    s.StreetType = m_session.value("StreetType");
    s.SufDir = m_session.value("SufDir");
}

LookupResponse Netlookup::Input_ChkElig_DetermineEligibility(const FormFields& form) {
    const auto step = [&](const std::string& text) { log(RequestStep + text); };
    // A field that was not posted counts as an empty one, so a missing zip and a blank zip are
    // treated alike.
    const auto field = [&](const char* name) {
        const auto it = form.find(name);
        return it == form.end() ? std::string() : it->second;
    };
    try {
        {
            // The first line is written before the session number is read.
            if (sameText(m_session.value("WebLOG"), "ON"))
                AppendToTextFile(m_state, m_session.value("WebLOGPath") + "weblog.txt",
                                 std::string("SessionID = ") + RequestStep + "Declared hgc as new Netseek.",
                                 m_session.value("WebLOGMaxMB"));
        }
        // The entry page stores this value, so a blank one means that the session holds none of
        // the settings needed below. The method returns without finish(), as the text is
        // ready-made HTML and no error is to be logged.
        if (trimmed(m_session.value("WEBSHOWSTOPS")).empty()) {
            m_state.LookupErrorText = "NA";
            m_response.message = TimedOut;
            return m_response;
        }
        step("Got Session ID.");
        strAddress = trimmed(field("addr"));
        // Kept exactly as posted, blanks included, unlike the address and the zip. The entry page
        // wrote the option values from GradeList without trimming them either.
        strGrade = field("grade");
        const std::string zip = trimmed(field("zip"));
        if (upper(m_session.value("UseZip")) == "Y" && zip.empty()) {
            m_state.LookupErrorText =
                "Your district requires a zip code.  Please use your browser's back button, "
                "enter an address & zip and try again.";
            return finish(RequestStep);
        }
        step("About to set hgc (Netseek) properties.");
        // One object serves the whole request: its properties are set first, then PrepareGeocoder
        // must succeed before an address is matched, and its stop lists and error text are read
        // after the search.
        clsNetseek hgc;
        hgc.ShapefileDirectory = m_session.value("MapDataPath");
        hgc.ESRIGeoPath = m_session.value("ESRIGeoPath");
        hgc.ShapefileName = m_session.value("StreetFilename");
        hgc.FromLeft = m_session.value("FromLeft");
        hgc.FromRight = m_session.value("FromRight");
        hgc.ToLeft = m_session.value("ToLeft");
        hgc.ToRight = m_session.value("ToRight");
        hgc.LeftZone = m_session.value("LeftZone");
        hgc.RightZone = m_session.value("RightZone");
        hgc.StreetName = m_session.value("StreetName");
        hgc.PreType = m_session.value("PreType");
        hgc.PreDir = m_session.value("PreDir");
        hgc.StreetType = m_session.value("StreetType");
        hgc.SufDir = m_session.value("SufDir");
        hgc.UseZip = m_session.value("UseZip");
        hgc.MinScore = m_session.value("MinScore");
        hgc.Spelling = m_session.value("Spelling");
        hgc.Offset = m_session.value("Offset");
        hgc.Squeeze = m_session.value("Squeeze");
        hgc.ShowStopDescAddrBoth = m_session.value("ShowStopDescAddrBoth");
        step("About to call PrepareGeocoder in Netseek using map path of " + m_session.value("MapDataPath") +
             ".");
        // The answer replaces LookupErrorText outright, so "NA" is its sign of success.
        m_state.LookupErrorText = hgc.PrepareGeocoder();
        step("Returned from PrepareGeocoder, Results = " + m_state.LookupErrorText);
        if (!isNA(m_state.LookupErrorText))
            return finish(RequestStep);

        const NetseekPoint point = hgc.MatchAddress(strAddress, zip);
        char xy[80];
        // For the log only. The point 1234.5, 2 is written as "1234.500000, 2.000000"; snprintf
        // cuts a longer text to fit the buffer.
        std::snprintf(xy, sizeof xy, "%.6f, %.6f", point[0], point[1]);
        step(joined({"Returned from MatchAddress, address (", strAddress, ") geocoded at (", xy, ")."}));
        // An address that cannot be located is an ordinary answer, not an error: LookupErrorText
        // is still "NA", so the result page goes out without an extra message. The empty school
        // name makes the WC@SCHOOL tag keep the template's own contents.
        if (point[0] == NotFoundCoordinate) {
            strSchoolName.clear();
            strEligibility =
                "...Sorry, we are unable to locate this address.  Please make sure this is a valid "
                "address and try again.";
            writeTemplate(ResultTemplate, false);
            return finish(RequestStep);
        }

        SetPathsFromSession();
        // Must come before GetSchool, which takes its boundary file from m_results.
        GetAgetier(m_state, m_results, sessionId(), strGrade);
        if (!isNA(m_state.LookupErrorText))
            return finish(RequestStep);

        std::string school = hgc.GetSchool(point, m_results.boundaryFile);
        step("Returned from GetSchool, school is:  " + school + ".");
        // "Not Found" has two meanings, told apart by the error text: with an error the search
        // failed and only a message is shown; with "NA" the point lies outside the boundaries and
        // the result page says so.
        if (school == "Not Found") {
            strSchoolName.clear();
            if (!isNA(trimmed(hgc.ErrorText()))) {
                m_state.LookupErrorText = hgc.ErrorText();
                return finish(RequestStep);
            }
            strEligibility = "Ineligible for Transport, Out of District Boundry";
            writeTemplate(ResultTemplate, false);
            return finish(RequestStep);
        }

        SetSchoolInfo(m_state, m_results, sessionId(), school);
        step("Returned School Information.");
        if (!isNA(m_state.LookupErrorText))
            return finish(RequestStep);
        // Copied into the fields that the tag handler reads.
        strSchoolName = m_results.schoolName;
        strSchoolAddr = m_results.schoolAddress;
        strSchoolPhone = m_results.schoolPhone;
        strEligibility = "UNKNOWN";

        strEligibility = hgc.GetWALKZONE(point, m_results.walkZoneFile, school);
        step("Returned from GetWalkzone, Eligibility Status is:  " + strEligibility + ".");
        // Handled like "Not Found" above: with an error text only the message is shown, otherwise
        // the result page goes out with UNKNOWN as the eligibility.
        if (strEligibility == "UNKNOWN") {
            if (!isNA(trimmed(hgc.ErrorText()))) {
                m_state.LookupErrorText = hgc.ErrorText();
                return finish(RequestStep);
            }
            writeTemplate(ResultTemplate, false);
            return finish(RequestStep);
        }

        if (!truthValue(m_session.value("WEBSHOWSTOPS"))) {
            step("District is setup to not show stops, about to show school and eligibility to user.");
            writeTemplate(ResultTemplate, false);
            return finish(RequestStep);
        }

        SetStopInfo(m_state, m_results, sessionId());
        step("Returned from SetStopInfo.");
        if (!isNA(m_state.LookupErrorText))
            return finish(RequestStep);

        // A text for the user when stops cannot be given. It does not end the request: the page is
        // still written with school and eligibility, and this text takes the place of both stop
        // lists.
        std::string failure;
        const std::string map_folder = m_session.value("MapDataPath");
        if (!hgc.StopLayerIsWhole()) {
            // One build for everyone: a request that waited finds the layer built.
            std::lock_guard build(stopLayerBuild());
            if (!hgc.StopLayerIsWhole()) {
                step("Stops shapefile was not found on " + map_folder + ", about to call CreateStopLayer.");
                m_state.LookupErrorText = hgc.CreateStopLayer(m_session.value("DataPath"));
                step("Returned from CreateStopLayer, Results = " + m_state.LookupErrorText);
                // Only the first five letters count, in any case, so "Error: x" is a failure.
                // substr accepts a shorter text. Any other answer is reset to "NA", as finish()
                // would otherwise show it to the user as an error.
                if (upper(m_state.LookupErrorText.substr(0, 5)) == "ERROR") {
                    m_state.LookupErrorText = hgc.ErrorText();
                    step("Error msg:  " + m_state.LookupErrorText);
                    failure = "Sorry, unable to find stops.  Error creating stops file.";
                } else {
                    m_state.LookupErrorText = "NA";
                }
            }
        }
        // These are the last valid indexes of the stop lists, not counts: -1 means no stop and 0
        // means one.
        int16_t pick_ups = -1, drop_offs = -1;
        if (failure.empty()) {
            const int count = SetRidekinds(m_state, m_results, school, m_results.agetier);
            step("Returned from SetRidekinds about to call ExecuteSearch.");
            if (!isNA(m_state.LookupErrorText))
                return finish(RequestStep);
            // The answer is "ERROR" or two indexes with a comma between them, pick-ups first.
            // "2,-1" gives pick_ups 2 and drop_offs -1: three pick-up lines and the apology for
            // drop-offs.
            const std::string result =
                hgc.ExecuteSearch(point, m_results.searchDistance, clsNetseek::StopLayerName, school,
                                  m_results.schoolInStopAssign, m_results.ridekinds, count);
            step("Returned from ExecuteSearch with results (PU,DO) = " + result + ".");
            if (result == "ERROR") {
                if (!isNA(trimmed(hgc.ErrorText()))) {
                    m_state.LookupErrorText = hgc.ErrorText();
                    step("Error msg:  " + m_state.LookupErrorText);
                }
                failure = "Sorry, unable to find stops.  Error executing search, you may try again.";
            } else {
                step("Set PU and DO variant variables.");
                const std::size_t comma = result.find(',');
                // An answer without a comma cannot be split; the exception ends the request with
                // an error message and no page, since the template is written only further down.
                if (comma == std::string::npos)
                    throw std::invalid_argument("13.  Type mismatch");
                pick_ups = shortNumber(result.substr(0, comma));
                drop_offs = shortNumber(result.substr(comma + 1));
                step(joined({"Parsed string and found index for PU=", std::to_string(pick_ups),
                             " and index for DO=", std::to_string(drop_offs), "."}));
            }
        }
        if (!failure.empty()) {
            strPUStops = {failure};
            strDOStops = {failure};
        } else {
            // Takes the entries from 0 up to and including `last`: with last = 2 and five entries
            // found, three are returned. The check against the size keeps the copy from running
            // past the end of the list. The result has at least one line in each case.
            const auto lines = [](const std::vector<std::string>& found, int16_t last, const char* none) {
                if (last <= -1)
                    return std::vector<std::string>{none};
                if (static_cast<std::size_t>(last) >= found.size())
                    throw std::out_of_range("9.  Subscript out of range");
                return std::vector<std::string>(found.begin(), found.begin() + last + 1);
            };
            strPUStops =
                lines(hgc.PUStops(), pick_ups, "Sorry, no pick up stops were found for this address");
            strDOStops =
                lines(hgc.DOStops(), drop_offs, "Sorry, no drop off stops were found for this address");
            step("Processing complete about to load results.");
        }
        writeTemplate(ResultTemplate, false);
    } catch (const std::exception& e) {
        // An exception here discards any earlier error text. Unless a template had already been
        // written, the user sees the message alone.
        m_state.LookupErrorText =
            joined({"Error In Procedure: Input_ChkElig_DetermineEligibility of Module: Netlookup.  Error: ",
                    withFullStop(e.what())});
    }
    return finish(RequestStep);
}

// Handles the tags that both templates share. `known` is needed because a returned text cannot
// show whether the tag was recognised: an empty value is a valid answer, and an unknown tag gives
// back its contents.
std::string Netlookup::districtTag(const std::string& name, const std::string& contents, bool& known) const {
    known = true;
    const std::string tag = upper(name);
    for (const char* key : {"WEBTITLE", "WEBLINK1", "WEBLINK2"})
        if (tag == std::string("WC@") + key)
            return htmlEncode(m_application.value(key));
    if (tag == "WC@NAME")
        return htmlEncode(m_application.value("DISTNAME"));
    if (tag == "WC@ADDR1")
        return htmlEncode(m_application.value("DISTADDR1"));
    if (tag == "WC@CITYSTZIP")
        return htmlEncode(m_application.value("DISTCITYSTZIP"));
    if (tag == "WC@PHONE")
        return htmlEncode(m_application.value("DISTPHONE"));
    // The address goes through safeLinkAddress as stored, and the encoding comes last so that it
    // applies to exactly what is put into the page.
    if (tag == "WC@WEBLINKURL1")
        return htmlEncode(safeLinkAddress(m_application.value("WEBLINKURL1")));
    if (tag == "WC@WEBLINKURL2")
        return htmlEncode(safeLinkAddress(m_application.value("WEBLINKURL2")));
    known = false;
    return contents;
}

std::string Netlookup::Input_ChkElig_ProcessTag(const std::string& TagName,
                                                const std::string& TagContents) const {
    bool known = false;
    std::string text = districtTag(TagName, TagContents, known);
    if (known)
        return text;
    // The name 'grade' must match the field that Input_ChkElig_DetermineEligibility reads from the
    // form. Value and label are the same text, so the grade comes back as it was listed.
    if (upper(TagName) == "WC@SELECTELEMENT") {
        text = "<select name='grade' id='grade'>";
        for (int i = 0; i < GradeCount; ++i)
            text += "<option value=\"" + htmlEncode(GradeList[static_cast<std::size_t>(i)]) + "\">" +
                    htmlEncode(GradeList[static_cast<std::size_t>(i)]) + "</option>";
        return text + "</select>";
    }
    return TagContents;
}

std::string Netlookup::EligResults_ProcessTag(const std::string& TagName,
                                              const std::string& TagContents) const {
    bool known = false;
    std::string text = districtTag(TagName, TagContents, known);
    if (known)
        return text;
    const std::string tag = upper(TagName);
    for (const char* key : {"WEBCOMMENT1", "WEBCOMMENT2"})
        if (tag == std::string("WC@") + key) {
            // The district writes these as HTML of its own.
            const std::string comment = m_application.value(key);
            // Inserted without encoding so that the district's markup takes effect. An empty
            // comment leaves nothing, not even an empty box.
            return comment.empty() ? std::string()
                                   : "<table border='2' valign='top' align='center'><tr><td>" + comment +
                                         "</td></tr></table><br>";
        }
    if (tag == "WC@ADDR")
        return htmlEncode(strAddress);
    if (tag == "WC@GRADE")
        return htmlEncode(strGrade);
    // Without a school name the template's own contents stay. The address and phone below follow
    // the same rule, and the address brings its own leading comma because it continues the line of
    // the name.
    if (tag == "WC@SCHOOL")
        return strSchoolName.empty() ? TagContents : "School is <b>" + htmlEncode(strSchoolName) + "</b>";
    if (tag == "WC@SCHOOLADDR")
        return strSchoolAddr.empty() ? TagContents : ",&nbsp;" + htmlEncode(strSchoolAddr);
    if (tag == "WC@SCHOOLPHONE")
        return strSchoolPhone.empty() ? TagContents : "Phone:&nbsp;&nbsp;" + htmlEncode(strSchoolPhone);
    if (tag == "WC@ELIGIBILITY")
        return htmlEncode(strEligibility);
    // Gives "../Input_ChkElig". Seen from PostPath, the two dots lead out of the /Input_ChkElig/
    // level to the root, so the link reaches the entry page; a change to either path must keep
    // this true.
    if (tag == "WC@URLMAIN")
        return std::string("..") + EntryPath;
    if (tag == "WC@STOPS") {
        // Stops appear only when the district shows them and the eligibility is "Eligible for
        // Transport" in any letter case. Otherwise the tag vanishes, including the contents it had
        // in the template.
        if (!truthValue(m_session.value("WEBSHOWSTOPS")) || !sameText(strEligibility, Eligible))
            return {};
        text =
            "<br><p><b>Closests Stops are:</b><br><table border='1' width='400'><tr><th "
            "bgcolor='#FFFFCC'>Pick Up</th></tr>";
        // The first line decides for the whole list: if it is missing or blank, one row with the
        // `none` text is written. An apology or failure text set by the search is a normal line
        // here and fills a row of its own.
        const auto rows = [&](const std::vector<std::string>& lines, const char* none) {
            if (!lines.empty() && !trimmed(lines.front()).empty())
                for (const std::string& line : lines)
                    text += "<tr><td>" + htmlEncode(line) + "</td></tr>";
            else
                text += std::string("<tr><td>") + none + "</td></tr>";
        };
        rows(strPUStops, "No stops are currently scheduled to pick up near this address.");
        text += "<tr></tr><tr><th bgcolor='#FFFFCC'>Drop Off</th><tr>";
        rows(strDOStops, "No stops are currently scheduled to drop off near this address.");
        return text + "</p></table>";
    }
    // An unrecognised tag keeps what the template had inside it.
    return TagContents;
}

}  // namespace zv::web
