#pragma once
// Tests that run the suite's programs as processes: where the built programs are, and waiting for
// what another process does while the event loop runs.

#include <QString>
#include <functional>

namespace zv::test {

// The folder of the built programs: ZIVAVID_BIN_DIR, else the test's own folder.
QString programFolder();
// The path of a built program; the caller asserts that it exists (the tests depend on it being built).
QString builtProgram(const QString& name);

// Runs the event loop until `condition` holds or `timeoutMs` have passed; false on time-out.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 30000);

}  // namespace zv::test
