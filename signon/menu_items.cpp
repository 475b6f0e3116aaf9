/*
 * Holds the main menu as one constant table and hands it out as a read-only view. A row gives the
 * menu, the submenu or an empty string, the caption, the program, the right code and its
 * description, and may add how the program is started and what the menu does afterwards. A row
 * that stops after the description takes the struct's defaults, so Grades gets the user id and the
 * menu stays open. School Types is started without an argument. Compact Databases closes the menu,
 * and because that value comes last in the struct, its row has to spell out UserId before it.
 */
#include "signon/menu_items.h"

namespace zv::signon {
namespace {

using enum StartWith;
using enum AfterStart;

// Right codes 300 and up are the menu's own; the codes below 300 guard actions inside the run and
// route windows.
constexpr MenuItem Items[] = {
    {"File", "", "&Runs", "Legdesk", "RTG300", "Menu: Runs"},
    {"File", "", "R&outes", "Route", "RTG301", "Menu: Routes"},
    {"File", "", "&Students", "Students", "RTG302", "Menu: Students"},
    {"File", "", "S&tops", "Stops", "RTG303", "Menu: Stops"},
    {"File", "", "S&chools", "Schools", "RTG304", "Menu: Schools"},
    {"File", "Other", "Agetier...", "Agetier", "RTG310", "Menu: Grade Groups"},
    {"File", "Other", "Vehicle Types", "Fleetkind", "RTG311", "Menu: Vehicle Types"},
    {"File", "Other", "Trip Types", "Ridekind", "RTG312", "Menu: Trip Types"},
    {"File", "Other", "Grades", "Grade", "RTG313", "Menu: Grades"},
    {"File", "Other", "School Types", "Campuskind", "RTG314", "Menu: School Types", Nothing},
    {"File", "Other", "Eligibility Codes", "Eligibility", "RTG315", "Menu: Eligibility Codes"},
    {"File", "Other", "Address Types", "Placekind", "RTG316", "Menu: Address Types"},
    {"File", "Other", "Location Codes", "Areamark", "RTG317", "Menu: Location Codes"},
    {"File", "Other", "Time Zones", "Clockbelt", "RTG318", "Menu: Time Zones"},
    {"File", "Other", "Special Needs", "Careflag", "RTG319", "Menu: Special Needs"},
    {"File", "Other", "Run Families", "Legclan", "RTG320", "Menu: Run Families"},
    {"File", "Other", "Route Families", "Pathclan", "RTG321", "Menu: Route Families"},
    {"Maintain", "", "&District Settings", "District", "RTG330", "Menu: District Settings"},
    {"Maintain", "", "&Employees", "Employee", "RTG331", "Menu: Employees"},
    {"Maintain", "", "&Vehicles", "Vehicle", "RTG332", "Menu: Vehicles"},
    {"Maintain", "", "Student &Update", "Pupilsync", "RTG333", "Menu: Student Update"},
    {"Maintain", "", "Recalc Passenger Counts", "Ridertally", "RTG334", "Menu: Recalc Passenger Counts"},
    {"Maintain", "", "Renumber Runs", "Legrelabel", "RTG335", "Menu: Renumber Runs"},
    {"Maintain", "", "Prepare Dead Head", "Idlemiles", "RTG336", "Menu: Prepare Dead Head"},
    {"Maintain", "Database", "Compact Databases", "Zevavad", "RTG340", "Menu: Compact Databases", UserId,
     CloseMenu},
    {"Maintain", "Database", "Repair Databases", "Repair", "RTG341", "Menu: Repair Databases", UserId,
     CloseMenu},
    {"Maintain", "Database", "Back Up Databases", "Backup", "RTG342", "Menu: Back Up Databases"},
    {"Maintain", "Database", "Restore Databases", "Restore", "RTG343", "Menu: Restore Databases", UserId,
     CloseMenu},
    {"Maintain", "Database", "Attach Databases", "Attach", "RTG344", "Menu: Attach Databases", Nothing},
    {"Reports", "", "&Report Manager", "Printcraft", "RTG350", "Menu: Report Manager"},
};

}  // namespace

// The span points into the constexpr array, which lives as long as the program, so a caller may
// keep it and nothing is copied. Its length follows the rows: one added to the table appears here
// without another change.
std::span<const MenuItem> menuItems() {
    return Items;
}

}  // namespace zv::signon
