// Areamark: keeps the district's location codes. The command line is not read.
#include "setup/codetables/code_tables.h"

int main(int argc, char** argv) {
    return zv::setup::runCodeTableProgram(argc, argv, zv::setup::areamarkTable());
}
