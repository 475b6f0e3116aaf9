/*
 * Holds the word tables that the address parser looks its words up in. The keys are upper-case
 * words without dots, so text has to be cleaned before a lookup, and the street type and direction
 * tables also hold each short form as a key to itself. Each map is a function-local static, built
 * on the first call and not changed afterwards, so callers may keep references to it. The unit
 * words form a plain list, because only membership matters there.
 */
#include "geo/address_words.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zv::geo::detail {

// Standard abbreviation of each street type, keyed by every usual spelling of it.
const WordTable& streetTypes() {
    // The lambda runs once, on the first call; the language makes that safe even when several
    // threads arrive together.
    static const WordTable table = [] {
        // The first spelling in each group is the standard abbreviation, and the others map to it.
        // A new type therefore needs its short form in front; a group of one, such as MALL, simply
        // maps to itself.
        const std::vector<std::vector<const char*>> groups = {
            {"ALY", "ALLEY", "ALLEE", "ALLY"},
            {"AVE", "AVENUE", "AV", "AVEN", "AVENU", "AVN", "AVNUE"},
            {"BLVD", "BOULEVARD", "BOUL", "BOULV", "BLV"},
            {"BND", "BEND"},
            {"BLF", "BLUFF"},
            {"BR", "BRANCH", "BRNCH"},
            {"BRG", "BRIDGE", "BRDGE"},
            {"BRK", "BROOK"},
            {"BYP", "BYPASS", "BYPA", "BYPAS", "BYPS"},
            {"CSWY", "CAUSEWAY", "CAUSWA"},
            {"CTR", "CENTER", "CENTRE", "CEN", "CENT", "CENTR", "CNTER", "CNTR"},
            {"CIR", "CIRCLE", "CIRC", "CIRCL", "CRCL", "CRCLE"},
            {"CMN", "COMMON"},
            {"COR", "CORNER"},
            {"CT", "COURT", "CRT"},
            {"CTS", "COURTS"},
            {"CV", "COVE"},
            {"CRK", "CREEK"},
            {"CRES", "CRESCENT", "CRSENT", "CRSNT"},
            {"XING", "CROSSING", "CRSSNG"},
            {"DL", "DALE"},
            {"DR", "DRIVE", "DRIV", "DRV"},
            {"EST", "ESTATE"},
            {"ESTS", "ESTATES"},
            {"EXPY", "EXPRESSWAY", "EXP", "EXPR", "EXPRESS", "EXPW"},
            {"EXT", "EXTENSION", "EXTN", "EXTNSN"},
            {"FLS", "FALLS"},
            {"FLD", "FIELD"},
            {"FLDS", "FIELDS"},
            {"FRST", "FOREST"},
            {"FRK", "FORK"},
            {"FWY", "FREEWAY", "FREEWY", "FRWAY", "FRWY"},
            {"GDN", "GARDEN", "GARDN", "GRDEN", "GRDN"},
            {"GDNS", "GARDENS"},
            {"GTWY", "GATEWAY", "GATEWY", "GATWAY"},
            {"GLN", "GLEN"},
            {"GRN", "GREEN"},
            {"GRV", "GROVE", "GROV"},
            {"HBR", "HARBOR", "HARB", "HARBR"},
            {"HVN", "HAVEN"},
            {"HTS", "HEIGHTS", "HT"},
            {"HWY", "HIGHWAY", "HIGHWY", "HIWAY", "HIWY", "HWAY"},
            {"HL", "HILL"},
            {"HLS", "HILLS"},
            {"HOLW", "HOLLOW", "HLLW", "HOLLOWS", "HOLWS"},
            {"IS", "ISLAND"},
            {"JCT", "JUNCTION", "JCTION", "JCTN"},
            {"KNL", "KNOLL"},
            {"LNDG", "LANDING"},
            {"LN", "LANE"},
            {"LOOP", "LOOPS"},
            {"MALL"},
            {"MNR", "MANOR"},
            {"MDW", "MEADOW"},
            {"MDWS", "MEADOWS", "MEDOWS"},
            {"ML", "MILL"},
            {"MTWY", "MOTORWAY"},
            {"OVAL", "OVL"},
            {"OPAS", "OVERPASS"},
            {"PARK", "PRK"},
            {"PKWY", "PARKWAY", "PARKWY", "PKWAY", "PKY"},
            {"PASS"},
            {"PSGE", "PASSAGE"},
            {"PATH", "PATHS"},
            {"PIKE", "PIKES"},
            {"PNES", "PINES"},
            {"PL", "PLACE"},
            {"PLZ", "PLAZA", "PLZA"},
            {"PT", "POINT"},
            {"PR", "PRAIRIE", "PRR"},
            {"RADL", "RADIAL"},
            {"RAMP"},
            {"RNCH", "RANCH"},
            {"RDG", "RIDGE", "RDGE"},
            {"RIV", "RIVER", "RVR"},
            {"RD", "ROAD"},
            {"RTE", "ROUTE"},
            {"ROW"},
            {"RUN"},
            {"SHR", "SHORE"},
            {"SHRS", "SHORES"},
            {"SPUR"},
            {"SQ", "SQUARE", "SQR", "SQRE", "SQU"},
            {"STA", "STATION", "STATN", "STN"},
            {"ST", "STREET", "STRT", "STR"},
            {"SMT", "SUMMIT"},
            {"TER", "TERRACE", "TERR"},
            {"TRCE", "TRACE", "TRACES"},
            {"TRAK", "TRACK", "TRACKS", "TRK", "TRKS"},
            {"TRL", "TRAIL", "TRAILS", "TRLS"},
            {"TUNL", "TUNNEL"},
            {"TPKE", "TURNPIKE", "TRNPK", "TURNPK"},
            {"UPAS", "UNDERPASS"},
            {"VLY", "VALLEY"},
            {"VIA", "VIADUCT", "VDCT"},
            {"VW", "VIEW"},
            {"VLG", "VILLAGE", "VILL"},
            {"VIS", "VISTA", "VIST", "VST"},
            {"WALK", "WALKS"},
            {"WAY", "WY"},
            {"WL", "WELL"},
        };
        WordTable words;
        // The first spelling is entered as a key too, so "AVE" gives "AVE" just as "AVENUE" does.
        // emplace leaves an existing key alone, so a spelling put into two groups would belong to
        // the earlier one.
        for (const auto& group : groups)
            for (const char* spelling : group)
                words.emplace(spelling, group.front());
        return words;
    }();
    return table;
}

