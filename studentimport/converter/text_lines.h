#pragma once
// The lines of a district's text file. A carriage return, or a carriage return and line feed, ends a
// line; in a file where more line feeds stand alone than follow a carriage return (written on Linux),
// a line feed does, with a carriage return just before it.

#include <QByteArrayView>
#include <functional>

namespace zv::studentimport {

// Calls `line` for each line, without its end, numbered from 1; a last line without an end counts.
// An empty file has no line. Stops early when `line` returns false.
void forEachTextLine(QByteArrayView text,
                     const std::function<bool(QByteArrayView line, qint64 number)>& line);

}  // namespace zv::studentimport
