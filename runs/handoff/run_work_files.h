#pragma once
// Who works on a run's work files in the program folder. Legmill holds an exclusive lock on the run's busy
// marker "<run>.dbf" from its start until it ends, its wait for the sweep included; the system drops the lock
// however the process ends. A marker that nobody holds was left by a trace that ended without removing its
// files (a Legmill that was killed), so its files may be swept and the run handed over again.

#include <QString>
#include <optional>

namespace zv::runs {

// The lock on the marker, taken when the marker is there and nobody else holds it.
class RunWorkLock {
public:
    RunWorkLock(const QString& progPath, const QString& runId);
    ~RunWorkLock();
    RunWorkLock(const RunWorkLock&) = delete;
    RunWorkLock& operator=(const RunWorkLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Held (shared) by Legmill for its whole life, its wait for the sweep included: while any holder lives, a
// run of this program folder is still being saved or swept. The lock is on the folder itself, so it belongs
// to this installation alone and needs no file of its own.
class FolderWorkLock {
public:
    explicit FolderWorkLock(const QString& progPath);
    ~FolderWorkLock();
    FolderWorkLock(const FolderWorkLock&) = delete;
    FolderWorkLock& operator=(const FolderWorkLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// True while a FolderWorkLock of the folder is held; nothing when the folder's file system keeps no such
// locks (the caller then falls back on the running programs).
std::optional<bool> folderHasWorker(const QString& progPath);

enum class RunWorkState {
    Free,       // no marker: the run may be handed over
    Working,    // a Legmill holds the marker, or the id cannot name a file of the folder
    Abandoned,  // the marker is there and nobody holds it
};
RunWorkState runWorkState(const QString& progPath, const QString& runId);

// Removes the run's work files, the marker first; missing files are no error. An id that could name one of
// the suite's own files removes nothing. True when the marker is gone afterwards.
bool removeRunWorkFiles(const QString& progPath, const QString& runId);

// Sweeps the work files of an abandoned run (holding its marker meanwhile) with a line in log.txt that
// begins with `who`; returns what the run is then: Free, or Working when someone holds it or a file stayed.
RunWorkState sweepAbandonedRun(const QString& progPath, const QString& runId, const QString& who);

}  // namespace zv::runs
