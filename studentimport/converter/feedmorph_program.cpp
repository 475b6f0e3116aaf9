/*
 * Builds the start options and hands them to runProgram with a callback that makes the
 * ConverterWindow.
 */
#include "studentimport/converter/feedmorph_program.h"

#include "studentimport/converter/converter_window.h"

namespace zv::studentimport {

StartOptions feedmorphStartOptions() {
    return StartOptions{.programName = QStringLiteral("Feedmorph"),
                        .title = QStringLiteral("Feedmorph"),
                        .startupModule = QStringLiteral("mdlFEEDMORPH"),
                        .databases = Databases::none(),
                        .errorHandler = false,
                        .readsSettingsAtStart = false};
}

int runFeedmorph(int argc, char** argv) {
    return runProgram(argc, argv, feedmorphStartOptions(), [](AppContext& ctx) {
        // The window is made from the context runProgram passes in, and returning the pointer
        // gives its ownership to runProgram.
        auto window = std::make_unique<ConverterWindow>(ctx);
        window->show();
        return window;
    });
}

}  // namespace zv::studentimport
