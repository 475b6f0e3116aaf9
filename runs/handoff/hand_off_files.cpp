/*
 * Prepares the StartEnd row and the text files of one map hand-off, and reads the answer left in
 * RunDone.txt. startEndValues gathers the row that Set_StartorEnd stores, and runRecordLine makes
 * the line that renewRunsFile puts below the template. clearRunDone must run before the map is
 * called, or readRunDone could return the result of an earlier run. File names in the program
 * folder are found whatever their case.
 */
#include "runs/handoff/hand_off_files.h"

#include <QFile>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"

namespace zv::runs {

StartEndValues startEndValues(const QString& runId, int capacity, bool updateMap, const QString& timeToUse,
                              std::optional<int> startTime, std::optional<int> endTime,
                              const QString& fleetkind, std::optional<int> bellTime, bool pickup) {
    StartEndValues v;
    v.run = runId.trimmed();
    v.fromStart = timeToUse.trimmed().compare(QLatin1String("Start Time"), Qt::CaseInsensitive) == 0;
    // Only the chosen time is kept. If it is missing it stays missing; the other one does not
    // stand in for it.
    v.calcTime = v.fromStart ? startTime : endTime;
    v.fleetkind = fleetkind.trimmed();
    v.bellTime = bellTime;
    v.pickup = pickup;
    v.vehCapacity = capacity;
    v.updateMap = updateMap;
    return v;
}

namespace {

// Far longer than any first line a pipeline writes ("<n>,Run Saved.").
constexpr qint64 MaxRunDoneLine = 4096;

// 27000 seconds become half past seven. QTime wraps at midnight, so 90000 would become one
// o'clock. A missing time gives an empty QVariant, not midnight.
QVariant timeValue(const std::optional<int>& seconds) {
    if (!seconds) {
        return {};
    }
    return text::isoTime(QTime(0, 0).addSecs(*seconds));
}

}  // namespace

void Set_StartorEnd(db::Connection& work, const StartEndValues& v) {
    db::Transaction tx(work);
    // An empty table first gets a blank row, so that the one UPDATE below serves both cases. The
    // transaction joins the two steps.
    if (work.scalar("SELECT COUNT(*) FROM StartEnd").toInt() == 0) {
        work.execute("INSERT INTO StartEnd DEFAULT VALUES");
    }
    // The lowest rowid picks a single row; should the table hold more, the others stay as they
    // are.
    work.execute(
        {QStringLiteral("UPDATE StartEnd SET STARTOREND = ?, CALCTIME = ?, RUN = ?, FLEETKIND = ?, "
                        "BELLTIME = ?, PICKUP = ?, VEHCAPACITY = ?, UPDATEMAP = ? "
                        "WHERE rowid = (SELECT MIN(rowid) FROM StartEnd)"),
         {v.fromStart ? QStringLiteral("Start") : QStringLiteral("End"), timeValue(v.calcTime), v.run,
          v.fleetkind, timeValue(v.bellTime), v.pickup ? 1 : 0, v.vehCapacity, v.updateMap ? 1 : 0}});
    tx.commit();
}

// The fields are joined without escaping, so the run id must have passed fitsRunRecord. The
// folders are put straight before the file names, hence their closing separator: "C:\prog\" gives
// "C:\prog\arun.avl".
QString runRecordLine(const RunsFileRecord& r) {
    const QString prog = r.progPath.trimmed();
    const QStringList fields = {r.runId.trimmed(),
                                r.stopStatement.render().trimmed(),
                                prog,
                                (r.progPath + QStringLiteral("arun.avl")).trimmed(),
                                (r.progPath + QStringLiteral("runstop.avl")).trimmed(),
                                QString::number(r.capacity),
                                QStringLiteral("MS Access Zivavid"),
                                (r.dataPath + QStringLiteral("zivavid.mdb")).trimmed()};
    return fields.join(QLatin1Char('|'));
}

bool fitsRunRecord(const QString& runId) {
    return !runId.contains(QLatin1Char('|')) && !runId.contains(QLatin1Char('\n')) &&
           !runId.contains(QLatin1Char('\r'));
}

QString runRecordRefusal(const QString& runId) {
    return QStringLiteral("Run \"%1\" cannot be handed to the map: its id holds a \"|\" or a line break.")
        .arg(runId.simplified());
}

void renewRunsFile(const QString& progPath, const QString& recordLine) {
    const QString folder = progPath.trimmed();
    const QString runs = sys::resolveCaseBlind(sys::joinPath(folder, QStringLiteral("Runs.txt")));
    // The copy is taken before Runs.txt is replaced; without an earlier Runs.txt there is nothing
    // to keep.
    if (sys::fileExists(runs)) {
        sys::copyFileExact(runs, sys::resolveCaseBlind(sys::joinPath(folder, QStringLiteral("RunsOld.txt"))));
    }
    const QString templ = sys::resolveCaseBlind(sys::joinPath(folder, QStringLiteral("RunsOrg.txt")));
    const std::optional<QByteArray> head = sys::readFile(templ);
    // Thrown before Runs.txt is written, so a missing template leaves the present file as it was.
    if (!head) {
        throw Error(ErrFileNotFound, QStringLiteral("File not found: ") + templ);
    }
    QByteArray content = *head;
    // The record needs a line of its own, also when the template lacks its last line break. An
    // empty template gets no blank line before the record.
    if (!content.isEmpty() && !content.endsWith('\n')) {
        content += "\r\n";
    }
    content += recordLine.toUtf8() + "\r\n";
    sys::writeFileAtomically(runs, content);
}

void clearRunDone(const QString& progPath) {
    const QString done =
        sys::resolveCaseBlind(sys::joinPath(progPath.trimmed(), QStringLiteral("RunDone.txt")));
    // A missing file is fine, but one that cannot be deleted is an error: its old result would
    // pass for the new one.
    if (sys::fileExists(done) && !sys::removeFile(done)) {
        throw Error(ErrPermissionDenied, QStringLiteral("Permission denied: ") + done);
    }
}

// "Run Not Saved." has no comma and so is tested before the comma is looked for. "12,Run Saved."
// gives Saved with 12; a part before the comma that is no number gives Saved with 0.
RunDone parseRunDoneLine(const QString& firstLine) {
    const QString line = firstLine.trimmed();
    if (line.isEmpty()) {
        return {};
    }
    if (line.compare(QLatin1String("Run Not Saved."), Qt::CaseInsensitive) == 0) {
        return {RunDone::Kind::NotSaved, 0};
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
        return {RunDone::Kind::Other, 0};
    }
    bool ok = false;
    const int n = line.left(comma).trimmed().toInt(&ok);
    return {RunDone::Kind::Saved, ok ? n : 0};
}

RunDone readRunDone(const QString& progPath) {
    const QString done =
        sys::resolveCaseBlind(sys::joinPath(progPath.trimmed(), QStringLiteral("RunDone.txt")));
    // Only a plain file is opened, and only its first line read: the window that waits reads it while it
    // draws, and a pipe or a file of any size in its place must not hold it.
    QFile file(done);
    if (!sys::fileExists(done) || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A line longer than the limit comes back without its line end and so counts as Missing below.
    const QByteArray line = file.readLine(MaxRunDoneLine);
    // Without a line end the first line may still be being written by a writer that appends.
    if (!line.endsWith('\n')) {
        return {};
    }
    return parseRunDoneLine(QString::fromUtf8(line));
}

}  // namespace zv::runs
