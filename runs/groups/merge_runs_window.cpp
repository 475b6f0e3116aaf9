/*
 * Shows the dialog that merges a chosen run into a given one. The constructor builds the widgets,
 * starts the timer that hides the status and calls the run lookup. Merge_Click checks the choice
 * and calls mergeRuns, whose callback updates the status and the bar, and then shows the refusal
 * or the result. The dialog stays open after a merge, so another run can follow.
 */
#include "runs/groups/merge_runs_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/seams.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/window_frame.h"
#include "runs/groups/merge_runs.h"

namespace zv::runs {

namespace {

const QString Module = QStringLiteral(" of Module: MergeRun.");

void paint(QLabel* label, const char* background) {
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; padding: 2px; }")
                             .arg(QString::fromLatin1(background)));
}

}  // namespace

MergeRunWindow::MergeRunWindow(AppContext& ctx, const QString& origRun, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("MergeRun"));
    setWindowTitle(QStringLiteral("Merge Runs"));
    setModal(true);
    auto* title = new QLabel(QStringLiteral("Merge Run"));
    ui::styleHeading(title);
    m_origRun = new QLineEdit(origRun);
    m_origRun->setObjectName(QStringLiteral("OrigRun"));
    // Locked for the user, but not just for show: Merge_Click takes the receiving run from this
    // text, so it has to stay the bare run id.
    m_origRun->setEnabled(false);
    m_cmbRun = new ui::MultiColumnCombo(QStringLiteral("cmbRUN"));
    // The combo is typed into, so its prompt stands in its text box.
    m_cmbRun->lineEdit()->setPlaceholderText(
        QStringLiteral("Please select a run to merge with the original run"));
    m_cmbRun->setToolTip(m_cmbRun->lineEdit()->placeholderText());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Original Run:"), m_origRun);
    form->addRow(QStringLiteral("Run to Merge into this run:"), m_cmbRun);
    m_statusMsg = new QLabel;
    m_statusMsg->setObjectName(QStringLiteral("StatusMsg"));
    paint(m_statusMsg, "#ffb0c0");
    m_statusMsg->hide();
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_merge = new QPushButton(QStringLiteral("Merge"));
    m_merge->setObjectName(QStringLiteral("Merge"));
    m_exit = new QPushButton(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_merge);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(m_statusMsg);
    layout->addWidget(m_progress);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 240);

    connect(m_merge, &QPushButton::clicked, this,
            [this] { trap(m_ctx, QStringLiteral("Merge_Click") + Module, [this] { Merge_Click(); }); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // About 65 seconds. The timer would repeat, but its handler stops it, so each start hides the
    // status once.
    m_timer1.setInterval(64767);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        // A finished merge has left the label green; this gives it another colour before the next
        // one shows it again.
        paint(m_statusMsg, "#ff6060");
        m_statusMsg->hide();
        m_progress->hide();
        m_timer1.stop();
    });
    m_timer1.start();
    // The lookup is handed the whole dialog, so it comes after all the widgets have been built and
    // named.
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [this] { lookups::Load_cmbRUN(m_ctx, *this); });
}

MergeRunWindow::~MergeRunWindow() = default;

QString MergeRunWindow::statusText() const {
    return m_statusMsg->text();
}

void MergeRunWindow::Merge_Click() {
    // The combo's value goes first; only when it is empty does the text in the box count, so an id
    // that was just typed in can be used too.
    const QString chosen = m_cmbRun->value().isEmpty() ? m_cmbRun->text() : m_cmbRun->value();
    // mergeRuns refuses a blank id as well, but asking here keeps the status and the bar from
    // appearing for nothing.
    if (chosen.trimmed().isEmpty()) {
        sys::showMessage(mergeRefusedText(MergeOutcome::Kind::NoRunChosen, chosen),
                         QStringLiteral("Merge Run"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    m_statusMsg->show();
    m_progress->setValue(0);
    m_progress->show();
    // The merge runs inside this call, and the window handles no events until it returns.
    const MergeOutcome outcome = mergeRuns(*m_ctx.zivavid, m_origRun->text(), chosen, m_ctx.userId,
                                           sys::now(), [this](int k, int total) {
                                               m_statusMsg->setText(mergeProgressText(k, total));
                                               // Whole percent, rounded down: stop 2 of 3 gives 200
                                               // / 3 = 66. The total cannot be 0 here, because
                                               // mergeRuns reports progress only after moving a
                                               // stop.
                                               m_progress->setValue(100 * k / total);
                                               // Paints at once; an ordinary update would wait for
                                               // the event loop, and the count would not be seen to
                                               // move.
                                               m_statusMsg->repaint();
                                           });
    // Both ids are passed on because the texts differ in the one they name: a vanished receiving
    // run is named itself, a run without stops is the chosen one.
    if (outcome.kind != MergeOutcome::Kind::Merged) {
        m_statusMsg->hide();
        m_progress->hide();
        sys::showMessage(mergeRefusedText(outcome.kind, chosen, outcome.receivingRun),
                         QStringLiteral("Merge Run"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    paint(m_statusMsg, "#60e060");
    m_statusMsg->setText(mergeDoneText(outcome.mergedRun, outcome.receivingRun));
    // Starting a running timer sets it back to the full interval, so the result stays visible that
    // long however late the merge came.
    m_timer1.start();
}

}  // namespace zv::runs
