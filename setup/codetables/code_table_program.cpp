/*
 * Runs one code-table program from its descriptor: the start options are taken from it, and
 * runProgram calls the lambda to build and show the list window.
 */
#include "foundation/startup.h"
#include "setup/codetables/code_list_window.h"
#include "setup/codetables/code_tables.h"

namespace zv::setup {

StartOptions startOptions(const CodeTable& table) {
    return StartOptions{.programName = table.program,
                        .title = table.things,
                        .startupModule = table.startupModule,
                        .databases = table.databases,
                        .errorHandler = table.trap != StartTrap::None,
                        .alwaysTrapAtStart = table.trap == StartTrap::Always};
}

// The list window holds a reference to the table, so the descriptor must outlive the run.
int runCodeTableProgram(int argc, char** argv, const CodeTable& table) {
    // The command line (the user id the main menu passes) is not read.
    return runProgram(argc, argv, startOptions(table), [&table](AppContext& ctx) {
        auto window = std::make_unique<CodeListWindow>(ctx, table);
        window->show();
        return window;
    });
}

}  // namespace zv::setup
