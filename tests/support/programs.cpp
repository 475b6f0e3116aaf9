/*
 * Runs programs as child processes and watches them from outside, through their output, exit codes
 * and files. A recorder script leaves one line for each start, and reading that record back relies
 * on the same event-loop wait that tests can use directly. The interrupted database writer is a
 * sqlite3 shell fed through its standard input.
 */
#include "tests/support/programs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <stdexcept>

namespace zv::test {

QString programFolder() {
    const QString folder = qEnvironmentVariable("ZIVAVID_BIN_DIR");
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString builtProgram(const QString& name) {
    return QDir(programFolder()).filePath(name);
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& configDir,
                      const QStringList& environment, int timeoutMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZIVAVID_CONFIG_DIR", configDir);
    env.insert("XDG_CONFIG_HOME", configDir + "/user-settings");  // window sizes stay with the test
    // A proof inherited from the test's own environment would otherwise sign the program on.
    env.remove("ZIVAVID_SIGNON");
    env.insert("ZIVAVID_MESSAGES", "console");
    // Applied last, so that the caller's entries win over the defaults above. Only the first '='
    // divides: "A=b=c" sets A to "b=c", and "A=" sets it to an empty value.
    for (const QString& entry : environment) {
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(builtProgram(program), arguments);
    ProgramRun run;
    if (!process.waitForStarted()) {
        // Not started: the result keeps exitCode -1 and finished false.
        return run;
    }
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        // Waits for the killed process to be gone before its output is read; `finished` stays
        // false, which marks the time-out.
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

QString installRecorder(const QString& folder, const QString& program) {
    const QString script = QDir(folder).filePath(program);
    const QString record = script + ".started";
    QFile file(script);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // "$*" joins the arguments with spaces, so their boundaries are not kept; a start without
    // arguments still adds an empty line and counts.
    file.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(record).toUtf8());
    // Closed before it can be started, as Linux refuses to execute a file that is open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return record;
}

QString recordedStarts(const QString& record, int lines, int timeoutMs) {
    QString text;
    eventually(
        [&] {
            // Read anew on each try; a record that does not exist yet counts as empty. On time-out
            // the last text read is returned, so the caller must still check it.
            QFile file(record);
            text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return text.count(u'\n') >= lines;
        },
        timeoutMs);
    return text;
}

bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // time-out of 0.
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void killWriterInMidTransaction(const QString& database, const QString& statements) {
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {database});
    if (!writer.waitForStarted()) {
        throw std::runtime_error("the sqlite3 shell does not start");
    }
    // The tiny cache makes SQLite spill changed pages into the file before a commit. 'ready' is
    // printed after the statements, and the input stays open, as its end would let the shell exit
    // in good order.
    writer.write(QStringLiteral("PRAGMA cache_size = 1; BEGIN IMMEDIATE; %1; SELECT 'ready';\n")
                     .arg(statements)
                     .toUtf8());
    // Killed once its statements have run, before any commit.
    QByteArray said;
    // Output may come in pieces, such as "rea" and "dy", so it is gathered before it is searched.
    while (!(said += writer.readAllStandardOutput()).contains("ready")) {
        if (!writer.waitForReadyRead(30000)) {
            throw std::runtime_error("the writer never ran its statements");
        }
    }
    writer.kill();
    // The writer's locks go with its process, so the database can be opened once this returns.
    writer.waitForFinished();
}

}  // namespace zv::test
