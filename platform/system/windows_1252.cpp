/*
 * Converts between Windows-1252 bytes and text, one byte to one UTF-16 unit, with a single table
 * of the range 0x80 to 0x9F used forwards for reading and searched backwards for writing.
 */
#include "platform/system/windows_1252.h"

#include <array>

namespace zv::sys {

namespace {

// The characters of bytes 0x80 to 0x9F; 0 marks the bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString fromWindows1252(const char* bytes, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // Outside the table a byte's value is its code point: 0x41 is U+0041. Byte 0x80 becomes
        // U+20AC, while 0x81 has a 0 entry and stays U+0081.
        if (b >= 0x80 && b <= 0x9F && High[b - 0x80] != 0) {
            c = High[b - 0x80];
        }
        out[i] = QChar(c);
    }
    return text;
}

QByteArray toWindows1252(const QString& text) {
    // Sizes count UTF-16 units, so a character stored as a surrogate pair becomes two question
    // marks.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<char>(c);
        } else {
            for (int k = 0; k < static_cast<int>(High.size()); ++k) {
                // The second test reverses the undefined bytes, so U+0081 returns to 0x81 and a
                // round trip keeps every byte.
                if (High[k] == c || (High[k] == 0 && c == 0x80 + k)) {
                    b = static_cast<char>(0x80 + k);
                    break;
                }
            }
        }
        bytes[i] = b;
    }
    return bytes;
}

}  // namespace zv::sys
