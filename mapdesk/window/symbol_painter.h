#pragma once
// The shapes of the point symbols, one drawing for the map and its legend alike.

#include "mapdesk/window/legend_style.h"

#include <QPainterPath>

#include <cstddef>

class QPainter;

namespace zv::mapdesk {

// The outline of `symbol` of `size` pixels across, centred on `at`.
QPainterPath symbolPath(Symbol symbol, QPointF at, double size);
// Draws the symbol in the style's colour with a darker edge.
void drawSymbol(QPainter& painter, QPointF at, const LegendStyle& style, double size);

// The size a point layer of `places` places is drawn at this zoom: larger close in, smaller far
// out, never below a readable dot.
double symbolSizeAtZoom(const LegendStyle& style, double pixelsPerFoot, std::size_t places);

}  // namespace zv::mapdesk
