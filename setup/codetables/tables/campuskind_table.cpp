#include "setup/codetables/code_tables.h"
#include "setup/codetables/shared_fields.h"

namespace zv::setup {

const CodeTable& campuskindTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Campuskind", "CAMPUSKIND", "School Type", "School Types");
        t.startupModule = "CampuskindStartup";
        // Schools carry the school type; the refusal keeps its words.
        t.references = {{"SCHOOL", "CAMPUSKIND", "Routes"}};
        t.fields = {timeLineColour()};
        t.databases = Databases::firstFive();
        return t;
    }();
    return table;
}

}  // namespace zv::setup
