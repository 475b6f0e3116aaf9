#pragma once
// The window forms of the seams of platform/system: message boxes and file and folder dialogs.
// A window program installs them once, after making its QApplication.

namespace zv::ui {

// Installs the message boxes and the file and folder dialogs; the colour dialog is the default of
// chooseColour() already. Safe to call more than once.
void installWidgetSeams();
// Puts the console forms back (before the QApplication goes away).
void removeWidgetSeams();

}  // namespace zv::ui
