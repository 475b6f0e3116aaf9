#pragma once
// The shapes of the point symbols, one drawing for the map and its legend alike.

#include "mapdesk/window/legend_style.h"

#include <QPainterPath>

class QPainter;

namespace zv::mapdesk {

// The outline of `symbol` of `size` pixels across, centred on `at`.
QPainterPath symbolPath(Symbol symbol, QPointF at, double size);
// Draws the symbol in the style's colour with a darker edge.
void drawSymbol(QPainter& painter, QPointF at, const LegendStyle& style, double size);

// The size a point layer is drawn at this zoom: a little larger close in, smaller far out, always
// readable.
double symbolSizeAtZoom(const LegendStyle& style, double pixelsPerFoot);

}  // namespace zv::mapdesk
