/*
 * Waits for a run's result in the program folder and tells its listeners how the wait ended. After
 * start, the timer and the folder watcher both drive poll, which moves from Looking to Delaying
 * once a result can be read, and to Idle when the pause is over. Both poll at its end and cancel
 * stop the two sources and set m_over before they emit, so a slot already sees the wait as ended.
 */
#include "runs/handoff/map_result_waiter.h"

#include <algorithm>

#include "foundation/small_routines.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "runs/handoff/run_work_files.h"

namespace zv::runs {

MapResultWaiter::MapResultWaiter(MapWaitOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // A pollMs of 0 becomes 1 and 5000 becomes 1000, so a slow setting cannot stretch the gap
    // between looks.
    m_timer.setInterval(std::clamp(m_options.pollMs, 1, 1000));
    connect(&m_timer, &QTimer::timeout, this, &MapResultWaiter::poll);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &MapResultWaiter::poll);
}

void MapResultWaiter::start() {
    m_state = State::Looking;
    m_timer.start();
    m_watcher.addPath(m_options.progPath.trimmed());
}

void MapResultWaiter::log(const QString& text) {
    AppendToTextFile(sys::joinPath(m_options.progPath.trimmed(), QStringLiteral("log.txt")),
                     text + text::dateTimeText(sys::now()));
}

void MapResultWaiter::logTakeOver(const QString& progPath, const QString& step) {
    AppendToTextFile(sys::joinPath(progPath.trimmed(), QStringLiteral("log.txt")),
                     QStringLiteral("In Legdesk, in Timer2 ") + step);
}

void MapResultWaiter::poll() {
    if (m_state == State::Idle) {
        return;
    }
    if (m_state == State::Looking) {
        if (readRunDone(m_options.progPath).kind == RunDone::Kind::Missing) {
            return;
        }
        log(m_options.logPrefix + QStringLiteral(" Rundone.txt found so Timer1 code will continue after ") +
            QString::number(m_options.takeOverDelaySeconds) + QStringLiteral(" second pause. "));
        m_state = State::Delaying;
        m_foundAt = sys::now();
        Q_EMIT resultFound(m_options.takeOverText);
    }
    // With a delay of 0 this test fails in the very call that found the result, so resultFound and
    // finished go out in one poll. With 10, ticks return here until 10000 ms have passed.
    if (m_foundAt.msecsTo(sys::now()) < qint64(m_options.takeOverDelaySeconds) * 1000) {
        return;
    }
    log(m_options.logPrefix + QStringLiteral(" code will now continue... "));
    m_timer.stop();
    m_watcher.removePaths(m_watcher.directories());
    m_state = State::Idle;
    m_over = true;
    // The file is read again, so listeners get what it holds after the pause, not what was first
    // found.
    Q_EMIT finished(readRunDone(m_options.progPath));
}

void MapResultWaiter::cancel() {
    if (m_over) {
        return;
    }
    m_over = true;
    m_timer.stop();
    m_watcher.removePaths(m_watcher.directories());
    m_state = State::Idle;
    if (!m_options.runId.trimmed().isEmpty()) {
        sweepAbandonedRun(m_options.progPath, m_options.runId, QStringLiteral("In Legdesk"));
    }
    Q_EMIT cancelled();
}

}  // namespace zv::runs
