#pragma once
// A pipe in a file's place, as a hostile folder may hold one: whether a reader opens it. Opening a pipe to
// read waits for a writer, so a reader that does so would hold its thread for good.

#include <QString>
#include <functional>

namespace zv::test {

// Makes a pipe at `path`, runs `reader` on a thread of its own and tells whether it opened the pipe (it is
// then let go, as a writer opens the other end). The pipe stays for the caller's folder to remove.
bool readerOpensPipe(const QString& path, const std::function<void()>& reader);

}  // namespace zv::test