// The one-letter keys serve a second purpose: the house number test uses them to recognise grid
// numbers such as N1234. Dotted forms need no entry, because "N.E." has become "NE" by the time it
// is looked up.
const WordTable& directions() {
    static const WordTable table = {
        {"N", "N"},   {"NORTH", "N"},      {"S", "S"},   {"SOUTH", "S"},
        {"E", "E"},   {"EAST", "E"},       {"W", "W"},   {"WEST", "W"},
        {"NE", "NE"}, {"NORTHEAST", "NE"}, {"NW", "NW"}, {"NORTHWEST", "NW"},
        {"SE", "SE"}, {"SOUTHEAST", "SE"}, {"SW", "SW"}, {"SOUTHWEST", "SW"},
    };
    return table;
}

// Words spelt out within a name that people also abbreviate; both sides are written alike.
const WordTable& nameWords() {
    // Applies to the words left in the name, after type and directions are off, so ST can stand
    // for both SAINT and STREET: "SAINT PAUL STREET" gives the name "ST PAUL" and the type "ST".
    // Ordinals map to the same form that typed digits get, so "FIRST" and "1ST" compare equal, and
    // "COUNTY HIGHWAY P" becomes "CO HWY P".
    static const WordTable table = {
        {"FIRST", "1ST"},        {"SECOND", "2ND"},      {"THIRD", "3RD"},       {"FOURTH", "4TH"},
        {"FIFTH", "5TH"},        {"SIXTH", "6TH"},       {"SEVENTH", "7TH"},     {"EIGHTH", "8TH"},
        {"NINTH", "9TH"},        {"TENTH", "10TH"},      {"ELEVENTH", "11TH"},   {"TWELFTH", "12TH"},
        {"THIRTEENTH", "13TH"},  {"FOURTEENTH", "14TH"}, {"FIFTEENTH", "15TH"},  {"SIXTEENTH", "16TH"},
        {"SEVENTEENTH", "17TH"}, {"EIGHTEENTH", "18TH"}, {"NINETEENTH", "19TH"}, {"TWENTIETH", "20TH"},
        {"SAINT", "ST"},         {"MOUNT", "MT"},        {"FORT", "FT"},         {"HIGHWAY", "HWY"},
        {"HIWAY", "HWY"},        {"ROAD", "RD"},         {"ROUTE", "RTE"},       {"COUNTY", "CO"},
        {"CNTY", "CO"},          {"STATE", "STATE"},     {"US", "US"},           {"INTERSTATE", "I"},
        {"JUNIOR", "JR"},        {"DOCTOR", "DR"},
    };
    return table;
}

namespace {

// The size must equal the number of words: spare elements would be null pointers, which must not
// be compared with a string. "#" is listed because cleaning splits "#4" into "#" and "4". "NO" and
// "BOX" are also ordinary words, so parseAddressAs checks their neighbours before it cuts the
// street there.
const std::array<const char*, 20> kUnitWords = {
    "APT",  "APARTMENT", "UNIT", "STE",     "SUITE", "LOT",   "RM",   "ROOM", "FL",  "FLOOR",
    "BLDG", "BUILDING",  "TRLR", "TRAILER", "SPC",   "SPACE", "DEPT", "NO",   "BOX", "#"};

}  // namespace

// Compares the text of the whole word, in upper case: "APT" matches, but "APT4" written together
// does not.
bool isUnitWord(const std::string& word) {
    return std::find(kUnitWords.begin(), kUnitWords.end(), word) != kUnitWords.end();
}

}  // namespace zv::geo::detail
