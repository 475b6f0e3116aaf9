#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& areamarkTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Areamark", "AREAMARK", "Location Code", "Location Codes");
        t.keyLabel = "Location Type:";
        // Schools carry a location code too, but do not hold it.
        t.references = {
            {"STOP", "AREAMARK", "Stops"}, {"RUN", "AREAMARK", "Runs"}, {"ROUTE", "AREAMARK", "Routes"}};
        return t;
    }();
    return table;
}

}  // namespace zv::setup
