#pragma once
// The converter's settings record and its ".con" file: a fixed 844-byte record that districts keep,
// read and written exactly (little-endian; texts one byte a character, blank-padded).

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "studentimport/converter/standard_layout.h"

namespace zv::studentimport {

inline constexpr int SourceFieldCount = 50;  // the fields a source line may have
inline constexpr std::int32_t SettingsSignature = 8675309;
inline constexpr int SettingsFileSize = 844;  // signature, record, trailer
inline constexpr int FileNameLength = 255;
inline constexpr int DelimTextLength = 10;

enum class Delimiter : std::int16_t { Comma = 0, Space = 1, Tab = 2, Other = 3 };

struct ConvertSettings {
    QByteArray sourceFile = QByteArray(FileNameLength, ' ');  // always FileNameLength bytes
    QByteArray destFile = QByteArray(FileNameLength, ' ');
    std::int16_t fixedWidth = 0;  // -1 fixed-width, 0 delimited
    std::int16_t delimChoice = 0;
    QByteArray delimText = padded(",", DelimTextLength);          // the Other box, whatever the choice
    std::array<std::int16_t, SourceFieldCount + 1> sourceSize{};  // fields 1 to 51 at [0] to [50]
    std::int16_t reserved = 0;
    // Per layout row, at [row - 1]: the source field that fills it (0 = blanks), and the characters
    // taken within that field.
    std::array<std::int16_t, LayoutRowCount> position{};
    std::array<std::int16_t, LayoutRowCount> start{};
    std::array<std::int16_t, LayoutRowCount> stop{};

    bool isFixedWidth() const { return fixedWidth != 0; }
    // The file names as typed: trailing blanks removed.
    QString sourcePath() const;
    QString destPath() const;
    void setSourcePath(const QString& path);
    void setDestPath(const QString& path);
    void setDelimText(const QString& text);
    QString delimTextAsTyped() const;  // with its trailing blanks, as the Other box shows it

    // A text cut or blank-filled to `length` bytes.
    static QByteArray padded(const QByteArray& bytes, int length);

    bool operator==(const ConvertSettings&) const = default;
};

// The 844 bytes of a settings file.
QByteArray settingsFileBytes(const ConvertSettings& settings);
// The record of a settings file; nothing when it is not one: another length or signature, a
// position outside 0 to 50 or a delimiter choice outside 0 to 3.
std::optional<ConvertSettings> settingsFromFileBytes(const QByteArray& bytes);

inline const QString UnrecognizedFileFormat = QStringLiteral("Unrecognized File Format");

// Reads a settings file: throws zv::Error (ErrFileNotFound, or UnrecognizedFileFormat as the
// description) and leaves nothing half read.
ConvertSettings readSettingsFile(const QString& path);
// Writes one under a temporary name and renames it. Throws zv::Error.
void writeSettingsFile(const QString& path, const ConvertSettings& settings);

}  // namespace zv::studentimport
