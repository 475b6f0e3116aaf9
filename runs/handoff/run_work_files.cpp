#include "runs/handoff/run_work_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "foundation/small_routines.h"
#include "platform/system/files.h"
#include "platform/system/handed_lock.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "runs/rules/work_files.h"

namespace zv::runs {

namespace {

std::optional<QString> markerPath(const QString& progPath, const QString& runId) {
    if (!isSafeWorkFileRunId(runId)) {
        return std::nullopt;
    }
    return sys::fileInFolder(progPath.trimmed(), runWorkFileNames(runId).front());
}

}  // namespace

RunWorkLock::RunWorkLock(const QString& progPath, const QString& runId) {
    const std::optional<QString> marker = markerPath(progPath, runId);
    if (!marker) {
        return;
    }
    // The map locks the marker before it starts Legmill and hands the lock on: there is no moment in
    // which the marker of a run about to be saved looks abandoned.
    if (const int handed = sys::takeHandedLock(*marker); handed >= 0) {
        m_fd = handed;
        return;
    }
    // Only a plain file is a marker: opening a pipe in its place would wait for a writer. It is opened
    // without waiting all the same, and looked at again once open, in case it was swapped meanwhile.
    if (!sys::fileExists(*marker)) {
        return;
    }
    const int fd = ::open(QFile::encodeName(*marker).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

RunWorkLock::~RunWorkLock() {
    if (m_fd >= 0) {
        ::close(m_fd);  // drops the lock
    }
}

namespace {

int openFolder(const QString& progPath) {
    return ::open(QFile::encodeName(QDir::cleanPath(progPath.trimmed())).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderWorkLock::FolderWorkLock(const QString& progPath) {
    const int fd = openFolder(progPath);
    if (fd < 0) {
        return;
    }
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FolderWorkLock::~FolderWorkLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<bool> folderHasWorker(const QString& progPath) {
    const int fd = openFolder(progPath);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<bool> working;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        working = false;
    } else if (errno == EWOULDBLOCK) {
        working = true;
    }
    ::close(fd);  // drops the probe's own lock
    return working;
}

RunWorkState runWorkState(const QString& progPath, const QString& runId) {
    const std::optional<QString> marker = markerPath(progPath, runId);
    if (!marker) {
        return RunWorkState::Working;
    }
    if (!sys::fileExists(*marker)) {
        return RunWorkState::Free;
    }
    // A marker that cannot be opened or locked counts as held: nothing is swept on a doubt.
    const RunWorkLock probe(progPath, runId);
    return probe.held() ? RunWorkState::Abandoned : RunWorkState::Working;
}

bool removeRunWorkFiles(const QString& progPath, const QString& runId) {
    if (!isSafeWorkFileRunId(runId)) {
        return false;
    }
    bool markerGone = true;
    const QStringList names = runWorkFileNames(runId);
    for (const QString& name : names) {
        if (const std::optional<QString> path = sys::fileInFolder(progPath.trimmed(), name);
            path && sys::fileExists(*path) && !sys::removeFile(*path) && name == names.front()) {
            markerGone = false;
        }
    }
    return markerGone;
}

RunWorkState sweepAbandonedRun(const QString& progPath, const QString& runId, const QString& who) {
    const RunWorkState state = runWorkState(progPath, runId);
    if (state != RunWorkState::Abandoned) {
        return state;
    }
    const RunWorkLock lock(progPath, runId);
    if (!lock.held()) {
        return RunWorkState::Working;  // a Legmill took it meanwhile
    }
    const bool gone = removeRunWorkFiles(progPath, runId);
    AppendToTextFile(
        sys::joinPath(progPath.trimmed(), QStringLiteral("log.txt")),
        who +
            QStringLiteral(" - the work files of run %1 were left by a trace that did not finish; %2  ")
                .arg(runId.trimmed(),
                     gone ? QStringLiteral("removed them.") : QStringLiteral("they could not be removed.")) +
            text::dateTimeText(sys::now()));
    return gone ? RunWorkState::Free : RunWorkState::Working;
}

}  // namespace zv::runs
