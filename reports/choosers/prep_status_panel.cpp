/*
 * Shows the progress of work that runs inside a click handler. No event loop turns meanwhile, so
 * each visible change ends in repaintWindow, which paints at once.
 */
#include "reports/choosers/prep_status_panel.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

namespace zv::reports {

PrepStatusPanel::PrepStatusPanel(QWidget* parent)
    : QWidget(parent),
      m_text(new QLineEdit(this)),
      m_overall(new QProgressBar(this)),
      m_step(new QProgressBar(this)) {
    m_text->setObjectName(QStringLiteral("ProgText"));
    m_text->setReadOnly(true);
    m_overall->setObjectName(QStringLiteral("ProgressBar1"));
    m_step->setObjectName(QStringLiteral("ProgressBar2"));
    for (QProgressBar* bar : {m_overall, m_step}) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_overall);
    layout->addWidget(m_step);
    hideAll();
}

void PrepStatusPanel::setStatusText(const QString& text, const QColor& background) {
    m_text->setText(text);
    // The default colour is invalid and keeps the background set last; a caller that wants the
    // normal one back must pass it.
    if (background.isValid()) {
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::Base, background);
        m_text->setPalette(palette);
    }
    m_text->show();
    repaintWindow();
}

void PrepStatusPanel::setOverallProgress(double percent) {
    setBar(m_overall, percent);
}

void PrepStatusPanel::setStepProgress(double percent) {
    setBar(m_step, percent);
}

void PrepStatusPanel::setBarsVisible(bool overall, bool step) {
    m_overall->setVisible(overall);
    m_step->setVisible(step);
    repaintWindow();
}

void PrepStatusPanel::hideAll() {
    m_text->hide();
    m_overall->hide();
    m_step->hide();
}

void PrepStatusPanel::setBar(QProgressBar* bar, double percent) {
    // Rounds down, so 99.9 still shows 99 and a full bar means 100 was reached; values outside 0
    // to 100 are cut to the nearest end.
    const int value = std::clamp(static_cast<int>(std::floor(percent)), 0, 100);
    // Many small steps within one percent cost no painting.
    if (bar->value() == value)
        return;
    bar->setValue(value);
    repaintWindow();
}

void PrepStatusPanel::repaintWindow() {
    // repaint() draws immediately, whereas update() would wait for the event loop. A hidden window
    // is skipped.
    if (QWidget* w = window(); w && w->isVisible())
        w->repaint();
}

}  // namespace zv::reports
