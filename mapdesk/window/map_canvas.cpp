/*
 * Draws the street map with its boundaries, point layers and open run, and turns mouse and wheel
 * input into panning, zooming and picked places. Places in map units are scaled to feet by feetOf,
 * then to widget pixels by viewTransform, which depends on the centre and the pixels per foot.
 * refreshStreets derives the scale, the main street flags and the search grid from the loaded
 * streets, and has to run when those streets change, since painting uses the grid's segment
 * numbers to index the current network. Layer styles are cached in the same way and reloaded when
 * the layers change.
 */
#include "mapdesk/window/map_canvas.h"

#include "mapdesk/window/symbol_painter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace zv::mapdesk {

namespace {

const QColor LandColour(0xf2, 0xef, 0xe9);
const QColor StreetCasing(0xc8, 0xc0, 0xb4);
const QColor MainStreetFill(0xfc, 0xd6, 0xa4);
const QColor RunColour(0x1a, 0x5f, 0xd6);

// The hue comes from the code's hash, so a code has the same colour in whichever boundary file it
// appears. Saturation and brightness are fixed, which keeps the areas equally strong. Two codes
// can still land on the same hue.
QColor boundaryColour(const QString& code) {
    const uint hue = qHash(code) % 360;
    return QColor::fromHsv(static_cast<int>(hue), 110, 210);
}

}  // namespace

// The first point sets all four limits. Starting from zeros instead would stretch the box to the
// origin, far from the real places.
void MapCanvas::Extent::add(QPointF p) {
    if (empty) {
        minX = maxX = p.x();
        minY = maxY = p.y();
        empty = false;
        return;
    }
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
}

MapCanvas::MapCanvas(MapState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setObjectName(QStringLiteral("mapCanvas"));
    // Move events must arrive with no button held, because pointerMoved is sent for plain hovering
    // too.
    setMouseTracking(true);
    setMinimumSize(400, 300);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole widget
    // itself before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_repaintTimer.setSingleShot(true);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
        // Ending the hold here lets the next request start a fresh one; otherwise its age would go
        // on counting from the first batch.
        m_repaintHeld.invalidate();
        update();
    });
}

// Also called at the end of a drag with the unchanged tool, to put back the cursor that the closed
// hand replaced.
void MapCanvas::setTool(Tool tool) {
    m_tool = tool;
    setCursor(tool == Tool::Pick ? Qt::CrossCursor : Qt::OpenHandCursor);
}

// A null run takes the run off the map and leaves the view alone. A new run is zoomed to the stops
// that have a place; if none has one, the view stays where it was.
void MapCanvas::setRun(std::shared_ptr<OpenRun> run) {
    m_run = std::move(run);
    if (m_run) {
        Extent extent;
        for (const RunStop& stop : m_run->stops) {
            if (stop.place) {
                extent.add(feetOf(*stop.place));
            }
        }
        if (!extent.empty) {
            zoomToExtent(extent);
        }
    }
    update();
}

void MapCanvas::setMarker(std::optional<geo::Point> place) {
    m_marker = place;
    update();
}

// The two axes have separate scales, so lengths and shapes are right only after this step.
// Distances and zoom are therefore worked out in feet, not in map units.
QPointF MapCanvas::feetOf(geo::Point place) const {
    return {place.x * m_scale.x, place.y * m_scale.y};
}

QTransform MapCanvas::viewTransform() const {
    // Feet to pixels, north up.
    QTransform t;
    // Qt applies these to a point in reverse order: first the centre is moved to the origin, then
    // feet become pixels, then the origin goes to the middle of the widget. The scale in y is
    // negative because widget y grows downward. With an 800 by 600 widget, centre (1000, 2000) and
    // 0.5 pixels per foot, the point (1100, 2100) becomes (50, -50) and lands at (450, 250).
    t.translate(width() / 2.0, height() / 2.0);
    t.scale(m_pixelsPerFoot, -m_pixelsPerFoot);
    t.translate(-m_centre.x(), -m_centre.y());
    return t;
}

// The reverse of widgetPointOf: pixels back to feet, then each axis divided by its own scale to
// reach map units.
geo::Point MapCanvas::placeAt(QPointF widgetPoint) const {
    const QPointF feet = viewTransform().inverted().map(widgetPoint);
    return {feet.x() / m_scale.x, feet.y() / m_scale.y};
}

