// Legdesk: the run program. Its whole command line is the signed-on user id; it opens the run search.
#include "runs/search/run_program.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::runs::legdeskStartOptions(), zv::runs::openLegdesk);
}
