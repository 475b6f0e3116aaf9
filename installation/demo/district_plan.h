#pragma once
// The demo district as plain values: schools with attendance areas and walk zones, students at
// addresses on the town's streets, stops at corners near them, runs, routes, vehicles and staff.
// Worked out before anything is written, so that every count agrees with the rows it counts.

#include <QString>
#include <vector>

#include "installation/demo/town.h"

namespace zv::install::demo {

// The minutes a bus waits at a student stop; the district's load time is set to the same.
inline constexpr double StopLoadMinutes = 0.5;

enum class Level { Elementary, Middle, High };
inline constexpr Level Levels[] = {Level::Elementary, Level::Middle, Level::High};

struct LevelInfo {
    const char* agetier;     // "ELEM"
    const char* campuskind;  // "ELEMENTARY"
    const char* title;       // "Elementary"
    const char* shapeName;   // "elementary"
    char prefix;             // 'E'
    int firstGrade;          // 0 = kindergarten
    int lastGrade;
    double walkMetres;
    int stopSpacing;       // stops stand on every n-th corner
    const char* capacity;  // the run's capacity level
    int runLoad;           // students a run takes at most
    int startMinutes;      // the bell, in minutes after midnight
    int dismissMinutes;
};
const LevelInfo& levelInfo(Level level);

struct Rect {
    double x0, y0, x1, y1;
    bool contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

struct School {
    QString code;  // "E001"
    QString name;
    Level level;
    Address address;  // the door, on a street
    Point stopPoint;  // where the buses stop, on the street
    Rect area;        // attendance boundary
    double walkRadius;
    int startMinutes;
    int dismissMinutes;
    QString areamark;
    int stopIndex = -1;  // the school's stop
};

struct Student {
    QString stuid;
    QString firstName;
    QString lastName;
    QString gender;
    int grade;  // 0 = kindergarten
    QString birthDate;
    int school;
    Address home;
    bool rides;  // outside the walk zone
    bool specialNeeds;
    double milesToSchool;
    QString phone;
    QString parent;
    int stop = -1;  // index into stops, riders only
};

enum class StopKind { Regular, School, Garage };

struct Stop {
    StopKind kind;
    Point position;
    QString address;  // "5TH ST & OAK AVE"
    QString zip;
    int school = -1;  // -1 for garages
    QString areamark;
    int students = 0;       // riders per trip type
    int run[2] = {-1, -1};  // the AM and the PM run of a regular stop
    int seq[2] = {0, 0};
};

struct RunStop {
    int stop;
    double minutesFromPrevious;
    double milesFromPrevious;
    int timeAtStop;  // seconds after midnight
    double loadMinutes;
    int students;
};

struct Run {
    QString code;  // "E001-A01"
    QString description;
    int school;
    bool morning;                // AM pick-up, else PM drop-off
    std::vector<RunStop> stops;  // in sequence, the school stop included
    int startSeconds;
    int endSeconds;
    int bellSeconds;
    double miles;
    int students;
    int route = -1;
};

struct Route {
    QString code;
    std::vector<int> runs;
    int garage;  // stop index
    int vehicle;
    int driver;
    int aide = -1;
};

struct Vehicle {
    QString code;
    QString fleetkind;
    int year;
};

struct Employee {
    QString firstName;
    QString lastName;
    QString type;  // DRIVER or AIDE
    Address home;
    QString phone;
    QString hireDate;
};

struct DistrictPlan {
    std::vector<School> schools;
    std::vector<Student> students;
    std::vector<Stop> stops;
    std::vector<Run> runs;
    std::vector<Route> routes;
    std::vector<Vehicle> vehicles;
    std::vector<Employee> employees;
    int riders = 0;
};

DistrictPlan planDistrict(const Town& town, int students, DemoRandom& random);

// The walk zone: a polygon of many corners around the school's door, clockwise from the north.
std::vector<Point> walkZone(const School& school);
// True when `p` lies inside the walk zone's polygon (the one the map tests), or on its edge.
bool inWalkZone(const School& school, Point p);

QString areamarkAt(const Town& town, Point p);
QString clockText(int seconds);  // "07:05:00"

}  // namespace zv::install::demo
