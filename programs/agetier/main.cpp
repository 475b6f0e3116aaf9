// Agetier: keeps the district's grade groups and their default trip types. The command line is not read.
#include "setup/codetables/code_tables.h"

int main(int argc, char** argv) {
    return zv::setup::runCodeTableProgram(argc, argv, zv::setup::agetierTable());
}
