/*
 * Builds the demo district in memory, from schools down to staff, without writing anything out.
 * Schools come first because each student is assigned to one. The riders among the students then
 * create the corner stops, those stops are grouped into runs, and runs are chained into routes
 * that settle how many vehicles and drivers are needed. The parts refer to each other by index
 * into the plan's vectors, so these may be appended to but must not be reordered or thinned out
 * once an index is stored. One random generator is passed through the steps, so an added or moved
 * draw can change the values drawn after it.
 */
#include "installation/demo/district_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_map>

#include "installation/demo/names.h"

namespace zv::install::demo {
namespace {

constexpr double MetresPerMile = 1609.344;
// Works out to about 590 metres a minute.
constexpr double BusMetresPerMinute = 22.0 * MetresPerMile / 60.0;  // 22 mph on the town's streets
constexpr double RoadFactor = 1.3;  // streets are longer than the straight line
constexpr int MaxStopsPerRun = 30;
// Measured from arrival at the first morning stop to arrival at school, waiting time at the stops
// included.
constexpr int MaxRideMinutes = 28;  // under the district's 30
constexpr int ArriveBeforeBellMinutes = 10;
constexpr int LeaveAfterBellMinutes = 10;
constexpr int TurnaroundMinutes = 10;
// Pushes the attendance areas past the town's outer streets, so that a home at the edge still
// falls inside one.
constexpr double BoundaryMarginMetres = 300.0;
constexpr double StopSetBackMetres = 8.0;
// Shared by walkZone and inWalkZone, which must describe the same polygon.
constexpr int WalkZoneCorners = 48;

// Rows must stand in the order of the Level enum, because levelInfo uses the enum value as the
// index. The bells lie far enough apart for one bus to serve a high school first and a later
// school after it.
constexpr LevelInfo Infos[] = {
    {"ELEM", "ELEMENTARY", "Elementary", "elementary", 'E', 0, 5, 1000.0, 1, "High", 66, 8 * 60 + 50,
     15 * 60 + 20},
    {"MIDDLE", "MIDDLE", "Middle", "middle", 'M', 6, 8, 1600.0, 2, "Medium", 60, 7 * 60 + 55, 14 * 60 + 35},
    {"HIGH", "HIGH", "High", "high", 'H', 9, 12, 2000.0, 2, "Low", 46, 7 * 60 + 20, 14 * 60 + 10},
};

// The limits 5 and 8 repeat the lastGrade values in Infos; change them together. Kindergarten,
// grade 0, falls under Elementary.
Level levelOfGrade(int grade) {
    return grade <= 5 ? Level::Elementary : grade <= 8 ? Level::Middle : Level::High;
}

// The number is padded to four digits, so a draw of 7 gives 555-0007.
QString phoneNumber(DemoRandom& random) {
    return QStringLiteral("(262) 555-%1").arg(random.below(10000), 4, 10, QLatin1Char('0'));
}

// Splits `area` into `count` cells of about equal size: bands from south to north, each cut east to west.
std::vector<Rect> cells(const Rect& area, int count) {
    // Rounding the square root keeps the cells roughly square when the area is. For a count of 7
    // the root is 2.65, so there are 3 bands.
    const int bands = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(count)))));
    std::vector<Rect> result;
    const double bandHeight = (area.y1 - area.y0) / bands;
    for (int b = 0; b < bands; ++b) {
        // The remainder goes to the southern bands, one extra cell each: 7 cells in 3 bands become
        // 3, 2 and 2. A positive count gives every band at least one cell, so the width below has
        // a non-zero divisor.
        const int inBand = count / bands + (b < count % bands ? 1 : 0);
        const double cellWidth = (area.x1 - area.x0) / inBand;
        for (int i = 0; i < inBand; ++i) {
            result.push_back({area.x0 + i * cellWidth, area.y0 + b * bandHeight,
                              area.x0 + (i + 1) * cellWidth, area.y0 + (b + 1) * bandHeight});
        }
    }
    return result;
}

// About one school per thousand students, but at least four. A fifth of them are middle schools
// and as many are high schools; the rest are elementary. 10,000 students give 10 schools: 6
// elementary, 2 middle and 2 high. No level comes out empty, which schoolOf relies on.
int schoolCount(Level level, int students) {
    const int total = std::max(4, static_cast<int>(std::lround(students / 1000.0)));
    const int upper = std::max(1, static_cast<int>(std::lround(total * 0.2)));
    return level == Level::Elementary ? total - 2 * upper : upper;
}

