/*
 * Builds a separate top-level window around a PrepStatusPanel, to which callers write through
 * status().
 */
#include "reports/choosers/prep_run_status_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/window_frame.h"
#include "reports/choosers/prep_status_panel.h"

namespace zv::reports {

PrepRunStatusWindow::PrepRunStatusWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_status(new PrepStatusPanel(this)) {
    setObjectName(QStringLiteral("frmPrepRunStat"));
    setWindowTitle(QStringLiteral("Preparing Run..."));
    auto* heading = ui::heading(QStringLiteral("Heading"), QStringLiteral("Preparing Run..."), this);
    // Gives the read-only text the window's own background, so it reads as a label and not as an
    // entry field.
    QPalette palette = m_status->text()->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_status->text()->setPalette(palette);
    // The panel hides its parts when constructed, so the bars, and with the next call the empty
    // text, have to be shown here.
    m_status->setBarsVisible(true, true);
    m_status->setStatusText(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_status);
}

}  // namespace zv::reports
