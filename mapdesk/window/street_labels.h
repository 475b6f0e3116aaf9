#pragma once
// Street names placed as on a printed street plan: a street's consecutive segments are joined into
// one line, clipped to the screen, and named once along its longest visible run (again only a
// screen's stretch further on), turned along the line and kept upright. Faster streets are named
// first; a name that would cover another name, or does not fit its run, is left out.

#include "geo/street_network.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace zv::mapdesk {

// One visible stretch of a street, in widget pixels.
struct StreetRun {
    uint32_t street = 0;  // into network.street_display
    int rank = 0;         // higher is named first
    QPolygonF line;
    std::vector<double> junctions;  // pixels along `line` where one segment meets the next
};

struct StreetLabel {
    QString text;
    QPointF centre;
    double angle = 0;  // degrees, clockwise on screen, in [-90, 90): never upside down
    QSizeF size;       // of the text with its margin

    // The label's corners on screen.
    QPolygonF outline() const;
};

// Whether two labels' rectangles overlap (turned rectangles, so crossing streets' names collide
// only where they really meet).
bool labelsOverlap(const StreetLabel& a, const StreetLabel& b);

// The visible runs of the given segments: each street's segments joined end to end through the
// nodes they share, mapped to pixels and clipped to `screen`.
std::vector<StreetRun> visibleStreetRuns(const geo::StreetNetwork& network,
                                         const std::vector<uint32_t>& segments,
                                         const std::function<QPointF(geo::Point)>& toPixels,
                                         const QRectF& screen,
                                         const std::function<int(uint32_t segment)>& rankOf);

struct LabelMetrics {
    std::function<double(const QString&)> textWidth;
    double textHeight = 12;
    double spacing = 500;  // pixels between two labels of one name
    // Symbols a name should rather not cover; it does when there is no other room on its street.
    std::vector<QRectF> obstacles;
};

// The labels of `runs`, none overlapping another.
std::vector<StreetLabel> placeStreetLabels(std::vector<StreetRun> runs, const geo::StreetNetwork& network,
                                           const LabelMetrics& metrics);

}  // namespace zv::mapdesk
