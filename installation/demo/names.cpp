/*
 * Holds fixed tables of names as string literals and hands them out as read-only spans, so a
 * caller picks an entry by index and takes the bounds from the span's size. Nothing here is random
 * or changes at run time. Beside the tables, a small function turns a number into its English
 * ordinal in capitals, which the town uses for its numbered streets.
 */
#include "installation/demo/names.h"

namespace zv::install::demo {
namespace {

// 61 names: a prime, so that rows that share a name are never both arterials.
constexpr const char* Streets[] = {
    "OAK",       "MAPLE",    "ELM",     "CEDAR",   "BIRCH",     "WILLOW",   "ASPEN",     "SPRUCE", "CHESTNUT",
    "HICKORY",   "WALNUT",   "POPLAR",  "LINDEN",  "SYCAMORE",  "MAGNOLIA", "JUNIPER",   "LAUREL", "HAWTHORN",
    "ALDER",     "BEECH",    "CYPRESS", "DOGWOOD", "HEMLOCK",   "LARCH",    "MULBERRY",  "PINE",   "REDBUD",
    "SASSAFRAS", "TAMARACK", "BUCKEYE", "CATALPA", "HAZEL",     "IVY",      "LILAC",     "MEADOW", "ORCHARD",
    "PRAIRIE",   "RIDGE",    "LAKE",    "HARBOR",  "SHORE",     "BLUFF",    "CREEK",     "BROOK",  "SPRING",
    "SUMMIT",    "VALLEY",   "GROVE",   "FOREST",  "HILLCREST", "PARK",     "MILL",      "BRIDGE", "CHURCH",
    "SCHOOL",    "MARKET",   "UNION",   "LIBERTY", "FRANKLIN",  "MADISON",  "JEFFERSON",
};

// Unlike the other tables these are in mixed case, and some entries hold two words, such as "Cedar
// Ridge", so a school name cannot be taken to end at its first space.
constexpr const char* Schools[] = {
    "Lincoln",     "Washington",  "Jefferson",  "Roosevelt", "Franklin",    "Madison",     "Monroe",
    "Jackson",     "Adams",       "Garfield",   "Grant",     "Harrison",    "McKinley",    "Wilson",
    "Hoover",      "Kennedy",     "Edison",     "Whittier",  "Longfellow",  "Emerson",     "Thoreau",
    "Hawthorne",   "Irving",      "Alcott",     "Bradford",  "Carver",      "Douglass",    "Earhart",
    "Fulton",      "Hamilton",    "Hale",       "Keller",    "Lakeview",    "Meadowbrook", "Northside",
    "Oakwood",     "Parkside",    "Ridgeway",   "Southport", "Westwood",    "Eastgate",    "Brookside",
    "Cedar Ridge", "Fairview",    "Glenwood",   "Highland",  "Hillcrest",   "Kingsley",    "Lakeshore",
    "Maplewood",   "Northwood",   "Pinecrest",  "Riverside", "Stonebridge", "Sunnyside",   "Timberlane",
    "Valley View", "Willowbrook", "Woodland",   "Bayview",   "Clearwater",  "Deerfield",   "Elmwood",
    "Forest Park", "Greenfield",  "Harborview", "Ivy Lane",  "Juniper",     "Kenwood",     "Lincoln Park",
    "Marquette",   "Nicolet",
};

// This table and Boys hold 40 names each and share none, so a first name tells which table it came
// from.
constexpr const char* Girls[] = {
    "EMMA",  "OLIVIA", "AVA",   "SOPHIA",  "ISABELLA", "MIA",     "AMELIA", "HARPER",   "EVELYN",   "ABIGAIL",
    "EMILY", "ELLA",   "GRACE", "CHLOE",   "VICTORIA", "RILEY",   "ARIA",   "LILY",     "AUBREY",   "ZOEY",
    "NORA",  "HANNAH", "LAYLA", "ADDISON", "ELEANOR",  "NATALIE", "LUNA",   "SAVANNAH", "BROOKLYN", "LEAH",
    "ZOE",   "STELLA", "HAZEL", "ELLIE",   "PAISLEY",  "AUDREY",  "SKYLAR", "VIOLET",   "CLAIRE",   "BELLA",
};

// JACKSON and CARTER stand in Families too, so one person may draw the same word as first and last
// name.
constexpr const char* Boys[] = {
    "LIAM",    "NOAH",      "WILLIAM",   "JAMES",   "OLIVER", "BENJAMIN", "ELIJAH", "LUCAS",
    "MASON",   "LOGAN",     "ALEXANDER", "ETHAN",   "JACOB",  "MICHAEL",  "DANIEL", "HENRY",
    "JACKSON", "SEBASTIAN", "AIDEN",     "MATTHEW", "SAMUEL", "DAVID",    "JOSEPH", "CARTER",
    "OWEN",    "WYATT",     "JOHN",      "JACK",    "LUKE",   "JAYDEN",   "DYLAN",  "GRAYSON",
    "LEVI",    "ISAAC",     "GABRIEL",   "JULIAN",  "MATEO",  "ANTHONY",  "JAXON",  "LINCOLN",
};

// O'BRIEN carries an apostrophe: text that puts a family name between single quotes has to escape
// it.
constexpr const char* Families[] = {
    "SMITH",     "JOHNSON",  "WILLIAMS",  "BROWN",   "JONES",    "GARCIA",   "MILLER",   "DAVIS",
    "RODRIGUEZ", "MARTINEZ", "HERNANDEZ", "LOPEZ",   "GONZALEZ", "WILSON",   "ANDERSON", "THOMAS",
    "TAYLOR",    "MOORE",    "JACKSON",   "MARTIN",  "LEE",      "PEREZ",    "THOMPSON", "WHITE",
    "HARRIS",    "SANCHEZ",  "CLARK",     "RAMIREZ", "LEWIS",    "ROBINSON", "WALKER",   "YOUNG",
    "ALLEN",     "KING",     "WRIGHT",    "SCOTT",   "TORRES",   "NGUYEN",   "HILL",     "FLORES",
    "GREEN",     "ADAMS",    "NELSON",    "BAKER",   "HALL",     "RIVERA",   "CAMPBELL", "MITCHELL",
    "CARTER",    "ROBERTS",  "KOWALSKI",  "NOWAK",   "SCHMIDT",  "MUELLER",  "JENSEN",   "OLSON",
    "LARSON",    "PETERSON", "HANSEN",    "KRUEGER", "WAGNER",   "BECKER",   "SCHULTZ",  "HOFFMAN",
    "KLEIN",     "WEBER",    "FISCHER",   "MEYER",   "O'BRIEN",  "MURPHY",   "SULLIVAN", "KELLY",
};

}  // namespace

// The span views a static array and stays valid for the whole run; its size follows the table.
// Town::rowName takes the row number modulo that size, so adding, removing or reordering entries
// renames the streets of the town.
std::span<const char* const> streetNames() {
    return Streets;
}
std::span<const char* const> schoolNames() {
    return Schools;
}
std::span<const char* const> girlNames() {
    return Girls;
}
std::span<const char* const> boyNames() {
    return Boys;
}
std::span<const char* const> familyNames() {
    return Families;
}

// The last two digits are looked at before the last one, because 11, 12 and 13 break the pattern
// of 1, 2 and 3. So 21 gives "21ST", while 112 leaves 12 and gives "112TH".
QString ordinal(int n) {
    const int lastTwo = n % 100;
    const char* suffix = "TH";
    // Outside 11 to 13 the last digit decides; inside, the preset "TH" stands.
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
            case 1:
                suffix = "ST";
                break;
            case 2:
                suffix = "ND";
                break;
            case 3:
                suffix = "RD";
                break;
            // The digits 0 and 4 to 9 keep "TH", as in "10TH" and "24TH".
            default:
                break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

}  // namespace zv::install::demo
