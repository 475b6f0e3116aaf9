#include "mapdesk/window/map_canvas.h"

#include <QFontMetricsF>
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

QColor boundaryColour(const QString& code) {
    const uint hue = qHash(code) % 360;
    return QColor::fromHsv(static_cast<int>(hue), 110, 210);
}

void drawSymbol(QPainter& painter, QPointF at, const LegendStyle& style) {
    const double r = style.size / 2.0;
    painter.setBrush(style.color);
    painter.setPen(QPen(style.color.darker(180), 1.2));
    switch (style.symbol) {
        case Symbol::Circle:
            painter.drawEllipse(at, r, r);
            break;
        case Symbol::Square:
            painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
            break;
        case Symbol::Triangle:
            painter.drawPolygon(QPolygonF({at + QPointF(0, -r * 1.2), at + QPointF(r * 1.1, r * 0.8),
                                           at + QPointF(-r * 1.1, r * 0.8)}));
            break;
        case Symbol::Diamond:
            painter.drawPolygon(QPolygonF({at + QPointF(0, -r * 1.3), at + QPointF(r, 0),
                                           at + QPointF(0, r * 1.3), at + QPointF(-r, 0)}));
            break;
        case Symbol::Star: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double radius = i % 2 == 0 ? r * 1.3 : r * 0.55;
                const double angle = -M_PI / 2 + i * M_PI / 5;
                star << at + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            }
            painter.drawPolygon(star);
            break;
        }
        case Symbol::Cross:
            painter.setPen(QPen(style.color, 2.5));
            painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
            break;
    }
}

}  // namespace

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
    setMouseTracking(true);
    setMinimumSize(400, 300);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapCanvas::setTool(Tool tool) {
    m_tool = tool;
    setCursor(tool == Tool::Pick ? Qt::CrossCursor : Qt::OpenHandCursor);
}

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

QPointF MapCanvas::feetOf(geo::Point place) const {
    return {place.x * m_scale.x, place.y * m_scale.y};
}

QTransform MapCanvas::viewTransform() const {
    // Feet to pixels, north up.
    QTransform t;
    t.translate(width() / 2.0, height() / 2.0);
    t.scale(m_pixelsPerFoot, -m_pixelsPerFoot);
    t.translate(-m_centre.x(), -m_centre.y());
    return t;
}

geo::Point MapCanvas::placeAt(QPointF widgetPoint) const {
    const QPointF feet = viewTransform().inverted().map(widgetPoint);
    return {feet.x() / m_scale.x, feet.y() / m_scale.y};
}

QPointF MapCanvas::widgetPointOf(geo::Point place) const {
    return viewTransform().map(feetOf(place));
}

void MapCanvas::refreshStreets() {
    m_localStreets = {};
    m_mainStreets = {};
    m_segmentBox.clear();
    m_streetExtent = {};
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    m_scale = streets ? streets->network.scale : geo::FeetScale{};
    if (streets) {
        const geo::StreetNetwork& n = streets->network;
        const std::size_t count = geo::segmentCount(n);
        m_segmentBox.reserve(count);
        for (std::size_t s = 0; s < count; ++s) {
            const uint32_t first = n.segment_first_point[s];
            const uint32_t last = n.segment_first_point[s + 1];
            const bool main =
                n.segment_seconds[s] > 0 && n.segment_feet[s] / n.segment_seconds[s] >= 50.0;  // 34 mph
            QPainterPath& path = main ? m_mainStreets : m_localStreets;
            Extent box;
            for (uint32_t p = first; p < last; ++p) {
                const QPointF at = feetOf(n.points[p]);
                if (p == first) {
                    path.moveTo(at);
                } else {
                    path.lineTo(at);
                }
                box.add(at);
                m_streetExtent.add(at);
            }
            // A straight street has a box of no height, which intersects nothing: pad it.
            m_segmentBox.push_back(
                QRectF(QPointF(box.minX, box.minY), QPointF(box.maxX, box.maxY)).adjusted(-1, -1, 1, 1));
        }
    }
    m_styles.clear();
    update();
}

void MapCanvas::refreshLayers() {
    m_styles.clear();
    for (const PointLayer& layer : m_state.layers.all()) {
        m_styles.insert(layer.name.toLower(), loadLegendStyle(layer.legendFile, layer.name));
    }
    update();
}

