/*
 * Describes the grade table, whose one extra field ties a grade to a grade group.
 */
#include "foundation/lookups/loaders.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& gradeTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Grade", "GRADE", "Grade", "Grades");
        t.references = {{"STUDENT", "GRADE", "Students"}};
        // The shared loader fills the box, while lookupTable and lookupKey say where a group is
        // found. A new row starts without a group, and gradeGroupCheck judges the entry.
        t.fields = {{.kind = FieldKind::Lookup,
                     .column = "AGETIER",
                     .name = "cmbAgetier",
                     .label = "Grade Group:",
                     .newValue = QString(),
                     .lookupTable = "AGETIER",
                     .lookupKey = "AGETIER",
                     .descriptionName = "AgetierDesc",
                     .fillList = [](AppContext& ctx, QWidget& w) { lookups::Load_cmbAGETIER(ctx, w); },
                     .check = gradeGroupCheck}};
        t.editHeightTwips = 4245;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
