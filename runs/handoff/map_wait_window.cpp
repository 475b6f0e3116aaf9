/*
 * Shows the state of a wait in a small top-level window and lets the user end it. Control runs
 * both ways: the button and closeEvent call the waiter's cancel, while the waiter's signals
 * recolour the text, close the window or delete it.
 */
#include "runs/handoff/map_wait_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/colours.h"
#include "platform/ui/form_builder.h"
#include "runs/handoff/map_result_waiter.h"

namespace zv::runs {

MapWaitWindow::MapWaitWindow(MapResultWaiter& waiter, QString lastForm, QWidget* owner)
    : QWidget(nullptr, Qt::Window), m_waiter(&waiter), m_lastForm(std::move(lastForm)) {
    setObjectName(QStringLiteral("MAPWAIT"));
    setWindowTitle(QStringLiteral("Waiting for Map Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(QStringLiteral("Waiting for the map to trace the run..."), this);
    m_text->setObjectName(QStringLiteral("lblWait"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(320);
    // The label fills its own background only with this on; without it the green set when the
    // result is found would not show.
    m_text->setAutoFillBackground(true);
    layout->addWidget(m_text);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    ui::setCancelButton(m_cancel);

    // The button does not close the window itself; the cancelled signal does.
    connect(m_cancel, &QPushButton::clicked, &waiter, &MapResultWaiter::cancel);
    connect(&waiter, &MapResultWaiter::resultFound, this, [this](const QString& text) {
        m_text->setText(text);
        QPalette p = m_text->palette();
        p.setColor(QPalette::Window, QColor(0, 160, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        m_text->setPalette(p);
    });
    connect(&waiter, &MapResultWaiter::finished, this, &QWidget::close);
    connect(&waiter, &MapResultWaiter::cancelled, this, &QWidget::close);
    // The window has no parent to delete it, so the waiter's end must.
    connect(&waiter, &QObject::destroyed, this, &QObject::deleteLater);
    if (owner != nullptr) {
        // The size must be settled before rect() is used for centring.
        adjustSize();
        move(owner->geometry().center() - rect().center());
    }
}

void MapWaitWindow::closeEvent(QCloseEvent* event) {
    // The pointer is null once the waiter is gone. After finished or cancelled, ended() is already
    // true, so the close they trigger does not cancel again.
    if (m_waiter && !m_waiter->ended()) {
        m_waiter->cancel();  // closing the window is its Cancel
    }
    QWidget::closeEvent(event);
}

QString MapWaitWindow::text() const {
    return m_text->text();
}

}  // namespace zv::runs
