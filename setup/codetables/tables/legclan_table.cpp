/*
 * Describes the run-family table, which adds only its reference and its start trap to what
 * codeTable gives.
 */
#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& legclanTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Legclan", "LEGCLAN", "Run Family", "Run Families");
        t.references = {{"RUN", "LEGCLAN", "Runs"}};
        t.trap = StartTrap::BySwitch;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
