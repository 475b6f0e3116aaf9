#pragma once
// The fonts that the first text of a program's windows waits for.

#include "platform/system/run_beside.h"

namespace zv::ui {

// Starts reading the desktop's font configuration on a second thread and returns at once. It needs no
// application object, so it may start before the toolkit does, which takes the configuration read so
// when it first looks for a font. Wait for it before the application object ends.
sys::BesideWork readFontConfigurationBeside();

// Reads the desktop's font configuration, if not read yet, and loads the application's font, as the
// first window would on laying out its first text, so that it may be done while other start-up work
// goes on.
void loadDesktopFonts();

}  // namespace zv::ui
