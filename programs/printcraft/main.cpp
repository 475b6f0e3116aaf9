// Printcraft: the report manager. Its whole command line is the signed-on user id; it opens the
// report catalogue.
#include "reportmanager/report_manager_program.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::reportmanager::printcraftStartOptions(),
                          zv::reportmanager::openPrintcraft);
}
