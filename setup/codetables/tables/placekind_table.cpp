/*
 * Describes the address-type table, with two reserved codes. Its reference looks at student
 * address rows but names them Students.
 */
#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& placekindTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Placekind", "PLACEKIND", "Address Type", "Address Types");
        t.listWindow = "frmSelPlacekinds";
        t.reserved = {"ELIGIBLE", "DOWNLOAD"};
        t.references = {{"STU_ADDR", "PLACEKIND", "Students"}};
        return t;
    }();
    return table;
}

}  // namespace zv::setup
