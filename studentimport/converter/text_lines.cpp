#include "studentimport/converter/text_lines.h"

#include <cstring>

namespace zv::studentimport {

namespace {

// Whether line feeds end the lines: they do in a file where more of them stand alone than after a
// carriage return (written on Linux), so that a stray carriage return does not run its lines together.
bool lineFeedsEndLines(const char* data, qsizetype size) {
    qint64 alone = 0;
    qint64 afterReturn = 0;
    for (qsizetype at = 0; at < size;) {
        const void* found = std::memchr(data + at, '\n', static_cast<size_t>(size - at));
        if (!found) {
            break;
        }
        const qsizetype feed = static_cast<const char*>(found) - data;
        ++(feed > 0 && data[feed - 1] == '\r' ? afterReturn : alone);
        at = feed + 1;
    }
    return alone > afterReturn;
}

}  // namespace

void forEachTextLine(QByteArrayView text, const std::function<bool(QByteArrayView, qint64)>& line) {
    const char* data = text.data();
    const qsizetype size = text.size();
    const bool feeds = lineFeedsEndLines(data, size);
    const char end = feeds ? '\n' : '\r';
    qint64 number = 0;
    qsizetype at = 0;
    while (at < size) {
        const void* found = std::memchr(data + at, end, static_cast<size_t>(size - at));
        const qsizetype stop = found ? static_cast<const char*>(found) - data : size;
        // A carriage return before a feed belongs to the line's end.
        const qsizetype cut = feeds && found && stop > at && data[stop - 1] == '\r' ? stop - 1 : stop;
        if (!line(QByteArrayView(data + at, cut - at), ++number)) {
            return;
        }
        at = stop + 1;
        if (!feeds && at < size && data[at] == '\n') {
            ++at;
        }
    }
}

}  // namespace zv::studentimport
