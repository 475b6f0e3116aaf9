#include "studentimport/converter/text_lines.h"

#include <cstring>

namespace zv::studentimport {

void forEachTextLine(QByteArrayView text, const std::function<bool(QByteArrayView, qint64)>& line) {
    const char* data = text.data();
    const qsizetype size = text.size();
    const bool carriageReturns = size > 0 && std::memchr(data, '\r', static_cast<size_t>(size)) != nullptr;
    const char end = carriageReturns ? '\r' : '\n';
    qint64 number = 0;
    qsizetype at = 0;
    while (at < size) {
        const void* found = std::memchr(data + at, end, static_cast<size_t>(size - at));
        const qsizetype stop = found ? static_cast<const char*>(found) - data : size;
        if (!line(QByteArrayView(data + at, stop - at), ++number)) {
            return;
        }
        at = stop + 1;
        if (carriageReturns && at < size && data[at] == '\n') {
            ++at;
        }
    }
}

}  // namespace zv::studentimport
