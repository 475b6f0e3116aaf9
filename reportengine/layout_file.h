#pragma once
// Layout files (.rpx): readable XML, described in reportengine/README.md. Reading checks the whole
// file and names the line of the first fault; writing replaces the file atomically.

#include <QByteArray>
#include <QString>

#include "reportengine/layout.h"

namespace zv::report {

// Throws zv::Error (ErrLayoutMalformed, or ErrFileNotFound) naming the file and the fault.
Layout readLayoutFile(const QString& path);
Layout parseLayout(const QByteArray& xml, const QString& fileNameForMessages = {});

// The layout with the controls of its includes placed in their sections (and the includes
// resolved), as a run needs it; `path` is the layout's own file, beside which included files lie.
// Throws zv::Error for a missing file or section, or a layout that includes itself.
Layout withIncludes(const Layout& layout, const QString& path);

QByteArray layoutToXml(const Layout& layout);
void writeLayoutFile(const QString& path, const Layout& layout);

// "720" (twips), "0.5in", "1.27cm", "12.7mm", "36pt": the length in twips; empty when unreadable.
std::optional<double> parseLength(const QString& text);

}  // namespace zv::report