void MapCanvas::zoomToExtent(const Extent& extent) {
    if (extent.empty) {
        return;
    }
    // Until the person moves the map, a new size fits the same extent again.
    m_fitted = extent;
    m_centre = {(extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2};
    const double wide = std::max(extent.maxX - extent.minX, 500.0);
    const double high = std::max(extent.maxY - extent.minY, 500.0);
    m_pixelsPerFoot = 0.9 * std::min(width() / wide, height() / high);
    update();
}

void MapCanvas::zoomToLayer(const QString& name) {
    const PointLayer* layer = m_state.layers.find(name);
    if (layer == nullptr) {
        return;
    }
    Extent extent;
    for (const auto& place : layer->places) {
        if (place) {
            extent.add(feetOf(*place));
        }
    }
    zoomToExtent(extent);
}

void MapCanvas::zoomToEverything() {
    Extent extent = m_streetExtent;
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
    m_fitted.reset();
    m_pixelsPerFoot = std::clamp(m_pixelsPerFoot * factor, 1e-5, 20.0);
    update();
}

void MapCanvas::centreOn(geo::Point place, double feetAcross) {
    m_fitted.reset();
    m_centre = feetOf(place);
    m_pixelsPerFoot = std::min(width(), height()) / feetAcross;
    update();
}

void MapCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_fitted) {
        zoomToExtent(*m_fitted);
    }
    update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), LandColour);
    drawBoundaries(painter);
    drawStreets(painter);
    drawClosedStreets(painter);
    drawStreetNames(painter);
    drawLayers(painter);
    drawRun(painter);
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

void MapCanvas::drawStreets(QPainter& painter) {
    const QTransform t = viewTransform();
    // Streets widen as one zooms in, like a printed street plan: about 30 feet wide, never thinner
    // than a hairline.
    const double width = std::clamp(32.0 * m_pixelsPerFoot, 1.0, 14.0);
    painter.save();
    painter.setTransform(t);
    painter.setBrush(Qt::NoBrush);
    auto stroke = [&](const QPainterPath& path, const QColor& colour, double pixels) {
        QPen pen(colour, pixels, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPath(path);
    };
    if (width < 2.5) {
        // Zoomed out, a street is a line: grey, so the pattern of the town reads.
        stroke(m_localStreets, QColor(0x9c, 0x94, 0x88), 1.0);
        stroke(m_mainStreets, QColor(0xc0, 0x80, 0x30), 1.6);
        painter.restore();
        return;
    }
    stroke(m_localStreets, StreetCasing, width + 1.5);
    stroke(m_mainStreets, QColor(0xd0, 0xa0, 0x60), width * 1.4 + 1.5);
    stroke(m_localStreets, Qt::white, width);
    stroke(m_mainStreets, MainStreetFill, width * 1.4);
    painter.restore();
}

void MapCanvas::drawStreetNames(QPainter& painter) {
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    if (!streets || m_pixelsPerFoot < 0.08) {
        return;
    }
    const geo::StreetNetwork& n = streets->network;
    const QTransform t = viewTransform();
    const QRectF visible = t.inverted().mapRect(QRectF(rect()));
    QFont font = painter.font();
    font.setPointSizeF(8.0);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    std::vector<QRectF> placed;
    int drawn = 0;
    for (std::size_t s = 0; s < m_segmentBox.size() && drawn < 400; ++s) {
        if (!visible.intersects(m_segmentBox[s])) {
            continue;
        }
        const QString name = QString::fromStdString(n.street_display[n.segment_street[s]]);
        if (name.isEmpty()) {
            continue;
        }
        const uint32_t first = n.segment_first_point[s];
        const uint32_t last = n.segment_first_point[s + 1];
        if (last - first < 2) {
            continue;
        }
        // The longest stretch of the segment carries its name.
        QPointF a, b;
        double longest = 0;
        for (uint32_t p = first + 1; p < last; ++p) {
            const QPointF pa = t.map(feetOf(n.points[p - 1]));
            const QPointF pb = t.map(feetOf(n.points[p]));
            const double length = std::hypot(pb.x() - pa.x(), pb.y() - pa.y());
            if (length > longest) {
                longest = length;
                a = pa;
                b = pb;
            }
        }
        const double textWidth = metrics.horizontalAdvance(name);
        if (longest < textWidth + 16) {
            continue;
        }
        const QPointF mid = (a + b) / 2;
        const QRectF box(mid.x() - textWidth / 2 - 4, mid.y() - 8, textWidth + 8, 16);
        if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& r) { return r.intersects(box); })) {
            continue;
        }
        placed.push_back(box);
        double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / M_PI;
        if (angle > 90) {
            angle -= 180;
        } else if (angle < -90) {
            angle += 180;
        }
        painter.save();
        painter.translate(mid);
        painter.rotate(angle);
        const QRectF textBox(-textWidth / 2, -metrics.height() / 2, textWidth, metrics.height());
        painter.setPen(QPen(QColor(255, 255, 255, 220), 3));
        QPainterPath outline;
        outline.addText(textBox.left(), textBox.top() + metrics.ascent(), font, name);
        painter.drawPath(outline);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawText(textBox, Qt::AlignCenter, name);
        painter.restore();
        ++drawn;
    }
}

