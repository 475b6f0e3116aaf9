// Employee: keeps the district's drivers and aides. The command line is not read.
#include "foundation/startup.h"
#include "setup/shared/record_search_window.h"
#include "setup/staff/employee_search.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = "Employee",
                                   .title = "Employee",
                                   .startupModule = "EmployeeStartup",
                                   .databases = zv::Databases::firstThree()};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::setup::RecordSearchWindow>(ctx, zv::setup::employeeSearch());
        window->show();
        return window;
    });
}
