#pragma once
// Layout files (.rpx): readable XML, described in reportengine/README.md. Reading checks the whole
// file and names the line of the first fault; writing replaces the file atomically.

#include <QByteArray>
#include <QString>

#include "reportengine/layout.h"

namespace zv::report {

// Bounds that keep a garbled or hostile layout from taking the machine: lengths are finite and lie within
// the paper (a section within a few pages of it), fonts are of a printable size, a section holds a bounded
// number of controls, and includes and subreports nest only so deep.
constexpr double MaxPaperTwips = 50 * TwipsPerInch;
constexpr int MaxSectionPages = 3;
constexpr double MaxSectionTwips = MaxSectionPages * MaxPaperTwips;
constexpr double MaxFontPoints = 500;
constexpr std::size_t MaxSectionControls = 2000;
constexpr qsizetype MaxNesting = 8;

// Include and subreport files are named plainly: a file beside the layout, never a path.
bool isPlainLayoutName(const QString& name);

// Throws zv::Error (ErrLayoutMalformed, or ErrFileNotFound) naming the file and the fault, the attribute
// among it when a value lies outside the bounds above.
Layout readLayoutFile(const QString& path);
Layout parseLayout(const QByteArray& xml, const QString& fileNameForMessages = {});

// The layout with the controls of its includes placed in their sections (and the includes
// resolved), as a run needs it; `path` is the layout's own file, beside which included files lie.
// Throws zv::Error for a missing file or section, a name that is not plain, a layout that includes
// itself, includes nested deeper than MaxNesting, or a section that grows past MaxSectionControls.
Layout withIncludes(const Layout& layout, const QString& path);

QByteArray layoutToXml(const Layout& layout);
void writeLayoutFile(const QString& path, const Layout& layout);

// "720" (twips), "0.5in", "1.27cm", "12.7mm", "36pt": the length in twips; empty when unreadable.
std::optional<double> parseLength(const QString& text);

}  // namespace zv::report
