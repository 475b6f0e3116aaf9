/*
 * Describes the eligibility table: two flags beside the standard fields, a set of reserved codes,
 * and the students that hold a code in use.
 */
#include "setup/codetables/code_tables.h"

namespace zv::setup {

const CodeTable& eligibilityTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Eligibility", "ELIGIBILITY", "Eligibility", "Eligibilities");
        t.editWindow = "frmEligibilityCode";
        // The article for messages that name the record, as "Eligibility" starts with a vowel.
        t.inUseArticle = "an";
        // These codes cannot be deleted, and the text below is what the user is told.
        t.reserved = {"OTHER", "WALKZONE", "OUT_SCHOOL", "ELIGIBLE", "OUT_DISTRICT"};
        t.reservedText =
            "Oops, this Eligibilty Code is reserved by the System.  Sorry but you cannot delete this "
            "Eligibility.";
        t.references = {{"STUDENT", "ELIGIBILITY", "Students"}};
        // Both flags start unticked in a new row.
        t.fields = {{.kind = FieldKind::Flag,
                     .column = "ELIGIBLE",
                     .name = "Eligible",
                     .label = "Eligible",
                     .newValue = false},
                    {.kind = FieldKind::Flag,
                     .column = "UPDATE_ELIGIBILITY",
                     .name = "UPDATE_ELIGIBILITY",
                     .label = "Update Eligibility",
                     .newValue = false}};
        t.editHeightTwips = 4695;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
