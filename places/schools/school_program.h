#pragma once
// The school program's entry: start-up with the six databases and the map window's title, then
// the school search window.

namespace zv::places {

int runSchoolsProgram(int argc, char** argv);

}  // namespace zv::places
