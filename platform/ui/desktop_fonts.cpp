#include "platform/ui/desktop_fonts.h"

#include <QApplication>
#include <QFontMetrics>

namespace zv::ui {

void loadDesktopFonts() {
    // Measuring a line reads the font configuration, lists the installed fonts and loads the
    // application font's face; the toolkit keeps all three.
    (void)QFontMetrics(QApplication::font()).height();
}

}  // namespace zv::ui
