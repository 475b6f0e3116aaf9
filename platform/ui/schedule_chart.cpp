#include "platform/ui/schedule_chart.h"

#include "platform/ui/colours.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTime>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace zv::ui {

namespace {

constexpr int CellPadding = 6;
constexpr int MarkerHalfWidth = 2;
constexpr int MarkerHitSlack = 3;
const QColor DefaultBarColour(0, 0, 255);

// A text's advance rounded up: a cell of the rounded-down width would cut its last letter.
int wholeTextWidth(const QFontMetricsF& metrics, const QString& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}

QString minuteText(int minute) {
    const int clamped = std::clamp(minute, 0, MinutesPerDay - 1);
    return QTime(clamped / 60, clamped % 60).toString(QStringLiteral("h:mm AP"));
}

// Hours are labelled every hour when there is room, else every two or three hours.
int labelStep(double pixelsPerMinute, int labelWidth) {
    for (const int step : {60, 120, 180, 360}) {
        if (step * pixelsPerMinute >= labelWidth + 8) {
            return step;
        }
    }
    return 720;
}

// Where a bar's text goes: inside the bar when it fits there whole, or for a bar that asks for it,
// after the bar. Empty when it is not drawn: a text cut to "..." says nothing, and the tool tip has it.
QRect barTextArea(const QRect& bar, const ScheduleBar& b, const QFont& font) {
    if (b.text.isEmpty() || b.isMarker) {
        return {};
    }
    const int needed = wholeTextWidth(QFontMetricsF(font), b.text);
    if (needed <= bar.width() - 6) {
        return bar.adjusted(3, 0, -3, 0);
    }
    if (b.textBeside) {
        return {bar.right() + 4, bar.top(), needed, bar.height()};
    }
    return {};
}

// Lays the legend out in lines across `area`, and paints it when `painter` is given; gives the height.
int layOutLegend(QPainter* painter, const std::vector<ScheduleLegendEntry>& entries, const QRect& area,
                 const QFontMetrics& metrics, const QColor& textColour) {
    if (entries.empty()) {
        return 0;
    }
    // Measured in the font, so that a printer's many dots an inch draw it as large as the screen.
    const int lineHeight = metrics.height() * 5 / 4;
    const int swatchHeight = std::max(4, metrics.height() * 2 / 3);
    const int LegendSwatchWidth = metrics.height() * 3 / 2;
    const int LegendGap = metrics.height();
    int x = area.left();
    int y = area.top() + 2;
    for (const ScheduleLegendEntry& entry : entries) {
        const int width = LegendSwatchWidth + LegendGap / 3 + metrics.horizontalAdvance(entry.text);
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += lineHeight;
        }
        if (painter != nullptr) {
            const QRect swatch(x, y + (lineHeight - swatchHeight) / 2 - 1, LegendSwatchWidth, swatchHeight);
            switch (entry.kind) {
                case ScheduleLegendEntry::Kind::Bar:
                    painter->fillRect(swatch, entry.colour);
                    painter->setPen(readableTextOn(entry.colour) == Qt::white ? entry.colour : textColour);
                    painter->setBrush(Qt::NoBrush);
                    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
                    break;
                case ScheduleLegendEntry::Kind::Marker:
                    painter->fillRect(QRect(swatch.center().x() - swatchHeight / 6, y + 1,
                                            std::max(3, swatchHeight / 3), lineHeight - 3),
                                      entry.colour);
                    break;
                case ScheduleLegendEntry::Kind::Band: {
                    QColor colour = entry.colour;
                    colour.setAlpha(70);
                    painter->fillRect(swatch, colour);
                    painter->setPen(QPen(textColour, 1, Qt::DotLine));
                    painter->setBrush(Qt::NoBrush);
                    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
                    break;
                }
            }
            painter->setPen(textColour);
            painter->drawText(QRect(x + LegendSwatchWidth + 4, y, width, lineHeight),
                              Qt::AlignVCenter | Qt::AlignLeft, entry.text);
        }
        x += width + LegendGap;
    }
    return y + lineHeight + 2 - area.top();
}

// The legend under the chart's rows.
class LegendStrip final : public QWidget {
public:
    LegendStrip(const std::vector<ScheduleLegendEntry>& entries, QWidget* parent)
        : QWidget(parent), m_entries(entries) {
        setObjectName(QStringLiteral("Legend"));
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        layOutLegend(&painter, m_entries, rect().adjusted(6, 0, -6, 0), fontMetrics(),
                     palette().windowText().color());
    }

private:
    const std::vector<ScheduleLegendEntry>& m_entries;
};

}  // namespace

