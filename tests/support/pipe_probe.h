#pragma once
// A pipe in a file's place, as a hostile folder may hold one: whether a reader opens it, or a writer writes
// into it. Opening a pipe to read waits for a writer, and to write for a reader, so a program that does
// either would hold its thread for good.

#include <QString>
#include <functional>

namespace zv::test {

// Makes a pipe at `path`, runs `reader` on a thread of its own and tells whether it opened the pipe (it is
// then let go, as a writer opens the other end). The pipe stays for the caller's folder to remove.
bool readerOpensPipe(const QString& path, const std::function<void()>& reader);

// Makes a pipe at `path`, holds its reading end open (so that a writer's open cannot wait) and runs
// `writer`: whether it wrote into the pipe.
bool writerWritesIntoPipe(const QString& path, const std::function<void()>& writer);

}  // namespace zv::test
