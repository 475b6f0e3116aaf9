#pragma once
// The wait for a traced run: looks for RunDone.txt on a timer, so the windows stay alive, until it
// holds a complete first line or the user cancels. Every caller that hands a run to the map uses
// it; the delay before the take-over and its text are the caller's.
//
//     auto* waiter = new MapResultWaiter({ctx.paths.progPath}, editorWidget);
//     connect(waiter, &MapResultWaiter::finished, ...);   // RunDone: Saved, NotSaved or Other
//     connect(waiter, &MapResultWaiter::cancelled, ...);
//     waiter->start();

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "runs/handoff/hand_off_files.h"

namespace zv::runs {

struct MapWaitOptions {
    QString progPath;
    // The run handed over: a Cancel sweeps its work files when nobody works on them any more (a Legmill
    // that was killed left them), so the run can be handed over again at once.
    QString runId;
    // How often RunDone.txt is looked for, at least once a second; a change in the program folder
    // also makes it look at once, so the result is taken over as soon as it is there.
    int pollMs = 1000;
    // The pause between finding the result and taking it over, and what the wait window shows then.
    // RunDone.txt is written whole after Legmill's save has committed, so no pause is needed for
    // the data; a caller that wants the user to see the text gives one.
    int takeOverDelaySeconds = 0;
    QString takeOverText = QStringLiteral("Processing Map Results...10 seconds remaining");
    QString logPrefix = QStringLiteral("In Legdesk, in Timer1");  // the lines written to log.txt
};

class MapResultWaiter final : public QObject {
    Q_OBJECT
public:
    explicit MapResultWaiter(MapWaitOptions options, QObject* parent = nullptr);

    void start();
    // Looks once; the timer calls it, tests call it after moving the clock.
    void poll();
    // Ends the wait, also one not started yet (a refused hand-off): nothing is taken over. The run's
    // abandoned work files are swept.
    void cancel();
    bool waiting() const { return m_state != State::Idle; }
    // Finished or cancelled: it will signal no more.
    bool ended() const { return m_over; }

    // One line of the take-over that follows a saved trace, "In Legdesk, in Timer2 " and `step`, in log.txt
    // of the program folder: whichever window takes the run over writes its steps so, in the run program
    // and the route program alike.
    static void logTakeOver(const QString& progPath, const QString& step);

Q_SIGNALS:
    void resultFound(const QString& text);  // the take-over is about to begin (after the delay)
    void finished(zv::runs::RunDone result);
    void cancelled();

private:
    enum class State { Idle, Looking, Delaying };
    void log(const QString& text);

    MapWaitOptions m_options;
    QTimer m_timer;
    QFileSystemWatcher m_watcher;
    State m_state = State::Idle;
    QDateTime m_foundAt;
    bool m_over = false;  // finished or cancelled: it signals once
};

}  // namespace zv::runs
