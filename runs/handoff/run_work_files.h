#pragma once
// Who works on a run's work files in the program folder. Legmill holds an exclusive lock on the run's busy
// marker "<run>.dbf" from its start until it ends, its wait for the sweep included; the system drops the lock
// however the process ends. A marker that nobody holds was left by a trace that ended without removing its
// files (a Legmill that was killed), so its files may be swept and the run handed over again.

#include <QString>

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
