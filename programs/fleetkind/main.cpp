// Fleetkind: keeps the district's vehicle types and their special-needs capacities. The command line is not
// read.
#include "setup/codetables/code_tables.h"

int main(int argc, char** argv) {
    return zv::setup::runCodeTableProgram(argc, argv, zv::setup::fleetkindTable());
}
