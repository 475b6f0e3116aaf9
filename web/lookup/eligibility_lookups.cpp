/*
 * Runs small queries on the routing file and turns the rows into plain values for the look-up.
 * Every reader opens its own connection through connect() and gives up early when that yields
 * null. The entry page readers return an optional, while the request readers fill their own fields
 * of a shared LookupResults. Exceptions from the queries are caught here and become text in
 * LookupErrorText. Nothing here empties that text beforehand, so a caller that judges success by
 * it must start with it blank.
 */
#include "web/lookup/eligibility_lookups.h"

#include "web/routing_file.h"
#include "web/text.h"

#include <SQLiteCpp/Statement.h>
#include <cctype>

namespace zv::web {

namespace {

// Spliced between a procedure name and the error number, so its outer blanks matter: "Error in
// Procedure: SetStopInfo of Module: mdlNetlookup.  Error: 3000 - ...".
constexpr const char* Module = " of Module: mdlNetlookup.  ";

// Strips blanks only; tabs and line ends stay. For " ab " the first kept index is 1 and the last
// is 2, so the length is 2 + 1 - 1 = 2 and "ab" remains.
std::string trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    // Text that is empty or all blanks ends here, since substr would throw if started at npos.
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

// Turns a failed open into a null pointer plus an error text, so callers need only test the
// pointer. DataPath must end in a separator, as the file name is appended directly.
std::shared_ptr<SQLite::Database> connect(LookupState& state) {
    try {
        return openRoutingFile(state.settings.DataPath + "zivavid.mdb");
    } catch (const std::exception& e) {
        state.LookupErrorText =
            joined({"Error in Procedure: SetdbConnection", Module, "Error: 3024 - ", withFullStop(e.what())});
        return nullptr;
    }
}

// Reports a failed query under the fixed number 3000, whatever the cause; only the exception's
// text varies. `between` follows the number, giving "3000 - " by default and "3000.  " for
// GetAgetier.
void trap(LookupState& state, const char* procedure, const std::exception& e, const char* between = " - ") {
    state.LookupErrorText =
        joined({"Error in Procedure: ", procedure, Module, "Error: 3000", between, withFullStop(e.what())});
}

void log(LookupState& state, const std::string& sessionId, const char* procedure, const std::string& step) {
    // Any setting other than "ON" turns the log off. Callers have already built the step text by
    // then, so it must be valid to build even when nothing is written.
    if (state.settings.WebLOG != "ON")
        return;
    AppendToTextFile(
        state, state.settings.LogFile,
        joined({"SessionID =  ", sessionId, "- Procedure: ", procedure, " of mdlNetlookup.  ", step}),
        state.settings.WebLOGMaxMB);
}

}  // namespace

// Accepts both separators, whichever comes last. "maps\elem.shp" is cut at index 4 and gives
// "elem.shp"; text ending in a separator gives "", which GetAgetier treats as no file set up.
std::string bareFileName(const std::string& stored) {
    const std::size_t cut = stored.find_last_of("\\/");
    return cut == std::string::npos ? stored : stored.substr(cut + 1);
}

std::optional<DistrictTexts> readDistrictTexts(LookupState& state, const char* procedure) {
    const auto db = connect(state);
    if (!db)
        return std::nullopt;
    try {
        SQLite::Statement q(*db,
                            "SELECT DistName, Addr1, City, State, Zip, Phone, WEBTITLE, WEBLINK1, WEBLINK2, "
                            "WEBLINKURL1, WEBLINKURL2, WEBCOMMENT1, WEBCOMMENT2, WEBSHOWSTOPS FROM DISTRICT");
        // Thrown inside the try so that an empty table takes the same path as a failed query:
        // error text and nullopt.
        if (!q.executeStep())
            throw std::runtime_error("No current record");
        const auto text = [&](int i) { return trimmed(columnText(q.getColumn(i))); };
        // Filled by position, so the SELECT list and the members of DistrictTexts must keep the
        // same order. The closing {} holds the place of showStops, which is set next.
        DistrictTexts d{text(0), text(1), text(2), text(3),  text(4),  text(5),  text(6),
                        text(7), text(8), text(9), text(10), text(11), text(12), {}};
        // Any non-zero number counts as yes, so both 1 and -1 give "True".
        d.showStops = !q.getColumn(13).isNull() && q.getColumn(13).getInt64() != 0 ? "True" : "False";
        return d;
    } catch (const std::exception& e) {
        state.LookupErrorText = joined({"Error in Procedure: ", procedure,
                                        " of Module: Netlookup.  Error: 3021.  ", withFullStop(e.what())});
        return std::nullopt;
    }
}

// An empty list means that no grade is active, while nullopt means that the read failed; callers
// have to tell the two apart.
std::optional<std::vector<std::string>> readActiveGrades(LookupState& state, const char* procedure) {
    const auto db = connect(state);
    if (!db)
        return std::nullopt;
    try {
        SQLite::Statement q(*db, "SELECT GRADE FROM GRADE WHERE ACTIVE = 1");
        std::vector<std::string> grades;
        while (q.executeStep()) {
            // One active row with a Null grade fails the whole read, and the grades gathered so
            // far are dropped.
            if (q.getColumn(0).isNull())
                throw std::runtime_error("Invalid use of Null");
            grades.push_back(q.getColumn(0).getString());
        }
        return grades;
    } catch (const std::exception& e) {
        state.LookupErrorText = joined({"Error in Procedure: ", procedure,
                                        " of Module: Netlookup.  Error: 94.  ", withFullStop(e.what())});
        return std::nullopt;
    }
}

// Works in two stages: it reads the age tier and the two file names for the grade, then checks
// that both files are set up and present in the map folder. The checks run after the query so that
// a grade without a row is reported too.
void GetAgetier(LookupState& state, LookupResults& results, const std::string& sessionId,
                const std::string& grade) {
    constexpr const char* Procedure = "GetAgetier";
    const auto db = connect(state);
    // Logged before the null test, so a failed open leaves this step in the log as well.
    log(state, sessionId, Procedure, "Just returned from SetDBConnection.");
    if (!db)
        return;
    // With both names blank, a grade that matches no row falls into the first check below and is
    // reported as not set up.
    results.boundaryFile.clear();
    results.walkZoneFile.clear();
    try {
        // GRADE compares without regard to case but never ignores blanks: "K " is no grade.
        SQLite::Statement q(*db,
                            "SELECT GRADE.GRADE, GRADE.AGETIER, AGETIER.GIS_DISTRICTBNDRYFILENAME, "
                            "AGETIER.GIS_WALKBNDRYFILENAME FROM GRADE INNER JOIN AGETIER ON "
                            "GRADE.AGETIER = AGETIER.AGETIER WHERE GRADE.GRADE = ?");
        q.bind(1, grade);
        log(state, sessionId, Procedure,
            "Just opened the Agetier RS to determine correct Boundry and Walkzone Files.");
        if (q.executeStep()) {
            // Any folder in the stored path is dropped, because the files are looked for in
            // MapDataPath.
            results.boundaryFile = bareFileName(columnText(q.getColumn(2)));
            results.walkZoneFile = bareFileName(columnText(q.getColumn(3)));
            if (!q.getColumn(1).isNull())
                results.agetier = q.getColumn(1).getString();
        }
    } catch (const std::exception& e) {
        trap(state, Procedure, e, ".  ");
        // Going on to the checks would replace the query's error with a misleading one about a
        // boundary file.
        return;
    }
    log(state, sessionId, Procedure,
        joined({"Set Boundry (", results.boundaryFile, ") and WalkZone (", results.walkZoneFile, ")."}));
    const std::string prefix = joined({"Error in Procedure: GetAgetier", Module});
    // Takes two texts because a name that is not set up is logged in a shorter form than the one
    // put in LookupErrorText. The prefix goes into the error text only.
    const auto failed = [&](const std::string& message, const std::string& logText) {
        state.LookupErrorText = prefix + message;
        log(state, sessionId, Procedure, logText);
    };
    const std::string& folder = state.settings.MapDataPath;
    // The first check that fails ends the chain, so when both files are wrong only the boundary
    // file is reported. Trimming serves this test alone; the path below uses the name untrimmed.
    if (trimmed(results.boundaryFile).empty()) {
        failed(joined({"Error occurred finding the district's boundry shapefile.  Please set up the agetier "
                       "for grade ",
                       grade, " with the correct boundry file."}),
               joined({"Error finding the Boundary file (", results.boundaryFile, ")."}));
    } else if (!FileExists(folder + results.boundaryFile)) {
        // The folder and name are joined with nothing between them, so MapDataPath must end in a
        // separator: "maps/" and "elem.shp" give "maps/elem.shp".
        const std::string message = joined({"Error occurred finding the district's boundry shapefile, ",
                                            results.boundaryFile, " in the directory, ", folder, "."});
        failed(message, message);
    } else if (trimmed(results.walkZoneFile).empty()) {
        failed(joined({"Error occurred finding the walkzone boundry shapefile.  Please set up the agetier "
                       "for grade ",
                       grade, " with the correct walkzone file."}),
               joined({"Error finding the WalkZone file (", results.walkZoneFile, ")."}));
    } else if (!FileExists(folder + results.walkZoneFile)) {
        const std::string message = joined({"Error occurred finding the district's Walk Zone shapefile, ",
                                            results.walkZoneFile, " in the directory, ", folder, "."});
        failed(message, message);
    }
}

void SetSchoolInfo(LookupState& state, LookupResults& results, const std::string& sessionId,
                   const std::string& school) {
    constexpr const char* Procedure = "SetSchoolInfo";
    // Cleared before the file is opened, so a failure leaves blanks and not the school of an
    // earlier call.
    results.schoolName.clear();
    results.schoolAddress.clear();
    results.schoolPhone.clear();
    const auto db = connect(state);
    if (!db)
        return;
    try {
        SQLite::Statement q(*db, "SELECT SCHOOLNAME, ADDR1, PHONE FROM SCHOOL WHERE SCHOOL = ?");
        q.bind(1, school);
        log(state, sessionId, Procedure,
            joined({"Just opened school rs, tried to find school = ", school, "."}));
        if (!q.executeStep()) {
            // An unknown code is not treated as an error: the notice takes the place of the name,
            // address and phone stay blank, and LookupErrorText is left alone.
            results.schoolName = "UNKNOWN - school code is not found in Q.O.R. GIS Zivavid.";
            return;
        }
        results.schoolName = columnText(q.getColumn(0));
        results.schoolAddress = columnText(q.getColumn(1));
        results.schoolPhone = columnText(q.getColumn(2));
    } catch (const std::exception& e) {
        trap(state, Procedure, e);
    }
}

// Needs a district row with both settings filled in; otherwise it reports an error and leaves the
// two result fields as they were.
void SetStopInfo(LookupState& state, LookupResults& results, const std::string& sessionId) {
    constexpr const char* Procedure = "SetStopInfo";
    const auto db = connect(state);
    if (!db)
        return;
    try {
        SQLite::Statement q(*db, "SELECT SCHOOLINSTOPASSIGN, WEBSTOPDIST FROM DISTRICT");
        log(state, sessionId, Procedure, "Just opened District rs.");
        if (!q.executeStep())
            throw std::runtime_error("No current record");
        // Both columns are tested before either is stored, so a Null in the second cannot leave
        // the first one updated alone.
        if (q.getColumn(0).isNull() || q.getColumn(1).isNull())
            throw std::runtime_error("Invalid use of Null");
        results.schoolInStopAssign = q.getColumn(0).getInt64() != 0;
        results.searchDistance = q.getColumn(1).getString();
    } catch (const std::exception& e) {
        trap(state, Procedure, e);
    }
}

// Returns 0 both when no default exists and when a read failed; only a failure writes
// LookupErrorText.
int SetRidekinds(LookupState& state, LookupResults& results, const std::string& school,
                 const std::string& agetier) {
    results.ridekinds.clear();
    const auto db = connect(state);
    if (!db)
        return 0;
    try {
        // The most particular table that has default trip types gives them.
        const auto list = [&](const char* sql, std::initializer_list<std::string> values) {
            SQLite::Statement q(*db, sql);
            // Statement parameters count from 1, whereas result columns count from 0.
            int index = 1;
            for (const std::string& value : values)
                q.bind(index++, value);
            while (q.executeStep())
                results.ridekinds.push_back(columnText(q.getColumn(0)));
            // This tells whether the current query found anything, because the list starts empty
            // and a further query runs only if the earlier ones added nothing.
            return !results.ridekinds.empty();
        };
        // Tries school with age tier, then age tier alone, then the general table, and stops at
        // the first with rows. If the first has none and the second gives AM and PM, the third is
        // never read and the result is 2. DEFAULT is an SQL keyword, so the column name has to
        // stay quoted.
        if (!list("SELECT RIDEKIND FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND AGETIER = ? AND "
                  "\"DEFAULT\" = 1",
                  {school, agetier}) &&
            !list("SELECT RIDEKIND FROM AGETIER_RIDEKIND WHERE AGETIER = ? AND \"DEFAULT\" = 1", {agetier}))
            list("SELECT RIDEKIND FROM RIDEKIND WHERE \"DEFAULT\" = 1", {});
    } catch (const std::exception& e) {
        // Drops rows read before the failure, so the list agrees with the 0 returned.
        results.ridekinds.clear();
        trap(state, "SetRidekinds", e);
        return 0;
    }
    return static_cast<int>(results.ridekinds.size());
}

}  // namespace zv::web
