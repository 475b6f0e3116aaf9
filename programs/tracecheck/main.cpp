// Tracecheck: the parse stage of the run pipeline (the direction reports into the work tables). No command
// line, no window.
#include "batch/stages/stage_programs.h"

int main(int argc, char** argv) {
    return zv::batch::stageProgramMain(argc, argv, zv::batch::tracecheckProgram());
}
