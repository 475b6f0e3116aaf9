// Feedmorph: converts a district's student export into the standard layout and imports it into
// PUPILSYNC of Pupilsync.mdb. The command line is not read.
#include "studentimport/converter/feedmorph_program.h"

int main(int argc, char** argv) {
    return zv::studentimport::runFeedmorph(argc, argv);
}
