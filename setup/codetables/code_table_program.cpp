#include "foundation/startup.h"
#include "setup/codetables/code_list_window.h"
#include "setup/codetables/code_tables.h"

namespace zv::setup {

int runCodeTableProgram(int argc, char** argv, const CodeTable& table) {
    const StartOptions options{.programName = table.program,
                               .title = table.things,
                               .startupModule = table.startupModule,
                               .databases = table.databases,
                               .errorHandler = table.trap != StartTrap::None,
                               .alwaysTrapAtStart = table.trap == StartTrap::Always};
    // The command line (the user id the main menu passes) is not read.
    return runProgram(argc, argv, options, [&table](AppContext& ctx) {
        auto window = std::make_unique<CodeListWindow>(ctx, table);
        window->show();
        return window;
    });
}

}  // namespace zv::setup
