#include "studentimport/converter/conversion.h"

#include <algorithm>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "platform/system/windows_1252.h"
#include "studentimport/converter/text_lines.h"

namespace zv::studentimport {

namespace {

bool isDate(const QByteArray& text) {
    return text::parseDate(QString::fromLatin1(text)).has_value();
}

void contribute(QByteArray& out, QByteArrayView value, int size) {
    // A value longer than its row gives blanks, not a cut value: the districts' files rely on it.
    if (value.size() <= size) {
        out.append(value);
        out.append(size - value.size(), ' ');
    } else {
        out.append(size, ' ');
    }
}

bool isBlank(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool isDigits(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The Other text without its leading and trailing blanks; a tab or another character stays.
QByteArray withoutOuterBlanks(const QByteArray& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == ' ') {
        ++from;
    }
    while (to > from && text.at(to - 1) == ' ') {
        --to;
    }
    return text.mid(from, to - from);
}

QByteArray delimiterOf(const ConvertSettings& s) {
    switch (static_cast<Delimiter>(s.delimChoice)) {
        case Delimiter::Comma:
            return QByteArrayLiteral(",");
        case Delimiter::Space:
            return QByteArrayLiteral(" ");
        case Delimiter::Tab:
            return QByteArrayLiteral("\t");
        case Delimiter::Other:
            break;
    }
    return withoutOuterBlanks(s.delimText);
}

// A database file (the update database lies beside the files the dialog offers) is never replaced
// by a text file.
bool isDatabaseFile(const QString& path) {
    QFile file(path);
    return sys::fileExists(path) && file.open(QIODevice::ReadOnly) &&
           file.read(16) == QByteArrayView("SQLite format 3\0", 16);
}

QString sameFileKey(const QString& path) {
    const QFileInfo info(sys::resolveCaseBlind(path));
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toLower();
}

}  // namespace

LayoutCheck checkLayout(const ConvertSettings& s) {
    LayoutCheck check;
    check.layout.fixedWidth = s.isFixedWidth();
    for (int r = 0; r < LayoutRowCount; ++r) {
        int offset = s.start[r];
        for (int f = 1; f < s.position[r]; ++f) {
            offset += s.sourceSize[f - 1];
        }
        check.layout.sourceOffset[r] = offset;
    }
    for (int r = 0; r < LayoutRowCount; ++r) {
        // A slice must begin inside the line: a negative field size of a settings file the window did
        // not write would move it before the line's first column.
        const bool badStart = s.isFixedWidth() && (s.start[r] < 1 || check.layout.sourceOffset[r] < 1);
        if (s.position[r] != 0 && (s.start[r] > s.stop[r] || badStart)) {
            check.refusal = QStringLiteral("Invalid Start/Stop on field %1").arg(r + 1);
            return check;
        }
    }
    if (s.isFixedWidth()) {
        for (int r = 0; r < LayoutRowCount; ++r) {
            const int p = s.position[r];
            if (p != 0 && s.stop[r] > s.sourceSize[p - 1]) {
                check.refusal = QStringLiteral("Stop > Source field size on field %1").arg(p);
                return check;
            }
        }
    } else if (withoutOuterBlanks(s.delimText).isEmpty()) {
        check.refusal = QStringLiteral("Invalid Delimeter");
        return check;
    }
    check.layout.delimiter = delimiterOf(s);
    return check;
}

QByteArray fixDate(const QByteArray& slice) {
    // Digits alone (as "031598" or "03151998") are never a date as they stand, and blanks never
    // become one: both are told without parsing a text, as a large file holds them on every line.
    const bool digits = !slice.isEmpty() && isDigits(slice);
    if (slice.isEmpty() || (!digits && isDate(slice))) {
        return slice;
    }
    if (isBlank(slice)) {
        return {};
    }
    const QByteArray mm = slice.left(2);
    const QByteArray dd = slice.mid(2, 2);
    QByteArray year;
    if (slice.size() <= 6) {
        const QByteArray yy = slice.right(2);
        bool numeric = false;
        const int value = yy.trimmed().toInt(&numeric);
        year = ((numeric ? value : 0) <= 50 ? QByteArrayLiteral("20") : QByteArrayLiteral("19")) + yy;
    } else {
        year = slice.right(4);
    }
    const QByteArray repaired = mm + '/' + dd + '/' + year;
    if (digits && slice.size() >= 4) {
        return QDate(year.toInt(), mm.toInt(), dd.toInt()).isValid() ? repaired : QByteArray();
    }
    return isDate(repaired) ? repaired : QByteArray();
}

void splitFields(QByteArrayView line, const QByteArray& delimiter, std::vector<QByteArrayView>& fields) {
    fields.clear();
    while (static_cast<int>(fields.size()) < SourceFieldCount) {
        const qsizetype at = line.indexOf(delimiter);
        if (at < 0) {
            fields.push_back(line);
            return;
        }
        fields.push_back(line.first(at));
        line = line.sliced(at + delimiter.size());
    }
}

void appendConvertedLine(QByteArray& out, QByteArrayView sourceLine, const ConvertSettings& s,
                         const CheckedLayout& layout, std::vector<QByteArrayView>& fields) {
    if (!layout.fixedWidth) {
        splitFields(sourceLine, layout.delimiter, fields);
    }
    for (int r = 0; r < LayoutRowCount; ++r) {
        const int size = standardLayout()[r].size;
        const int p = s.position[r];
        if (p == 0) {
            out.append(size, ' ');
            continue;
        }
        if (layout.fixedWidth) {
            const qsizetype from = layout.sourceOffset[r] - 1;
            const qsizetype length = s.stop[r] - s.start[r] + 1;
            QByteArrayView value;
            if (from < sourceLine.size()) {
                value = sourceLine.sliced(from, std::min(length, sourceLine.size() - from));
            }
            if (isDateRow(r + 1)) {
                contribute(out, fixDate(value.toByteArray()), size);
            } else {
                contribute(out, value, size);
            }
        } else {
            // A line with fewer fields than the position gives the row blanks.
            const QByteArrayView value =
                p <= static_cast<int>(fields.size()) ? fields[p - 1] : QByteArrayView();
            contribute(out, value, size);
        }
    }
}

QByteArray convertLine(QByteArrayView sourceLine, const ConvertSettings& s, const CheckedLayout& layout) {
    QByteArray out;
    out.reserve(StandardLineLength);
    std::vector<QByteArrayView> fields;
    appendConvertedLine(out, sourceLine, s, layout, fields);
    return out;
}

qint64 convertFile(const ConvertSettings& s, const CheckedLayout& layout, WorkProgress* progress) {
    const QString sourcePath = s.sourcePath().trimmed();
    const QString destPath = s.destPath().trimmed();
    if (sourcePath.isEmpty()) {
        throw Error(ErrBadFileName, QStringLiteral("No source file is named in the settings."));
    }
    if (destPath.isEmpty()) {
        throw Error(ErrBadFileName, QStringLiteral("No destination file is named in the settings."));
    }
    QFile source;
    openTextFile(source, sourcePath, QStringLiteral("The source file"));
    // Unicode text of two bytes a letter (a spreadsheet's "Unicode text") read a byte a letter would
    // give every field a zero byte and the standard file nothing a student holds: refused here, before
    // the standard file is replaced.
    if (const QByteArray mark = source.peek(2); mark == "\xFF\xFE" || mark == "\xFE\xFF") {
        throw Error(
            ErrTypeMismatch,
            QStringLiteral("The source file %1 is Unicode text of two bytes a letter (UTF-16). Save it "
                           "as text in the Windows code page or in UTF-8 and convert it again.")
                .arg(sourcePath));
    }
    if (sameFileKey(sourcePath) == sameFileKey(destPath)) {
        throw Error(ErrBadFileName,
                    QStringLiteral("The destination file %1 is the source file. Choose another destination, "
                                   "so that the source is not overwritten.")
                        .arg(destPath));
    }
    if (isDatabaseFile(sys::resolveCaseBlind(destPath))) {
        throw Error(ErrBadFileName,
                    QStringLiteral("The destination file %1 is a database, not a text file. Choose another "
                                   "destination, so that the database is not overwritten.")
                        .arg(destPath));
    }
    // Written under a temporary name beside it and renamed when complete, so that a failure or a
    // kill leaves the file as it was. It is not forced to the disk: it is made anew by every
    // conversion and read at once by the import, whose rows the database keeps safe; forcing some
    // hundred megabytes out took as long as the whole import. A link is followed, and stays.
    QString finalPath = sys::resolveCaseBlind(destPath);
    if (const QFileInfo info(finalPath); info.isSymLink() && !info.canonicalFilePath().isEmpty()) {
        finalPath = info.canonicalFilePath();
    }
    QTemporaryFile dest(finalPath + QStringLiteral(".XXXXXX"));
    if (!dest.open()) {
        throw Error(ErrPermissionDenied, QStringLiteral("The destination file %1 cannot be written: %2")
                                             .arg(destPath, dest.errorString()));
    }
    qint64 lines = 0;
    QByteArray buffer;
    buffer.reserve((1 << 20) + StandardLineLength + 2);
    std::vector<QByteArrayView> fields;
    bool writeFailed = false;
    // A file marked as UTF-8 (as spreadsheets save one) is read as such: the mark is no part of the
    // first line, and each letter is the one byte the standard file holds it in, so that fixed widths
    // count letters.
    const QByteArrayView utf8Mark("\xEF\xBB\xBF", 3);
    const bool utf8 = source.peek(utf8Mark.size()) == utf8Mark;
    if (progress != nullptr) {
        progress->total.store(source.size());
    }
    // Read line by line, not mapped: the district's export may be written again meanwhile, and a
    // mapped file cut short under the reader ends the program.
    forEachTextLineOf(
        source,
        [&](QByteArrayView line, qint64) {
            const QByteArray letters = utf8 ? sys::toWindows1252(QString::fromUtf8(line)) : QByteArray();
            appendConvertedLine(buffer, utf8 ? QByteArrayView(letters) : line, s, layout, fields);
            buffer.append("\r\n");
            if (++lines % 1024 == 0) {
                reportProgress(progress, source);
            }
            if (buffer.size() >= (1 << 20)) {
                writeFailed = dest.write(buffer) != buffer.size();
                buffer.clear();
            }
            return !writeFailed;
        },
        utf8 ? utf8Mark.size() : 0);
    if (!writeFailed && !buffer.isEmpty()) {
        writeFailed = dest.write(buffer) != buffer.size();
    }
    if (writeFailed || !dest.flush() ||
        std::rename(QFile::encodeName(dest.fileName()).constData(),
                    QFile::encodeName(finalPath).constData()) != 0) {
        const QString why = writeFailed || dest.error() != QFileDevice::NoError
                                ? dest.errorString()
                                : QString::fromLocal8Bit(std::strerror(errno));
        throw Error(ErrPermissionDenied,
                    QStringLiteral("The destination file %1 could not be written: %2").arg(destPath, why));
    }
    dest.setAutoRemove(false);  // it is the destination now
    return lines;
}

}  // namespace zv::studentimport
