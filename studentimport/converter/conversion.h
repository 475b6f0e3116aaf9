#pragma once
// "Configure and Import": the district's export, fixed-width or delimited, rewritten line by line
// into the standard layout, from the settings record as last opened or saved.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "studentimport/converter/convert_settings.h"
#include "studentimport/converter/text_lines.h"

namespace zv::studentimport {

// What check_layout leaves for the conversion.
struct CheckedLayout {
    bool fixedWidth = false;
    // Per layout row: the 1-based byte of a fixed-width source line where its slice begins.
    std::array<int, LayoutRowCount> sourceOffset{};
    QByteArray delimiter;  // delimited sources
};

// The settings refused, with the message to show ("Invalid Start/Stop on field 3"), or accepted.
struct LayoutCheck {
    std::optional<QString> refusal;
    CheckedLayout layout;
};
LayoutCheck checkLayout(const ConvertSettings& settings);

// A date row's slice as the fixed-width conversion repairs it: unchanged when empty or already a
// date, "03/15/1998" from "031598" or "03151998", empty when no date can be made of it.
QByteArray fixDate(const QByteArray& slice);

// The fields of a delimited line, split at every occurrence of `delimiter`; fields after the 50th
// are left out.
void splitFields(QByteArrayView line, const QByteArray& delimiter, std::vector<QByteArrayView>& fields);

// One line of the standard layout (871 bytes) from one source line.
QByteArray convertLine(QByteArrayView sourceLine, const ConvertSettings& settings,
                       const CheckedLayout& layout);

// Converts the source file into the destination file, written under a temporary name and renamed
// when complete. Refuses a destination that is the source. Returns the number of lines written.
// Throws zv::Error with a description to show, also when `progress` is cancelled; the destination
// is then as it was.
qint64 convertFile(const ConvertSettings& settings, const CheckedLayout& layout,
                   WorkProgress* progress = nullptr);

}  // namespace zv::studentimport
