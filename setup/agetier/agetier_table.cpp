// Agetier: the grade groups, their boundary, walk-zone and closed-street files, their stop
// distance, and (in a window of their own) the trip types each group gives by default.
#include <QLineEdit>
#include <QPointer>

#include "setup/agetier/agetier_trip_types_window.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_tables.h"

namespace zv::setup {

namespace {

// Builds the parts that the three shape-file rows share; only the column, the names and the texts
// differ. The null new value leaves the box of a new group empty, and members not listed keep the
// defaults of Field.
Field shapeFile(const char* column, const char* name, const char* label, const char* browse,
                const char* clear, const char* title) {
    return {.kind = FieldKind::File,
            .column = column,
            .name = name,
            .label = label,
            .newValue = QString(),
            .browseName = browse,
            .clearName = clear,
            .dialogTitle = title,
            .fileFilter = "Shape files (*.shp)|*.shp|All Files (*.*)|*.*",
            .defaultExt = "shp"};
}

// "Trip Types": the window of the saved group's trip types, read afresh at every opening.
void openTripTypes(CodeEditWindow& editor) {
    // The button is off for a new group, so this is the trimmed code the editor was opened with,
    // and the entries are not checked.
    const QString code = editor.bindChildKey();
    if (code.isEmpty()) {
        return;
    }
    // Read from the editor's controls, so a description typed but not yet saved is the one shown.
    const QString description = editor.currentRow().description;
    // A window still open is a child of the editor and shows the same group, so it is reused
    // instead of opening a second.
    auto* window = editor.findChild<AgetierTripTypesWindow*>();
    if (window) {
        window->reopen(description);
    } else {
        // The parent lets findChild find the window later; adopting it makes the editor close it
        // on leaving.
        window = new AgetierTripTypesWindow(editor.context(), code, description, &editor);
        editor.adoptWindow(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// The table is built at the first call, and later calls return the same object.
const CodeTable& agetierTable() {
    static const CodeTable table = [] {
        CodeTable t = codeTable("Agetier", "AGETIER", "Grade Group", "Grade Groups");
        t.listWindow = "frmSelAgetiers";
        t.startupModule = "AgetierStartUp";
        t.references = {{"GRADE", "AGETIER", "Grades"},
                        {"SCHOOL_AGETIER", "AGETIER", "Schools"},
                        {"CAMPUSKIND_AGETIER", "AGETIER", "School Types"}};
        t.children = {{"AGETIER_RIDEKIND", "AGETIER"}};
        // The editor lays the rows out in this order.
        t.fields = {
            shapeFile("GIS_DISTRICTBNDRYFILENAME", "GIS_DISTRICTBNDRYFILENAME", "Boundary File:",
                      "Boundry_Browse", "Clear_Bndry", "Grade Group Boundry File Selection"),
            shapeFile("GIS_WALKBNDRYFILENAME", "GIS_WALKBNDRYFILENAME", "Walk Zone File:", "Walk_Browse",
                      "Clear_Walk", "Grade Group Walk Zone File Selection"),
            shapeFile("GIS_CLOSEDSTREETFILENAME", "GIS_CLOSEDSTREETFILENAME", "Closed Street File:",
                      "Closed_Browse", "Clear_Closed", "Grade Group Closed Street File Selection"),
            {.kind = FieldKind::Number,
             .column = "DIST_TOSTOP",
             .name = "txtDIST_TOSTOP",
             .label = "Assign Stops no further than:",
             .newValue = QString("1200"),
             .wholeNumber = false,
             .numberRule = NumberRule::Required,
             .note = "(units dependent on map units)"},
        };
        // A new group has no stored row yet, and addTripType would answer GroupGone for it.
        t.buttons = {
            {.name = "Ridekind", .caption = "Trip Types", .clicked = openTripTypes, .enabledForNew = false}};
        t.rowClickErrorBox = true;
        // 5000 twips at 15 to the pixel give a height of 333 pixels.
        t.editHeightTwips = 5000;
        return t;
    }();
    return table;
}

}  // namespace zv::setup
