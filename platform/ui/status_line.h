#pragma once
// The status line that hides itself: flash() shows a text and hides it after the given seconds.
// While hidden it keeps its place, so the window does not jump.

#include <QLabel>
#include <QTimer>

namespace zv::ui {

class StatusLine final : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(const QString& name, QWidget* parent = nullptr);

    // Shows `text` for `seconds` (the windows use 3, 5 or 10); a new flash replaces the old one.
    void flash(const QString& text, int seconds = 5);
    // Shows `text` until the next flash or hide.
    void showText(const QString& text);
    void hideNow();

    bool isShowing() const { return !isHidden(); }
    // The timer behind flash(), for tests that run its time-out.
    QTimer& timer() { return m_timer; }

private:
    QTimer m_timer;
};

}  // namespace zv::ui
