#include "platform/ui/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace zv::ui {

namespace {

// The peak memory as the system counts it, "81234 kB".
QByteArray peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                return line.mid(6).trimmed();
            }
        }
    }
    return "0 kB";
}

}  // namespace

FirstPaintReport::FirstPaintReport() {
    QCoreApplication::instance()->installEventFilter(this);
}

void FirstPaintReport::arm() {
    m_armed = true;
    if (m_painted) {
        reportAfterThePaint();
    }
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        m_painted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        if (m_armed) {
            reportAfterThePaint();
        }
    }
    return false;
}

void FirstPaintReport::reportAfterThePaint() {
    // A window's paint and its way to the screen end before the loop's next timer.
    QTimer::singleShot(0, this, [] {
        std::printf("first-window %s\n", peakMemory().constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

}  // namespace zv::ui
