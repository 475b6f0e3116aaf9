#pragma once
// Students: keeps the district's students. Its first and lasting window is the student search
// (frmStudentSearch); every other window of the program is reached from it. The command line is not
// read.

namespace zv::students {

int runStudentsProgram(int argc, char** argv);

}  // namespace zv::students
