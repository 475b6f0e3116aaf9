#pragma once
// Fonts in twips: a font of p points is given a pixel size of 20·p, so that text is measured in
// the same unit as the layout and drawn at any resolution by scaling the painter.

#include <QFont>
#include <QString>

#include "reportengine/layout.h"

namespace zv::report {

QFont fontFor(const FontSpec& spec);
// The height that `text` needs at `width`, wrapped at word boundaries when `wrap` is set.
double textHeight(const FontSpec& spec, double width, const QString& text, bool wrap);
int alignmentFlags(Align align, bool wrap);

}  // namespace zv::report