QPointF MapCanvas::widgetPointOf(geo::Point place) const {
    return viewTransform().map(feetOf(place));
}

void MapCanvas::refreshStreets() {
    m_mainStreet.clear();
    m_streetExtent = {};
    std::vector<QRectF> boxes;
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    // Set before the loop, because feetOf uses it for the boxes below. Boxes made with the scale
    // of the previous streets would not match the view.
    m_scale = streets ? streets->network.scale : geo::FeetScale{};
    if (streets) {
        const geo::StreetNetwork& n = streets->network;
        const std::size_t count = geo::segmentCount(n);
        boxes.reserve(count);
        m_mainStreet.reserve(count);
        for (std::size_t s = 0; s < count; ++s) {
            // A segment with no travel time counts as a side street, which also avoids dividing by
            // zero. One of 500 feet driven in 10 seconds gives 50 feet per second and is a main
            // street.
            m_mainStreet.push_back(n.segment_seconds[s] > 0 &&
                                   n.segment_feet[s] / n.segment_seconds[s] >= 50.0);  // 34 mph
            Extent box;
            // The points of segment s run up to the first point of segment s + 1, so the table of
            // first points holds one entry more than there are segments.
            for (uint32_t p = n.segment_first_point[s]; p < n.segment_first_point[s + 1]; ++p) {
                const QPointF at = feetOf(n.points[p]);
                box.add(at);
                m_streetExtent.add(at);
            }
            // A straight street has a box of no height, which intersects nothing: pad it.
            boxes.push_back(
                QRectF(QPointF(box.minX, box.minY), QPointF(box.maxX, box.maxY)).adjusted(-1, -1, 1, 1));
        }
    }
    // Boxes were added in segment order, one per segment, so the numbers a query returns can index
    // m_mainStreet and the network directly.
    m_grid = SegmentGrid(boxes);
    m_styles.clear();
    refreshLayers();
}

// Reads the legend files up front, so that painting needs no disk access for a known layer. A
// changed legend file shows after the next reload. Keys are lower case, and layerStyle must look
// them up in the same form.
void MapCanvas::loadLayerStyles() {
    m_styles.clear();
    for (const PointLayer& layer : m_state.layers.all()) {
        m_styles.insert(layer.name.toLower(), loadLegendStyle(layer.legendFile, layer.name));
    }
}

void MapCanvas::refreshLayers() {
    loadLayerStyles();
    update();
}

void MapCanvas::layersChangedByRequest(const QString& zoomLayer) {
    loadLayerStyles();
    if (!zoomLayer.isEmpty()) {
        // fitExtent rather than zoomToExtent, which would ask for a repaint at once and defeat the
        // delay below. An unknown layer gives an empty extent and leaves the view as it is.
        fitExtent(layerExtent(zoomLayer));
    }
    repaintSoon();
}

void MapCanvas::repaintSoon() {
    // A batch sends hundreds of layers a minute; drawing each would cost more than answering it.
    // The window stays live meanwhile: anything the person does draws the map at once.
    constexpr int QuietMs = 300;
    constexpr qint64 LongestHeldMs = 2000;
    if (!m_repaintHeld.isValid()) {
        m_repaintHeld.start();
    }
    // Each call pushes the repaint back by 300 ms until 2 seconds have passed since the first one;
    // after that the running timer is left to expire. With a request every 100 ms, the map is thus
    // drawn about 2.3 seconds after the first, instead of being put off for as long as the batch
    // lasts.
    if (!m_repaintTimer.isActive() || m_repaintHeld.elapsed() < LongestHeldMs) {
        m_repaintTimer.start(QuietMs);
    }
}

void MapCanvas::zoomToExtent(const Extent& extent) {
    if (extent.empty) {
        return;
    }
    fitExtent(extent);
    update();
}

