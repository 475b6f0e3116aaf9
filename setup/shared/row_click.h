#pragma once
// The click on a row of the grade-group and vehicle-type lists traps its own errors whatever the
// error-handling switch says: a box titled "Error" tells the number and description, and the
// program goes on.

#include <functional>

namespace zv::setup {

// Runs `body`; an error shows "Error-<n> - <description> contact Halvex Quenlid, Inc.". Returns
// false when it did.
bool trapRowClick(const std::function<void()>& body);

}  // namespace zv::setup
