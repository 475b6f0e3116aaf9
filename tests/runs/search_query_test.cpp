// Find Now's query: each criterion becomes one bound condition, the stop subqueries come first, and typed
// wildcards and quotes stay values.

#include <gtest/gtest.h>

#include "runs/search/run_search_query.h"

using namespace zv::runs;

namespace {

// For criteria that should be accepted. On a refusal the expectation fails and std::get then
// throws, which ends the test.
RunSearchQuery built(const RunSearchCriteria& c) {
    const auto result = buildRunSearch(c);
    EXPECT_TRUE(std::holds_alternative<RunSearchQuery>(result));
    return std::get<RunSearchQuery>(result);
}

}  // namespace

TEST(SearchQuery, EachCriterionIsOneBoundCondition) {
    struct Case {
        const char* name;
        RunSearchCriteria criteria;
        const char* where;  // the WHERE clause as rendered
    };
    RunSearchCriteria id;
    // One value carries every hazard: outer blanks are trimmed, the quote is doubled when
    // rendered, and % and _ are escaped so that they match themselves.
    id.runId = " O'B%_ ";
    RunSearchCriteria times;
    times.startFrom = 7 * 3600;
    times.bellTo = 8 * 3600 + 30 * 60;
    RunSearchCriteria groups;
    // Values within a group are joined by OR inside parentheses, and the groups by AND; without
    // the parentheses, AND would bind first.
    groups.schools = {"S1", "S2"};
    groups.ridekinds = {"AM"};
    groups.needResolve = true;
    groups.notOnRoute = true;
    RunSearchCriteria stops;
    stops.ridekinds = {"AM", "PM"};
    // Moves the trip types from the run's own column into a subquery over the stops, which then
    // stands before the LEGCLAN condition although both belong to one search.
    stops.searchStopsRidekind = true;
    stops.legclan = "ELEM";
    RunSearchCriteria schoolStops;
    schoolStops.schools = {"S1"};
    schoolStops.searchSchoolStops = true;
    schoolStops.campuskind = "HIGH";
    // The school type is not looked up by the query itself; the caller supplies the schools that
    // have it, and they form a second group beside the chosen ones.
    schoolStops.schoolsOfCampuskind = {"S7"};
    RunSearchCriteria route;
    route.useRoute = true;
    route.employee = " 12 ";
    route.route = "R1";
    const Case cases[] = {
        {"nothing", {}, ""},
        {"begins with, wildcards escaped", id, " WHERE RUN.RUN LIKE 'O''B\\%\\_%' ESCAPE '\\'"},
        {"time ranges", times, " WHERE RUN.STARTTIME >= '07:00:00' AND RUN.BELLTIME <= '08:30:00'"},
        {"groups and flags", groups,
         " WHERE (RUN.SCHOOL = 'S1' OR RUN.SCHOOL = 'S2') AND (RUN.RIDEKIND = 'AM') AND RUN.REGENERATE = 1 "
         "AND "
         "RUN.INT_ROUTEID IS NULL"},
        {"trip types of the stops", stops,
         " WHERE RUN.RUN IN (SELECT STOP_RIDEKIND.RUN FROM STOP_RIDEKIND WHERE STOP_RIDEKIND.RIDEKIND = 'AM' "
         "OR "
         "STOP_RIDEKIND.RIDEKIND = 'PM') AND RUN.LEGCLAN = 'ELEM'"},
        {"school stops", schoolStops,
         " WHERE RUN.RUN IN (SELECT STOP_RIDEKIND.RUN FROM STOP INNER JOIN STOP_RIDEKIND ON STOP.INT_STOPID "
         "= "
         "STOP_RIDEKIND.INT_STOPID WHERE ((STOP.SCHOOL = 'S1' AND UPPER(TRIM(STOP.STOPTYPE)) = 'SCHOOL')) "
         "AND "
         "((STOP.SCHOOL = 'S7' AND UPPER(TRIM(STOP.STOPTYPE)) = 'SCHOOL')))"},
        {"route", route, " WHERE ROUTE.EMPNUM = 12 AND ROUTE.ROUTEID = 'R1'"},
    };
    for (const Case& c : cases) {
        // Cuts at the first WHERE, so the column list may change without touching the cases, while
        // the WHERE of a subquery stays inside the compared part. A search without criteria has
        // none and compares as empty.
        const QString text = built(c.criteria).selection.render();
        const int at = text.indexOf(" WHERE ");
        EXPECT_EQ(at < 0 ? QString() : text.mid(at), QString::fromUtf8(c.where)) << c.name;
        EXPECT_FALSE(built(c.criteria).selection.text.contains("ORDER BY")) << c.name;
    }
}

TEST(SearchQuery, TheRoutingFormNamesDriversAndTheSchoolFormAddsTheSchoolType) {
    RunSearchCriteria c;
    // Ticking the route option is enough to bring in the driver's name, even with no driver
    // chosen.
    c.useRoute = true;
    const RunSearchQuery q = built(c);
    EXPECT_TRUE(q.selection.text.contains("AS EMPNAME"));
    EXPECT_TRUE(q.selection.text.contains("TOTAL_MILES_WITH_DEADHEAD"));
    EXPECT_TRUE(q.schoolSelection.text.contains("SCHOOL.CAMPUSKIND"));
    EXPECT_TRUE(q.schoolSelection.text.contains("TOTAL_DEADHEAD_MILES"));
    RunSearchCriteria plain;
    // Without the route option the plain form leaves employees out, but the school form has them
    // regardless.
    EXPECT_FALSE(built(plain).selection.text.contains("EMPLOYEE"));
    EXPECT_TRUE(built(plain).schoolSelection.text.contains("EMPLOYEE"));
}

TEST(SearchQuery, RefusesADriverOrAidThatIsNotANumberAndASchoolTypeWithoutSchools) {
    RunSearchCriteria driver;
    driver.useRoute = true;
    driver.employee = "SMITH";
    EXPECT_EQ(std::get<RunSearchRefusal>(buildRunSearch(driver)), RunSearchRefusal::DriverNotANumber);
    RunSearchCriteria aid;
    aid.useRoute = true;
    // Leading digits are not enough; the whole text has to be a number.
    aid.aid = "12a";
    EXPECT_EQ(std::get<RunSearchRefusal>(buildRunSearch(aid)), RunSearchRefusal::AidNotANumber);
    RunSearchCriteria type;
    // No schools are supplied for this type. Searching anyway would have to drop the condition or
    // match nothing, so it is refused.
    type.campuskind = "HIGH";
    EXPECT_EQ(std::get<RunSearchRefusal>(buildRunSearch(type)), RunSearchRefusal::SchoolTypeWithoutSchools);
}
