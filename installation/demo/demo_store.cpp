/*
 * Turns a planned district into rows of an installation's Trip and Routing databases.
 * storeDistrict is the way in: it fills and commits Trip first, then writes codes, schools, stops,
 * runs, routes and students in one Routing transaction. Nothing is read back while storing. The
 * plan refers to stops, routes and employees by vector index, and their row ids are that index
 * plus one, so the functions agree on ids without passing them to each other.
 */
#include "installation/demo/demo_store.h"

#include <cmath>

#include "platform/db/database.h"

namespace zv::install::demo {
namespace {

using db::Connection;
using db::Sql;

const QString Stamp = QString::fromLatin1(DemoStamp);
const QString By = QStringLiteral("USER");
const QString City = QStringLiteral("LAKEMONT");
const QString State = QStringLiteral("WI");
// The two ride codes are keys: the RIDEKIND rows, the tier and school links, the stops of a run,
// the runs and the students' rides all use them, so both directions must be spelled the same
// everywhere.
const QString Morning = QStringLiteral("AM");
const QString Afternoon = QStringLiteral("PM");

// Grade 0 is kindergarten and becomes K; grade 3 becomes the text 3. GRADE and STUDENT rows both
// get their code here, which keeps them matching.
QString gradeCode(int grade) {
    return grade == 0 ? QStringLiteral("K") : QString::number(grade);
}

// For references that may be absent: -1 gives NULL, 0 gives id 1 and 4 gives id 5.
QVariant orNull(int index) {
    return index < 0 ? QVariant() : QVariant(index + 1);
}

// Fills the lookup tables whose codes the later rows carry. The codes are repeated as plain
// literals elsewhere, such as MEDICAL in storeStudents, so a renamed code has to be changed in
// each place.
void storeCodes(Connection& z, const Layout& layout) {
    // Only the first entry spells out its type and the others take it over, so every entry must
    // have the same shape.
    for (const auto& [code, text] : {std::pair{"NORTH", "North Side"},
                                     {"SOUTH", "South Side"},
                                     {"EAST", "East Side"},
                                     {"WEST", "West Side"},
                                     {"CENTRAL", "Downtown"}}) {
        z.execute(Sql("INSERT INTO AREAMARK (AREAMARK, DESCRIPTION) VALUES (?, ?)",
                      {QString::fromLatin1(code), QString::fromLatin1(text)}));
    }
    for (const auto& [code, text, color] : {std::tuple{"ELEMENTARY", "Elementary School", 0x2ca02c},
                                            {"MIDDLE", "Middle School", 0xff7f0e},
                                            {"HIGH", "High School", 0x1f77b4}}) {
        // Swaps the red and blue bytes and leaves green in place, because the list is written as
        // red-green-blue and the column gets blue-green-red. 0xff7f0e becomes 0x0e7fff; 0x2ca02c
        // has equal outer bytes and stays as it is.
        const int bgr = ((color & 0xff) << 16) | (color & 0xff00) | ((color >> 16) & 0xff);
        z.execute(Sql("INSERT INTO CAMPUSKIND (CAMPUSKIND, DESCRIPTION, BARCOLOR) VALUES (?, ?, ?)",
                      {QString::fromLatin1(code), QString::fromLatin1(text), bgr}));
    }
    for (const auto& [code, text] : {std::pair{"MEDICAL", "Medical Condition"},
                                     {"WHEELCHAIR", "Wheelchair"},
                                     {"HARNESS", "Safety Harness"}}) {
        z.execute(Sql("INSERT INTO CAREFLAG (CAREFLAG_CODE, DESCRIPTION) VALUES (?, ?)",
                      {QString::fromLatin1(code), QString::fromLatin1(text)}));
    }
    // Address types a student's further addresses can take (the two reserved ones come with the schema).
    for (const auto& [code, text] :
         {std::pair{"DAYCARE", "Day Care or Sitter"}, {"PARENT2", "Second Parent"}}) {
        z.execute(Sql("INSERT INTO PLACEKIND (PLACEKIND, DESCRIPTION, ACTIVE) VALUES (?, ?, 1)",
                      {QString::fromLatin1(code), QString::fromLatin1(text)}));
    }
    // Places per fleet kind and care flag. A pair without a row has no capacity on record here:
    // FUL and MID list only MEDICAL. The fleet codes must match those storeTrip writes to the
    // other database.
    for (const auto& [kind, flag, seats] : {std::tuple{"FUL", "MEDICAL", 5},
                                            {"MID", "MEDICAL", 5},
                                            {"LFT", "MEDICAL", 8},
                                            {"LFT", "WHEELCHAIR", 4},
                                            {"LFT", "HARNESS", 6}}) {
        z.execute(Sql("INSERT INTO FLEETKIND_CAREFLAG (FLEETKIND, CAREFLAG_CODE, CAPACITY) VALUES (?, ?, ?)",
                      {QString::fromLatin1(kind), QString::fromLatin1(flag), seats}));
    }
    for (const auto& [name, start, end, color] : {std::tuple{"MORNING", "06:00:00", "09:30:00", 0xC0E0FF},
                                                  {"MIDDAY", "11:00:00", "13:00:00", 0xC0FFC0},
                                                  {"AFTERNOON", "14:00:00", "17:00:00", 0xFFE0C0}}) {
        // These colours are bound as written, without the byte swap used for the campus kinds.
        z.execute(
            Sql("INSERT INTO CLOCKBELTS (CLOCKBELT_NAME, STARTTIME, ENDTIME, BARCOLOR) VALUES (?, ?, ?, ?)",
                {QString::fromLatin1(name), QString::fromLatin1(start), QString::fromLatin1(end), color}));
    }
    // The morning ride has CATEGORY 0 and the afternoon ride, below, has 1. Both are marked as
    // default, for regular and special-needs students alike.
    z.execute(Sql(
        "INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION, \"DEFAULT\", SPECNEEDS_DEFAULT, CATEGORY, CREATEDBY, "
        "CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES (?, ?, 1, 1, ?, ?, ?, ?, ?)",
        {Morning, QStringLiteral("Morning Pick-up"), 0, By, Stamp, By, Stamp}));
    z.execute(Sql(
        "INSERT INTO RIDEKIND (RIDEKIND, DESCRIPTION, \"DEFAULT\", SPECNEEDS_DEFAULT, CATEGORY, CREATEDBY, "
        "CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES (?, ?, 1, 1, ?, ?, ?, ?, ?)",
        {Afternoon, QStringLiteral("Afternoon Drop-off"), 1, By, Stamp, By, Stamp}));
    // Each level brings its own tier, run group, campus link, ride links and grades, all taken
    // from levelInfo, so the school, run and grade rows agree on the codes.
    for (Level level : Levels) {
        const LevelInfo& info = levelInfo(level);
        const QString tier = QString::fromLatin1(info.agetier);
        // A path without extension, from which the boundary file and the walk boundary file are
        // both named. Nothing is put between folder and name, so the folder text must already end
        // in a separator.
        const QString shape = layout.folder(Folder::Map) + QString::fromLatin1(info.shapeName);
        // The distance to the stop grows with the level: 1200 for elementary, 1500 for middle and
        // 2000 for anything else.
        const double feet = level == Level::Elementary ? 1200 : level == Level::Middle ? 1500 : 2000;
        z.execute(Sql(
            "INSERT INTO AGETIER (AGETIER, DESCRIPTION, DIST_TOSTOP, GIS_DISTRICTBNDRYFILENAME, "
            "GIS_WALKBNDRYFILENAME) VALUES (?, ?, ?, ?, ?)",
            {tier,
             QStringLiteral("%1 (%2-%3)")
                 .arg(QString::fromLatin1(info.title), gradeCode(info.firstGrade), gradeCode(info.lastGrade)),
             feet, shape + QStringLiteral(".shp"), shape + QStringLiteral("_walk.shp")}));
        // The run group reuses the campus kind as its key. storeRuns puts the same code into
        // RUN.LEGCLAN, so the two must change together.
        z.execute(Sql("INSERT INTO LEGCLAN (LEGCLAN, DESCRIPTION) VALUES (?, ?)",
                      {QString::fromLatin1(info.campuskind),
                       QString::fromLatin1(info.title) + QStringLiteral(" Runs")}));
        z.execute(Sql("INSERT INTO CAMPUSKIND_AGETIER (CAMPUSKIND, AGETIER) VALUES (?, ?)",
                      {QString::fromLatin1(info.campuskind), tier}));
        for (const QString& kind : {Morning, Afternoon}) {
            z.execute(
                Sql("INSERT INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT) "
                    "VALUES (?, ?, 1, 1)",
                    {tier, kind}));
        }
        // Both ends of the range count. A level from 0 to 2 would give K, 1 and 2, described as
        // Kindergarten, Grade 1 and Grade 2.
        for (int grade = info.firstGrade; grade <= info.lastGrade; ++grade) {
            z.execute(Sql(
                "INSERT INTO GRADE (GRADE, DESCRIPTION, AGETIER) VALUES (?, ?, ?)",
                {gradeCode(grade),
                 grade == 0 ? QStringLiteral("Kindergarten") : QStringLiteral("Grade %1").arg(grade), tier}));
        }
    }
}

void storeSchools(Connection& z, const Town& town, const DistrictPlan& plan) {
    // These names pair by position with the six times in the bells array below; reordering one
    // list means reordering the other.
    static const char* const BellNames[] = {"Start",      "Dismissal", "Early Release",
                                            "Late Start", "Half Day",  "Conference Day"};
    for (const School& school : plan.schools) {
        const LevelInfo& info = levelInfo(school.level);
        // Minutes after midnight. Early release is two hours before dismissal and the late start
        // two hours after the usual one. The last two add the start's offset within its quarter
        // hour to 11:45 and 12:30: a start at 8:10 is minute 490, the remainder is 10, and the
        // times become 11:55 and 12:40.
        const int bells[6] = {school.startMinutes,
                              school.dismissMinutes,
                              school.dismissMinutes - 120,
                              school.startMinutes + 120,
                              11 * 60 + 45 + (school.startMinutes % 15),
                              12 * 60 + 30 + (school.startMinutes % 15)};
        const LonLat door = town.toLonLat(school.address.position);
        const Stop& stop = plan.stops[school.stopIndex];
        // The list is built up in the column order of the INSERT below, in three steps: these
        // nine, then times and names, then position and stamps. The phone number comes from the
        // school's place in the vector, 1000 for the first and 1001 for the second. That
        // subtraction needs the loop variable to be a reference into plan.schools; a copy would
        // have an unrelated address.
        QVariantList values{school.code,
                            school.name,
                            QString::fromLatin1(info.campuskind),
                            school.areamark,
                            stop.address,
                            City,
                            State,
                            stop.zip,
                            QStringLiteral("(262) 555-%1").arg(1000 + (&school - plan.schools.data()))};
        for (int b = 0; b < 6; ++b) {
            // clockText is given seconds here as in storeRuns, hence the factor of 60 on the
            // minutes.
            values << clockText(bells[b] * 60);
        }
        for (const char* name : BellNames) {
            values << QString::fromLatin1(name);
        }
        // Longitude goes to XPOS and latitude to YPOS, as for stops and student addresses.
        values << door.lon << door.lat << By << Stamp << By << Stamp;
        z.execute(Sql(
            "INSERT INTO SCHOOL (SCHOOL, SCHOOLNAME, CAMPUSKIND, AREAMARK, ADDR1, CITY, STATE, ZIP, PHONE, "
            "BELLTIME1, BELLTIME2, BELLTIME3, BELLTIME4, BELLTIME5, BELLTIME6, BELLTIMEDESC1, BELLTIMEDESC2, "
            "BELLTIMEDESC3, BELLTIMEDESC4, BELLTIMEDESC5, BELLTIMEDESC6, XPOS, YPOS, CREATEDBY, CREATEDDT, "
            "CHANGEDBY, CHANGEDDT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)",
            values));
        const QString tier = QString::fromLatin1(info.agetier);
        z.execute(Sql("INSERT INTO SCHOOL_AGETIER (SCHOOL, AGETIER) VALUES (?, ?)", {school.code, tier}));
        for (const QString& kind : {Morning, Afternoon}) {
            z.execute(
                Sql("INSERT INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\", "
                    "SPECNEEDS_DEFAULT) VALUES (?, ?, ?, 1, 1)",
                    {school.code, tier, kind}));
        }
    }
}

void storeStops(Connection& z, const Town& town, const DistrictPlan& plan) {
    // Marks the first and last stop of every run before any stop is written, since a STOP row
    // carries the flag itself. A stop shared by several runs is marked if it ends any of them.
    // Every run must have at least one stop.
    std::vector<bool> endPoint(plan.stops.size(), false);
    for (const Run& run : plan.runs) {
        endPoint[run.stops.front().stop] = true;
        endPoint[run.stops.back().stop] = true;
    }
    for (size_t i = 0; i < plan.stops.size(); ++i) {
        const Stop& stop = plan.stops[i];
        const LonLat at = town.toLonLat(stop.position);
        const QString type = stop.kind == StopKind::Regular  ? QStringLiteral("REGULAR")
                             : stop.kind == StopKind::School ? QStringLiteral("SCHOOL")
                                                             : QStringLiteral("GARAGE");
        // A school stop takes the school's name, so its school index must be valid; a regular stop
        // is described by its address.
        const QString description = stop.kind == StopKind::School   ? plan.schools[stop.school].name
                                    : stop.kind == StopKind::Garage ? QStringLiteral("Bus Garage")
                                                                    : stop.address;
        const int id = static_cast<int>(i) + 1;
        // The dead-head trace picks its points from these columns: RUNENDPOINT gives the run ends,
        // while DESTINATION_STOP and the SCHOOL and GARAGE types give the destinations. A stop
        // that belongs to no school has a negative index and gets NULL in SCHOOL.
        z.execute(Sql(
            "INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE, SCHOOL, DESCRIPTION, ADDR1, CITY, STATE, ZIP, "
            "AREAMARK, XPOS, YPOS, RUNENDPOINT, DESTINATION_STOP, CREATEDBY, CREATEDDT, CHANGEDBY, "
            "CHANGEDDT) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, QString::number(id), type,
             stop.school < 0 ? QVariant() : QVariant(plan.schools[stop.school].code), description,
             stop.address, City, State, stop.zip, stop.areamark, at.lon, at.lat, endPoint[i] ? 1 : 0,
             stop.kind == StopKind::Regular ? 0 : 1, By, Stamp, By, Stamp}));
    }
}

void storeRuns(Connection& z, const DistrictPlan& plan) {
    for (const Run& run : plan.runs) {
        const School& school = plan.schools[run.school];
        const LevelInfo& info = levelInfo(school.level);
        const QString kind = run.morning ? Morning : Afternoon;
        double cumulativeMinutes = 0;
        double cumulativeMiles = 0;
        std::vector<std::pair<double, double>> toEnd(run.stops.size());
        // Walks from the last stop back, so that each entry holds the time and distance still to
        // go to the end of the run. The entry is taken before the stop's own leg is added, because
        // that leg leads to the stop and not away from it. Legs of 0, 4 and 6 minutes give 10, 6
        // and 0. The index is signed so that the loop can end below zero.
        for (int i = static_cast<int>(run.stops.size()) - 1; i >= 0; --i) {
            toEnd[i] = {cumulativeMinutes, cumulativeMiles};
            cumulativeMinutes += run.stops[i].minutesFromPrevious;
            cumulativeMiles += run.stops[i].milesFromPrevious;
        }
        for (size_t i = 0; i < run.stops.size(); ++i) {
            const RunStop& rs = run.stops[i];
            // One row per stop of the run, with RUNSEQ counting from 1 in travel order. The
            // figures to the end are rounded to two decimals, so 12.3456 becomes 12.35.
            z.execute(
                Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, NUM_STUDENTS, LOAD_TIME, "
                    "TIME_AT_STOP, TIME_TOSTOP, DIST_TOSTOP, CUM_TIME, CUM_MILES, CREATEDBY, CREATEDDT, "
                    "CHANGEDBY, CHANGEDDT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {rs.stop + 1, kind, run.code, static_cast<int>(i) + 1, rs.students, rs.loadMinutes,
                     clockText(rs.timeAtStop), rs.minutesFromPrevious, rs.milesFromPrevious,
                     std::round(toEnd[i].first * 100) / 100, std::round(toEnd[i].second * 100) / 100, By,
                     Stamp, By, Stamp}));
        }
        // Dividing by 60.0 keeps part minutes: 2730 seconds make 45.5.
        const double minutes = (run.endSeconds - run.startSeconds) / 60.0;
        // TIMETOUSE names the fixed end of the run: the arrival in the morning, the departure in
        // the afternoon. The trace compares this text with Start Time to choose its anchor and
        // works out the other end, so the wording matters. REGENERATE starts at 1 and is turned
        // off once the run has been traced. A run without a route gets NULL in INT_ROUTEID.
        z.execute(Sql(
            "INSERT INTO RUN (RUN, DESCRIPTION, SCHOOL, RIDEKIND, LEGCLAN, AREAMARK, FLEETKIND, CAPACITY, "
            "OVERFILL, BELLTIME, STARTTIME, ENDTIME, PICKUP, TIMETOUSE, TOTAL_STOPS, TOTAL_STUDENTS, "
            "TOTAL_MILES, TOTAL_TIME, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, REGENERATE, INT_ROUTEID, "
            "FirstStop, LastStop, DEADHEAD_BEFORE_TIME, DEADHEAD_AFTER_TIME, CREATEDBY, CREATEDDT, "
            "CHANGEDBY, "
            "CHANGEDDT) VALUES (?, ?, ?, ?, ?, ?, 'FUL', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 1, 1, "
            "?, ?, ?, -2, -2, ?, ?, ?, ?)",
            {run.code,
             run.description,
             school.code,
             kind,
             QString::fromLatin1(info.campuskind),
             school.areamark,
             QString::fromLatin1(info.capacity),
             clockText(run.bellSeconds),
             clockText(run.startSeconds),
             clockText(run.endSeconds),
             run.morning ? 1 : 0,
             run.morning ? QStringLiteral("End Time") : QStringLiteral("Start Time"),
             static_cast<int>(run.stops.size()),
             run.students,
             std::round(run.miles * 100) / 100,
             std::round(minutes * 100) / 100,
             orNull(run.route),
             run.stops.front().stop + 1,
             run.stops.back().stop + 1,
             By,
             Stamp,
             By,
             Stamp}));
    }
}

