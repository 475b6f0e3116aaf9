/*
 * Paints an inch scale along one edge of the design canvas, either across the printable width or
 * down every visible band. It keeps no geometry of its own: each paint asks the canvas for its
 * layout, zoom, band rectangles and selection, and maps them into the ruler's pixels. Canvas
 * events and selection changes merely schedule a repaint. Within a paint the order is background,
 * scale area, selection shade, then ticks, so that later layers stay visible over earlier ones.
 */
#include "reportengine/designer/layout_ruler.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "reportengine/designer/layout_canvas.h"

namespace zv::report {

namespace {

const QColor kRulerBack(0xd6, 0xdb, 0xe3);
const QColor kScaleBack(0xfb, 0xfc, 0xfd);
const QColor kTick(0x5a, 0x63, 0x70);
// The alpha of 60 lets the scale area show through the shade.
const QColor kShade(0x1f, 0x6f, 0xd1, 60);

}  // namespace

LayoutRuler::LayoutRuler(Qt::Orientation orientation, LayoutCanvas* canvas, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas) {
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("HorizontalRuler")
                                                : QStringLiteral("VerticalRuler"));
    setSizePolicy(orientation == Qt::Horizontal ? QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)
                                                : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
    // The canvas moves when scrolled and repaints after each edit: the ruler follows both.
    m_canvas->installEventFilter(this);
    connect(m_canvas, &LayoutCanvas::selectionChanged, this, qOverload<>(&QWidget::update));
}

QSize LayoutRuler::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(200, Thickness) : QSize(Thickness, 200);
}

bool LayoutRuler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_canvas &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Paint))
        update();
    // The base class filters nothing out, so the canvas still receives the event it was sent.
    return QWidget::eventFilter(watched, event);
}

QPoint LayoutRuler::fromCanvas(const QPoint& point) const {
    // Going through global coordinates takes in the canvas's scroll position and works whatever
    // parents the two widgets have.
    return mapFromGlobal(m_canvas->mapToGlobal(point));
}

// Ticks every eighth of an inch (every quarter when they would crowd), longer at the half inch,
// and the inch's number at each inch; `from` is where the scale's zero lies.
void LayoutRuler::paintScale(QPainter& painter, int from, int length, double pixelsPerTwip) const {
    // A twip is 1/1440 inch. At 15 twips per pixel an eighth is 180 / 15 = 12 pixels, which gives
    // 8 ticks an inch; at 40 it is 4.5, below 5, so there are 4 ticks, 9 pixels apart.
    const double eighth = TwipsPerInch / 8 * pixelsPerTwip;
    const int perInch = eighth >= 5 ? 8 : 4;
    const double step = TwipsPerInch / perInch * pixelsPerTwip;
    const bool across = m_orientation == Qt::Horizontal;
    QFont small = font();
    small.setPointSizeF(std::max(6.5, small.pointSizeF() * 0.75));
    painter.setFont(small);
    // Each position is rounded from i * step, so rounding errors don't add up along the ruler. The
    // extra half pixel keeps the closing tick when length was itself rounded down.
    for (int i = 0; i * step <= length + 0.5; ++i) {
        const int at = from + int(std::lround(i * step));
        const bool inch = i % perInch == 0;
        const bool half = i % (perInch / 2) == 0;
        // An inch mark also satisfies the half-inch test, so it must be checked first. With a
        // Thickness of 22 the ticks are 11, 7 and 4 pixels long.
        const int tick = inch ? Thickness / 2 : half ? Thickness / 3 : Thickness / 5;
        painter.setPen(kTick);
        if (across)
            painter.drawLine(at, Thickness - 1, at, Thickness - 1 - tick);
        else
            painter.drawLine(Thickness - 1, at, Thickness - 1 - tick, at);
        if (inch && i > 0) {
            const QString number = QString::number(i / perInch);
            if (across)
                painter.drawText(QRect(at + 2, 1, 30, Thickness / 2), Qt::AlignLeft | Qt::AlignTop, number);
            else
                painter.drawText(QRect(1, at + 1, Thickness - 2, Thickness / 2), Qt::AlignLeft | Qt::AlignTop,
                                 number);
        }
    }
}

void LayoutRuler::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kRulerBack);
    const Layout* layout = m_canvas->designedLayout();
    if (!layout)
        return;
    const double perTwip = 1.0 / m_canvas->twipsPerPixel();
    const bool across = m_orientation == Qt::Horizontal;
    painter.setPen(QColor(0xa8, 0xb0, 0xbc));
    if (across)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());

    // The selected controls' extent, along this ruler.
    auto shade = [&](int section) {
        // These starting values leave low above high when no selected control counts for this
        // ruler, and then nothing is shaded.
        int low = INT_MAX, high = INT_MIN;
        for (const ControlRef& ref : m_canvas->selection()) {
            // The horizontal ruler spans all bands and takes every selected control, which is why
            // it can pass -1 as the section.
            if (!across && ref.section != section)
                continue;
            const QRect r(fromCanvas(m_canvas->controlRect(ref).topLeft()),
                          m_canvas->controlRect(ref).size());
            low = std::min(low, across ? r.left() : r.top());
            high = std::max(high, across ? r.right() : r.bottom());
        }
        if (low <= high)
            painter.fillRect(across ? QRect(low, 0, high - low + 1, Thickness - 1)
                                    : QRect(0, low, Thickness - 1, high - low + 1),
                             kShade);
    };

    if (across) {
        const QRect body = m_canvas->bodyRect(0);
        const int left = fromCanvas(QPoint(body.left(), 0)).x();
        // The scale covers the page's printable width; the body rectangle supplies only where it
        // starts.
        const int width = int(std::lround(layout->page.printWidth() * perTwip));
        painter.fillRect(QRect(left, 0, width, Thickness - 1), kScaleBack);
        shade(-1);
        paintScale(painter, left, width, perTwip);
        return;
    }
    for (int i = 0; i < m_canvas->sectionCount(); ++i) {
        const QRect body = m_canvas->bodyRect(i);
        const int top = fromCanvas(body.topLeft()).y();
        // Bands wholly above or below the visible part of the ruler are skipped.
        if (top > height() || top + body.height() < 0)
            continue;
        painter.fillRect(QRect(0, top, Thickness - 1, body.height()), kScaleBack);
        shade(i);
        painter.save();
        // The clip keeps a low band's last number from running into the next band; the extra pixel
        // admits the tick at the band's end. The surrounding save and restore stop it from cutting
        // off the bands painted after it.
        painter.setClipRect(QRect(0, top, Thickness, body.height() + 1));
        paintScale(painter, top, body.height(), perTwip);
        painter.restore();
    }
}

}  // namespace zv::report
