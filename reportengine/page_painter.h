#pragma once
// Draws a page on any painter: screen, printer, PDF or image. The painter's coordinates must be
// twips from the top left of the paper (scale the painter to the device first).

#include <QPainter>

#include "reportengine/document.h"

namespace zv::report {

void paintPage(QPainter& painter, const Page& page);
// Renders a page to an image of the given resolution, white behind.
QImage renderPage(const Document& document, int pageIndex, double dotsPerInch,
                  QImage::Format format = QImage::Format_RGB32, bool antialias = true);

}  // namespace zv::report