void MapCanvas::fitExtent(const Extent& extent) {
    if (extent.empty) {
        return;
    }
    // Until the person moves the map, a new size fits the same extent again.
    m_fitted = extent;
    m_centre = {(extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2};
    // At least 500 feet are shown each way, so a single point doesn't divide by zero or zoom in
    // without limit. The factor 0.9 leaves a margin around the extent. One point in an 800 by 600
    // widget gives 0.9 * min(1.6, 1.2) = 1.08 pixels per foot.
    const double wide = std::max(extent.maxX - extent.minX, 500.0);
    const double high = std::max(extent.maxY - extent.minY, 500.0);
    m_pixelsPerFoot = 0.9 * std::min(width() / wide, height() / high);
}

// Skips entries without a place. The extent stays empty for an unknown layer or one with no placed
// entries, and the zoom methods treat that as nothing to do.
MapCanvas::Extent MapCanvas::layerExtent(const QString& name) const {
    Extent extent;
    if (const PointLayer* layer = m_state.layers.find(name)) {
        for (const auto& place : layer->places) {
            if (place) {
                extent.add(feetOf(*place));
            }
        }
    }
    return extent;
}

void MapCanvas::zoomToLayer(const QString& name) {
    zoomToExtent(layerExtent(name));
}

void MapCanvas::zoomToEverything() {
    Extent extent = m_streetExtent;
    // Layers count only when there are no streets, so that with a street file a badly placed point
    // far away can't shrink the town to a dot.
    if (extent.empty) {
        for (const PointLayer& layer : m_state.layers.all()) {
            for (const auto& place : layer.places) {
                if (place) {
                    extent.add(feetOf(*place));
                }
            }
        }
    }
    zoomToExtent(extent);
}

void MapCanvas::zoomBy(double factor) {
    // The view is now the person's own choice, so a later resize must not fit the old extent
    // again.
    m_fitted.reset();
    // The limits keep the scale above zero, which matters because placeAt inverts the transform
    // and dragging divides by the scale.
    m_pixelsPerFoot = std::clamp(m_pixelsPerFoot * factor, 1e-5, 20.0);
    update();
}

void MapCanvas::centreOn(geo::Point place, double feetAcross) {
    m_fitted.reset();
    m_centre = feetOf(place);
    // The distance spans the shorter side of the widget, so it fits both ways: 1200 feet in an 800
    // by 600 widget gives 0.5 pixels per foot. It must be greater than zero.
    m_pixelsPerFoot = std::min(width(), height()) / feetAcross;
    update();
}

void MapCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // m_fitted is set as long as the view came from fitting an extent; zooming, dragging or
    // centreOn clears it, and then a resize keeps the scale and the centre.
    if (m_fitted) {
        zoomToExtent(*m_fitted);
    }
    update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), LandColour);
    const std::vector<uint32_t> visible = visibleSegments();
    // From the ground up: areas, streets, the run's line, names, the point layers, and the run's
    // numbered stops over everything.
    const std::vector<AreaCode> codes = areaCodes();
    drawBoundaries(painter);
    drawStreets(painter, visible);
    drawClosedStreets(painter);
    drawRunLine(painter);
    drawStreetNames(painter, visible);
    drawAreaCodes(painter, codes);
    drawLayers(painter);
    drawRunStops(painter);
    if (m_marker) {
        const QPointF at = widgetPointOf(*m_marker);
        painter.setPen(QPen(QColor(0xc0, 0x10, 0x10), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 9, 9);
        painter.drawLine(at + QPointF(-14, 0), at + QPointF(14, 0));
        painter.drawLine(at + QPointF(0, -14), at + QPointF(0, 14));
    }
    drawScaleBar(painter);
}

std::vector<uint32_t> MapCanvas::visibleSegments() const {
    // A margin of a street's width, so that a street along the edge is drawn whole.
    const QRectF feet = viewTransform().inverted().mapRect(QRectF(rect()).adjusted(-20, -20, 20, 20));
    return m_grid.query(feet);
}

