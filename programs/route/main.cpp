// Route: the route program. Its whole command line is the signed-on user id; it opens the route search.
#include "routes/route_program.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::routes::routeStartOptions(), zv::routes::openRoute);
}
