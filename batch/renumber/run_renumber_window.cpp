/*
 * Builds the renumbering form and carries one click on Renumber from the typed ids to the changed
 * database. The click first runs the checks, which mark and focus the field at fault and stop
 * there; only a clean entry goes on to renumberRun, whose callback feeds the status box and the
 * progress bar. On success the run list is loaded again and the new id becomes the current one,
 * ready for the next renumbering. Check and change are separate steps, so a run id can still be
 * lost or taken between them, and that case is handled apart from other errors.
 */
#include "batch/renumber/run_renumber_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "batch/renumber/run_renumber.h"
#include "batch/status_colours.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "platform/ui/status_line.h"

namespace zv::batch {

RunRenumberWindow::RunRenumberWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmLegrelabel"));
    setWindowTitle(QStringLiteral("Legrelabel"));
    auto* outer = new QVBoxLayout(this);

    auto* title = ui::heading(QStringLiteral("Label1"), QStringLiteral("Run ID Renumber Routine"), this);
    outer->addWidget(title);

    auto* warning =
        new QLabel(QStringLiteral("Warning! - Make sure there is no one else using Q.O.R. Zivavid "
                                  "while you run the Renumber Routine."),
                   this);
    warning->setObjectName(QStringLiteral("Label2"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #c00000"));
    outer->addWidget(warning);

    auto* backup = new QPlainTextEdit(this);
    backup->setObjectName(QStringLiteral("Text4"));
    backup->setReadOnly(true);
    backup->setFocusPolicy(Qt::NoFocus);
    backup->setPlainText(
        QStringLiteral("Backup your Q.O.R. Zivavid \nDatabase \nbefore you renumber you run(s)!\n"));
    ui::paintStatus(*backup, QColor(255, 255, 192));
    // The notice's text ends in a line break, so it makes four lines, the last one empty. With a
    // line spacing of 15 pixels the box is 4 * 15 + 12 = 72 pixels high.
    backup->setFixedHeight(backup->fontMetrics().lineSpacing() * 4 + 12);
    // Centred lines, as a notice.
    QTextOption centred;
    centred.setAlignment(Qt::AlignHCenter);
    // QPlainTextEdit has no alignment setting of its own, so it goes through the document's
    // default text option.
    backup->document()->setDefaultTextOption(centred);
    outer->addWidget(backup);

    auto* page = new QWidget(this);
    ui::FormBuilder form(page);
    // As wide as the new id's box, so that a run id of the whole key length shows whole.
    m_run = new ui::MultiColumnCombo(QStringLiteral("cmbRUN"));
    m_run->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form.field(QStringLiteral("Current Run ID:"), m_run);
    m_newRunId = form.text(QStringLiteral("NewRunID"), QStringLiteral("New Run ID:"));
    outer->addWidget(page);

    m_status = ui::lockedBox(QStringLiteral("StatusTxt"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->hide();
    outer->addWidget(m_status);
    m_progress = ui::percentBar(QStringLiteral("ProgressBar1"));
    outer->addWidget(m_progress);
    outer->addStretch();

    auto* buttons = new ui::ButtonRow(this);
    auto* renumber = buttons->add(QStringLiteral("Renumber"), QStringLiteral("&Renumber"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("E&xit"));
    outer->addWidget(buttons);
    ui::setDefaultButton(renumber);
    ui::setCancelButton(exit);
    connect(renumber, &QPushButton::clicked, this, &RunRenumberWindow::Renumber_Click);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    // The loader is given the window, not the box, so it runs after the controls are in place.
    lookups::Load_cmbRUN(m_ctx, *this);
    // A twip is 1/1440 inch: at 96 dots per inch this is 394 by 424 pixels.
    resize(ui::twipsToPixels(5910), ui::twipsToPixels(6360));
}

// The problem's control name must equal the object name of a control built in the constructor,
// since the widget found is used at once. It is marked and focused before the message, so the user
// comes back to the right field.
void RunRenumberWindow::showProblem(const RenumberProblem& problem) {
    auto* field = ui::find<QWidget>(this, problem.control);
    ui::markInvalid(field);
    field->setFocus();
    sys::showMessage(problem.text, problem.title, sys::Buttons::Ok, sys::Icon::Information);
}

// Both marks are cleared first, or a field corrected since the last click would stay marked when
// the other one fails.
bool RunRenumberWindow::Check_For_Error() {
    ui::clearInvalid(m_run);
    ui::clearInvalid(m_newRunId);
    const auto problem = checkRenumber({m_run->text(), m_newRunId->text()},
                                       [this](const QString& run) { return lookups::GetRun(m_ctx, run); });
    if (problem) {
        showProblem(*problem);
        return false;
    }
    return true;
}

void RunRenumberWindow::Renumber_Click() {
    // Each procedure's error names that procedure.
    trap(m_ctx, QStringLiteral("Renumber_Click of Module: frmLegrelabel."), [&] {
        bool usable = false;
        // A check that throws and a check that finds a problem both end the click here, before the
        // status box or the bar is shown.
        if (!trap(m_ctx, QStringLiteral("Check_For_Error of Module: frmLegrelabel."),
                  [&] { usable = Check_For_Error(); }) ||
            !usable) {
            return;
        }
        m_status->show();
        // Set back before the bar is shown, as it may still stand at 100 from the last
        // renumbering.
        m_progress->setValue(0);
        m_progress->show();
        trap(m_ctx, QStringLiteral("Renumber_Run of Module: frmLegrelabel."), [&] { Renumber_Run(); });
    });
}

void RunRenumberWindow::Renumber_Run() {
    // Kept as a copy because the box is cleared below, while the id is still needed for the done
    // text and the run box.
    const QString newId = m_newRunId->text().trimmed();
    ui::paintStatus(*m_status, StatusYellow);
    try {
        renumberRun(*m_ctx.zivavid, m_run->text(), newId, [this](const RenumberStep& step) {
            m_status->setText(QString::fromLatin1(step.status));
            // The updates run inside the click's handler, so no paint event is served until it
            // ends; the box is painted at once to let each step's text be seen.
            m_status->repaint();
            // A step carries the progress reached after it but is reported before it runs, so one
            // step's share of 20 is taken off: a step with progress 40 shows 20 while it works.
            m_progress->setValue(step.progress - 20);
        });
    } catch (const Error& e) {
        // Another program took the id or removed the run since the check: nothing changed, and the entry
        // can be corrected.
        if (e.number() != ErrRunVanished && e.number() != ErrRunIdTaken) {
            // Any other error goes on to the trap in Renumber_Click, which reports it under
            // Renumber_Run.
            throw;
        }
        m_status->hide();
        m_progress->hide();
        sys::showMessage(e.description(), QStringLiteral("Run Not Renumbered"), sys::Buttons::Ok,
                         sys::Icon::Information);
        // The list offered a run that may be gone, or lacked the id just taken. The typed new id
        // is left in its box for correcting.
        lookups::Load_cmbRUN(m_ctx, *this);
        return;
    }
    // Reached only when renumberRun has returned without an error, so a full bar means that the
    // change is complete.
    m_progress->setValue(100);
    m_status->setText(renumberDoneText(newId));
    ui::paintDone(*m_status);
    m_run->clearRows();
    lookups::Load_cmbRUN(m_ctx, *this);
    // Set after the reload, so that the box ends on the run's new id and not on the one that no
    // longer exists.
    m_run->setText(newId);
    m_newRunId->clear();
    // The bar is also the timer's context object: if the window is closed and destroyed within the
    // two seconds, the call is dropped.
    QTimer::singleShot(2000, m_progress, &QWidget::hide);
}

}  // namespace zv::batch
