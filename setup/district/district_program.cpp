/*
 * Gives the start settings of the district program as one value.
 */
#include "setup/district/district_program.h"

namespace zv::setup {

StartOptions districtStartOptions() {
    // Designated initializers have to follow the order in which StartOptions declares its members.
    return {.programName = QStringLiteral("District"),
            .title = QStringLiteral("District"),
            .startupModule = QStringLiteral("District_Startup"),
            .databases = Databases::all(),
            .alwaysTrapAtStart = true,
            .startupProcedure = QStringLiteral("main")};
}

}  // namespace zv::setup