ScheduleBar ScheduleBar::marker(int minute, QColor colour, QVariant data) {
    ScheduleBar bar;
    bar.startMinute = minute;
    bar.endMinute = minute;
    bar.colour = std::move(colour);
    bar.data = std::move(data);
    bar.isMarker = true;
    bar.movable = false;
    return bar;
}

ScheduleChart::ScheduleChart(const QString& name, QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(15);
    verticalScrollBar()->setSingleStep(1);
    setVisibleRange(360, 900);
    m_legendStrip = new LegendStrip(m_legend, this);
    m_legendStrip->hide();
}

void ScheduleChart::setLegend(std::vector<ScheduleLegendEntry> entries) {
    if (entries == m_legend) {
        return;
    }
    m_legend = std::move(entries);
    placeLegend();
    m_legendStrip->update();
}

void ScheduleChart::placeLegend() {
    const QRect area = viewport()->geometry();
    const int height = layOutLegend(nullptr, m_legend, QRect(0, 0, std::max(1, area.width() - 12), 1),
                                    m_legendStrip->fontMetrics(), {});
    setViewportMargins(0, 0, 0, height);
    const QRect placed = viewport()->geometry();
    m_legendStrip->setGeometry(placed.left(), placed.bottom() + 1, placed.width(), height);
    m_legendStrip->setVisible(height > 0);
}

