#include "platform/ui/status_line.h"

namespace zv::ui {

StatusLine::StatusLine(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMargin(2);
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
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
    m_timer.stop();
    setText(text);
    show();
}

void StatusLine::hideNow() {
    m_timer.stop();
    hide();
    clear();
}

}  // namespace zv::ui
