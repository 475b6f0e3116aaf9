/*
 * Hands the current colour to the platform's chooser and writes Color only when one comes back.
 */
#include "setup/codetables/color_dialog.h"

#include "platform/ui/colours.h"

namespace zv::setup {

bool CColorDialog::Show() {
    const auto chosen = ui::chooseColour(static_cast<std::int32_t>(Color));
    if (!chosen) {
        return false;
    }
    Color = *chosen;
    return true;
}

}  // namespace zv::setup