// The caller passes the number of garage stops in the plan. It has to match what the loop below
// counts, or routes would name groups that have no PATHCLAN row.
void storeRoutes(Connection& z, const DistrictPlan& plan, int garages) {
    for (int g = 0; g < garages; ++g) {
        z.execute(Sql("INSERT INTO PATHCLAN (PATHCLAN, DESCRIPTION) VALUES (?, ?)",
                      {QStringLiteral("LOT%1").arg(g + 1), QStringLiteral("Buses of Garage %1").arg(g + 1)}));
    }
    // Maps a stop index to its garage number, counted in stop order. With garages at stops 0 and
    // 7, entry 0 is 1, entry 7 is 2 and the rest stay 0, so a route's garage must be the index of
    // a garage stop.
    std::vector<int> garageNumber(plan.stops.size(), 0);
    int seen = 0;
    for (size_t i = 0; i < plan.stops.size(); ++i) {
        if (plan.stops[i].kind == StopKind::Garage) {
            garageNumber[i] = ++seen;
        }
    }
    for (size_t k = 0; k < plan.routes.size(); ++k) {
        const Route& route = plan.routes[k];
        // The route takes its area from the school of its first run, so a route needs at least one
        // run.
        const Run& first = plan.runs[route.runs.front()];
        // Only the aide may be missing. The driver index is bound without a check for negatives,
        // so every route must have a driver.
        z.execute(
            Sql("INSERT INTO ROUTE (INT_ROUTEID, ROUTEID, ROUTENAME, PATHCLAN, AREAMARK, VEHICLE, EMPNUM, "
                "AID_EMPNUM, GARAGE_STOPID, ACTIVE, CREATEDBY, CREATEDDT, CHANGEDBY, CHANGEDDT) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
                {static_cast<int>(k) + 1, route.code, QStringLiteral("Route %1").arg(k + 1),
                 QStringLiteral("LOT%1").arg(garageNumber[route.garage]), plan.schools[first.school].areamark,
                 plan.vehicles[route.vehicle].code, route.driver + 1, orNull(route.aide), route.garage + 1,
                 By, Stamp, By, Stamp}));
    }
}