void ScheduleChart::replaceRows(int first, int count, std::vector<ScheduleRow> rows) {
    endDrag(false);
    first = std::clamp(first, 0, rowCount());
    count = std::clamp(count, 0, rowCount() - first);
    for (ScheduleRow& row : rows) {
        for (ScheduleBar& b : row.bars) {
            b.startMinute = std::clamp(b.startMinute, 0, MinutesPerDay);
            b.endMinute = std::clamp(b.endMinute, b.startMinute, MinutesPerDay);
        }
        measure(row);
    }
    const auto at = m_rows.begin() + first;
    m_rows.erase(at, at + count);
    m_rows.insert(m_rows.begin() + first, std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    ++m_generation;  // a drop handler that redrew rows leaves them as it made them
    updateScrollBars();
    viewport()->update();
}

void ScheduleChart::clear() {
    endDrag(false);
    m_columns.clear();
    m_rows.clear();
    m_cellWidths.clear();
    m_headingWidth = 0;
    ++m_generation;
    updateScrollBars();
    viewport()->update();
}

void ScheduleChart::addColumn(const QString& title, int widthTwips) {
    m_columns.emplace_back(title, widthTwips);
    viewport()->update();
}

void ScheduleChart::setContent(std::vector<std::pair<QString, int>> columns, std::vector<ScheduleRow> rows) {
    clear();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    for (ScheduleRow& row : m_rows) {
        for (ScheduleBar& b : row.bars) {
            b.startMinute = std::clamp(b.startMinute, 0, MinutesPerDay);
            b.endMinute = std::clamp(b.endMinute, b.startMinute, MinutesPerDay);
        }
        measure(row);
    }
    updateScrollBars();
    viewport()->update();
}

void ScheduleChart::measure(const ScheduleRow& row) {
    const QFontMetricsF metrics(font());
    if (row.heading) {
        QFont bold = font();
        bold.setBold(true);
        m_headingWidth = std::max(m_headingWidth, wholeTextWidth(QFontMetricsF(bold), row.cells.value(0)));
        return;
    }
    if (m_cellWidths.size() < static_cast<std::size_t>(row.cells.size())) {
        m_cellWidths.resize(static_cast<std::size_t>(row.cells.size()), 0);
    }
    for (int c = 0; c < row.cells.size(); ++c) {
        int& widest = m_cellWidths[static_cast<std::size_t>(c)];
        widest = std::max(widest, wholeTextWidth(metrics, row.cells.at(c)));
    }
}

int ScheduleChart::addRow(QStringList cells, QVariant data) {
    ScheduleRow row;
    row.cells = std::move(cells);
    row.data = std::move(data);
    measure(row);
    m_rows.push_back(std::move(row));
    updateScrollBars();
    viewport()->update();
    return rowCount() - 1;
}

void ScheduleChart::setHeading(int row, bool heading) {
    mutableRow(row).heading = heading;
    measure(this->row(row));
    viewport()->update();
}

void ScheduleChart::setRowColours(int row, QColor background, QColor text) {
    ScheduleRow& r = mutableRow(row);
    r.background = std::move(background);
    r.text =
        text.isValid() ? std::move(text) : (r.background.isValid() ? readableTextOn(r.background) : QColor());
    viewport()->update();
}

QString ScheduleChart::cellText(int row, int column) const {
    const QStringList& cells = this->row(row).cells;
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

int ScheduleChart::addBar(int row, ScheduleBar bar) {
    bar.startMinute = std::clamp(bar.startMinute, 0, MinutesPerDay);
    bar.endMinute = std::clamp(bar.endMinute, bar.startMinute, MinutesPerDay);
    auto& bars = mutableRow(row).bars;
    bars.push_back(std::move(bar));
    viewport()->update();
    return static_cast<int>(bars.size()) - 1;
}

const ScheduleBar& ScheduleChart::bar(int row, int index) const {
    return this->row(row).bars.at(static_cast<std::size_t>(index));
}

void ScheduleChart::addBand(ScheduleBand band) {
    m_bands.push_back(std::move(band));
    viewport()->update();
}

void ScheduleChart::clearBands() {
    m_bands.clear();
    viewport()->update();
}

void ScheduleChart::setVisibleRange(int firstMinute, int lastMinute) {
    firstMinute = std::clamp(firstMinute, 0, MinutesPerDay - 1);
    lastMinute = std::clamp(lastMinute, firstMinute + 1, MinutesPerDay);
    m_span = lastMinute - firstMinute;
    updateScrollBars();
    horizontalScrollBar()->setValue(firstMinute);
    viewport()->update();
}

int ScheduleChart::visibleFirstMinute() const {
    return horizontalScrollBar()->value();
}

ScheduleScroll ScheduleChart::scrollPosition() const {
    return {verticalScrollBar()->value(), horizontalScrollBar()->value()};
}

void ScheduleChart::setScrollPosition(ScheduleScroll position) {
    updateScrollBars();
    verticalScrollBar()->setValue(position.firstRow);
    horizontalScrollBar()->setValue(position.firstMinute);
    viewport()->update();
}

std::vector<int> ScheduleChart::columnWidths(const QFontMetricsF& metrics, double pixelsPerTwip,
                                             std::vector<int>* headingWidths) const {
    // A column is at least as wide as its heading and its widest cell, up to a third of the screen's
    // usual width, so that the day keeps most of the room; the heading rows span the whole list.
    const double scale = metrics.averageCharWidth() / std::max(1.0, QFontMetricsF(font()).averageCharWidth());
    const int maxColumn = static_cast<int>(400 * scale);
    // The padding grows with the device's resolution, so printed columns keep apart as on screen.
    const int padding = static_cast<int>(std::lround(2 * CellPadding * std::max(1.0, scale)));
    std::vector<int> widths;
    widths.reserve(m_columns.size());
    int total = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const auto& [title, twips] = m_columns[c];
        const int content =
            c < m_cellWidths.size() ? static_cast<int>(std::ceil(m_cellWidths[c] * scale)) : 0;
        const int heading = wholeTextWidth(metrics, title);
        const int width = std::max({static_cast<int>(std::lround(twips * pixelsPerTwip)), heading,
                                    std::min(content, maxColumn)}) +
                          padding;
        widths.push_back(width);
        if (headingWidths != nullptr) {
            headingWidths->push_back(heading + padding);
        }
        total += width;
    }
    const int headings =
        std::min(static_cast<int>(std::ceil(m_headingWidth * scale)), 2 * maxColumn) + padding;
    if (!widths.empty() && headings > total) {
        widths.back() += headings - total;
    }
    return widths;
}

ScheduleChart::Geometry ScheduleChart::screenGeometry() const {
    const QFontMetrics metrics(font());
    Geometry g;
    g.headerHeight = metrics.height() + 2 * CellPadding;
    g.rowHeight = metrics.height() + CellPadding;
    std::vector<int> headings;
    g.widths = columnWidths(QFontMetricsF(font()), twipsToPixels(1500, this) / 1500.0, &headings);
    for (const int width : g.widths) {
        g.listWidth += width;
    }
    // Many wide columns never take more than half of the chart: the day keeps the rest. The
    // widest columns give up room first, down to a common width, and their cells shorten their texts.
    const int maxList = viewport()->width() / 2;
    if (g.listWidth > maxList && maxList > 0) {
        std::vector<int> sorted = g.widths;
        std::sort(sorted.begin(), sorted.end());
        int cap = sorted.back();
        int below = 0;  // the columns narrower than the cap keep their widths
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const int rest = static_cast<int>(sorted.size() - i);
            cap = (maxList - below) / rest;
            if (cap <= sorted[i]) {
                break;
            }
            below += sorted[i];
        }
        cap = std::max(cap, metrics.averageCharWidth() * 4);
        g.listWidth = 0;
        // A column keeps room for its heading: only its cells are shortened.
        for (std::size_t c = 0; c < g.widths.size(); ++c) {
            g.widths[c] = std::min(g.widths[c], std::max(cap, headings[c]));
            g.listWidth += g.widths[c];
        }
    }
    g.chartLeft = g.listWidth;
    g.chartWidth = std::max(1, viewport()->width() - g.listWidth);
    g.pixelsPerMinute = static_cast<double>(g.chartWidth) / m_span;
    g.firstMinute = horizontalScrollBar()->value();
    g.firstRow = verticalScrollBar()->value();
    return g;
}

