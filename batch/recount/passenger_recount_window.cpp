/*
 * Shows a single button that runs the whole recount in its click handler and reports each step in
 * the status label. The handler owns the busy state: it sets the wait cursor and disables the
 * button, and undoes both after the trapped work.
 */
#include "batch/recount/passenger_recount_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch/recount/passenger_recount.h"
#include "batch/status_colours.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/colours.h"
#include "platform/ui/status_line.h"
#include "platform/ui/window_frame.h"

namespace zv::batch {

PassengerRecountWindow::PassengerRecountWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmRidertally"));
    setWindowTitle(QStringLiteral("Ridertally"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = ui::heading(QStringLiteral("Label6"), QStringLiteral("Passenger Totals by Stop"), this);
    layout->addWidget(heading);
    auto* note =
        new QLabel(QStringLiteral("Sets the passenger count of every stop and trip type to the number "
                                  "of student trips on it."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);
    m_update = new QPushButton(QStringLiteral("&Ridertally"), this);
    m_update->setObjectName(QStringLiteral("cmdUpdateNumStus"));
    m_update->setDefault(true);
    m_update->setAutoDefault(true);
    layout->addWidget(m_update);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumHeight(m_status->fontMetrics().height() * 2);
    // Hidden at first, as there is nothing to report before the first click.
    m_status->hide();
    layout->addWidget(m_status);
    layout->addStretch();
    connect(m_update, &QPushButton::clicked, this, &PassengerRecountWindow::cmdUpdateNumStus_Click);
    resize(420, 200);
}

void PassengerRecountWindow::showStatus(const QString& text, const QColor& colour) {
    ui::showStatus(*m_status, text, colour);
}

// The pass runs within this call, so the window handles no further input until it returns.
void PassengerRecountWindow::cmdUpdateNumStus_Click() {
    // A failure is logged and shown; the counts stay as they were and the window stays open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_update->setEnabled(false);
    trapAndContinue(m_ctx, QStringLiteral("cmdUpdateNumStus of Module: frmRidertally."), [&] {
        // Taken once before the pass, so all rows matched by it carry the same time.
        const QString stamp = text::isoStamp(sys::now());
        recountPassengers(*m_ctx.zivavid, stamp, [this](const QString& status, bool resetting) {
            // The flag picks the colour: yellow for the updating text, red for the resetting text.
            showStatus(status, resetting ? StatusRed : StatusYellow);
        });
        // Reached only when the recount has returned without an exception, so the done text never
        // follows a failed pass.
        ui::showDone(*m_status, RecountDoneText);
    });
    m_update->setEnabled(true);
    // Qt stacks override cursors, so this call must pair with the one at the top or the wait
    // cursor would stay.
    QApplication::restoreOverrideCursor();
}

}  // namespace zv::batch
