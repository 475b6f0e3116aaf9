#pragma once
// The work-file sweep: removes the work files of every run listed in Runs.txt, then Runs.txt itself.

#include <QString>
#include <functional>

namespace zv::dbtools {

struct SweepOptions {
    int retryPauseSeconds = 5;  // between tries of files that could not be removed
    int tries = 12;             // the first and the repeats: a minute at most
    // Removes one file; false when it could not (tests hold a file in use with it).
    std::function<bool(const QString& path)> removeFile;
};

// It holds the program folder's work lock meanwhile. Returns true when the listed work files and Runs.txt are
// gone (or there was no Runs.txt). An id holding a path separator or naming one of the suite's own files is
// skipped with a log line; after the last try the files still there are named in the log and the sweep gives
// up.
bool sweepWorkFiles(const QString& progPath, const SweepOptions& options = {});

}  // namespace zv::dbtools
