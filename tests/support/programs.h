#pragma once
// Tests that run the suite's programs as processes: where the built programs are, running one to its
// end, stand-ins for programs, and waiting for what another process does while the event loop runs.

#include <QString>
#include <QStringList>
#include <functional>

namespace zv::test {

// The folder of the built programs: ZIVAVID_BIN_DIR, else the test's own folder.
QString programFolder();
// The path of a built program; the caller asserts that it exists (the tests depend on it being built).
QString builtProgram(const QString& name);

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString output;  // standard output and standard error together
};

// Runs a built program to its end (at most `timeoutMs`), offscreen, on the installation of
// `configDir`, with its messages on standard error and their default answers, and no sign-on proof.
// `environment` adds or replaces "NAME=value" entries: "ZIVAVID_MESSAGES=" gives back real message
// boxes, which hold a program that shows one until the time-out.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& configDir,
                      const QStringList& environment = {}, int timeoutMs = 30000);

// Puts a stand-in for `program` into `folder` that records its arguments, one line a start, in
// `folder`/<program>.started, and ends at once. Programs look in the program folder first.
QString installRecorder(const QString& folder, const QString& program);
// The record of such a stand-in once it holds `lines` starts (at most `timeoutMs`): a program that
// starts another and ends may end before the stand-in it started has written its line.
QString recordedStarts(const QString& record, int lines, int timeoutMs = 30000);

// A writer that begins a transaction on `database`, runs `statements` in it (written past its cache,
// so that the file itself is changed beside its journal) and is killed before it commits, as a
// program killed in mid-write is: the file is left with that writer's journal beside it.
void killWriterInMidTransaction(const QString& database, const QString& statements);

// Runs the event loop until `condition` holds or `timeoutMs` have passed; false on time-out.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 30000);

}  // namespace zv::test
