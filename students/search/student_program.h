#pragma once
// Students: keeps the district's students. Its first and lasting window is the student search
// (frmStudentSearch); every other window of the program is reached from it. The command line is not
// read.

#include "foundation/startup.h"
#include "students/search/student_search_window.h"

namespace zv::students {

int runStudentsProgram(int argc, char** argv);

// How the program starts: its name and title, all six connections, the map, its start-up always trapped.
StartOptions studentsStartOptions();

// The windows of the other student features, as the student search opens them.
StudentSearchActions studentSearchActions(AppContext& ctx);

}  // namespace zv::students
