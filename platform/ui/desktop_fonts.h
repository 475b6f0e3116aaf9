#pragma once
// The fonts that the first text of a program's windows waits for.

namespace zv::ui {

// Reads the desktop's font configuration and loads the application's font, as the first window
// would on laying out its first text, so that it may be done while other start-up work goes on.
void loadDesktopFonts();

}  // namespace zv::ui
