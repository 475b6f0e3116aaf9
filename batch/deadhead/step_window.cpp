/*
 * Builds the common frame of a step dialog and gives derived windows the means to report on it.
 * The constructor lays out heading, status, bar and buttons, and connects only Close; the action
 * button is left for the derived window to connect.
 */
#include "batch/deadhead/step_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "platform/ui/status_line.h"

namespace zv::batch {

StepWindow::StepWindow(AppContext& ctx, const QString& objectName, const QString& title,
                       const QString& action, const QString& caption, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
    setObjectName(objectName);
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("Heading"), title, this));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatMsg"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    // Room for four lines of text, so a longer message can wrap without the layout having to grow.
    m_status->setMinimumHeight(m_status->fontMetrics().height() * 4);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();
    outer->addWidget(m_status);
    m_progress = ui::percentBar(QStringLiteral("ProgressBar1"));
    outer->addWidget(m_progress);
    outer->addStretch();
    auto* buttons = new ui::ButtonRow(this);
    m_action = buttons->add(action, caption);
    buttons->addStretch();
    m_close = buttons->add(QStringLiteral("Closeit"), QStringLiteral("C&lose"));
    outer->addWidget(buttons);
    m_action->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 220);
}

void StepWindow::showStatus(const QString& text, const QColor& colour) {
    ui::showStatus(*m_status, text, colour);
}

void StepWindow::showDone(const QString& text) {
    ui::showDone(*m_status, text);
}

void StepWindow::setProgress(int percent) {
    m_progress->show();
    // An unchanged percentage costs no drawing, however often it is reported. repaint() draws at
    // once instead of waiting for the event loop, so the bar moves even while a step keeps the
    // thread busy.
    if (m_progress->value() != percent) {
        m_progress->setValue(percent);
        m_progress->repaint();
    }
}

}  // namespace zv::batch
