// Legstore: the save stage of the run pipeline, then RunDone.txt and Scratchsweep. No command line, no
// window.
#include "batch/stages/stage_programs.h"

int main(int argc, char** argv) {
    return zv::batch::stageProgramMain(argc, argv, zv::batch::legstoreProgram());
}
