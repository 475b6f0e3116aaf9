#include "studentimport/converter/text_lines.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cstring>
#include <functional>

#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::studentimport {

namespace {

// Whether line feeds end the lines: they do in a file where more of them stand alone than after a
// carriage return (written on Linux), so that a stray carriage return does not run its lines together.
// The count stops at a run longer than any line with no line end of either kind: the line that holds it
// is refused whichever end is taken, so the rest of a huge file without line ends is never read.
bool lineFeedsEndLines(QIODevice& device, qint64 blockSize) {
    qint64 alone = 0;
    qint64 afterReturn = 0;
    qint64 sinceEnd = 0;  // bytes since the last carriage return or line feed
    char before = 0;
    for (QByteArray block = device.read(blockSize); !block.isEmpty(); block = device.read(blockSize)) {
        const char* data = block.constData();
        const qsizetype size = block.size();
        for (qsizetype at = 0; at < size;) {
            const void* found = std::memchr(data + at, '\n', static_cast<size_t>(size - at));
            if (!found) {
                break;
            }
            const qsizetype feed = static_cast<const char*>(found) - data;
            ++((feed > 0 ? data[feed - 1] : before) == '\r' ? afterReturn : alone);
            at = feed + 1;
        }
        before = data[size - 1];
        const void* feed = memrchr(data, '\n', static_cast<size_t>(size));
        const void* ret = memrchr(data, '\r', static_cast<size_t>(size));
        const char* lastEnd = static_cast<const char*>(std::max(feed, ret, std::less<>()));
        sinceEnd = lastEnd != nullptr ? data + size - lastEnd - 1 : sinceEnd + size;
        if (sinceEnd > MaxTextLineLength) {
            break;
        }
    }
    return alone > afterReturn;
}

}  // namespace

void forEachTextLineOf(QIODevice& device, const TextLineCallback& line, qint64 from, qint64 blockSize) {
    if (!device.seek(from)) {
        throw Error(ErrFileNotFound, QStringLiteral("The file cannot be read from its start."));
    }
    const bool feeds = lineFeedsEndLines(device, blockSize);
    if (!device.seek(from)) {
        throw Error(ErrFileNotFound, QStringLiteral("The file cannot be read again from its start."));
    }
    const char end = feeds ? '\n' : '\r';
    QByteArray current;  // the part of the current line read so far
    qint64 number = 0;
    bool feedMayFollow = false;  // a carriage return ended the last block
    const auto grow = [&](const char* data, qsizetype length) {
        if (current.size() + length > MaxTextLineLength) {
            throw Error(ErrTypeMismatch,
                        QStringLiteral("Line %1 is longer than %2 characters: the file is no text file of "
                                       "students, or its lines have no ends.")
                            .arg(number + 1)
                            .arg(MaxTextLineLength));
        }
        current.append(data, length);
    };
    for (QByteArray block = device.read(blockSize); !block.isEmpty(); block = device.read(blockSize)) {
        const char* data = block.constData();
        const qsizetype size = block.size();
        qsizetype at = feedMayFollow && data[0] == '\n' ? 1 : 0;
        feedMayFollow = false;
        while (at < size) {
            const void* found = std::memchr(data + at, end, static_cast<size_t>(size - at));
            if (!found) {
                grow(data + at, size - at);
                break;
            }
            const qsizetype stop = static_cast<const char*>(found) - data;
            grow(data + at, stop - at);
            // A carriage return before a feed belongs to the line's end.
            if (feeds && current.endsWith('\r')) {
                current.chop(1);
            }
            if (!line(current, ++number)) {
                return;
            }
            current.clear();
            at = stop + 1;
            if (!feeds) {
                if (at < size && data[at] == '\n') {
                    ++at;
                } else if (at == size) {
                    feedMayFollow = true;
                }
            }
        }
    }
    if (!current.isEmpty()) {
        line(current, ++number);
    }
}

void forEachTextLine(QByteArrayView text, const TextLineCallback& line) {
    QByteArray bytes = text.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    forEachTextLineOf(buffer, line);
}

void openTextFile(QFile& file, const QString& path, const QString& what) {
    const QString resolved = sys::resolveCaseBlind(path);
    const QFileInfo info(resolved);
    // Asked before it is opened: a pipe or a device may never answer or never end.
    if (!info.exists()) {
        throw Error(ErrFileNotFound, QStringLiteral("%1 %2 does not exist.").arg(what, path));
    }
    if (info.isDir()) {
        throw Error(ErrFileNotFound,
                    QStringLiteral("%1 %2 cannot be opened: it is a folder, not a file.").arg(what, path));
    }
    if (!sys::fileExists(resolved)) {
        throw Error(ErrFileNotFound,
                    QStringLiteral("%1 %2 cannot be opened: it is not a plain file (a pipe or a device).")
                        .arg(what, path));
    }
    file.setFileName(resolved);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(ErrFileNotFound,
                    QStringLiteral("%1 %2 cannot be opened: %3").arg(what, path, file.errorString()));
    }
}

void reportProgress(WorkProgress* progress, const QIODevice& device) {
    if (progress == nullptr) {
        return;
    }
    progress->done.store(device.pos(), std::memory_order_relaxed);
    if (progress->cancelled.load(std::memory_order_relaxed)) {
        throw Error(ErrDatabaseCancelled, QStringLiteral("Cancelled."));
    }
}

}  // namespace zv::studentimport