void MapCanvas::drawBoundaries(QPainter& painter) {
    const QTransform t = viewTransform();
    for (const BoundaryOverlay& boundary : m_state.boundaries) {
        const geo::ShapeTable& shapes = boundary.shapes;
        const std::size_t records = geo::shapeRecordCount(shapes);
        for (std::size_t r = 0; r < records; ++r) {
            const QString code = QString::fromUtf8(geo::shapeValue(shapes, r, boundary.codeField));
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            Extent extent;
            for (uint32_t part = shapes.record_first_part[r]; part < shapes.record_first_part[r + 1];
                 ++part) {
                QPolygonF ring;
                for (uint32_t p = shapes.part_first_point[part]; p < shapes.part_first_point[part + 1]; ++p) {
                    const QPointF at = t.map(feetOf(shapes.points[p]));
                    ring << at;
                    extent.add(at);
                }
                path.addPolygon(ring);
                path.closeSubpath();
            }
            QColor fill = boundaryColour(code);
            QColor edge = fill.darker(160);
            fill.setAlpha(55);
            painter.setBrush(fill);
            painter.setPen(QPen(edge, 2, Qt::DashLine));
            painter.drawPath(path);
            if (!extent.empty && !code.isEmpty()) {
                QFont font = painter.font();
                font.setBold(true);
                font.setPointSizeF(10);
                painter.setFont(font);
                painter.setPen(edge);
                painter.drawText(
                    QRectF(extent.minX, extent.minY, extent.maxX - extent.minX, extent.maxY - extent.minY),
                    Qt::AlignCenter, code);
            }
        }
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

void MapCanvas::drawLayers(QPainter& painter) {
    const std::vector<PointLayer>& layers = m_state.layers.all();
    // The first layer is on top, so draw from the last.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!it->visible) {
            continue;
        }
        const auto style = m_styles.constFind(it->name.toLower());
        const LegendStyle legend =
            style != m_styles.constEnd() ? *style : loadLegendStyle(it->legendFile, it->name);
        for (const auto& place : it->places) {
            if (place) {
                drawSymbol(painter, widgetPointOf(*place), legend);
            }
        }
    }
}

void MapCanvas::drawRun(QPainter& painter) {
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
    for (std::size_t i = 0; i < m_run->stops.size() && i < m_run->trace.stops.size(); ++i) {
        if (m_run->stops[i].place && m_run->trace.stops[i]) {
            painter.drawLine(widgetPointOf(*m_run->stops[i].place),
                             widgetPointOf(m_run->trace.stops[i]->on_street));
        }
    }
    QFont font = painter.font();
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
    zoomBy(std::pow(1.0015, event->angleDelta().y()));
    const QPointF after = viewTransform().inverted().map(at);
    m_centre += before - after;
    update();
    event->accept();
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragMoved = false;
        m_dragStart = event->position().toPoint();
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
    if (delta.manhattanLength() > 3) {
        m_dragMoved = true;
    }
    if (m_dragMoved) {
        m_fitted.reset();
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
    if (!m_dragMoved && m_tool == Tool::Pick) {
        Q_EMIT placePicked(placeAt(event->position()));
    }
}

}  // namespace zv::mapdesk
