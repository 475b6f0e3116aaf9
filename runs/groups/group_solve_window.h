#pragma once
// Group_Run_Solve, "Group Run Solve": hands every run selected in the run search to the map, one after
// another, each after the previous one came back. The work files of all of them are swept first. Every
// wait runs on a timer, so the window stays alive; its "Cancel" or the wait window's abandons the solve, and
// a wait past its bound stops it with a message. The window closes itself after the last run.
//
//     auto* w = new GroupSolveWindow(ctx, search->selectedRunIds());
//     w->show();

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "runs/handoff/map_hand_off.h"
#include "runs/handoff/map_result_waiter.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zv {
class AppContext;
}
namespace zv::maplink {
class MapChain;
class MapLink;
}  // namespace zv::maplink

namespace zv::runs {

struct GroupSolveOptions {
    // How often the end of the sweep and of Legmill is looked for: each wait ends as soon as they have
    // (RunDone.txt is seen at once, as the program folder is watched).
    int pollMs = 50;
    int sweepBoundSeconds = 600;    // the sweep of the work files
    int runBoundSeconds = 30 * 60;  // one run on the map, from "SolveRun" to RunDone.txt
};

class GroupSolveWindow final : public QWidget {
    Q_OBJECT
public:
    GroupSolveWindow(AppContext& ctx, QStringList selectedRuns, GroupSolveOptions options = {},
                     QWidget* parent = nullptr);
    ~GroupSolveWindow() override;

    void ChangeIt_Click();  // "Solve"
    void CloseIt_Click();   // "Cancel": abandons a solve in progress
    // Looks once at what is awaited; the timer calls it, tests call it after moving the clock.
    void poll();

    bool solving() const { return m_phase != Phase::Idle; }
    // A run has gone to the map, which is still to answer.
    bool handingOver() const { return m_handingOver; }
    QString statusText() const;
    MapResultWaiter* waiter() const { return m_waiter; }
    int savedRuns() const { return m_saved; }
    int notSavedRuns() const { return m_notSaved; }
    int skippedRuns() const { return m_skipped; }

Q_SIGNALS:
    void solveEnded(bool completed);

protected:
    void closeEvent(QCloseEvent* event) override;  // closing during a solve abandons it

private:
    enum class Phase { Idle, Sweeping, Waiting };
    void nextRun();
    bool sweepOrLegmillRunning() const;
    void handOver(const QString& runId);
    void handedOver(MapResultWaiter* waiter, const HandOffOutcome& outcome);
    void runFinished(const RunDone& result);
    void abandon();
    void stop(const QString& message);
    void endWaiter();
    void log(const QString& text);

    AppContext& m_ctx;
    QStringList m_runs;
    GroupSolveOptions m_options;
    maplink::MapLink* m_link = nullptr;     // goes with the window, and every call on it
    QPointer<maplink::MapChain> m_handOff;  // the run being handed over, until the map has answered
    Phase m_phase = Phase::Idle;
    int m_next = 0;
    QString m_current;
    QDateTime m_since;
    QTimer m_poll;
    QPointer<MapResultWaiter> m_waiter;
    // The map is still to answer the hand-off: the timer hands no further run over meanwhile.
    bool m_handingOver = false;
    int m_saved = 0, m_notSaved = 0, m_skipped = 0;

    QLabel* m_statMsg = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_changeIt = nullptr;
    QPushButton* m_closeIt = nullptr;
};

}  // namespace zv::runs
