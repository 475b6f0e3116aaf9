/*
 * Deletes the files left behind by the runs that runs.txt lists. The list is read once and turned
 * into the paths of the files that exist, with runs.txt itself at the end; passes are then made
 * over these paths until nothing is left or the tries are used up. The folder lock is held until
 * the return, the pauses included, and progress is logged in log.txt in the same folder.
 */
#include "dbtools/sweep/work_file_sweep.h"

#include "foundation/small_routines.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "runs/handoff/run_work_files.h"
#include "runs/rules/work_files.h"
#include "runwork/rules/direction_report.h"

#include <QStringList>

namespace zv::dbtools {

namespace {

class SweepLog {
public:
    explicit SweepLog(const QString& progPath) : m_path(sys::joinPath(progPath, QStringLiteral("log.txt"))) {}
    void write(const QString& text) const {
        AppendToTextFile(m_path, QStringLiteral("In Scratchsweep - ") + text);
    }

private:
    QString m_path;
};

}  // namespace

bool sweepWorkFiles(const QString& progPath, const SweepOptions& options) {
    // While the sweep works, the folder's runs are not handed over again (see the group solve).
    const runs::FolderWorkLock folderLock(progPath);
    const SweepLog log(progPath);
    log.write(QStringLiteral("about to read runs.txt."));
    const QString runsPath = sys::resolveCaseBlind(sys::joinPath(progPath, QStringLiteral("runs.txt")));
    const std::optional<QByteArray> content =
        sys::fileExists(runsPath) ? sys::readFile(runsPath) : std::nullopt;
    if (!content) {
        log.write(QStringLiteral("runs.txt was not found; nothing to remove."));
        return true;
    }

    QStringList pending;
    for (const QString& id : runs::runIdsOfRunsFile(runwork::workFileLines(QString::fromUtf8(*content)))) {
        if (!runs::isSafeWorkFileRunId(id)) {
            log.write(
                QStringLiteral("skipping the run id \"%1\": its work files would not be its own.").arg(id));
            continue;
        }
        for (const QString& name : runs::runWorkFileNames(id)) {
            // Files that do not exist are not taken up, so a run whose files are already gone adds
            // nothing.
            if (const std::optional<QString> path = sys::fileInFolder(progPath, name)) {
                pending << *path;
            }
        }
    }
    pending << runsPath;

    // With 12 tries and a pause of 5 seconds there are 11 pauses, 55 seconds in all, as none
    // follows the last try. One pass is made even when `tries` is 0.
    for (int attempt = 1;; ++attempt) {
        QStringList left;
        for (const QString& path : pending) {
            // A file that has vanished since the list was made counts as removed.
            if (!sys::fileExists(path)) {
                continue;
            }
            log.write(QStringLiteral("about to remove ") + path);
            if (!(options.removeFile ? options.removeFile(path) : sys::removeFile(path))) {
                left << path;
            }
        }
        if (left.isEmpty()) {
            log.write(QStringLiteral("done."));
            return true;
        }
        if (attempt >= options.tries) {
            log.write(QStringLiteral("giving up after %1 tries; still there: %2")
                          .arg(attempt)
                          .arg(left.join(QStringLiteral(", "))));
            return false;
        }
        log.write(QStringLiteral("%1 files could not be removed; trying again in %2 seconds.")
                      .arg(left.size())
                      .arg(options.retryPauseSeconds));
        sys::clock().sleepMs(options.retryPauseSeconds * 1000);
        // The next pass takes up only the files that could not be removed in this one.
        pending = left;
    }
}

}  // namespace zv::dbtools
