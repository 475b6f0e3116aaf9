/*
 * Builds the dialog and, on Calculate, recalculates the dead head of the routes in one blocking
 * call. The outcome appears in the status label, and a single-shot timer then accepts the dialog,
 * while the Close button rejects it.
 */
#include "runs/groups/calc_dead_head_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "platform/ui/status_line.h"
#include "runs/groups/all_routes_dead_head.h"
#include "runs/rules/dead_head.h"

namespace zv::runs {

CalcDeadHeadWindow::CalcDeadHeadWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmCalcDeadHead"));
    setWindowTitle(QStringLiteral("Calculate Dead Head Time"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(
        ui::heading(QStringLiteral("Heading"), QStringLiteral("Calculate Dead Head Time"), this));
    auto* note =
        new QLabel(QStringLiteral("Calculates, for every route, the dead head time and miles before and "
                                  "after each of its runs."),
                   this);
    note->setWordWrap(true);
    outer->addWidget(note);
    m_reset = new QCheckBox(QStringLiteral("&Reset Dead Head"), this);
    m_reset->setObjectName(QStringLiteral("chkReset"));
    outer->addWidget(m_reset);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatMsg"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    // Three text lines are reserved, because the wrapped summary can be longer than the first
    // message.
    m_status->setMinimumHeight(m_status->fontMetrics().height() * 3);
    m_status->hide();
    outer->addWidget(m_status);
    outer->addStretch();
    auto* buttons = new ui::ButtonRow(this);
    m_calculate = buttons->add(QStringLiteral("Calculate"), QStringLiteral("&Calculate"));
    buttons->addStretch();
    auto* close = buttons->add(QStringLiteral("Closeit"), QStringLiteral("C&lose"));
    outer->addWidget(buttons);
    m_calculate->setDefault(true);
    connect(m_calculate, &QPushButton::clicked, this, &CalcDeadHeadWindow::Calculate_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Single shot, so one finished calculation closes the window once. The timer is not started
    // here but at the end of a calculation.
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(5000);
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
    resize(460, 240);
}

// The calculation runs on the thread of the window, which handles no clicks meanwhile; the
// message, the wait cursor and the disabled button are therefore set before it starts.
void CalcDeadHeadWindow::Calculate_Click() {
    ui::showStatus(*m_status, QStringLiteral("Calculating Dead Head Time for each route..."),
                   QColor(255, 255, 0));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_calculate->setEnabled(false);
    trap(m_ctx, QStringLiteral("Calculate_Click of Module: frmCalcDeadHead."), [&] {
        const DeadHeadBuildResult result =
            recalculateAllRoutesDeadHead(*m_ctx.zivavid, *m_ctx.deadHead, sys::now(), m_reset->isChecked());
        ui::showDone(*m_status, deadHeadSummaryText(result.routes, result.failedRoutes));
        // As the last step inside trap, this is reached only when nothing before it threw, so a
        // failed calculation does not start the countdown to closing.
        m_closeTimer.start();
    });
    // The button and the cursor are restored outside the lambda, so an error that trap handles
    // still gets here. Each setOverrideCursor needs its matching restore, or the wait cursor would
    // stay.
    m_calculate->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

}  // namespace zv::runs
