#include "platform/ui/desktop_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontMetrics>

#include "platform/system/run_beside.h"

namespace zv::ui {

sys::BesideWork readFontConfigurationBeside() {
    // The toolkit's font database starts from the library's current configuration, which this
    // makes: parsing its files is most of what a program's first text waits for.
    return sys::startBeside([] { FcInit(); });
}

void loadDesktopFonts() {
    // Measuring a line reads the font configuration, lists the installed fonts and loads the
    // application font's face; the toolkit keeps all three.
    (void)QFontMetrics(QApplication::font()).height();
}

}  // namespace zv::ui
