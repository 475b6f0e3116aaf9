// Legaudit: the validation stage of the run pipeline (stop times and the district's checks; the warnings on
// the map when Validate.txt asks). No command line, no window.
#include "batch/stages/stage_programs.h"

int main(int argc, char** argv) {
    return zv::batch::stageProgramMain(argc, argv, zv::batch::legauditProgram());
}
