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

// The suite's one status line style on any status box (a label, a text box): a sunken panel in the
// window's own colours, as the run editor's "Run ... saved." line shows. A "saved" or "done" line is
// drawn so, also on a box that a working step painted yellow before.
void paintDone(QWidget& status);
// Shows `text` as a done line at once, also in the middle of a long step.
void showDone(QLabel& status, const QString& text);

}  // namespace zv::ui
