#pragma once
// Small helpers for tests of real widgets.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zv::test {

// Shows the window and makes it the active one, so that focus and shortcuts behave as on a desktop.
inline void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    QApplication::processEvents();
}

// Runs `act` on the modal dialog that the next call opens, from inside its event loop.
inline void whenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        act(modal);
    });
}

// Runs due zero-interval timers and posted events without waiting.
inline void runPending() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

}  // namespace zv::test
