/*
 * Scales by the widget's horizontal dpi and rounds to the nearest pixel: 100 twips at 96 dpi give
 * 7.
 */
#include "platform/ui/twips.h"

#include <QWidget>
#include <cmath>

namespace zv::ui {

int twipsToPixels(int twips, const QWidget* widget) {
    const double dpi = widget != nullptr ? widget->logicalDpiX() : 96.0;
    return static_cast<int>(std::lround(twips / static_cast<double>(TwipsPerPixel) * dpi / 96.0));
}

}  // namespace zv::ui