void ScheduleChart::updateScrollBars() {
    const QFontMetrics metrics(font());
    const int rowHeight = metrics.height() + CellPadding;
    const int headerHeight = metrics.height() + 2 * CellPadding;
    const int visibleRows = std::max(1, (viewport()->height() - headerHeight) / rowHeight);
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - visibleRows));
    verticalScrollBar()->setPageStep(visibleRows);
    horizontalScrollBar()->setRange(0, MinutesPerDay - m_span);
    horizontalScrollBar()->setPageStep(m_span);
}

QRect ScheduleChart::rowRect(int row) const {
    const Geometry g = screenGeometry();
    return {0, g.headerHeight + (row - g.firstRow) * g.rowHeight, viewport()->width(), g.rowHeight};
}

QRect ScheduleChart::cellTextRect(int row, int column) const {
    const Geometry g = screenGeometry();
    const int top = row < 0 ? 0 : g.headerHeight + (row - g.firstRow) * g.rowHeight;
    const int height = row < 0 ? g.headerHeight : g.rowHeight;
    if (row >= 0 && this->row(row).heading) {
        return {CellPadding, top, g.listWidth - 2 * CellPadding, height};
    }
    int x = 0;
    for (int c = 0; c < column; ++c) {
        x += g.widths.at(static_cast<std::size_t>(c));
    }
    return {x + CellPadding, top, g.widths.at(static_cast<std::size_t>(column)) - 2 * CellPadding, height};
}

QRect ScheduleChart::barTextRect(int row, int index) const {
    return barTextArea(barRect(row, index), bar(row, index), font());
}

QRect ScheduleChart::barRect(int row, int index) const {
    const Geometry g = screenGeometry();
    const ScheduleBar& b = bar(row, index);
    const int top = g.headerHeight + (row - g.firstRow) * g.rowHeight;
    const int left =
        g.chartLeft + static_cast<int>(std::lround((b.startMinute - g.firstMinute) * g.pixelsPerMinute));
    const int right =
        g.chartLeft + static_cast<int>(std::lround((b.endMinute - g.firstMinute) * g.pixelsPerMinute));
    if (b.isMarker || b.startMinute == b.endMinute) {
        return {left - MarkerHalfWidth, top + 1, 2 * MarkerHalfWidth + 1, g.rowHeight - 2};
    }
    return {left, top + 3, std::max(2, right - left), g.rowHeight - 6};
}

int ScheduleChart::rowAt(QPoint pos) const {
    const Geometry g = screenGeometry();
    if (pos.y() < g.headerHeight) {
        return -1;
    }
    const int row = g.firstRow + (pos.y() - g.headerHeight) / g.rowHeight;
    return row < rowCount() ? row : -1;
}

int ScheduleChart::minuteAt(int x) const {
    const Geometry g = screenGeometry();
    return g.firstMinute + static_cast<int>(std::floor((x - g.chartLeft) / g.pixelsPerMinute));
}

std::optional<std::pair<int, int>> ScheduleChart::barAt(QPoint pos) const {
    const int row = rowAt(pos);
    if (row < 0 || pos.x() < screenGeometry().chartLeft) {
        return std::nullopt;
    }
    // Markers lie on top of bars and are thin: they win when the point is on one.
    std::optional<std::pair<int, int>> found;
    for (int i = barCount(row) - 1; i >= 0; --i) {
        const QRect r = barRect(row, i).adjusted(-MarkerHitSlack, 0, MarkerHitSlack, 0);
        const ScheduleBar& b = bar(row, i);
        const bool thin = b.isMarker || b.startMinute == b.endMinute;
        if ((thin ? r : barRect(row, i)).contains(pos)) {
            if (thin) {
                return std::pair{row, i};
            }
            if (!found) {
                found = std::pair{row, i};
            }
        }
    }
    return found;
}

