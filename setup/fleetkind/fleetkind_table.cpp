// Fleetkind: the vehicle types of the trip file, their three capacity levels and overfills, and
// (in windows of their own) their special-needs capacities in the routing file.
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_tables.h"
#include "setup/fleetkind/capacity_list_window.h"

namespace zv::setup {

namespace {

Field seats(const char* column, const char* name, const char* label, bool overfill) {
    Field f{
        .kind = FieldKind::Number, .column = column, .name = name, .label = label, .newValue = QString("0")};
    f.sameRow = overfill;
    return f;
}

// "Special Needs": the capacities of the type in the editor, bound to its code. For a new type the
// code must pass the checks first; its rows follow the code as saved, or go when it is not.
void openCapacities(CodeEditWindow& editor) {
    const QString code = editor.bindChildKey();
    if (code.isEmpty()) {
        return;
    }
    const QString description = editor.currentRow().description;
    auto* window = editor.findChild<CapacityListWindow*>();
    if (window && window->fleetkind() != code) {
        window->close();  // bound to the code as it was typed before
        window = nullptr;
    }
    if (!window) {
        window = new CapacityListWindow(editor.context(), code, description, !editor.isNew(), &editor);
        editor.adoptWindow(window);
    }
    // While a capacity is being edited, that editor is the window to come back to.
    QWidget* front = window->editor() ? static_cast<QWidget*>(window->editor()) : window;
    front->show();
    front->raise();
    front->activateWindow();
}

}  // namespace

const CodeTable& fleetkindTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Fleetkind", "FLEETKIND", "Vehicle Type", "Vehicle Types");
        t.listWindow = "frmSelFleetkinds";
        t.database = Database::Trip;
        t.linkAlias = "trip";
        t.descriptionColumn = "VTYPDESC";
        t.keyLength = 3;
        t.countLabel = "Total VehicleTypes:";
        t.references = {{"RUN", "FLEETKIND", "Runs", Database::Zivavid},
                        {"VEHICLE", "FLEETKIND", "Vehicles", Database::Trip}};
        t.children = {{"FLEETKIND_CAREFLAG", "FLEETKIND", Database::Zivavid}};
        Field high = seats("HIGH", "High", "High:", false);
        high.headings = {"Capacity", "Overfill"};
        t.fields = {high,
                    seats("HIGHOVERFILL", "HighOverFill", "High:", true),
                    seats("MEDIUM", "Medium", "Medium:", false),
                    seats("MEDIUMOVERFILL", "MediumOverFill", "Medium:", true),
                    seats("LOW", "Low", "Low:", false),
                    seats("LOWOVERFILL", "LowOverFill", "Low:", true)};
        t.buttons = {{.name = "SpecNeed", .caption = "Special Needs", .clicked = openCapacities}};
        t.rowClickErrorBox = true;
        t.trap = StartTrap::BySwitch;  // the start-up traps only once the switch is read
        t.editHeightTwips = 5200;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