void MapCanvas::drawStreets(QPainter& painter, const std::vector<uint32_t>& visible) {
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    if (!streets || visible.empty()) {
        return;
    }
    const geo::StreetNetwork& n = streets->network;
    const QTransform t = viewTransform();
    // As lines in pixels, leaving out points that would fall within half a pixel of the last one
    // drawn: one line apiece draws much faster than one path of them all.
    std::vector<QLineF> local, main;
    local.reserve(visible.size() * 2);
    for (const uint32_t s : visible) {
        std::vector<QLineF>& lines = m_mainStreet[s] ? main : local;
        const uint32_t first = n.segment_first_point[s], last = n.segment_first_point[s + 1];
        QPointF previous = t.map(feetOf(n.points[first]));
        for (uint32_t p = first + 1; p < last; ++p) {
            const QPointF at = t.map(feetOf(n.points[p]));
            // The last point is kept however close it is, so that a segment reaches its end and
            // meets the next one. Distances are measured from the last point kept, so many tiny
            // steps add up until one is drawn.
            if (p + 1 == last || std::abs(at.x() - previous.x()) + std::abs(at.y() - previous.y()) >= 0.5) {
                lines.emplace_back(previous, at);
                previous = at;
            }
        }
    }
    // Streets widen as one zooms in, like a printed street plan: about 30 feet wide, never thinner
    // than a hairline.
    const double width = std::clamp(32.0 * m_pixelsPerFoot, 1.0, 14.0);
    auto stroke = [&](const std::vector<QLineF>& lines, const QColor& colour, double pixels) {
        // A hairline needs no round ends, and drawing them is most of the work far out.
        const bool hairline = pixels <= 2;
        QPen pen(colour, pixels, Qt::SolidLine, hairline ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(hairline);
        painter.setPen(pen);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    };
    if (width < 3.5) {
        // Zoomed out, a street is a line: grey, so the pattern of the town reads.
        stroke(local, QColor(0x9c, 0x94, 0x88), 1.0);
        stroke(main, QColor(0xc0, 0x80, 0x30), 1.6);
        return;
    }
    // Both casings go down before either fill, so the fills run into each other at a crossing
    // instead of being cut by the edge of another street. The extra 1.5 pixels leave a rim of 0.75
    // on each side. Main streets come second in each pair and lie on top.
    stroke(local, StreetCasing, width + 1.5);
    stroke(main, QColor(0xd0, 0xa0, 0x60), width * 1.4 + 1.5);
    stroke(local, Qt::white, width);
    stroke(main, MainStreetFill, width * 1.4);
}

// Uses the same segments and 8 point font as painting, so it gives the labels that are drawn on
// the map.
std::vector<StreetLabel> MapCanvas::streetLabels() const {
    QFont font = this->font();
    font.setPointSizeF(8.0);
    return streetLabels(visibleSegments(), font);
}

std::vector<StreetLabel> MapCanvas::streetLabels(const std::vector<uint32_t>& visible,
                                                 const QFont& font) const {
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    // Side streets are named once a block is long enough to carry a name, main streets sooner.
    constexpr double SideStreetZoom = 0.1, MainStreetZoom = 0.035;
    if (!streets || m_pixelsPerFoot < MainStreetZoom) {
        return {};
    }
    // Between the two limits, at 0.05 pixels per foot for example, main streets alone are named.
    const bool sideStreets = m_pixelsPerFoot >= SideStreetZoom;
    std::vector<uint32_t> named;
    named.reserve(visible.size());
    for (const uint32_t s : visible) {
        if (sideStreets || m_mainStreet[s]) {
            named.push_back(s);
        }
    }
    const QTransform t = viewTransform();
    const QFontMetricsF metrics(font);
    const std::vector<StreetRun> runs = visibleStreetRuns(
        streets->network, named, [&](geo::Point p) { return t.map(feetOf(p)); }, QRectF(rect()),
        [&](uint32_t s) { return m_mainStreet[s] ? 1 : 0; });
    LabelMetrics sizes;
    sizes.textWidth = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    sizes.textHeight = metrics.height();
    // The spacing grows with the window but never drops below 400 pixels: a widget 1000 pixels
    // wide gives 600.
    sizes.spacing = std::max(400.0, 0.6 * std::max(width(), height()));
    // Symbols and area codes are handed over as boxes for the labels to take into account,
    // although both are painted after the names.
    sizes.obstacles = symbolsInView(20000);
    for (const AreaCode& code : areaCodes()) {
        sizes.obstacles.push_back(code.box);
    }
    return placeStreetLabels(runs, streets->network, sizes);
}

void MapCanvas::drawStreetNames(QPainter& painter, const std::vector<uint32_t>& visible) {
    QFont font = this->font();
    font.setPointSizeF(8.0);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QPen halo(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const StreetLabel& label : streetLabels(visible, font)) {
        painter.save();
        painter.translate(label.centre);
        painter.rotate(label.angle);
        const double textWidth = metrics.horizontalAdvance(label.text);
        QPainterPath text;
        // Text is placed by its baseline, so it's shifted to centre on the origin, where the
        // label's rotation turns it. With an ascent of 10 and a descent of 3 the baseline sits 3.5
        // below the centre, and the text reaches 6.5 above and below it.
        text.addText(-textWidth / 2, (metrics.ascent() - metrics.descent()) / 2, font, label.text);
        painter.strokePath(text, halo);
        painter.fillPath(text, QColor(0x3a, 0x3a, 0x3a));
        painter.restore();
    }
}

namespace {

// Puts all parts of a record in one path. With the odd-even rule a ring inside another becomes a
// hole, whichever way its points run, so the parts must not be drawn separately.
QPainterPath areaPath(const geo::ShapeTable& shapes, std::size_t record,
                      const std::function<QPointF(geo::Point)>& toPixels) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (uint32_t part = shapes.record_first_part[record]; part < shapes.record_first_part[record + 1];
         ++part) {
        QPolygonF ring;
        for (uint32_t p = shapes.part_first_point[part]; p < shapes.part_first_point[part + 1]; ++p) {
            ring << toPixels(shapes.points[p]);
        }
        path.addPolygon(ring);
        path.closeSubpath();
    }
    return path;
}

// Looks in the boundary's name and in its file name, since either may carry the word.
bool isWalkZone(const BoundaryOverlay& boundary) {
    return boundary.name.contains(u"walk", Qt::CaseInsensitive) ||
           QFileInfo(boundary.path).baseName().contains(u"walk", Qt::CaseInsensitive);
}

// Shared by areaCodes, which measures the text, and drawAreaCodes, which paints it. Both need the
// same font or the codes would not fit their boxes.
QFont areaCodeFont(QFont font) {
    font.setBold(true);
    font.setPointSizeF(10);
    return font;
}

}  // namespace

