/*
 * Turns the converter's settings record into the exact bytes of its file and back. Writer and
 * Reader move through the bytes field by field, so settingsFileBytes and settingsFromFileBytes
 * must name the same fields in the same order and widths. Texts inside the record are blank-padded
 * Windows-1252 bytes; the path getters strip the padding and the setters restore it. Reading
 * checks the length before any field is taken, because Reader itself checks no bounds.
 */
#include "studentimport/converter/convert_settings.h"

#include <QtEndian>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/windows_1252.h"

namespace zv::studentimport {

namespace {

constexpr int ErrUnrecognizedFormat = 321;  // "Invalid file format"

// Strips blanks at the end only; a leading blank stays, and a text of nothing but blanks gives an
// empty string.
QString trimmedRight(const QByteArray& bytes) {
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) == ' ') {
        --end;
    }
    return sys::fromWindows1252(bytes.constData(), end);
}

class Writer {
public:
    void int16(std::int16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        m_bytes.append(b, 2);
    }
    void int32(std::int32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
    }
    void bytes(const QByteArray& b) { m_bytes.append(b); }
    template <std::size_t N>
    void int16s(const std::array<std::int16_t, N>& values) {
        for (std::int16_t v : values) {
            int16(v);
        }
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Keeps a reference to the bytes, which must outlive it. The integer reads go straight to memory
// at m_at, so the caller has to make sure that enough bytes remain.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    std::int16_t int16() {
        const auto v = qFromLittleEndian<std::int16_t>(m_bytes.constData() + m_at);
        m_at += 2;
        return v;
    }
    std::int32_t int32() {
        const auto v = qFromLittleEndian<std::int32_t>(m_bytes.constData() + m_at);
        m_at += 4;
        return v;
    }
    QByteArray bytes(int n) {
        QByteArray b = m_bytes.mid(m_at, n);
        m_at += n;
        return b;
    }
    template <std::size_t N>
    void int16s(std::array<std::int16_t, N>& values) {
        for (std::int16_t& v : values) {
            v = int16();
        }
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

}  // namespace

QByteArray ConvertSettings::padded(const QByteArray& bytes, int length) {
    QByteArray result = bytes.left(length);
    if (result.size() < length) {
        result.append(QByteArray(length - result.size(), ' '));
    }
    return result;
}

QString ConvertSettings::sourcePath() const {
    return trimmedRight(sourceFile);
}
QString ConvertSettings::destPath() const {
    return trimmedRight(destFile);
}
// A path of more than 255 bytes in the Windows code page is cut to fit the record.
void ConvertSettings::setSourcePath(const QString& path) {
    sourceFile = padded(sys::toWindows1252(path), FileNameLength);
}
void ConvertSettings::setDestPath(const QString& path) {
    destFile = padded(sys::toWindows1252(path), FileNameLength);
}
void ConvertSettings::setDelimText(const QString& text) {
    delimText = padded(sys::toWindows1252(text), DelimTextLength);
}
QString ConvertSettings::delimTextAsTyped() const {
    return sys::fromWindows1252(delimText);
}

// Signature 4, names 510, two flags 4, delimiter 10, 51 source sizes 102, reserved 2 and trailer 2
// make 634 bytes; the three row arrays fill the other 210 of the 844.
QByteArray settingsFileBytes(const ConvertSettings& s) {
    Writer w;
    w.int32(SettingsSignature);
    w.bytes(ConvertSettings::padded(s.sourceFile, FileNameLength));
    w.bytes(ConvertSettings::padded(s.destFile, FileNameLength));
    w.int16(s.fixedWidth);
    w.int16(s.delimChoice);
    w.bytes(ConvertSettings::padded(s.delimText, DelimTextLength));
    w.int16s(s.sourceSize);
    w.int16(s.reserved);
    w.int16s(s.position);
    w.int16s(s.start);
    w.int16s(s.stop);
    w.int16(0);  // the trailer: an empty value
    return w.take();
}

std::optional<ConvertSettings> settingsFromFileBytes(const QByteArray& bytes) {
    if (bytes.size() != SettingsFileSize) {
        return std::nullopt;
    }
    Reader r(bytes);
    if (r.int32() != SettingsSignature) {
        return std::nullopt;
    }
    // Read into a spare record: the live one changes only when the whole file is sound.
    ConvertSettings s;
    s.sourceFile = r.bytes(FileNameLength);
    s.destFile = r.bytes(FileNameLength);
    s.fixedWidth = r.int16();
    s.delimChoice = r.int16();
    s.delimText = r.bytes(DelimTextLength);
    r.int16s(s.sourceSize);
    s.reserved = r.int16();
    r.int16s(s.position);
    r.int16s(s.start);
    r.int16s(s.stop);
    // The choice later becomes a combo box index, and a position p is used as index p - 1 into the
    // source fields, so values out of range are turned away here.
    if (s.delimChoice < 0 || s.delimChoice > 3) {
        return std::nullopt;
    }
    for (std::int16_t p : s.position) {
        if (p < 0 || p > SourceFieldCount) {
            return std::nullopt;
        }
    }
    return s;
}

ConvertSettings readSettingsFile(const QString& path) {
    const auto bytes = sys::readFile(path);
    if (!bytes) {
        throw Error(ErrFileNotFound, QStringLiteral("The settings file %1 cannot be read.").arg(path));
    }
    auto settings = settingsFromFileBytes(*bytes);
    if (!settings) {
        throw Error(ErrUnrecognizedFormat, UnrecognizedFileFormat);
    }
    return *settings;
}

void writeSettingsFile(const QString& path, const ConvertSettings& settings) {
    sys::writeFileAtomically(path, settingsFileBytes(settings));
}

}  // namespace zv::studentimport