void storeStudents(Connection& z, const Town& town, const DistrictPlan& plan) {
    for (size_t i = 0; i < plan.students.size(); ++i) {
        const Student& s = plan.students[i];
        const int id = static_cast<int>(i) + 1;
        const QString addr = town.addressText(s.home);
        // The zip comes from the street segment the home lies on, so home.segment must be a valid
        // index into the town's segments.
        const QString zip = town.segments()[s.home.segment].zip;
        const QString eligibility = s.rides ? QStringLiteral("ELIGIBLE") : QStringLiteral("WALKZONE");
        // The student's phone is also the emergency phone and the parent is also the emergency
        // contact, which is why both are bound twice.
        z.execute(Sql(
            "INSERT INTO STUDENT (INT_STUID, STUID, FIRSTNAME, LASTNAME, BIRTHDATE, GRADE, SCHOOL, "
            "ELIGIBILITY, ADDR1, CITY, STATE, ZIP, PHONE, EMERGPHONE, GENDER, PARENT, EMERGCONTACT, "
            "SPECIAL_NEEDS, DISTSCHOOL, CREATEDBY, CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES (?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id,
             s.stuid,
             s.firstName,
             s.lastName,
             s.birthDate,
             gradeCode(s.grade),
             plan.schools[s.school].code,
             eligibility,
             addr,
             City,
             State,
             zip,
             s.phone,
             s.phone,
             s.gender,
             s.parent,
             s.parent,
             s.specialNeeds ? 1 : 0,
             s.milesToSchool,
             By,
             Stamp,
             By,
             Stamp}));
        const LonLat at = town.toLonLat(s.home.position);
        // Every student, riding or walking, has exactly one address, with ADDRESSID 1. The ride
        // rows below point to it by that number.
        z.execute(Sql(
            "INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, CITY, STATE, ZIP, PHONE, XPOS, "
            "YPOS, CREATEDBY, CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES (?, 1, 'ELIGIBLE', ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)",
            {id, addr, City, State, zip, s.phone, at.lon, at.lat, By, Stamp, By, Stamp}));
        // Walkers get no ride rows. Riders get one for each direction, both at the same stop, and
        // s.stop must then be a real index, since it is bound without a NULL case.
        if (s.rides) {
            for (const QString& kind : {Morning, Afternoon}) {
                z.execute(
                    Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) "
                        "VALUES (?, 1, ?, ?)",
                        {id, kind, s.stop + 1}));
            }
        }
        if (s.specialNeeds) {
            z.execute(Sql("INSERT INTO STU_CAREFLAG (INT_STUID, CAREFLAG_CODE) VALUES (?, 'MEDICAL')", {id}));
        }
    }
}

