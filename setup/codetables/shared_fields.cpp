/*
 * Builds the descriptor of a colour field in one place, so a change here reaches each table that
 * lists it.
 */
#include "setup/codetables/shared_fields.h"

#include "setup/codetables/code_table_rules.h"

namespace zv::setup {

Field timeLineColour() {
    return {.kind = FieldKind::Colour,
            .column = QStringLiteral("BARCOLOR"),
            .name = QStringLiteral("BarColor"),
            .label = QStringLiteral("Time Line Color:"),
            .newValue = StoredBlue,
            .listHead = QStringLiteral("Bar Color")};
}

}  // namespace zv::setup
