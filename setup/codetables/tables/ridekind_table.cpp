/*
 * Describes the trip-type table: four tables can hold a code in use, one child table goes with it,
 * and a category and two flags are edited beside the standard fields.
 */
#include "setup/codetables/code_tables.h"
#include "setup/codetables/reports/trip_type_report.h"

namespace zv::setup {

const CodeTable& ridekindTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Ridekind", "RIDEKIND", "Trip Type", "Trip Types");
        t.listWindow = "frmSelRidekinds";
        t.countLabel = "Total Ridekinds:";
        t.audit = true;
        // The checks run in this order and the first one to find a row is reported: a code used by
        // both runs and stops is refused for Runs.
        t.references = {{"RUN", "RIDEKIND", "Runs"},
                        {"SCHOOL_AGETIER_RIDEKIND", "RIDEKIND", "Schools"},
                        {"STOP_RIDEKIND", "RIDEKIND", "Stops"},
                        {"STU_ADDR_RIDEKIND", "RIDEKIND", "Students"}};
        // The grade groups' own trip types go with the trip type.
        t.children = {{"AGETIER_RIDEKIND", "RIDEKIND"}};
        // A new row starts at 0. The two option lists run in parallel, so the choice shown as
        // Unload is named Dropoff; an entry added to one needs its partner in the other.
        t.fields = {{.kind = FieldKind::Choice,
                     .column = "CATEGORY",
                     .name = "Frame1",
                     .label = "Category",
                     .newValue = 0,
                     .options = {"Pickup", "Unload", "Transfer On", "Transfer Off"},
                     .optionNames = {"Pickup", "Dropoff", "TransferOn", "TransferOff"}},
                    {.kind = FieldKind::Flag,
                     .column = "DEFAULT",
                     .name = "Default",
                     .label = "Default",
                     .newValue = false},
                    {.kind = FieldKind::Flag,
                     .column = "SPECNEEDS_DEFAULT",
                     .name = "SpecNeeds_Default",
                     .label = "Special Needs Default",
                     .newValue = false}};
        // The print is given the list's own query.
        t.print = printTripTypes;
        t.editHeightTwips = 5535;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
