/*
 * Reads and writes the small text files through which the pipeline and the waiting editor talk.
 * Reading finds a file in the program folder, bounds its size and splits it into lines; writing
 * appends one result line twice to a template and replaces the target in one step. RunDone.txt
 * carries the result of a run, valdone.txt the end of validation.
 */
#include "runwork/pipeline/exchange_files.h"

#include <QFile>
#include <QFileInfo>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "runwork/rules/direction_report.h"

namespace zv::runwork {

namespace {

// A template that cannot be read counts as empty, so the result lines are still written without
// it.
QByteArray templateBytes(const QString& progPath, const QString& name) {
    return sys::readFile(sys::resolveCaseBlind(sys::joinPath(progPath, name))).value_or(QByteArray());
}

void writeWithTwoLines(const QString& progPath, const QString& templateName, const QString& target,
                       const QString& line) {
    QByteArray content = templateBytes(progPath, templateName);
    const QByteArray bytes = line.toUtf8() + "\r\n";
    content += bytes;
    content += bytes;
    sys::writeFileAtomically(sys::resolveCaseBlind(sys::joinPath(progPath, target)), content);
}

}  // namespace

std::optional<QStringList> readProgramFile(const QString& progPath, const QString& name) {
    const std::optional<QString> path = sys::fileInFolder(progPath, name);
    if (!path || !sys::fileExists(*path)) {
        return std::nullopt;
    }
    QFile file(*path);
    // A file that exists but cannot be opened is reported like a missing one, so a caller that
    // waits for the file simply looks again.
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read one byte past the bound, so that a file still growing is refused too.
    const QByteArray bytes = file.read(MaxWorkFileBytes + 1);
    // Exactly 4194304 bytes still pass; 4194305 are refused.
    if (bytes.size() > MaxWorkFileBytes) {
        throw Error(ErrGarbledWorkFile,
                    QStringLiteral("The work file %1 holds more than %2 bytes, more than any run's.")
                        .arg(QFileInfo(*path).fileName())
                        .arg(MaxWorkFileBytes));
    }
    return workFileLines(QString::fromUtf8(bytes));
}

// An oversized file is caught here and an empty one gives an empty first line, so callers can ask
// for the run on a failure path without a new error.
std::optional<QString> runOfRunName(const QString& progPath) {
    try {
        const std::optional<QStringList> runName = readProgramFile(progPath, QStringLiteral("runname.txt"));
        return runIdFromRunName(runName ? runName->value(0) : QString());
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString runDonePath(const QString& progPath) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, QStringLiteral("RunDone.txt")));
}

// No count means not saved, while a count of 0 still means saved. For 7 the line is "7,Run
// Saved.", or " 7,Run Saved." with the leading blank.
void writeRunDone(const QString& progPath, std::optional<int> savedStops, bool leadingBlank) {
    const QString count = !savedStops    ? QString()
                          : leadingBlank ? text::numberWithSign(*savedStops)
                                         : QString::number(*savedStops);
    writeWithTwoLines(progPath, QStringLiteral("RunDoneOrg.txt"), QStringLiteral("RunDone.txt"),
                      savedStops ? count + QStringLiteral(",Run Saved.") : QStringLiteral("Run Not Saved."));
}

void writeValDone(const QString& progPath) {
    writeWithTwoLines(progPath, QStringLiteral("ValDoneOrg.txt"), QStringLiteral("valdone.txt"),
                      QStringLiteral("validation done."));
}

}  // namespace zv::runwork