void ScheduleChart::paintHeader(QPainter& painter, const Geometry& g, const QPalette& palette) const {
    const int width = g.chartLeft + g.chartWidth;
    painter.fillRect(QRect(0, 0, width, g.headerHeight), palette.button());
    painter.setPen(palette.buttonText().color());
    int x = 0;
    const std::vector<int>& widths = g.widths;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const QRect cell(x + CellPadding, 0, widths[c] - 2 * CellPadding, g.headerHeight);
        painter.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft, m_columns[c].first);
        x += widths[c];
        painter.drawLine(x - 1, 0, x - 1, g.headerHeight);
    }
    const QFontMetrics metrics(painter.font());
    const int step = labelStep(g.pixelsPerMinute, metrics.horizontalAdvance(QStringLiteral("12:00 AM")));
    const int lastMinute = g.firstMinute + static_cast<int>(std::ceil(g.chartWidth / g.pixelsPerMinute));
    for (int minute = (g.firstMinute / 60) * 60; minute <= lastMinute; minute += 60) {
        const int mx =
            g.chartLeft + static_cast<int>(std::lround((minute - g.firstMinute) * g.pixelsPerMinute));
        if (mx < g.chartLeft) {
            continue;
        }
        painter.drawLine(mx, g.headerHeight - CellPadding, mx, g.headerHeight);
        // A label that would stand past the chart's edge is left out rather than cut.
        if (minute % step == 0 && minute < MinutesPerDay &&
            mx + 3 + metrics.horizontalAdvance(minuteText(minute)) <= width) {
            painter.drawText(QRect(mx + 3, 0, step * g.pixelsPerMinute, g.headerHeight - 2),
                             Qt::AlignVCenter | Qt::AlignLeft, minuteText(minute));
        }
    }
    painter.drawLine(0, g.headerHeight - 1, width, g.headerHeight - 1);
}

void ScheduleChart::paintChart(QPainter& painter, const Geometry& g, int firstRow, int lastRow,
                               const SchedulePrintOptions* print, const QPalette& palette) const {
    const std::vector<int>& widths = g.widths;
    const int width = g.chartLeft + g.chartWidth;
    const auto xOf = [&](int minute) {
        return g.chartLeft + static_cast<int>(std::lround((minute - g.firstMinute) * g.pixelsPerMinute));
    };
    const int bodyTop = g.headerHeight;
    const int bodyBottom = bodyTop + (lastRow - firstRow) * g.rowHeight;
    const bool rowColours = print == nullptr || print->rowColours;
    const bool barColours = print == nullptr || print->colourBars;
    const bool bandColours = print == nullptr || print->bandColours;

    QFont headingFont = painter.font();
    headingFont.setBold(true);
    const QFont bodyFont = painter.font();
    for (int r = firstRow; r < lastRow; ++r) {
        const ScheduleRow& row = m_rows[static_cast<std::size_t>(r)];
        const int top = bodyTop + (r - firstRow) * g.rowHeight;
        QColor background = (r % 2 == 0) ? palette.base().color() : palette.alternateBase().color();
        if (row.heading) {
            background = palette.button().color();
        }
        QColor text = palette.text().color();
        if (rowColours && row.background.isValid()) {
            background = row.background;
            text = readableTextOn(background);
        }
        if (rowColours && row.text.isValid()) {
            text = row.text;
        }
        painter.fillRect(QRect(0, top, width, g.rowHeight), background);
        painter.setPen(text);
        painter.setFont(row.heading ? headingFont : bodyFont);
        if (row.heading) {
            // A heading's text spans the whole list.
            painter.drawText(QRect(CellPadding, top, g.listWidth - 2 * CellPadding, g.rowHeight),
                             Qt::AlignVCenter | Qt::AlignLeft, row.cells.value(0));
        } else {
            int x = 0;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const QRect cell(x + CellPadding, top, widths[c] - 2 * CellPadding, g.rowHeight);
                painter.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                                 painter.fontMetrics().elidedText(row.cells.value(static_cast<int>(c)),
                                                                  Qt::ElideRight, cell.width()));
                x += widths[c];
            }
        }
    }
    painter.setFont(bodyFont);

    painter.save();
    painter.setClipRect(QRect(g.chartLeft, bodyTop, g.chartWidth, bodyBottom - bodyTop));
    if (bandColours) {
        for (const ScheduleBand& band : m_bands) {
            QColor colour = band.colour;
            colour.setAlpha(70);
            painter.fillRect(QRect(xOf(band.startMinute), bodyTop,
                                   xOf(band.endMinute) - xOf(band.startMinute), bodyBottom - bodyTop),
                             colour);
        }
    }
    QPen gridPen(palette.mid().color());
    gridPen.setStyle(Qt::DotLine);
    painter.setPen(gridPen);
    for (int minute = (g.firstMinute / 60 + 1) * 60; xOf(minute) < width; minute += 60) {
        painter.drawLine(xOf(minute), bodyTop, xOf(minute), bodyBottom);
    }

    const QFontMetrics metrics(painter.font());
    for (int r = firstRow; r < lastRow; ++r) {
        const ScheduleRow& row = m_rows[static_cast<std::size_t>(r)];
        const int top = bodyTop + (r - firstRow) * g.rowHeight;
        for (std::size_t i = 0; i < row.bars.size(); ++i) {
            const ScheduleBar& b = row.bars[i];
            const bool dragged =
                m_drag && m_drag->moved && m_drag->row == r && m_drag->bar == static_cast<int>(i);
            const int left = xOf(b.startMinute);
            const int right = xOf(b.endMinute);
            if (right < g.chartLeft - MarkerHalfWidth || left > width + MarkerHalfWidth) {
                continue;
            }
            const QColor colour = b.colour.isValid() ? b.colour : DefaultBarColour;
            // A bar in its row's own colour (a conflict on a conflicting row) is outlined to stay seen.
            const bool likeRow = row.background.isValid() && row.background.rgb() == colour.rgb();
            if (b.isMarker || b.startMinute == b.endMinute) {
                if (likeRow && barColours) {
                    painter.fillRect(QRect(left - (b.isMarker ? MarkerHalfWidth : 0) - 1, top,
                                           b.isMarker ? 2 * MarkerHalfWidth + 3 : 3, g.rowHeight),
                                     readableTextOn(colour));
                }
                painter.fillRect(QRect(left - (b.isMarker ? MarkerHalfWidth : 0), top + 1,
                                       b.isMarker ? 2 * MarkerHalfWidth + 1 : 1, g.rowHeight - 2),
                                 barColours ? colour : palette.text().color());
                continue;
            }
            const QRect rect(left, top + 3, std::max(2, right - left), g.rowHeight - 6);
            if (dragged) {
                painter.setPen(QPen(palette.text().color(), 1, Qt::DashLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
                continue;
            }
            if (barColours) {
                painter.fillRect(rect, colour);
                if (b.hatched) {
                    painter.fillRect(rect, QBrush(readableTextOn(colour), Qt::BDiagPattern));
                }
                if (likeRow) {
                    painter.setPen(readableTextOn(colour));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(rect.adjusted(0, 0, -1, -1));
                }
            } else {
                painter.setPen(palette.text().color());
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
            }
            if (const QRect area = barTextArea(rect, b, painter.font()); !area.isEmpty()) {
                if (rect.contains(area)) {
                    painter.setPen(barColours ? readableTextOn(colour) : palette.text().color());
                } else {
                    painter.setPen(rowColours && row.background.isValid() ? readableTextOn(row.background)
                                                                          : palette.text().color());
                }
                painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                                 metrics.elidedText(b.text, Qt::ElideRight, area.width()));
            }
        }
    }
    if (m_drag && m_drag->moved && print == nullptr) {
        const ScheduleBar& b = bar(m_drag->row, m_drag->bar);
        const int target = m_drag->targetRow;
        if (target >= firstRow && target < lastRow) {
            const int top = bodyTop + (target - firstRow) * g.rowHeight;
            const int left = xOf(b.startMinute + m_drag->deltaMinutes);
            const int right = xOf(b.endMinute + m_drag->deltaMinutes);
            const QColor colour = b.colour.isValid() ? b.colour : DefaultBarColour;
            const QRect rect(left, top + 3, std::max(2, right - left), g.rowHeight - 6);
            painter.fillRect(rect, colour);
            painter.setPen(readableTextOn(colour));
            painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             minuteText(b.startMinute + m_drag->deltaMinutes));
        }
    }
    painter.restore();
    painter.setPen(palette.mid().color());
    painter.drawLine(g.chartLeft - 1, bodyTop, g.chartLeft - 1, bodyBottom);
}

