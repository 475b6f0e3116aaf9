#pragma once
// The main menu's items: where each stands, the program it starts and the right code that guards it.
// The installation fills the right codes of the users-and-rights file from this same table.

#include <QString>
#include <span>

namespace zv::signon {

enum class StartWith {
    UserId,   // "<Program> <user id>"
    Nothing,  // no argument
};

enum class AfterStart {
    StayOpen,
    CloseMenu,  // programs that rewrite the database files start the menu again themselves
};

struct MenuItem {
    const char* menu;     // "File", "Maintain", "Reports"
    const char* submenu;  // "" or "Other"
    const char* caption;
    const char* program;    // the executable's name
    const char* rightCode;  // "RTG" and three digits
    const char* rightDescription;
    StartWith startWith = StartWith::UserId;
    AfterStart after = AfterStart::StayOpen;
};

// The thirty items, in menu order.
std::span<const MenuItem> menuItems();

}  // namespace zv::signon