void MapCanvas::drawBoundaries(QPainter& painter) {
    // Translucent areas with their edges, under the streets: attendance areas dashed, walk zones
    // dotted and lighter, so that one reads through the other.
    const QTransform t = viewTransform();
    const QRectF screen(rect());
    for (const BoundaryOverlay& boundary : m_state.boundaries) {
        const bool walk = isWalkZone(boundary);
        const std::size_t records = geo::shapeRecordCount(boundary.shapes);
        for (std::size_t r = 0; r < records; ++r) {
            const QPainterPath path =
                areaPath(boundary.shapes, r, [&](geo::Point p) { return t.map(feetOf(p)); });
            if (!path.boundingRect().intersects(screen)) {
                continue;
            }
            QColor fill =
                boundaryColour(QString::fromUtf8(geo::shapeValue(boundary.shapes, r, boundary.codeField)));
            const QColor edge = fill.darker(160);
            // The edge colour is taken before this, so the outline stays solid while the area lets
            // what lies beneath show through.
            fill.setAlpha(walk ? 40 : 55);
            painter.setBrush(fill);
            painter.setPen(QPen(edge, walk ? 1.6 : 2, walk ? Qt::DotLine : Qt::DashLine));
            painter.drawPath(path);
        }
    }
}

std::vector<MapCanvas::AreaCode> MapCanvas::areaCodes() const {
    // Each area's code in the middle of its part on screen, moved down a line or two when another
    // code is there already, and left out when the part is too small for it or the same code is
    // shown close by.
    std::vector<AreaCode> codes;
    const QTransform t = viewTransform();
    const QRectF screen(rect());
    const QFontMetricsF metrics(areaCodeFont(font()));
    for (const BoundaryOverlay& boundary : m_state.boundaries) {
        const std::size_t records = geo::shapeRecordCount(boundary.shapes);
        for (std::size_t r = 0; r < records; ++r) {
            const QString code =
                QString::fromUtf8(geo::shapeValue(boundary.shapes, r, boundary.codeField)).trimmed();
            if (code.isEmpty()) {
                continue;
            }
            // Centring on the visible part rather than the whole area keeps a code on screen when
            // its area runs past the edge. An area wholly off screen leaves an empty box and fails
            // the size test below.
            const QRectF shown = areaPath(boundary.shapes, r, [&](geo::Point p) { return t.map(feetOf(p)); })
                                     .boundingRect()
                                     .intersected(screen);
            // Padding of 3 pixels left and right and 1 above and below; drawAreaCodes starts its
            // text at the same offsets. A code 30 pixels wide gets a box of 36 and needs a part at
            // least 44 pixels wide.
            const QSizeF size(metrics.horizontalAdvance(code) + 6, metrics.height() + 2);
            if (shown.width() < size.width() + 8 || shown.height() < size.height() * 4) {
                continue;
            }
            // A school's walk zone inside its area needs no second code beside the first.
            const bool named = std::any_of(codes.begin(), codes.end(), [&](const AreaCode& c) {
                // The distance is in pixels, so zooming in until the two centres are 300 apart
                // brings the second code back.
                return c.text == code && QLineF(c.box.center(), shown.center()).length() < 300;
            });
            // Tries the centre, then 1.2, 2.4 and 3.6 box heights below it. If all four meet codes
            // placed earlier, this one is left out, so boundaries earlier in the list have first
            // claim to the room.
            for (int line = 0; line < 4 && !named; ++line) {
                const QRectF box(shown.center() - QPointF(size.width() / 2, size.height() / 2) +
                                     QPointF(0, line * size.height() * 1.2),
                                 size);
                const bool taken = std::any_of(codes.begin(), codes.end(),
                                               [&](const AreaCode& c) { return c.box.intersects(box); });
                if (!taken) {
                    codes.push_back({code, box, boundaryColour(code).darker(160)});
                    break;
                }
            }
        }
    }
    return codes;
}