// Each level divides the whole district afresh, so areas of different levels overlap while those
// of one level tile it. The clamps below need a town of at least three rows and two columns.
void placeSchools(const Town& town, int students, DistrictPlan& plan) {
    const Rect district{-BoundaryMarginMetres, -BoundaryMarginMetres, town.width() + BoundaryMarginMetres,
                        town.height() + BoundaryMarginMetres};
    const auto names = schoolNames();
    std::set<std::pair<int, int>> taken;
    // Counts across the levels, so a base name comes back only after the whole list has been used.
    int named = 0;
    for (Level level : Levels) {
        const LevelInfo& info = levelInfo(level);
        const std::vector<Rect> areas = cells(district, schoolCount(level, students));
        for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
            const Rect& area = areas[i];
            // Snaps the middle of the cell to the nearest avenue. The upper limit of rows() - 2
            // leaves room for the step to the next row below.
            int row = std::clamp(static_cast<int>(std::lround((area.y0 + area.y1) / 2 / Town::BlockMetres)),
                                 1, town.rows() - 2);
            // The last column is excluded because the door stands half a block east of the corner.
            int column =
                std::clamp(static_cast<int>(std::lround((area.x0 + area.x1) / 2 / Town::BlockMetres)), 0,
                           town.columns() - 2);
            if (isArterial(row)) {
                ++row;
            }
            // Middle and high schools are equal in number, so their cells have the same centres;
            // the later school moves east to the next free corner.
            while (taken.count({row, column}) && column < town.columns() - 2) {
                ++column;
            }
            taken.insert({row, column});
            School school;
            school.level = level;
            school.code =
                QStringLiteral("%1%2").arg(QLatin1Char(info.prefix)).arg(i + 1, 3, 10, QLatin1Char('0'));
            // Once the names run out they start again with a number added. With 30 names, the 31st
            // school takes the first name and the suffix 2.
            const QString base = QString::fromLatin1(names[named % names.size()]);
            school.name =
                base + QLatin1Char(' ') + QString::fromLatin1(info.title) +
                (named >= static_cast<int>(names.size()) ? QStringLiteral(" %1").arg(named / names.size() + 1)
                                                         : QString());
            ++named;
            // The door is on the north side of the avenue, mid-block east of the corner.
            const Point corner = town.node(row, column);
            // House numbers run by hundreds per block, with 51 for the middle: column 2 gives 351.
            school.address.number = (column + 1) * 100 + 51;
            school.address.position = {corner.x + Town::BlockMetres / 2, corner.y + 15.0};
            school.stopPoint = {corner.x + Town::BlockMetres / 2, corner.y};
            school.address.segment = -1;
            school.area = area;
            // Caps the zone by the cell's shorter side. In a cell of 1,600 by 2,400 metres an
            // elementary school gets 800 metres instead of 1,000.
            school.walkRadius =
                std::min(info.walkMetres, 0.5 * std::min(area.x1 - area.x0, area.y1 - area.y0));
            // Bells of one level are spread over 0, 5 and 10 minutes, which helps a bus reach a
            // second school. The third elementary school starts at 9:00 instead of 8:50. Dismissal
            // moves by the same amount, so the school day keeps its length.
            const int stagger = (i % 3) * 5;
            school.startMinutes = info.startMinutes + stagger;
            school.dismissMinutes = info.dismissMinutes + stagger;
            school.areamark = areamarkAt(town, school.stopPoint);
            plan.schools.push_back(school);
        }
    }
}

