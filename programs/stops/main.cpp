// Stops: keeps the district's stops, their map positions and their trip types. The command line is
// not read.
#include "places/stops/stops_program.h"

int main(int argc, char** argv) {
    return zv::places::runStopsProgram(argc, argv);
}
