// Pupilsync: merges the district's student download into the student tables and reports the
// changes. The command line is not read.
#include "studentimport/update/pupilsync_program.h"

int main(int argc, char** argv) {
    return zv::studentimport::runPupilsync(argc, argv);
}
