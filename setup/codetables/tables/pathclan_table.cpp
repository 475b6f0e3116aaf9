/*
 * Describes the route-family table: routes hold a code in use, and the program starts with
 * StartTrap::None.
 */
#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& pathclanTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Pathclan", "PATHCLAN", "Route Family", "Route Families");
        t.references = {{"ROUTE", "PATHCLAN", "Routes"}};
        t.trap = StartTrap::None;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