void storeTrip(Connection& t, const Town& town, const DistrictPlan& plan) {
    // The three capacities run from high to low, and the last number fills all three overfill
    // columns. The trace looks up a run's fleet kind in this table, so FUL, which storeRuns gives
    // to every run, has to be here.
    for (const auto& [kind, text, high, medium, low, over] :
         {std::tuple{"FUL", "Full-size Bus", 72, 65, 48, 6},
          {"MID", "Mid-size Bus", 42, 36, 28, 3},
          {"LFT", "Lift Bus", 24, 20, 16, 0}}) {
        t.execute(Sql(
            "INSERT INTO FLEETKIND (FLEETKIND, VTYPDESC, HIGH, MEDIUM, LOW, HIGHOVERFILL, MEDIUMOVERFILL, "
            "LOWOVERFILL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {QString::fromLatin1(kind), QString::fromLatin1(text), high, medium, low, over, over, over}));
    }
    for (const Vehicle& v : plan.vehicles) {
        // Mileage is made up from age at 14000 a year: a 2020 bus gets 84000. The year 2026 is
        // fixed, so later model years would come out negative.
        t.execute(
            Sql("INSERT INTO VEHICLE (VEHICLE, VEHDESC, Make, FLEETKIND, VehLic, ManYear, FuelType, Miles) "
                "VALUES (?, ?, ?, ?, ?, ?, 'D', ?)",
                {v.code, QStringLiteral("Bus %1").arg(v.code), QStringLiteral("Prairie Coach"), v.fleetkind,
                 QStringLiteral("SB%1").arg(v.code), v.year, (2026 - v.year) * 14000.0}));
    }
    for (size_t i = 0; i < plan.employees.size(); ++i) {
        const Employee& e = plan.employees[i];
        const int id = static_cast<int>(i) + 1;
        // Decides which columns are filled below: staff of other types get NULL for vehicle,
        // certificate and licence.
        const bool driver = e.type == QLatin1String("DRIVER");
        // Driver and vehicle are paired by position, employee 0 with vehicle 0, and drivers beyond
        // the last vehicle get NULL. The numbers come from the id: employee 7 has certificate
        // C000007 and licence W700007.
        t.execute(Sql(
            "INSERT INTO EMPLOYEE (EMPNUM, FIRSTNAME, LASTNAME, Addr1, CITY, State, ZIP, Phone, HireDate, "
            "EMPTYPE, VEHICLE, CertNum, LicNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, e.firstName, e.lastName, town.addressText(e.home), City, State,
             town.segments()[e.home.segment].zip, e.phone, e.hireDate, e.type,
             driver && i < plan.vehicles.size() ? QVariant(plan.vehicles[i].code) : QVariant(),
             driver ? QVariant(QStringLiteral("C%1").arg(id, 6, 10, QLatin1Char('0'))) : QVariant(),
             driver ? QVariant(QStringLiteral("W%1").arg(700000 + id)) : QVariant()}));
    }
}

}  // namespace