void MapCanvas::drawAreaCodes(QPainter& painter, const std::vector<AreaCode>& codes) {
    const QFont font = areaCodeFont(this->font());
    const QFontMetricsF metrics(font);
    for (const AreaCode& code : codes) {
        QPainterPath text;
        text.addText(code.box.left() + 3, code.box.top() + 1 + metrics.ascent(), font, code.text);
        painter.strokePath(text,
                           QPen(QColor(255, 255, 255, 210), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(text, code.colour);
    }
}

void MapCanvas::drawClosedStreets(QPainter& painter) {
    const QTransform t = viewTransform();
    QPen pen(QColor(0xd0, 0x10, 0x10), std::clamp(20.0 * m_pixelsPerFoot, 2.5, 8.0), Qt::DashLine,
             Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    const geo::ClosedStreets& closed = m_state.closed.forTraces;
    if (streets) {
        const geo::StreetNetwork& n = streets->network;
        // The closed flags and the network are separate lists, so the loop stops at the end of the
        // shorter one. The + 1 keeps the lookup of the segment's end inside the table.
        for (std::size_t s = 0; s < closed.size() && s + 1 < n.segment_first_point.size(); ++s) {
            if (!closed[s]) {
                continue;
            }
            QPolygonF line;
            for (uint32_t p = n.segment_first_point[s]; p < n.segment_first_point[s + 1]; ++p) {
                line << t.map(feetOf(n.points[p]));
            }
            painter.drawPolyline(line);
        }
    }
}

// Gives the visible rectangle in map units, so that places can be tested as they are stored,
// without transforming each one. mapRect returns an upright rectangle, so top() is the smallest y,
// which is the south edge here.
MapCanvas::MapArea MapCanvas::visibleMapArea(double marginPixels) const {
    const QRectF feet = viewTransform().inverted().mapRect(
        QRectF(rect()).adjusted(-marginPixels, -marginPixels, marginPixels, marginPixels));
    // An axis with a scale of zero is divided by 1 instead.
    const double sx = m_scale.x != 0 ? m_scale.x : 1, sy = m_scale.y != 0 ? m_scale.y : 1;
    return {feet.left() / sx, feet.top() / sy, feet.right() / sx, feet.bottom() / sy};
}

std::vector<QRectF> MapCanvas::symbolsInView(std::size_t most) const {
    // The run's numbered stops, then the point layers' symbols; none when there are too many to
    // leave room between them anyway.
    std::vector<QRectF> symbols;
    const QRectF screen(rect());
    if (m_run) {
        for (const RunStop& stop : m_run->stops) {
            if (stop.place) {
                const QPointF at = widgetPointOf(*stop.place);
                // 20 pixels square, to match the circles of radius 10 that drawRunStops paints.
                symbols.emplace_back(at - QPointF(10, 10), QSizeF(20, 20));
            }
        }
    }
    for (const PointLayer& layer : m_state.layers.all()) {
        if (!layer.visible) {
            continue;
        }
        const double half =
            symbolSizeAtZoom(layerStyle(layer.name), m_pixelsPerFoot, layer.places.size()) / 2 + 1;
        const MapArea area = visibleMapArea(0);
        const QTransform t = viewTransform();
        for (const auto& place : layer.places) {
            if (!place || !area.contains(*place)) {
                continue;
            }
            const QPointF at = t.map(feetOf(*place));
            if (screen.contains(at)) {
                symbols.emplace_back(at - QPointF(half, half), QSizeF(2 * half, 2 * half));
                // Going over the limit drops the whole list, the run's stops included, not just
                // the surplus. The count covers both kinds.
                if (symbols.size() > most) {
                    return {};
                }
            }
        }
    }
    return symbols;
}

// Falls back to reading the legend file when the cache lacks the name, which costs a file read per
// call. A name that belongs to no layer gets the defaults that its words suggest.
LegendStyle MapCanvas::layerStyle(const QString& name) const {
    const auto style = m_styles.constFind(name.toLower());
    if (style != m_styles.constEnd()) {
        return *style;
    }
    const PointLayer* layer = m_state.layers.find(name);
    return layer != nullptr ? loadLegendStyle(layer->legendFile, layer->name) : defaultLegendStyle({}, name);
}

void MapCanvas::drawLayers(QPainter& painter) {
    const std::vector<PointLayer>& layers = m_state.layers.all();
    const QRectF screen = QRectF(rect()).adjusted(-20, -20, 20, 20);
    // The same 20 pixel margin as the screen test, so a symbol whose centre is just outside still
    // shows the part that reaches in.
    const MapArea area = visibleMapArea(20);
    const qreal ratio = devicePixelRatioF();
    const QTransform t = viewTransform();
    // The first layer is on top, so draw from the last. Each symbol is drawn once into a small
    // image that is then stamped at every place: a hundred thousand students stay quick.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!it->visible) {
            continue;
        }
        const LegendStyle legend = layerStyle(it->name);
        const double size = symbolSizeAtZoom(legend, m_pixelsPerFoot, it->places.size());
        // Room for shapes that reach past their nominal size, plus 2 pixels a side for smooth
        // edges: size 10 gives 18. The image is larger by the screen's pixel ratio, 36 at a ratio
        // of 2, yet is still drawn on in units of 18, so symbols stay sharp.
        const int side = static_cast<int>(std::ceil(size * 1.4)) + 4;
        QImage stamp(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        stamp.setDevicePixelRatio(ratio);
        stamp.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is stamped; an image should not
            // be drawn while another painter is still active on it.
            QPainter stampPainter(&stamp);
            stampPainter.setRenderHint(QPainter::Antialiasing);
            drawSymbol(stampPainter, QPointF(side / 2.0, side / 2.0), legend, size);
        }
        for (const auto& place : it->places) {
            if (!place) {
                continue;
            }
            // The cheap test in map units comes first, so places far outside the view are never
            // transformed.
            if (!area.contains(*place)) {
                continue;
            }
            const QPointF at = t.map(feetOf(*place));
            if (screen.contains(at)) {
                painter.drawImage(at - QPointF(side / 2.0, side / 2.0), stamp);
            }
        }
    }
}

void MapCanvas::drawRunLine(QPainter& painter) {
    if (!m_run) {
        return;
    }
    // The legs as driven, piece by piece along their segments; straight lines where untraced.
    QPolygonF line;
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    if (streets && m_run->trace.found) {
        const geo::StreetNetwork& n = streets->network;
        for (const geo::RouteLeg& leg : m_run->trace.legs) {
            for (const geo::RoutePiece& piece : leg.pieces) {
                const double from = piece.from_fraction;
                const double to = piece.to_fraction;
                constexpr int Steps = 12;
                for (int i = 0; i <= Steps; ++i) {
                    // Thirteen points per piece, both ends included, follow the bends of the
                    // street. A piece driven against its segment has from above to, and the
                    // fraction then simply runs down: from 1 to 0 it goes 1, 0.92, 0.83 and so on,
                    // which keeps the line in driving order.
                    const double f = from + (to - from) * i / Steps;
                    line << widgetPointOf(geo::pointAlongSegment(n, piece.segment, f, geo::Side::Right, 0));
                }
            }
        }
    } else {
        for (const RunStop& stop : m_run->stops) {
            if (stop.place) {
                line << widgetPointOf(*stop.place);
            }
        }
    }
    QPen pen(QColor(RunColour.red(), RunColour.green(), RunColour.blue(), 150), 7, Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    // Each stop to its place on the street, where the bus serves it.
    painter.setPen(QPen(RunColour, 1.2, Qt::DotLine));
    // The two lists are matched by position, and the loop ends with the shorter one, as a trace
    // need not cover all the stops. A stop lacking either place gets no dotted line.
    for (std::size_t i = 0; i < m_run->stops.size() && i < m_run->trace.stops.size(); ++i) {
        if (m_run->stops[i].place && m_run->trace.stops[i]) {
            painter.drawLine(widgetPointOf(*m_run->stops[i].place),
                             widgetPointOf(m_run->trace.stops[i]->on_street));
        }
    }
}

void MapCanvas::drawRunStops(QPainter& painter) {
    if (!m_run) {
        return;
    }
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(8);
    painter.setFont(font);
    int number = 0;
    for (const RunStop& stop : m_run->stops) {
        if (!stop.place) {
            continue;
        }
        const QPointF at = widgetPointOf(*stop.place);
        const bool directional = stop.directional();
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(directional ? QColor(0x80, 0x80, 0x80) : RunColour);
        painter.drawEllipse(at, 10, 10);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(at.x() - 10, at.y() - 10, 20, 20), Qt::AlignCenter,
                         directional ? QStringLiteral("D") : QString::number(number));
        // Numbers start at 0 and a directional stop doesn't use one up: a placed stop, a
        // directional one and another placed stop show 0, D and 1.
        if (!directional) {
            ++number;
        }
    }
}

void MapCanvas::drawScaleBar(QPainter& painter) {
    // A bar of a round length in feet or miles, bottom left.
    const double targetFeet = 120 / m_pixelsPerFoot;
    const double steps[] = {50,         100,  200,      500,      1000,      2000,     5280 / 4.0,
                            5280 / 2.0, 5280, 2 * 5280, 5 * 5280, 10 * 5280, 20 * 5280};
    double feet = steps[0];
    for (const double step : steps) {
        if (step <= targetFeet) {
            feet = step;
        }
    }
    const double pixels = feet * m_pixelsPerFoot;
    const QPointF origin(16, height() - 18);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    painter.drawLine(origin, origin + QPointF(pixels, 0));
    painter.drawLine(origin, origin + QPointF(0, -6));
    painter.drawLine(origin + QPointF(pixels, 0), origin + QPointF(pixels, -6));
    const QString label =
        feet >= 5280 / 4.0 ? QStringLiteral("%1 mi").arg(feet / 5280) : QStringLiteral("%1 ft").arg(feet);
    painter.drawText(origin + QPointF(4, -6), label);
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
    const QPointF at = event->position();
    const QPointF before = viewTransform().inverted().map(at);
    // One usual wheel notch is 120 units, which zooms by about 1.2; turning back divides by the
    // same factor, so the scale returns to where it was, short of the limits.
    zoomBy(std::pow(1.0015, event->angleDelta().y()));
    const QPointF after = viewTransform().inverted().map(at);
    // zoomBy keeps the centre fixed, so the place under the pointer slips away; moving the centre
    // by that slip brings it back under the pointer. At a zoom limit the scale doesn't change, the
    // two points agree and nothing moves.
    m_centre += before - after;
    update();
    event->accept();
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragMoved = false;
        m_dragStart = event->position().toPoint();
        // The centre is kept from the moment of the press, because each move is worked out from
        // there and not from the previous move. Rounding errors therefore don't build up during a
        // long drag.
        m_dragCentre = m_centre;
        if (m_tool == Tool::Pan) {
            setCursor(Qt::ClosedHandCursor);
        }
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved(placeAt(event->position()));
    if (!m_dragging) {
        return;
    }
    const QPoint delta = event->position().toPoint() - m_dragStart;
    // A hand rarely holds still during a click, so up to 3 pixels still count as one. Once passed,
    // the flag stays set until the next press, even if the pointer comes back to the start.
    if (delta.manhattanLength() > 3) {
        m_dragMoved = true;
    }
    if (m_dragMoved) {
        m_fitted.reset();
        // The map follows the pointer, so the centre goes the opposite way; y is turned once more
        // because feet grow northward. Dragging 50 pixels down at 0.5 pixels per foot moves the
        // centre 100 feet north.
        m_centre = m_dragCentre - QPointF(delta.x() / m_pixelsPerFoot, -delta.y() / m_pixelsPerFoot);
        update();
    }
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        return;
    }
    m_dragging = false;
    setTool(m_tool);
    // The map can be dragged with the pick tool too, so a place is picked only when the press
    // didn't turn into a drag.
    if (!m_dragMoved && m_tool == Tool::Pick) {
        Q_EMIT placePicked(placeAt(event->position()));
    }
}

}  // namespace zv::mapdesk
