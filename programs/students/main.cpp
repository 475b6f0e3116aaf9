// Students: keeps the district's students, their addresses, trips and stops. The command line is
// not read.
#include "students/search/student_program.h"

int main(int argc, char** argv) {
    return zv::students::runStudentsProgram(argc, argv);
}