void storeDistrict(const Layout& layout, const Town& town, const DistrictPlan& plan) {
    {
        // The block ends the Trip work before Routing is opened. The two databases commit
        // separately, so a failure further down leaves the Trip rows in place.
        auto trip = Connection::open(layout.database(DatabaseFile::Trip));
        db::Transaction transaction(*trip);
        storeTrip(*trip, town, plan);
        transaction.commit();
    }
    auto z = Connection::open(layout.database(DatabaseFile::Routing));
    db::Transaction transaction(*z);
    storeCodes(*z, layout);
    storeSchools(*z, town, plan);
    storeStops(*z, town, plan);
    storeRuns(*z, plan);
    int garages = 0;
    // Counts the garages by the same test storeRoutes uses to number them.
    for (const Stop& stop : plan.stops) {
        garages += stop.kind == StopKind::Garage ? 1 : 0;
    }
    storeRoutes(*z, plan, garages);
    storeStudents(*z, town, plan);
    // The district's office is at the first school's stop, so the plan needs at least one school.
    const Stop& office = plan.stops[plan.schools.front().stopIndex];
    // There is no WHERE, so the values go to whatever rows DISTRICT already holds; an empty table
    // would stay empty.
    z->execute(Sql(
        "UPDATE DISTRICT SET DistName = ?, Addr1 = ?, City = ?, State = ?, Zip = ?, Phone = ?, EMail = ?, "
        "WEBTITLE = ?, LOAD_TIME = ?",
        {QStringLiteral("Lakemont Area School District"), office.address, City, State, office.zip,
         QStringLiteral("(262) 555-0100"), QStringLiteral("transportation@lakemont.example"),
         QStringLiteral("Lakemont Bus Stop Finder"), StopLoadMinutes}));
    // The runs are timed along straight lines until they are traced; the dead-head figures too.
    z->execute("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 1");
    // Comes last so that the Routing rows, the district's details and the rebuild flag take effect
    // together.
    transaction.commit();
}

}  // namespace zv::install::demo
