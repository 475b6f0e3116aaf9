/*
 * Builds the start options of the student update and hands them to runProgram with a callback that
 * opens its window.
 */
#include "studentimport/update/pupilsync_program.h"

#include "studentimport/update/update_window.h"

namespace zv::studentimport {

StartOptions pupilsyncStartOptions() {
    return StartOptions{.programName = QStringLiteral("Pupilsync"),
                        .title = QStringLiteral("Update Students"),
                        .startupModule = QStringLiteral("mdlUpdStus"),
                        .databases = Databases::all(),
                        .alwaysTrapAtStart = true};
}

int runPupilsync(int argc, char** argv) {
    return runProgram(argc, argv, pupilsyncStartOptions(), [](AppContext& ctx) {
        // Made only once runProgram supplies the context; the returned pointer passes the window's
        // ownership to runProgram.
        auto window = std::make_unique<UpdateWindow>(ctx);
        window->show();
        return window;
    });
}

}  // namespace zv::studentimport
