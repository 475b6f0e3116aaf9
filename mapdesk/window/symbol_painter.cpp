#include "mapdesk/window/symbol_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv::mapdesk {

QPainterPath symbolPath(Symbol symbol, QPointF at, double size) {
    const double r = size / 2.0;
    QPainterPath path;
    switch (symbol) {
        case Symbol::Circle:
            path.addEllipse(at, r, r);
            break;
        case Symbol::Square:
            path.addRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
            break;
        case Symbol::Triangle:
            path.addPolygon(QPolygonF({at + QPointF(0, -r * 1.2), at + QPointF(r * 1.1, r * 0.8),
                                       at + QPointF(-r * 1.1, r * 0.8)}));
            path.closeSubpath();
            break;
        case Symbol::Diamond:
            path.addPolygon(QPolygonF({at + QPointF(0, -r * 1.3), at + QPointF(r, 0),
                                       at + QPointF(0, r * 1.3), at + QPointF(-r, 0)}));
            path.closeSubpath();
            break;
        case Symbol::Star: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double radius = i % 2 == 0 ? r * 1.3 : r * 0.55;
                const double angle = -M_PI / 2 + i * M_PI / 5;
                star << at + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            }
            path.addPolygon(star);
            path.closeSubpath();
            break;
        }
        case Symbol::Cross: {
            // A cross of two bars, so that it fills like the others.
            const double t = std::max(1.0, r / 3);
            path.addPolygon(QTransform()
                                .translate(at.x(), at.y())
                                .rotate(45)
                                .map(QPolygonF(QRectF(-r, -t, 2 * r, 2 * t))));
            path.addPolygon(QTransform()
                                .translate(at.x(), at.y())
                                .rotate(-45)
                                .map(QPolygonF(QRectF(-r, -t, 2 * r, 2 * t))));
            path.setFillRule(Qt::WindingFill);
            break;
        }
    }
    return path;
}

void drawSymbol(QPainter& painter, QPointF at, const LegendStyle& style, double size) {
    painter.setBrush(style.color);
    // A dot too small for an edge is only its colour.
    if (size < 5) {
        painter.setPen(Qt::NoPen);
    } else {
        painter.setPen(QPen(style.color.darker(170), size >= 7 ? 1.2 : 0.8));
    }
    painter.drawPath(symbolPath(style.symbol, at, size));
}

double symbolSizeAtZoom(const LegendStyle& style, double pixelsPerFoot, std::size_t places) {
    // The legend's size at a street-plan zoom (a block of 300 feet some 60 pixels long), larger
    // close in; farther out a crowded layer shrinks toward a dot so the town still shows between
    // its symbols, while a layer of a few places (the schools) stays at nearly its own size.
    const double factor = std::clamp(std::sqrt(pixelsPerFoot / 0.2), 0.4, 1.6);
    const double smallest = places <= 500 ? 0.8 * style.size : std::max(2.5, 0.45 * style.size);
    return std::clamp(style.size * factor, std::min(smallest, 26.0), 26.0);
}

}  // namespace zv::mapdesk