void ScheduleChart::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const Geometry g = screenGeometry();
    const int visibleRows = (viewport()->height() - g.headerHeight) / g.rowHeight + 1;
    const int lastRow = std::min(rowCount(), g.firstRow + visibleRows);
    painter.fillRect(viewport()->rect(), palette().base());
    paintChart(painter, g, g.firstRow, lastRow, nullptr, palette());
    paintHeader(painter, g, palette());
}

void ScheduleChart::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    placeLegend();
    updateScrollBars();
}

void ScheduleChart::scrollContentsBy(int, int) {
    viewport()->update();
}

void ScheduleChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const auto hit = barAt(event->position().toPoint());
    if (!hit || m_readOnly) {
        return;
    }
    const auto [row, index] = *hit;
    const ScheduleBar& b = bar(row, index);
    if (!b.movable || b.isMarker || this->row(row).heading) {
        return;
    }
    m_drag = Drag{row, index, event->position().toPoint(), row, 0, false, false};
}

void ScheduleChart::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    // A hand that shakes on a click moves nothing: the bar follows only past the drag distance.
    if (!m_drag->started && (pos - m_drag->press).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    m_drag->started = true;
    const Geometry g = screenGeometry();
    // Whole minutes: the bar lands on the minute under the mouse.
    const int delta = static_cast<int>(std::lround((pos.x() - m_drag->press.x()) / g.pixelsPerMinute));
    const int target = rowAt(pos);
    m_drag->deltaMinutes = delta;
    m_drag->moved = m_drag->moved || delta != 0 || (target >= 0 && target != m_drag->row);
    if (target >= 0 && target != m_drag->targetRow) {
        m_drag->targetRow = target;
        Q_EMIT barMovingToRow(m_drag->row, target);
    }
    viewport()->update();
}

void ScheduleChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_drag) {
        mouseMoveEvent(event);
        endDrag(true);
    }
}

void ScheduleChart::endDrag(bool drop) {
    if (!m_drag) {
        return;
    }
    const Drag drag = *m_drag;
    m_drag.reset();
    viewport()->update();
    if (!drop || !drag.moved) {
        return;
    }
    const ScheduleBar& b = bar(drag.row, drag.bar);
    const ScheduleDrop offer{drag.row, drag.bar, drag.targetRow, b.startMinute + drag.deltaMinutes,
                             b.endMinute + drag.deltaMinutes};
    const unsigned generation = m_generation;
    const bool accepted = m_dropHandler && m_dropHandler(offer);
    if (!accepted || generation != m_generation) {
        return;  // put back, or the handler has drawn the chart anew
    }
    ScheduleBar moved = bar(drag.row, drag.bar);
    auto& from = mutableRow(drag.row).bars;
    from.erase(from.begin() + drag.bar);
    moved.startMinute = offer.startMinute;
    moved.endMinute = offer.endMinute;
    addBar(drag.targetRow, std::move(moved));
}

void ScheduleChart::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (const auto hit = barAt(pos)) {
        Q_EMIT barDoubleClicked(hit->first, hit->second);
    } else if (const int row = rowAt(pos); row >= 0) {
        Q_EMIT rowDoubleClicked(row);
    }
}

void ScheduleChart::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_drag) {
        endDrag(false);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QString ScheduleChart::barToolTip(int row, int index) const {
    const ScheduleBar& b = bar(row, index);
    QString tip = b.isMarker ? minuteText(b.startMinute)
                             : minuteText(b.startMinute) + QStringLiteral(" - ") + minuteText(b.endMinute);
    for (const QString& line : {b.toolTip, b.text}) {
        if (!line.isEmpty() && !tip.startsWith(line + QLatin1Char('\n'))) {
            tip = line + QStringLiteral("\n") + tip;
        }
    }
    return tip;
}

QString ScheduleChart::cellToolTip(int row, int column) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const ScheduleRow& r = this->row(row);
    QFont shown = font();
    shown.setBold(r.heading);
    const QString text = r.heading ? r.cells.value(0) : r.cells.value(column);
    const QRect cell = cellTextRect(row, r.heading ? 0 : column);
    return wholeTextWidth(QFontMetricsF(shown), text) > cell.width() ? text : QString();
}

