/*
 * Shows a text in a sunken panel and controls when it goes. Both ways of showing a text stop the
 * one-shot timer first, flash() then starts it again, and its time-out runs hideNow(). The free
 * functions give other boxes the same panel.
 */
#include "platform/ui/status_line.h"

namespace zv::ui {

namespace {

void panel(QFrame& frame) {
    frame.setFrameShape(QFrame::StyledPanel);
    frame.setFrameShadow(QFrame::Sunken);
}

}  // namespace

StatusLine::StatusLine(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    panel(*this);
    setMargin(2);
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // Reads the margin and frame width set above: a font height of 16, margin 2 and frame 1 give
    // 16 + 2 * 3 + 2 = 24.
    setMinimumHeight(fontMetrics().height() + 2 * (margin() + frameWidth()) + 2);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StatusLine::hideNow);
    hide();
}

void StatusLine::flash(const QString& text, int seconds) {
    showText(text);
    m_timer.start(std::max(seconds, 1) * 1000);
}

void StatusLine::showText(const QString& text) {
    // Otherwise the time-out of an earlier flash would hide this text.
    m_timer.stop();
    setText(text);
    show();
}

void StatusLine::hideNow() {
    m_timer.stop();
    hide();
    clear();
}

void paintDone(QWidget& status) {
    status.setStyleSheet(QString());
    status.setAutoFillBackground(false);
    status.setPalette(QPalette());
    if (auto* frame = qobject_cast<QFrame*>(&status)) {
        panel(*frame);
    }
}

void showDone(QLabel& status, const QString& text) {
    paintDone(status);
    status.setText(text);
    status.show();
    status.repaint();
}

}  // namespace zv::ui
