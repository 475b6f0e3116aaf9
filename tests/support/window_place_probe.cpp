// A window of the suite's frame on a real display, for the test of remembered places: it opens a
// window that remembers its place in MEMORY, waits until the window manager has framed it, prints
// its frame, moves it to X,Y (its frame's top left) when given, prints the frame again and closes it.
//
//     window_place_probe MEMORY [X Y | tall | message]
//
// "tall" opens a window as tall as the screen allows from the first one and prints its frame;
// "message" shows a message box through the seam and prints its frame.
//
// Each line is "placed|opened|moved|closed|client|tall|box LEFT TOP WIDTH HEIGHT"; the exit code is 2 when
// the window was never framed.

#include <xcb/xcb.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/system/seams.h"
#include "platform/ui/widget_seams.h"
#include "platform/ui/window_frame.h"

namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    // A tick wakes the wait for conditions that no event of this process announces.
    QTimer tick;
    tick.start(50);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void print(const char* what, const QRect& frame) {
    QTextStream(stdout) << what << ' ' << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' '
                        << frame.height() << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WindowPlaceProbe"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        return 1;
    }
    zv::ui::installWindowConventions(args.at(1));

    QWidget window;
    window.setObjectName(QStringLiteral("frmPlaced"));
    window.setWindowTitle(QStringLiteral("Placed"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A window that remembers its place.")));
    window.resize(420, 260);
    window.show();
    // Where the frame put the client area, before the window manager has framed the window.
    print("placed", window.geometry());
    // The frame as the window manager drew it, asked of the display.
    const auto frame = [&] { return window.windowHandle()->frameGeometry(); };
    const auto framed = [&] { return window.isVisible() && window.windowHandle()->frameMargins().top() > 0; };
    if (!waitFor(framed, 20000)) {
        return 2;
    }
    // The frame settles once the window manager has placed it: two reads a turn apart agree.
    QRect last;
    waitFor(
        [&] {
            const QRect now = frame();
            const bool settled = now == last;
            last = now;
            return settled;
        },
        2000);
    print("opened", frame());
    if (args.size() == 3 && args.at(2) == QLatin1String("message")) {
        // A message through the seam, as every program shows one: its frame once it is framed.
        zv::ui::installWidgetSeams();
        window.activateWindow();
        waitFor([&] { return window.isActiveWindow(); }, 5000);
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->windowHandle() != nullptr &&
                box->windowHandle()->frameMargins().top() > 0) {
                look.stop();
                print("box", box->windowHandle()->frameGeometry());
                box->done(QMessageBox::Ok);
            }
        });
        look.start(50);
        zv::sys::showMessage(
            QStringLiteral(
                "Does your student update file have students flagged as either inactive or active?  If "
                "not, tell the system how you would like to identify inactive students before "
                "continuing.  Click 'No' to this message to stop processing and select one of the "
                "options in the 'Manage Inactive Students' section.  Then rerun the student update."),
            QStringLiteral("How should system identify INACTIVE students?"), zv::sys::Buttons::YesNo);
        zv::ui::removeWidgetSeams();
    }
    if (args.size() == 3 && args.at(2) == QLatin1String("tall")) {
        // A window of its own as tall as the screen allows, opened from this one while it is active.
        window.activateWindow();
        waitFor([&] { return window.isActiveWindow(); }, 5000);
        QWidget tall;
        tall.setObjectName(QStringLiteral("frmTall"));
        tall.resize(300, window.screen()->availableGeometry().height() - 40);
        tall.show();
        // Where the frame placed the client area, before the window manager has framed it.
        print("placed", tall.geometry());
        if (!waitFor([&] { return tall.windowHandle()->frameMargins().top() > 0; }, 20000)) {
            return 2;
        }
        print("tall", tall.windowHandle()->frameGeometry());
        tall.close();
    }
    if (args.size() >= 4) {
        const QPoint target(args.at(2).toInt(), args.at(3).toInt());
        // As a person drags it: a move that the window manager placed otherwise (its frame not
        // known yet) is mended by the difference.
        window.move(target);
        for (int attempt = 0; attempt < 5 && !waitFor([&] { return frame().topLeft() == target; }, 1000);
             ++attempt) {
            window.move(window.pos() + (target - frame().topLeft()));
        }
        print("moved", frame());
    }
    print("closed", frame());
    print("client", window.geometry());
    window.close();
    return 0;
}
