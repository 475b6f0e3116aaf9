// Schools: keeps the district's schools, their bell times, school stops, grade groups and default
// trip types. The command line is not read.
#include "places/schools/school_program.h"

int main(int argc, char** argv) {
    return zv::places::runSchoolsProgram(argc, argv);
}
