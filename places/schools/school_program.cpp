/*
 * Starts the school program by handing its start-up options and a function that opens the search
 * window to the shared runProgram.
 */
#include "places/schools/school_program.h"

#include "foundation/startup.h"
#include "places/schools/school_search_window.h"

namespace zv::places {

int runSchoolsProgram(int argc, char** argv) {
    const StartOptions options{.programName = QStringLiteral("Schools"),
                               .title = QStringLiteral("Schools"),
                               .startupModule = QStringLiteral("mdlSchool"),
                               .databases = Databases::all(),
                               .usesMap = true,
                               .alwaysTrapAtStart = true};
    // The command line (the user id the main menu passes) is not read.
    return runProgram(argc, argv, options, [](AppContext& ctx) {
        // Returned so that ownership passes to the caller; otherwise the window would be destroyed
        // when this function ends.
        auto window = std::make_unique<SchoolSearchWindow>(ctx);
        window->show();
        return window;
    });
}

}  // namespace zv::places
