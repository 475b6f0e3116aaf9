/*
 * Builds the file names that belong to a run id and decides whether an id may be used for them.
 * The check runs over the names that runWorkFileNames builds, so a new name pattern there is
 * tested without a change here. The ids can be taken from the lines of a runs file, which are cut
 * at their first bar.
 */
#include "runs/rules/work_files.h"

namespace zv::runs {

namespace {

// The files of the program folder that belong to the suite and must never be taken for a run's.
const QStringList& suiteFiles() {
    static const QStringList files = {
        QStringLiteral("RunsOrg.txt"),
        QStringLiteral("RunDoneOrg.txt"),
        QStringLiteral("ValDoneOrg.txt"),
        QStringLiteral("BndryResOrg.txt"),
        QStringLiteral("BndryDoneOrg.txt"),
        QStringLiteral("Runs.txt"),
        QStringLiteral("RunsOld.txt"),
        QStringLiteral("RunDone.txt"),
        QStringLiteral("valdone.txt"),
        QStringLiteral("Validate.txt"),
        QStringLiteral("RUNNAME.TXT"),
        QStringLiteral("log.txt"),
        QStringLiteral("Error.txt"),
        QStringLiteral("Match.txt"),
        QStringLiteral("GeoDone.txt"),
        QStringLiteral("BndryRes.txt"),
        QStringLiteral("BndryDone.txt"),
        QStringLiteral("AsgnRes.txt"),
        QStringLiteral("AsgnDone.txt"),
        QStringLiteral("DeadResS.txt"),
        QStringLiteral("DeadResS_Miles.txt"),
        QStringLiteral("DeadResSDone.txt"),
        QStringLiteral("DeadResSDone_Miles.txt"),
    };
    return files;
}

}  // namespace

QStringList runWorkFileNames(const QString& runId) {
    const QString id = runId.trimmed();
    return {id + QStringLiteral(".dbf"), id + QStringLiteral(".txt"), id + QStringLiteral("stops.txt"),
            id + QStringLiteral("time.txt")};
}

// One collision among the four names is enough to refuse an id: "log" gives "log.txt" and "runs"
// gives "runs.txt", which matches "Runs.txt" because case is ignored.
bool isSafeWorkFileRunId(const QString& runId) {
    const QString id = runId.trimmed();
    // A separator would make the built name point into another folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')) ||
        id == QStringLiteral("..") || id == QStringLiteral(".")) {
        return false;
    }
    for (const QString& name : runWorkFileNames(id)) {
        if (suiteFiles().contains(name, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

QStringList runIdsOfRunsFile(const QStringList& lines) {
    QStringList ids;
    for (const QString& line : lines) {
        // Order and duplicates are kept. "12|A" gives "12", while "|A" has its bar at 0 and so
        // gives a blank id.
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            continue;
        }
        const QString id = line.left(bar).trimmed();
        if (!id.isEmpty()) {
            ids << id;
        }
    }
    return ids;
}

}  // namespace zv::runs
