#pragma once
// The lines of a district's text file. A carriage return, or a carriage return and line feed, ends a
// line; in a file where more line feeds stand alone than follow a carriage return (written on Linux),
// a line feed does, with a carriage return just before it.

#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <functional>

class QFile;
class QIODevice;

namespace zv::studentimport {

using TextLineCallback = std::function<bool(QByteArrayView line, qint64 number)>;

// No line of a district's file is longer: a file without line ends is refused, not held whole.
inline constexpr qint64 MaxTextLineLength = 1 << 20;

// Calls `line` for each line of the device, read from byte `from` on, without its end, numbered from
// 1; a last line without an end counts. An empty file has no line. Stops early when `line` returns false.
// The device is read in blocks of `blockSize` bytes, twice (first to tell its line ends), so that
// only the current line is held; a line longer than MaxTextLineLength is refused, naming it.
void forEachTextLineOf(QIODevice& device, const TextLineCallback& line, qint64 from = 0,
                       qint64 blockSize = 1 << 16);

// The same over text in memory.
void forEachTextLine(QByteArrayView text, const TextLineCallback& line);

// Opens the file `path`, found without regard to case, for reading. Throws zv::Error that names it,
// `what` first ("The source file"): when it does not exist, is a folder, or is a pipe or a device
// (which may never answer or never end), or cannot be read.
void openTextFile(QFile& file, const QString& path, const QString& what);

// How far a long conversion or import has come, read by the window while it works, and its Cancel.
struct WorkProgress {
    std::atomic<qint64> done{0};   // bytes of the file read so far
    std::atomic<qint64> total{0};  // bytes of the whole file
    std::atomic_bool cancelled{false};
};

// Sets `progress` (when given) to the device's place, and throws zv::Error ErrDatabaseCancelled once
// its Cancel was pressed; called from the line callbacks of long work.
void reportProgress(WorkProgress* progress, const QIODevice& device);

}  // namespace zv::studentimport
