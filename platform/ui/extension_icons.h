#pragma once

class QStyle;

namespace zv::ui {

// The application's style with the menu bar's and tool bar's extension arrows read as the PNG
// images they are, when first drawn or measured. The toolkit otherwise guesses the format of those
// images by asking every image plugin, which loads all of them (and their libraries) in each program
// that shows a menu bar. The style is the application's own otherwise; the arrows look the same.
QStyle* makeStyleWithBuiltInExtensionIcons();

// Makes it the application's style, once.
void useBuiltInExtensionIcons();

}  // namespace zv::ui
