#pragma once
// Sizes in the window layouts are given in twips, 15 to a pixel at 96 dots an inch. They give
// proportions only: windows use layouts and resize.

class QWidget;

namespace zv::ui {

constexpr int TwipsPerPixel = 15;

// Pixels for a width in twips on the screen of `widget` (96 dpi when it has none).
int twipsToPixels(int twips, const QWidget* widget = nullptr);

}  // namespace zv::ui
