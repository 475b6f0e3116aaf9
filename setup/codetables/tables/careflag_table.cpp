/*
 * Describes the special-needs table, whose key column is not named like the table; students and
 * vehicle types can each hold a code in use.
 */
#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& careflagTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Careflag", "CAREFLAG", "Special Need", "Special Needs");
        t.keyColumn = "CAREFLAG_CODE";
        t.references = {{"STU_CAREFLAG", "CAREFLAG_CODE", "Students"},
                        {"FLEETKIND_CAREFLAG", "CAREFLAG_CODE", "Vehicle Types"}};
        return t;
    }();
    return table;
}

}  // namespace zv::setup
