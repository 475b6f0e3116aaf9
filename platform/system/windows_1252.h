#pragma once
// Text files of the districts' student systems are Windows-1252: one byte a character, so that the
// widths of fixed-width files count bytes. These turn such bytes into text and back.

#include <QByteArray>
#include <QString>

namespace zv::sys {

// Every byte gives one character; the five bytes that Windows-1252 leaves undefined keep their
// Latin-1 meaning.
QString fromWindows1252(const char* bytes, qsizetype size);
inline QString fromWindows1252(const QByteArray& bytes) {
    return fromWindows1252(bytes.constData(), bytes.size());
}

// One byte a character; a character that Windows-1252 cannot hold becomes "?".
QByteArray toWindows1252(const QString& text);

}  // namespace zv::sys
