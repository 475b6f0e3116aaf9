/*
 * Waits for the map's done flag, loads the result file into the work database and lists the counts
 * per school or per school and grade. A timer drives lookForResults, which stops it at the first
 * finished flag and hands over to loadResults; that stores the lines and calls Recalc_Click to
 * fill the list. Recalc_Click and Print_Click work from the stored table and never read the file
 * again, so both buttons stay disabled until a load has succeeded. The grouping is taken from the
 * combo box at each click.
 */
#include "batch/boundary/boundary_viewer_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch/boundary/boundary_reports_window.h"
#include "batch/boundary/boundary_results.h"
#include "batch/status_colours.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "platform/ui/status_line.h"

namespace zv::batch {

namespace {

constexpr int PollMs = 500;
const QString DoneFlag = QStringLiteral("BndryDone.txt");
const QString ResultFile = QStringLiteral("bndryres.txt");

}  // namespace

BoundaryViewerWindow::BoundaryViewerWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmPerimetry"));
    setWindowTitle(QStringLiteral("Students Found in Boundaries"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(
        ui::heading(QStringLiteral("Label1"), QStringLiteral("Students Found In Boundaries:"), this));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatMsg"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_status);

    m_list = new ui::MultiColumnList(QStringLiteral("BoundList"), this);
    outer->addWidget(m_list, 1);

    auto* row = new QHBoxLayout;
    auto* totalByLabel = new QLabel(QStringLiteral("&Total:"), this);
    m_totalBy = new QComboBox(this);
    m_totalBy->setObjectName(QStringLiteral("cmbTotalBy"));
    // totalByFromText compares the chosen text with "By School and Grade" word for word; a caption
    // changed only here would group by school without any error.
    m_totalBy->addItems({QStringLiteral("By School"), QStringLiteral("By School and Grade")});
    totalByLabel->setBuddy(m_totalBy);
    row->addWidget(totalByLabel);
    row->addWidget(m_totalBy, 1);
    outer->addLayout(row);

    auto* buttons = new ui::ButtonRow(this);
    m_recalc = buttons->add(QStringLiteral("Recalc"), QStringLiteral("&Re-Calculate"));
    m_print = buttons->add(QStringLiteral("Print"), QStringLiteral("&Print"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("Closeit"), QStringLiteral("E&xit"));
    outer->addWidget(buttons);
    ui::setDefaultButton(m_recalc);
    ui::setCancelButton(exit);
    connect(m_recalc, &QPushButton::clicked, this, &BoundaryViewerWindow::Recalc_Click);
    connect(m_print, &QPushButton::clicked, this, &BoundaryViewerWindow::Print_Click);
    // Exit ends the program, with the report window and any preview still open.
    connect(exit, &QPushButton::clicked, this, [] { QApplication::closeAllWindows(); });
    // Nothing is stored yet for this run; loadResults enables both buttons as its last act.
    m_recalc->setEnabled(false);
    m_print->setEnabled(false);

    resize(480, 520);
    // The results may already be there (a flag left by an earlier run): then they are loaded at once.
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &BoundaryViewerWindow::lookForResults);
    showStatus(QStringLiteral("Waiting for the map's boundary results (%1)...").arg(DoneFlag), StatusYellow);
    m_poll.start();
    // The zero delay puts the first look off until the event loop runs, after the constructor has
    // returned, and spares the wait for the first tick.
    QTimer::singleShot(0, this, &BoundaryViewerWindow::lookForResults);
}

void BoundaryViewerWindow::showStatus(const QString& text, const QColor& colour) {
    ui::showStatus(*m_status, text, colour);
}

void BoundaryViewerWindow::lookForResults() {
    // A stopped timer means the flag was already found, so a look that was still queued, or a
    // further call, cannot load the results twice.
    if (!m_poll.isActive() || !sys::doneFlagWritten(m_ctx.paths.progPath, DoneFlag)) {
        return;
    }
    // Stopped before the load, since a message box shown during it lets timer events through and
    // the next tick would start a second load.
    m_poll.stop();
    trap(m_ctx, QStringLiteral("TotStudents_Click of Module: frmPerimetry."), [&] { loadResults(); });
}

void BoundaryViewerWindow::loadResults() {
    const QString path = sys::resolveCaseBlind(sys::joinPath(m_ctx.paths.progPath, ResultFile));
    const std::optional<QByteArray> bytes = sys::readFile(path);
    // Neither the table nor the list is touched here, and the buttons stay disabled.
    if (!bytes) {
        showStatus(QStringLiteral("The boundary result file %1 is missing.").arg(path), StatusRed);
        sys::showMessage(
            QStringLiteral(
                "Oops, the map's boundary result file %1 could not be read, so no students are shown.  "
                "Please run the boundary check on the map again.")
                .arg(path),
            QStringLiteral("Boundary Results Missing"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    const BoundaryFile file = parseBoundaryResults(QString::fromUtf8(*bytes));
    // The lines must be in the table before Recalc_Click, which counts from the table and not from
    // `file`.
    storeBoundaryResults(*m_ctx.work, file.lines);
    Recalc_Click();
    // The number is that of the stored lines. The list's total can be lower, because the count
    // query drops lines whose school has no SCHOOL row.
    QString text = QStringLiteral("%1 students read from %2.").arg(file.lines.size()).arg(ResultFile);
    if (file.skipped > 0) {
        text +=
            QStringLiteral("  Lines that held no student key and school, passed over: %1.").arg(file.skipped);
    }
    ui::showDone(*m_status, text);
    m_recalc->setEnabled(true);
    m_print->setEnabled(true);
}

void BoundaryViewerWindow::Recalc_Click() {
    const TotalBy by = totalByFromText(m_totalBy->currentText());
    const std::vector<BoundaryCount> counts = countBoundaryResults(*m_ctx.work, by);
    m_list->clear();
    ui::ListColumns columns;
    for (const QString& caption : boundaryListColumns(by)) {
        columns.push_back({caption});
    }
    // Count is the last column in both groupings, so back() finds it whether there are two columns
    // or three.
    columns.back().alignment = Qt::AlignRight;
    m_list->setColumns(std::move(columns));
    m_list->setRows(boundaryListRows(counts, by));
    // Each column as wide as its widest text, the separator and total rows included, so that the
    // counts stand in view in either grouping; the last column takes the rest.
    for (int c = 0; c + 1 < m_list->columnCount(); ++c) {
        m_list->resizeColumnToContents(c);
    }
}

// Uses the grouping now chosen in the combo box, even if the list still shows the other one
// because Recalc_Click has not run since.
void BoundaryViewerWindow::Print_Click() {
    showBoundaryReports(m_ctx, totalByFromText(m_totalBy->currentText()), this);
}

}  // namespace zv::batch
