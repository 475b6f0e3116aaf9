#include "tests/support/pipe_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace zv::test {

namespace {

QByteArray makePipe(const QString& path) {
    const QByteArray pipe = QFile::encodeName(path);
    if (::mkfifo(pipe.constData(), 0600) != 0) {
        throw std::runtime_error("the pipe cannot be made: " + pipe.toStdString());
    }
    return pipe;
}

}  // namespace

bool readerOpensPipe(const QString& path, const std::function<void()>& reader) {
    const QByteArray pipe = makePipe(path);
    std::atomic_bool done = false;
    std::thread thread([&] {
        reader();
        done = true;
    });
    // A writer can open the pipe only while a reader holds it open; no sleep: the loop ends as soon as
    // the reader is done or has the pipe open.
    bool opened = false;
    while (!done && !opened) {
        if (const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK); fd >= 0) {
            opened = true;
            ::close(fd);
        }
    }
    thread.join();
    return opened;
}

bool writerWritesIntoPipe(const QString& path, const std::function<void()>& writer) {
    const QByteArray pipe = makePipe(path);
    const int fd = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        throw std::runtime_error("the pipe cannot be opened: " + pipe.toStdString());
    }
    writer();
    char byte = 0;
    const bool wrote = ::read(fd, &byte, 1) == 1;
    ::close(fd);
    return wrote;
}

}  // namespace zv::test