bool ScheduleChart::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (const auto hit = barAt(help->pos())) {
            tip = barToolTip(hit->first, hit->second);
        } else if (const int row = rowAt(help->pos());
                   row >= 0 && help->pos().x() < screenGeometry().chartLeft) {
            const Geometry g = screenGeometry();
            int x = 0;
            for (std::size_t c = 0; c < g.widths.size(); ++c) {
                if (help->pos().x() < x + g.widths[c]) {
                    tip = cellToolTip(row, static_cast<int>(c));
                    break;
                }
                x += g.widths[c];
            }
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

struct ScheduleChart::PrintMetrics {
    QFont body, title;
    int titleHeight = 0;
    int lineHeight = 0;
    int top = 0;
    int legendHeight = 0;
    int bottomReserve = 0;
    QRect page;
    Geometry g;
};

ScheduleChart::PrintMetrics ScheduleChart::printMetrics(const QPaintDevice& device,
                                                        const SchedulePrintOptions& options) const {
    PrintMetrics m;
    m.body = font();
    m.body.setPointSizeF(8);
    m.title = m.body;
    m.title.setPointSizeF(12);
    m.title.setBold(true);
    // The fonts measured on the device itself: a printer's resolution is not the screen's.
    const QFontMetrics metrics(m.body, const_cast<QPaintDevice*>(&device));
    m.page = QRect(0, 0, device.width(), device.height());
    m.titleHeight = QFontMetrics(m.title, const_cast<QPaintDevice*>(&device)).height();
    m.lineHeight = metrics.height();
    m.top = m.titleHeight + (options.subtitle.isEmpty() ? 0 : m.lineHeight) + m.lineHeight / 2;
    m.legendHeight = layOutLegend(nullptr, m_legend, QRect(0, 0, m.page.width(), 1), metrics, {});
    m.bottomReserve = 2 * m.lineHeight + m.legendHeight;
    m.g.headerHeight = m.lineHeight + 2 * CellPadding;
    m.g.rowHeight = m.lineHeight + CellPadding;
    m.g.widths = columnWidths(QFontMetricsF(m.body, const_cast<QPaintDevice*>(&device)),
                              device.logicalDpiX() / 1440.0);
    for (const int width : m.g.widths) {
        m.g.listWidth += width;
    }
    m.g.chartLeft = m.g.listWidth;
    m.g.chartWidth = std::max(1, m.page.width() - m.g.listWidth);
    return m;
}

SchedulePrintLayout ScheduleChart::printLayout(const QPaintDevice& device,
                                               const SchedulePrintOptions& options) const {
    const PrintMetrics m = printMetrics(device, options);
    SchedulePrintLayout layout;
    layout.rowsPerPage =
        std::max(1, (m.page.height() - m.top - m.bottomReserve - m.g.headerHeight) / m.g.rowHeight);
    layout.rowPages = std::max(1, (rowCount() + layout.rowsPerPage - 1) / layout.rowsPerPage);
    // Every bar of every row, from the hour before the first to the hour after the last; a chart
    // without bars prints the minutes in view.
    int first = MinutesPerDay;
    int last = 0;
    for (const ScheduleRow& row : m_rows) {
        for (const ScheduleBar& b : row.bars) {
            first = std::min(first, b.startMinute);
            last = std::max(last, b.endMinute);
        }
    }
    if (first > last) {
        first = horizontalScrollBar()->value();
        last = first + m_span;
    }
    first = std::clamp(first / 60 * 60, 0, MinutesPerDay - 60);
    last = std::clamp((last + 59) / 60 * 60, first + 60, MinutesPerDay);
    constexpr int MostPerPage = 12 * 60;  // past that, an hour is too narrow to read
    const int parts = (last - first + MostPerPage - 1) / MostPerPage;
    const int partLength = ((last - first + parts - 1) / parts + 59) / 60 * 60;
    for (int from = first; from < last; from += partLength) {
        layout.parts.emplace_back(from, std::min(last, from + partLength));
    }
    return layout;
}

void ScheduleChart::paintPrintPage(QPainter& painter, const QPaintDevice& device,
                                   const SchedulePrintLayout& layout, int page,
                                   const SchedulePrintOptions& options) const {
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    palette.setColor(QPalette::Button, QColor(230, 230, 230));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));

    PrintMetrics m = printMetrics(device, options);
    const int parts = std::max(1, static_cast<int>(layout.parts.size()));
    const auto [firstMinute, lastMinute] = layout.parts.empty()
                                               ? std::pair{0, MinutesPerDay}
                                               : layout.parts[static_cast<std::size_t>(page % parts)];
    m.g.firstMinute = firstMinute;
    m.g.pixelsPerMinute = static_cast<double>(m.g.chartWidth) / std::max(1, lastMinute - firstMinute);

    painter.setFont(m.title);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, m.page.width(), m.titleHeight), options.titleAlignment | Qt::AlignVCenter,
                     options.title);
    painter.setFont(m.body);
    if (!options.subtitle.isEmpty()) {
        painter.drawText(QRect(0, m.titleHeight, m.page.width(), m.lineHeight),
                         options.titleAlignment | Qt::AlignVCenter, options.subtitle);
    }
    painter.save();
    painter.translate(0, m.top);
    const int firstRow = page / parts * layout.rowsPerPage;
    const int lastRow = std::min(rowCount(), firstRow + layout.rowsPerPage);
    paintChart(painter, m.g, firstRow, lastRow, &options, palette);
    paintHeader(painter, m.g, palette);
    painter.restore();
    const QFontMetrics metrics(m.body, const_cast<QPaintDevice*>(&device));
    const int footerTop = m.page.height() - m.lineHeight;
    layOutLegend(&painter, m_legend,
                 QRect(0, footerTop - m.lineHeight / 2 - m.legendHeight, m.page.width(), 1), metrics,
                 Qt::black);
    painter.setPen(Qt::black);
    const QRect footer(0, footerTop, m.page.width(), m.lineHeight);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, options.footer);
    const QString number = QString::number(page + 1);
    const QString caption =
        options.pageCaption.isEmpty() ? number : options.pageCaption + QLatin1Char(' ') + number;
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, caption);
}

void ScheduleChart::print(QPagedPaintDevice& device, const SchedulePrintOptions& options) const {
    const SchedulePrintLayout layout = printLayout(device, options);
    QPainter painter(&device);
    for (int p = 0; p < layout.pageCount(); ++p) {
        if (p > 0) {
            device.newPage();
        }
        paintPrintPage(painter, device, layout, p, options);
    }
}

bool ScheduleChart::printWithDialog(const SchedulePrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    print(printer, options);
    return true;
}

void ScheduleChart::printPreview(const SchedulePrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* target) { print(*target, options); });
    preview.exec();
}

}  // namespace zv::ui
