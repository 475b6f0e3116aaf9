/*
 * Runs a group solve as a state machine with the phases Idle, Sweeping and Waiting. ChangeIt_Click
 * writes the sweep file, starts Scratchsweep and the m_poll timer; each tick then either waits for
 * the sweep or Legmill to end and calls nextRun, or asks the waiter for the map's answer.
 * runFinished goes back to Sweeping, so the next run follows by the same path. A solve ends in
 * nextRun, abandon or stop, and each of them stops the timer and sets Idle before it emits
 * solveEnded.
 */
#include "runs/groups/group_solve_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/window_frame.h"
#include "runs/groups/group_solve.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"
#include "runs/handoff/map_wait_window.h"
#include "runs/handoff/run_work_files.h"
#include "runs/store/run_row_store.h"
#include "runs/store/stop_store.h"

namespace zv::runs {

namespace {

const QString Module = QStringLiteral(" of Module: Group_Run_Solve.");

void paint(QLabel* label, const char* background) {
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; padding: 2px; }")
                             .arg(QString::fromLatin1(background)));
}

}  // namespace

GroupSolveWindow::GroupSolveWindow(AppContext& ctx, QStringList selectedRuns, GroupSolveOptions options,
                                   QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_runs(std::move(selectedRuns)), m_options(options) {
    setObjectName(QStringLiteral("Group_Run_Solve"));
    setWindowTitle(QStringLiteral("Group Run Solve"));
    auto* title = new QLabel(QStringLiteral("Group Run Solve"));
    ui::styleHeading(title);
    m_statMsg = new QLabel;
    m_statMsg->setObjectName(QStringLiteral("StatMsg"));
    m_statMsg->setWordWrap(true);
    m_statMsg->setMinimumHeight(48);
    m_statMsg->hide();
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_changeIt = new QPushButton(QStringLiteral("Solve"));
    m_changeIt->setObjectName(QStringLiteral("ChangeIt"));
    m_changeIt->setDefault(true);
    m_changeIt->setEnabled(!m_runs.isEmpty());  // nothing to solve without a selected run
    m_closeIt = new QPushButton(QStringLiteral("Cancel"));
    m_closeIt->setObjectName(QStringLiteral("CloseIt"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_changeIt);
    buttons->addWidget(m_closeIt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(new QLabel(
        QStringLiteral("%1 selected runs are solved on the map one after another.").arg(m_runs.size())));
    layout->addWidget(m_statMsg);
    layout->addWidget(m_progress);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 220);

    connect(m_changeIt, &QPushButton::clicked, this,
            [this] { trap(m_ctx, QStringLiteral("ChangeIt_Click") + Module, [this] { ChangeIt_Click(); }); });
    connect(m_closeIt, &QPushButton::clicked, this, &GroupSolveWindow::CloseIt_Click);
    // A pollMs below 10 is raised to 10. An interval of 0 would make the timer fire on every pass
    // of the event loop.
    m_poll.setInterval(std::max(10, m_options.pollMs));
    connect(&m_poll, &QTimer::timeout, this,
            [this] { trap(m_ctx, QStringLiteral("Timer1_Timer") + Module, [this] { poll(); }); });
}

// Lets go of the waiter while the window is still whole, so that none of its signals reaches a
// half-destroyed object.
GroupSolveWindow::~GroupSolveWindow() {
    endWaiter();
}

QString GroupSolveWindow::statusText() const {
    return m_statMsg->text();
}

void GroupSolveWindow::log(const QString& text) {
    AppendToTextFile(sys::joinPath(m_ctx.paths.progPath.trimmed(), QStringLiteral("log.txt")),
                     text + text::dateTimeText(sys::now()));
}

// Starts from the first run each time, also after an abandoned solve. A press during a solve is
// ignored, as it would reset m_next and the counts under the running one.
void GroupSolveWindow::ChangeIt_Click() {
    if (solving()) {
        return;
    }
    m_saved = m_notSaved = m_skipped = 0;
    m_next = 0;
    m_progress->setValue(0);
    m_progress->show();
    paint(m_statMsg, "#ff6060");
    m_statMsg->setText(QStringLiteral("Preparing for Group Run Solve..."));
    m_statMsg->show();
    // Runs whose id does not fit the record are left out of the sweep only. They stay in m_runs,
    // and nextRun reports them and counts them as skipped.
    QStringList sweep;
    for (const QString& run : m_runs) {
        if (fitsRunRecord(run)) {
            sweep << run;
        }
    }
    try {
        writeSweepFile(m_ctx.paths.progPath, sweep);
    } catch (const Error& e) {
        stop(e.description());
        return;
    }
    // A sweep that does not start is no reason to stop: if none is running, poll() goes straight
    // on to the first run.
    if (!sys::programs().start({QStringLiteral("Scratchsweep"), {}, m_ctx.paths.progPath.trimmed(), {}})) {
        log(QStringLiteral("In Group_Run_Solve, Scratchsweep could not be started; the runs follow. "));
    }
    m_changeIt->setEnabled(false);
    // The phase and the start time have to stand before poll() reads them. The direct call saves
    // waiting for the first tick when the sweep is already over.
    m_phase = Phase::Sweeping;
    m_since = sys::now();
    m_poll.start();
    poll();
}

void GroupSolveWindow::poll() {
    if (m_handingOver) {
        // Still Sweeping until the map has answered: a look now would hand the next run over as well.
        return;
    }
    if (m_phase == Phase::Sweeping) {
        // Legmill writes RunDone.txt before it sweeps the run's work files, Runs.txt among them: the
        // next run waits until Legmill and its sweep are both done, or the sweep would take its record.
        if (sweepOrLegmillRunning()) {
            // The bound holds for one wait, not for the whole solve, since m_since is set anew for
            // each. The message gives whole minutes: 600 seconds read as 10, 90 would read as 1.
            if (m_since.secsTo(sys::now()) > m_options.sweepBoundSeconds) {
                stop(sweepTimedOutText(m_options.sweepBoundSeconds / 60));
            }
            return;
        }
        nextRun();
        return;
    }
    if (m_phase == Phase::Waiting && m_waiter) {
        // The bound is checked before the waiter is asked, so a tick past it ends the solve
        // without another look for the result.
        if (m_since.secsTo(sys::now()) > m_options.runBoundSeconds) {
            stop(solveTimedOutText(m_current, m_options.runBoundSeconds / 60));
            return;
        }
        m_waiter->poll();
    }
}

bool GroupSolveWindow::sweepOrLegmillRunning() const {
    // Before the first run: the sweep this window started. After a run: its Legmill, which holds the
    // program folder until it and its own sweep are done; a Legmill of another installation does not count.
    if (m_next == 0) {
        return sys::programs().isRunning(QStringLiteral("Scratchsweep"));
    }
    // The condition tests whether the folder gives an answer at all, not whether that answer is
    // true. Without one, both programs are looked up by name alone.
    if (const std::optional<bool> working = folderHasWorker(m_ctx.paths.progPath)) {
        return *working;
    }
    return sys::programs().isRunning(QStringLiteral("Scratchsweep")) ||
           sys::programs().isRunning(QStringLiteral("Legmill"));
}

// Goes through the list until a run is waiting for the map or the solve has ended. m_next moves on
// before the hand-over, so a skipped run is not tried again, and the bar counts runs begun: with 4
// runs it shows 25 during the first and 100 during the last.
void GroupSolveWindow::nextRun() {
    while (m_next < m_runs.size()) {
        const QString run = m_runs[m_next++].trimmed();
        paint(m_statMsg, "#ffff80");
        m_statMsg->setText(solveRunText(run));
        m_progress->setValue(static_cast<int>(100LL * m_next / m_runs.size()));
        if (!fitsRunRecord(run)) {
            ++m_skipped;
            sys::showMessage(runRefusedText(run), QStringLiteral("Group Run Solve"), sys::Buttons::Ok,
                             sys::Icon::Warning);
            continue;
        }
        handOver(run);
        // A run that is gone or busy leaves the phase at Sweeping, and the loop takes the next one
        // at once.
        if (m_phase != Phase::Sweeping) {
            return;  // waiting for the map, or stopped
        }
    }
    // Every run is done.
    m_poll.stop();
    // Idle comes before the signal and close(), so solving() is already false for both. The true
    // in solveEnded means that the list was gone through; runs may still have been skipped or not
    // saved.
    m_phase = Phase::Idle;
    m_changeIt->setEnabled(!m_runs.isEmpty());
    Q_EMIT solveEnded(true);
    close();
}

// Gathers the run's data, sets up the waiter and its window, and then hands the run to the map.
// The phase tells nextRun the result: Waiting when the map has the run, Sweeping when it was
// skipped, Idle when the solve has ended.
void GroupSolveWindow::handOver(const QString& runId) {
    const std::optional<RunRecord> run = readRun(*m_ctx.zivavid, runId);
    if (!run) {
        ++m_skipped;  // deleted since it was selected
        return;
    }
    int capacity = 0;
    {
        const QString type = run->fleetkind.trimmed();
        // Without a fleet kind or a trip connection no vehicle type is read, and runCapacity gets
        // only the run's own capacity and overfill.
        const std::optional<VehicleType> vehicle =
            type.isEmpty() || !m_ctx.trip ? std::nullopt : readVehicleType(*m_ctx.trip, type, nullptr);
        capacity = runCapacity(type.isEmpty() ? std::nullopt : vehicle, run->capacity, run->overfill);
    }
    SolveRunHandOff h;
    // A blank file name is handed over as a single space, not as an empty text.
    h.runId = run->run.trimmed();
    h.closedStreetFile =
        run->closedStreetFile.trimmed().isEmpty() ? QStringLiteral(" ") : run->closedStreetFile;
    h.hasStops = true;
    h.solve = true;
    h.runCost = districtRunCost(*m_ctx.zivavid);
    h.startEnd = startEndValues(h.runId, capacity, true, run->timeToUse, run->startTime, run->endTime,
                                run->fleetkind, run->bellTime, run->pickup);
    h.progPath = m_ctx.paths.progPath;
    h.dataPath = m_ctx.paths.dataPath;

    MapWaitOptions waitOptions;
    waitOptions.progPath = m_ctx.paths.progPath;
    // The default pollMs of 50 gives the waiter max(1000, 50) = 1000. While the phase is Waiting,
    // poll() also asks it at the window's own, faster rate.
    waitOptions.pollMs = std::max(1000, m_options.pollMs);
    waitOptions.runId = h.runId;
    // The waiter and its window are set up before the hand-off, so that Cancel already works while
    // the map has yet to answer.
    auto* waiter = new MapResultWaiter(waitOptions, this);
    m_waiter = waiter;
    auto* waitWindow = new MapWaitWindow(*waiter, QStringLiteral("Group_Run_Solve"), this);
    connect(waiter, &MapResultWaiter::cancelled, this, [this] { abandon(); });
    connect(waiter, &MapResultWaiter::finished, this, [this](const RunDone& result) {
        // Put off until the waiter's signal has returned, because runFinished lets go of the
        // waiter and may hand over the next run. The result is captured by copy, as the reference
        // is not good for that long.
        QTimer::singleShot(0, this, [this, result] {
            trap(m_ctx, QStringLiteral("Timer2_Timer") + Module, [&] { runFinished(result); });
        });
    });
    waitWindow->show();

    if (!m_link) {
        m_link = std::make_unique<maplink::MapLink>();
    }
    // The flag falls back on every way out of this function, an exception included; left set, it
    // would make poll() return early for good.
    const QScopedValueRollback<bool> handingOver(m_handingOver, true);
    try {
        const HandOffResult sent = handOffRun(*m_link, *m_ctx.work, h);
        // Only this run is skipped: the phase stays Sweeping and nextRun carries on. The waiter is
        // ended first, so its wait window is told to close before the message appears.
        if (sent == HandOffResult::Busy) {
            ++m_skipped;
            endWaiter();
            sys::showMessage(busyRunText(), busyRunTitle(), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        if (sent == HandOffResult::Cancelled) {
            abandon();
            return;
        }
    } catch (const Error& e) {
        // The empty text makes stop() end the solve without a message of its own, so only the one
        // below is shown, with the timer already stopped.
        if (e.number() == ErrMapNotRunning) {
            stop(QString());
            sys::showMessage(mapNotRunningText(), mapNotRunningTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
        } else {
            stop(e.description());
        }
        return;
    }
    // Cancel during the hand-off's own wait for the map has ended the solve and let go of the waiter:
    // the map traces the run, and nothing waits for it here.
    if (m_phase == Phase::Idle || m_waiter != waiter) {
        return;
    }
    // The time for the run starts only now, so the hand-off itself does not count against
    // runBoundSeconds. The phase is set before the waiter starts, because runFinished drops a
    // result that comes in any other phase.
    m_current = h.runId;
    m_phase = Phase::Waiting;
    m_since = sys::now();
    waiter->start();
}

void GroupSolveWindow::runFinished(const RunDone& result) {
    // The call was put off, so a Cancel or a timeout may have ended the solve in between; the
    // result is then ignored.
    if (m_phase != Phase::Waiting) {
        return;
    }
    endWaiter();
    if (result.kind == RunDone::Kind::Saved) {
        ++m_saved;
        log(QStringLiteral("In Legdesk, in Timer2 about to do Command1_Click "));
        log(savedRunLogLine(result.stopsSaved));
    } else {
        // Everything but Saved counts as not saved, and the solve still goes on to the next run.
        ++m_notSaved;  // "Run Not Saved." or a text that says nothing else
        log(notSavedRunLogLine(m_current));
    }
    raise();
    // The next run follows once no sweep of work files is running.
    m_phase = Phase::Sweeping;
    // The wait for Legmill and its sweep gets its full sweepBoundSeconds after each run.
    m_since = sys::now();
    poll();
}

// May be called at any time; a second call finds no waiter and does nothing. The order matters:
// m_waiter is cleared and the signals are cut before cancel(), so that cancelling cannot come back
// here through abandon(). The deletion is left to the event loop, since the waiter's own cancelled
// signal can lead here.
void GroupSolveWindow::endWaiter() {
    if (m_waiter) {
        MapResultWaiter* waiter = m_waiter;
        m_waiter = nullptr;
        disconnect(waiter, nullptr, this, nullptr);
        waiter->cancel();  // closes its wait window
        waiter->deleteLater();
    }
}

// The quiet end, for a Cancel: no message, and the status and the bar are hidden. The check at the
// top keeps solveEnded from being sent again for a solve that is already over.
void GroupSolveWindow::abandon() {
    if (!solving()) {
        return;
    }
    m_poll.stop();
    m_phase = Phase::Idle;
    endWaiter();
    m_statMsg->hide();
    m_progress->hide();
    m_changeIt->setEnabled(!m_runs.isEmpty());
    Q_EMIT solveEnded(false);
}

// The end after a failure; the status stays visible. Unlike abandon() it does not ask for
// solving(), because ChangeIt_Click calls it for a failed sweep file while the phase is still
// Idle.
void GroupSolveWindow::stop(const QString& message) {
    m_poll.stop();
    m_phase = Phase::Idle;
    endWaiter();
    m_changeIt->setEnabled(!m_runs.isEmpty());
    if (!message.isEmpty()) {
        paint(m_statMsg, "#ff6060");
        m_statMsg->setText(message);
        sys::showMessage(message, QStringLiteral("Group Run Solve"), sys::Buttons::Ok, sys::Icon::Warning);
    }
    Q_EMIT solveEnded(false);
}

// During a solve the first press only abandons it and leaves the window open; the next one closes
// it.
void GroupSolveWindow::CloseIt_Click() {
    if (solving()) {
        abandon();
        return;
    }
    close();
}

}  // namespace zv::runs
