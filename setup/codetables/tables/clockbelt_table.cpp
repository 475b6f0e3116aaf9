/*
 * Describes the time-zone table: a name as key, a start time, an end time and a colour, with
 * neither a description nor an ACTIVE column.
 */
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_tables.h"
#include "setup/codetables/shared_fields.h"

namespace zv::setup {

const CodeTable& clockbeltTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Clockbelt", "CLOCKBELTS", "Time Zone", "Time Zones");
        t.keyColumn = "CLOCKBELT_NAME";
        t.keyBox = "Clockbelt_Name";
        t.keyLabel = "Time Zone Name:";
        t.startupModule = "ClockbeltStartup";
        t.keyLength = 50;
        t.hasDescription = false;
        t.hasActive = false;
        // A rename means the key of the opened row and the key being saved can differ.
        t.renamable = true;
        // The general character check is off for these names; timeZoneCheck is the key's own rule.
        t.checkIllegalCharacters = false;
        t.checkKey = timeZoneCheck;
        t.fields = {{.kind = FieldKind::Time,
                     .column = "STARTTIME",
                     .name = "StartTime",
                     .label = "Start Time:",
                     .listHead = "Start Time"},
                    {.kind = FieldKind::Time,
                     .column = "ENDTIME",
                     .name = "EndTime",
                     .label = "End Time:",
                     .listHead = "End Time"},
                    timeLineColour()};
        t.databases = Databases::firstFive();
        // A twip is 1/1440 inch, so at 96 dpi 15 make a pixel: 4335 is 289 pixels and 7710 is 514.
        t.editHeightTwips = 4335;
        t.listWidthTwips = 7710;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