// Returns an index into plan.schools. The area decides first, and a home on an edge shared by two
// cells goes to the earlier school, since contains() includes the edges. The nearest school is
// only the fallback for a home outside every area of the level.
int schoolOf(const DistrictPlan& plan, Level level, Point home) {
    int nearest = -1;
    double best = 1e300;
    for (int i = 0; i < static_cast<int>(plan.schools.size()); ++i) {
        const School& school = plan.schools[i];
        if (school.level != level) {
            continue;
        }
        if (school.area.contains(home)) {
            return i;
        }
        const double d = distance(home, school.stopPoint);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

QString birthDate(int grade, DemoRandom& random) {
    // Five years old by the first of September 2025 in kindergarten.
    const int month = random.between(1, 12);
    // Children born from September on belong to the year before: in grade 3, an April birthday
    // falls in 2017 and an October one in 2016. About one in ten is made a year older.
    const int year = 2020 - grade - (month >= 9 ? 1 : 0) - (random.chance(0.9) ? 0 : 1);
    // Stopping at 28 gives a valid date in every month without a calendar check.
    const int day = random.between(1, 28);
    return QStringLiteral("%1-%2-%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// Needs plan.schools complete, because the school index is used at once to work out distance and
// riding.
void placeStudents(const Town& town, int count, DemoRandom& random, DistrictPlan& plan) {
    const auto girls = girlNames();
    const auto boys = boyNames();
    const auto families = familyNames();
    plan.students.reserve(count);
    for (int i = 0; i < count; ++i) {
        Student s;
        s.stuid = QString::number(100001 + i);
        s.gender = random.chance(0.5) ? QStringLiteral("F") : QStringLiteral("M");
        s.firstName =
            QString::fromLatin1(s.gender == QLatin1String("F") ? girls[random.below(int(girls.size()))]
                                                               : boys[random.below(int(boys.size()))]);
        s.lastName = QString::fromLatin1(families[random.below(int(families.size()))]);
        s.grade = random.below(13);
        s.birthDate = birthDate(s.grade, random);
        s.home = town.randomAddress(random);
        s.school = schoolOf(plan, levelOfGrade(s.grade), s.home.position);
        const School& school = plan.schools[s.school];
        const double metres = distance(s.home.position, school.address.position);
        // Tests the polygon and not the plain distance, so that the flag agrees with the zone
        // shape walkZone returns.
        s.rides = !inWalkZone(school, s.home.position);
        s.specialNeeds = random.chance(0.01);
        // Straight-line distance to the door, lengthened by the road factor and rounded to
        // hundredths: 1,609 metres becomes 1.30 miles.
        s.milesToSchool = std::round(metres * RoadFactor / MetresPerMile * 100.0) / 100.0;
        s.phone = phoneNumber(random);
        s.parent = QString::fromLatin1(random.chance(0.5) ? girls[random.below(int(girls.size()))]
                                                          : boys[random.below(int(boys.size()))]) +
                   QLatin1Char(' ') + s.lastName;
        plan.students.push_back(s);
    }
}

// Stores stopIndex in each school, which makeRun needs to put the school at the end or the start
// of a run.
void addSchoolStops(const Town& town, DistrictPlan& plan) {
    for (int i = 0; i < static_cast<int>(plan.schools.size()); ++i) {
        School& school = plan.schools[i];
        Stop stop;
        stop.kind = StopKind::School;
        stop.position = school.stopPoint;
        // Turns the stop's y back into its avenue number; rounding absorbs any floating-point
        // remainder.
        const int row = static_cast<int>(std::lround(school.stopPoint.y / Town::BlockMetres));
        stop.address = QStringLiteral("%1 %2").arg(school.address.number).arg(town.rowName(row));
        stop.zip = town.zipAt(stop.position);
        stop.school = i;
        stop.areamark = school.areamark;
        school.stopIndex = static_cast<int>(plan.stops.size());
        plan.stops.push_back(stop);
    }
}

// Riders wait at the corner of their school's stop lattice nearest their home.
void addRegularStops(const Town& town, DistrictPlan& plan) {
    std::unordered_map<qint64, int> byCorner;
    for (Student& student : plan.students) {
        if (!student.rides) {
            continue;
        }
        ++plan.riders;
        const int spacing = levelInfo(plan.schools[student.school].level).stopSpacing;
        const double step = Town::BlockMetres * spacing;
        // Rounds to a multiple of the spacing. With a spacing of 2, a home 5.2 blocks up gives
        // 2.6, rounded to 3, hence row 6. The clamp brings a result beyond the town back to its
        // last row.
        const int row = std::clamp(static_cast<int>(std::lround(student.home.position.y / step)) * spacing, 0,
                                   town.rows() - 1);
        const int column = std::clamp(static_cast<int>(std::lround(student.home.position.x / step)) * spacing,
                                      0, town.columns() - 1);
        // Packs school, row and column into one unique number. With 10 rows and 20 columns, school
        // 1 at row 2, column 3 gives 243. The school is part of the key, so riders of two schools
        // at one corner get separate stops.
        const qint64 key =
            (static_cast<qint64>(student.school) * town.rows() + row) * town.columns() + column;
        // The stored value is the index the new stop will have after the push_back below; nothing
        // may be appended to plan.stops in between.
        auto [it, added] = byCorner.try_emplace(key, static_cast<int>(plan.stops.size()));
        if (added) {
            Stop stop;
            stop.kind = StopKind::Regular;
            const Point corner = town.node(row, column);
            // Moves the stop off the crossing to the east, or to the west in the last column,
            // where no block follows.
            const double along = column + 1 < town.columns() ? StopSetBackMetres : -StopSetBackMetres;
            stop.position = {corner.x + along, corner.y};
            stop.address = town.columnName(column) + QStringLiteral(" & ") + town.rowName(row);
            stop.zip = town.zipAt(stop.position);
            stop.school = student.school;
            stop.areamark = areamarkAt(town, stop.position);
            plan.stops.push_back(stop);
        }
        student.stop = it->second;
        ++plan.stops[it->second].students;
    }
}

// 1,000 metres in a straight line count as 1,300 on the road, about 2.2 minutes.
double driveMinutes(double metres) {
    return metres * RoadFactor / BusMetresPerMinute;
}

double driveMiles(double metres) {
    return metres * RoadFactor / MetresPerMile;
}

// The school's stops in sweeps around it, cut into loads a bus can take.
std::vector<std::vector<int>> runLoads(const DistrictPlan& plan, int schoolIndex,
                                       const std::vector<int>& stops) {
    const School& school = plan.schools[schoolIndex];
    const LevelInfo& info = levelInfo(school.level);
    std::vector<std::pair<double, int>> byAngle;
    for (int s : stops) {
        const Point p = plan.stops[s].position;
        // Angles run from due west through south, east and north, so neighbours in the sorted list
        // lie in a similar direction from the school. Equal angles are ordered by stop index.
        byAngle.push_back({std::atan2(p.y - school.stopPoint.y, p.x - school.stopPoint.x), s});
    }
    std::sort(byAngle.begin(), byAngle.end());
    std::vector<std::vector<int>> loads;
    int load = 0;
    for (const auto& [angle, s] : byAngle) {
        const int riders = plan.stops[s].students;
        // A stop is kept whole: if its riders don't fit, it opens the next load. With the
        // elementary limit of 66, stops of 30, 25 and 20 riders give loads of 55 and 20. Testing
        // for empty first protects the call to back().
        if (loads.empty() || load + riders > info.runLoad ||
            static_cast<int>(loads.back().size()) >= MaxStopsPerRun) {
            loads.emplace_back();
            load = 0;
        }
        loads.back().push_back(s);
        load += riders;
    }
    return loads;
}

// From the farthest stop, each time to the nearest one left.
std::vector<int> morningOrder(const DistrictPlan& plan, const School& school, std::vector<int> stops) {
    std::vector<int> order;
    // The list must not be empty, since the result is dereferenced. runLoads starts a load only to
    // put a stop in it, and addShortRuns halves only loads of two or more.
    auto farthest = std::max_element(stops.begin(), stops.end(), [&](int a, int b) {
        return distance(plan.stops[a].position, school.stopPoint) <
               distance(plan.stops[b].position, school.stopPoint);
    });
    order.push_back(*farthest);
    stops.erase(farthest);
    while (!stops.empty()) {
        const Point here = plan.stops[order.back()].position;
        auto next = std::min_element(stops.begin(), stops.end(), [&](int a, int b) {
            return distance(plan.stops[a].position, here) < distance(plan.stops[b].position, here);
        });
        order.push_back(*next);
        stops.erase(next);
    }
    return order;
}

// Takes the stops in morning order for both directions. Number 0 is used by addShortRuns for a
// trial run that is not kept.
Run makeRun(const DistrictPlan& plan, int schoolIndex, bool morning, const std::vector<int>& regular,
            int number) {
    const School& school = plan.schools[schoolIndex];
    Run run;
    run.school = schoolIndex;
    run.morning = morning;
    run.code = QStringLiteral("%1-%2%3")
                   .arg(school.code, morning ? QStringLiteral("A") : QStringLiteral("P"))
                   .arg(number, 2, 10, QLatin1Char('0'));
    run.description = QStringLiteral("%1 %2 %3")
                          .arg(school.name, morning ? QStringLiteral("AM") : QStringLiteral("PM"))
                          .arg(number);
    std::vector<int> sequence = regular;
    if (morning) {
        sequence.push_back(school.stopIndex);
    } else {
        // The afternoon leaves from the school and visits the morning's stops backwards.
        std::reverse(sequence.begin(), sequence.end());
        sequence.insert(sequence.begin(), school.stopIndex);
    }
    run.miles = 0;
    run.students = 0;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const Stop& stop = plan.stops[sequence[i]];
        RunStop rs;
        rs.stop = sequence[i];
        const double metres = i == 0 ? 0.0 : distance(plan.stops[sequence[i - 1]].position, stop.position);
        // Each leg is rounded before use, so the run's miles are the sum of the legs as stored and
        // the clock times follow from the stored minutes.
        rs.minutesFromPrevious = std::round(driveMinutes(metres) * 100.0) / 100.0;
        rs.milesFromPrevious = std::round(driveMiles(metres) * 100.0) / 100.0;
        rs.loadMinutes = stop.kind == StopKind::Regular ? StopLoadMinutes : 0.0;
        rs.students = stop.kind == StopKind::Regular ? stop.students : 0;
        rs.timeAtStop = 0;
        run.miles += rs.milesFromPrevious;
        run.students += rs.students;
        run.stops.push_back(rs);
    }
    // Morning times are counted back from the arrival, ten minutes before the bell. For an 8:50
    // bell the bus arrives at 8:40:00; with a last leg of 2.20 minutes and half a minute of
    // loading, it reaches the last pick-up at 8:37:18.
    if (morning) {
        run.bellSeconds = school.startMinutes * 60;
        run.endSeconds = run.bellSeconds - ArriveBeforeBellMinutes * 60;
        int t = run.endSeconds;
        for (int i = static_cast<int>(run.stops.size()) - 1; i >= 0; --i) {
            run.stops[i].timeAtStop = t;
            if (i > 0) {
                // The waiting time belongs to the earlier stop, because the bus loads there before
                // it drives the leg.
                t -= static_cast<int>(
                    std::lround((run.stops[i].minutesFromPrevious + run.stops[i - 1].loadMinutes) * 60));
            }
        }
        run.startSeconds = run.stops.front().timeAtStop;
    } else {
        run.bellSeconds = school.dismissMinutes * 60;
        run.startSeconds = run.bellSeconds + LeaveAfterBellMinutes * 60;
        int t = run.startSeconds;
        for (size_t i = 0; i < run.stops.size(); ++i) {
            if (i > 0) {
                t += static_cast<int>(
                    std::lround((run.stops[i - 1].loadMinutes + run.stops[i].minutesFromPrevious) * 60));
            }
            run.stops[i].timeAtStop = t;
        }
        // The end is the arrival at the last stop; the wait there is not included.
        run.endSeconds = run.stops.back().timeAtStop;
    }
    return run;
}

// A load whose first rider would sit longer than the district allows is cut in two, in sweep order.
void addShortRuns(const DistrictPlan& plan, int school, const std::vector<int>& load,
                  std::vector<std::vector<int>>& orders) {
    std::vector<int> order = morningOrder(plan, plan.schools[school], load);
    // The morning span is tested because it includes the wait at every student stop; the afternoon
    // one leaves out the wait at its last stop.
    const Run trial = makeRun(plan, school, true, order, 0);
    // A single stop is accepted however long its ride, which also ends the recursion.
    if (load.size() < 2 || trial.endSeconds - trial.startSeconds <= MaxRideMinutes * 60) {
        orders.push_back(std::move(order));
        return;
    }
    // Cuts the sweep order, not the driving order, so each half keeps to its own side of the
    // school. Nine stops become four and five, and each half is ordered and timed again.
    const auto middle = load.begin() + static_cast<std::ptrdiff_t>(load.size() / 2);
    addShortRuns(plan, school, std::vector<int>(load.begin(), middle), orders);
    addShortRuns(plan, school, std::vector<int>(middle, load.end()), orders);
}

void buildRuns(DistrictPlan& plan) {
    std::vector<std::vector<int>> stopsOfSchool(plan.schools.size());
    for (int i = 0; i < static_cast<int>(plan.stops.size()); ++i) {
        if (plan.stops[i].kind == StopKind::Regular) {
            stopsOfSchool[plan.stops[i].school].push_back(i);
        }
    }
    for (int s = 0; s < static_cast<int>(plan.schools.size()); ++s) {
        std::vector<std::vector<int>> orders;
        // A school without riders yields no loads and so no runs.
        for (const std::vector<int>& load : runLoads(plan, s, stopsOfSchool[s])) {
            addShortRuns(plan, s, load, orders);
        }
        // Both directions use the same orders, so E001-A02 and E001-P02 serve the same stops.
        for (bool morning : {true, false}) {
            for (int n = 0; n < static_cast<int>(orders.size()); ++n) {
                plan.runs.push_back(makeRun(plan, s, morning, orders[n], n + 1));
            }
        }
    }
}

// Each bus takes the next run it can reach in time, earliest start first.
void buildRoutes(const Town& town, DemoRandom& random, DistrictPlan& plan) {
    std::vector<int> order(plan.runs.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Sorts indexes and leaves plan.runs alone, because routes store run indexes. The stable sort
    // keeps runs with equal starts in plan order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return plan.runs[a].startSeconds < plan.runs[b].startSeconds; });
    std::vector<int> freeAt;
    std::vector<Point> lastPlace;
    for (int r : order) {
        Run& run = plan.runs[r];
        const Point start = plan.stops[run.stops.front().stop].position;
        int chosen = -1;
        for (int k = 0; k < static_cast<int>(plan.routes.size()); ++k) {
            // End of the last run, ten minutes of turnaround and the empty drive. A bus that ends
            // at 7:10:00 with 3,000 metres to go can take a run starting at 7:26:36 or later.
            const int reach = freeAt[k] + TurnaroundMinutes * 60 +
                              static_cast<int>(driveMinutes(distance(lastPlace[k], start)) * 60);
            if (reach <= run.startSeconds) {
                // The first bus that can make it wins, even if a later one stands nearer, which
                // favours reusing the early routes.
                chosen = k;
                break;
            }
        }
        if (chosen < 0) {
            chosen = static_cast<int>(plan.routes.size());
            Route route;
            route.code = QStringLiteral("R%1").arg(chosen + 1, 3, 10, QLatin1Char('0'));
            plan.routes.push_back(route);
            // freeAt and lastPlace grow in step with plan.routes; both entries are overwritten
            // below, once the run is assigned.
            freeAt.push_back(0);
            lastPlace.push_back(start);
        }
        plan.routes[chosen].runs.push_back(r);
        run.route = chosen;
        freeAt[chosen] = run.endSeconds;
        lastPlace[chosen] = plan.stops[run.stops.back().stop].position;
    }

    const int routes = static_cast<int>(plan.routes.size());
    // One garage for each 150 routes begun, and one even without routes: 150 routes need one, 151
    // need two.
    const int garages = std::max(1, (routes + 149) / 150);
    std::vector<int> garageStops;
    for (int g = 0; g < garages; ++g) {
        Stop stop;
        stop.kind = StopKind::Garage;
        // Spreads the garages evenly along the southernmost avenue: two garages in 31 columns
        // stand at columns 10 and 20.
        const int column = (g + 1) * (town.columns() - 1) / (garages + 1);
        stop.position = {town.node(0, column).x + StopSetBackMetres, 0.0};
        stop.address = town.columnName(column) + QStringLiteral(" & ") + town.rowName(0);
        stop.zip = town.zipAt(stop.position);
        stop.areamark = areamarkAt(town, stop.position);
        garageStops.push_back(static_cast<int>(plan.stops.size()));
        plan.stops.push_back(stop);
    }

    // One spare for every 20 routes, but at least two: 100 routes give 105 vehicles and as many
    // drivers.
    const int spares = std::max(2, routes / 20);
    for (int v = 0; v < routes + spares; ++v) {
        Vehicle vehicle;
        vehicle.code = QString::number(101 + v);
        // The first vehicles, one per route, are FUL, so giving vehicle k to route k below picks
        // from these; the spares alternate between the other two kinds.
        vehicle.fleetkind =
            v < routes ? QStringLiteral("FUL") : (v % 2 ? QStringLiteral("MID") : QStringLiteral("LFT"));
        vehicle.year = 2012 + random.below(13);
        plan.vehicles.push_back(vehicle);
    }
    const auto girls = girlNames();
    const auto boys = boyNames();
    const auto families = familyNames();
    auto employee = [&](const char* type) {
        Employee e;
        e.firstName = QString::fromLatin1(random.chance(0.5) ? girls[random.below(int(girls.size()))]
                                                             : boys[random.below(int(boys.size()))]);
        e.lastName = QString::fromLatin1(families[random.below(int(families.size()))]);
        e.type = QString::fromLatin1(type);
        e.home = town.randomAddress(random);
        e.phone = phoneNumber(random);
        e.hireDate = QStringLiteral("%1-%2-15")
                         .arg(1995 + random.below(30))
                         .arg(random.between(1, 12), 2, 10, QLatin1Char('0'));
        plan.employees.push_back(e);
    };
    // Drivers must be added before the aides, because route k takes employee k as its driver.
    for (int d = 0; d < routes + spares; ++d) {
        employee("DRIVER");
    }
    for (int k = 0; k < routes; ++k) {
        Route& route = plan.routes[k];
        route.garage = garageStops[k % garages];
        route.vehicle = k;
        route.driver = k;
        // Every tenth route gets an aide, beginning with R004, then R014.
        if (k % 10 == 3) {
            // The index is read before employee() appends, so it points at the new aide.
            route.aide = static_cast<int>(plan.employees.size());
            employee("AIDE");
        }
    }
}

}  // namespace

const LevelInfo& levelInfo(Level level) {
    return Infos[static_cast<int>(level)];
}

// CENTRAL is the middle third of the town in both directions. Elsewhere the larger offset in
// metres decides, and a tie goes to north or south. In a town of 6,000 by 3,000 metres, a point
// 1,200 metres east of the centre is EAST, since the limit is 1,000.
QString areamarkAt(const Town& town, Point p) {
    const double dx = p.x - town.width() / 2;
    const double dy = p.y - town.height() / 2;
    if (std::abs(dx) < town.width() / 6 && std::abs(dy) < town.height() / 6) {
        return QStringLiteral("CENTRAL");
    }
    if (std::abs(dy) >= std::abs(dx)) {
        return dy > 0 ? QStringLiteral("NORTH") : QStringLiteral("SOUTH");
    }
    return dx > 0 ? QStringLiteral("EAST") : QStringLiteral("WEST");
}

std::vector<Point> walkZone(const School& school) {
    std::vector<Point> ring;
    for (int k = 0; k < WalkZoneCorners; ++k) {
        // Starts at north and subtracts 7.5 degrees per corner, which runs clockwise. The ring is
        // left open: the first corner is not repeated at the end.
        const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * k / WalkZoneCorners;
        ring.push_back({school.address.position.x + school.walkRadius * std::cos(angle),
                        school.address.position.y + school.walkRadius * std::sin(angle)});
    }
    return ring;
}

bool inWalkZone(const School& school, Point p) {
    // The polygon is regular and convex: inside means within the inner radius towards every edge.
    const Point centre = school.address.position;
    // The distance from the centre to the middle of an edge, slightly less than the radius: about
    // 798.3 metres for a radius of 800.
    const double inner = school.walkRadius * std::cos(std::numbers::pi / WalkZoneCorners);
    for (int k = 0; k < WalkZoneCorners; ++k) {
        // The half step aims at the middle of an edge, between two corners of walkZone. A point
        // 799 metres out in that direction is outside, although it is within the 800-metre radius.
        const double normal = std::numbers::pi / 2 - 2 * std::numbers::pi * (k + 0.5) / WalkZoneCorners;
        if ((p.x - centre.x) * std::cos(normal) + (p.y - centre.y) * std::sin(normal) > inner) {
            return false;
        }
    }
    return true;
}

// Uses the 24-hour clock: 25,500 seconds give 07:05:00.
QString clockText(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// With no students the plan still holds four schools with their stops, one garage, two spare
// vehicles and two drivers, but no runs or routes.
DistrictPlan planDistrict(const Town& town, int students, DemoRandom& random) {
    DistrictPlan plan;
    placeSchools(town, students, plan);
    placeStudents(town, students, random, plan);
    addSchoolStops(town, plan);
    addRegularStops(town, plan);
    buildRuns(plan);
    buildRoutes(town, random, plan);
    return plan;
}

}  // namespace zv::install::demo
