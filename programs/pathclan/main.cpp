// Pathclan: keeps the district's route families. The command line is not read.
#include "setup/codetables/code_tables.h"

int main(int argc, char** argv) {
    return zv::setup::runCodeTableProgram(argc, argv, zv::setup::pathclanTable());
}
