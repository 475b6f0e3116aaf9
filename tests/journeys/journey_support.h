#pragma once
// Running the suite's real programs from a test.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zv::test {

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString output;
};

// Runs a program of the suite to its end (at most `timeoutMs`), offscreen, on the installation of
// `configDir`, with extra "NAME=value" entries in its environment.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& configDir,
                      const QStringList& environment = {}, int timeoutMs = 30000);

// Puts a stand-in for `program` into `folder` that records its arguments, one line a start, in
// `folder`/<program>.started, and ends at once. Programs look in the program folder first.
QString installRecorder(const QString& folder, const QString& program);

}  // namespace zv::test
