#pragma once
// A schedule chart: a list of rows on the left, one day in minutes on the right, and on each row
// bars from a start to an end minute. It knows nothing of what the rows and bars stand for: each
// row and bar carries a value of the caller's (`data`), so the caller never reads an id back out
// of a text.
//
//     ScheduleChart chart("ctSchedule1");
//     chart.addColumn("Runs", 1500);
//     const int row = chart.addRow({"R101"}, runId);
//     chart.addBar(row, {.startMinute = 420, .endMinute = 465, .colour = Qt::blue, .text = "LINCOLN"});
//     chart.addBar(row, ScheduleBar::marker(470, Qt::red));          // a bell time
//     chart.setDropHandler([&](const ScheduleDrop& drop) { return saveMove(drop); });
//
// Only the rows on screen are drawn, so thousands of rows cost no more than a screenful. A bar moves
// only once the mouse has gone the platform's drag distance; dragged to another time (in whole
// minutes) or row, it is offered to the drop handler, and a refused drop puts it back. A bar's text is
// drawn when it fits the bar and is always in the bar's tool tip; a legend under the rows says what
// the colours in use stand for.

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QFontMetrics;
class QPagedPaintDevice;
class QPainter;

namespace zv::ui {

constexpr int MinutesPerDay = 24 * 60;

struct ScheduleBar {
    int startMinute = 0;
    int endMinute = 0;
    QColor colour;  // invalid: the chart's default bar colour
    QString text;
    QVariant data;
    bool isMarker = false;  // a zero-length mark (a bell time), drawn as a line, never moved
    bool movable = true;
    bool hatched = false;     // drawn with a pattern, for bars set apart from the highlighted ones
    bool textBeside = false;  // a text too long for the bar stands after it (a summary's count)
    QString toolTip;          // shown with the bar's times

    static ScheduleBar marker(int minute, QColor colour, QVariant data = {});
};

struct ScheduleRow {
    QStringList cells;
    QVariant data;
    bool heading = false;
    QColor background;  // invalid: the list's own
    QColor text;        // invalid: readable on the background
    std::vector<ScheduleBar> bars;
};

struct ScheduleBand {
    int startMinute = 0;
    int endMinute = 0;
    QColor colour;
};

// A line of the legend: a colour and what it stands for.
struct ScheduleLegendEntry {
    enum class Kind { Bar, Marker, Band };
    QColor colour;
    QString text;
    Kind kind = Kind::Bar;
    bool operator==(const ScheduleLegendEntry&) const = default;
};

struct ScheduleDrop {
    int fromRow = -1;
    int bar = -1;
    int toRow = -1;
    int startMinute = 0;
    int endMinute = 0;
};

struct ScheduleScroll {
    int firstRow = 0;
    int firstMinute = 0;
};

struct SchedulePrintOptions {
    QString title;
    QString subtitle;
    QString footer;
    QString pageCaption;  // printed before the page number
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    bool colourBars = true;   // bars in their colours; otherwise outlined
    bool rowColours = true;   // row and heading colours
    bool bandColours = true;  // time bands
};

// How a print lays the chart out: every row, over as many pages as it takes, and the whole time range
// of the rows (from the hour before their first bar to the hour after their last), split into parts
// of at most twelve hours side by side on further pages. Page n holds the rows of row page
// n / parts and the minutes of part n % parts.
struct SchedulePrintLayout {
    int rowsPerPage = 1;
    int rowPages = 1;
    std::vector<std::pair<int, int>> parts;  // first and last minute of each
    int pageCount() const { return rowPages * static_cast<int>(parts.size()); }
};

class ScheduleChart final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScheduleChart(const QString& name, QWidget* parent = nullptr);

    // Removes rows, bars and columns; the bands, the visible range and the scroll position stay.
    void clear();
    // Replaces `count` rows from `first` by `rows` (a redraw of the rows that changed); the others stay.
    void replaceRows(int first, int count, std::vector<ScheduleRow> rows);
    void addColumn(const QString& title, int widthTwips);
    // Columns and rows at once: what a view of a time line draws.
    void setContent(std::vector<std::pair<QString, int>> columns, std::vector<ScheduleRow> rows);
    int columnCount() const { return static_cast<int>(m_columns.size()); }

    int addRow(QStringList cells, QVariant data = {});
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const ScheduleRow& row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }
    void setHeading(int row, bool heading);
    // A background colour sets a text colour that reads on it, unless one is given.
    void setRowColours(int row, QColor background, QColor text = {});
    QString cellText(int row, int column) const;

    int addBar(int row, ScheduleBar bar);
    const ScheduleBar& bar(int row, int index) const;
    int barCount(int row) const { return static_cast<int>(this->row(row).bars.size()); }

    void addBand(ScheduleBand band);
    void clearBands();
    const std::vector<ScheduleBand>& bands() const { return m_bands; }

    // The minutes shown across the chart's width; the rest of the day is reached by scrolling.
    void setVisibleRange(int firstMinute, int lastMinute);
    int visibleFirstMinute() const;
    int visibleSpan() const { return m_span; }

    ScheduleScroll scrollPosition() const;
    void setScrollPosition(ScheduleScroll position);

    // Read-only: no bar moves. Bars move only when the chart is not read-only.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Decides a drop: true keeps the bar where it was dropped, false puts it back. The handler may
    // rebuild the whole chart; a chart rebuilt during the handler is left as the handler made it.
    void setDropHandler(std::function<bool(const ScheduleDrop&)> handler) {
        m_dropHandler = std::move(handler);
    }

    // Screen geometry, for tests and tool tips.
    QRect barRect(int row, int bar) const;
    // Where a bar's text is drawn; empty when it is not drawn.
    QRect barTextRect(int row, int bar) const;
    QRect rowRect(int row) const;
    // Where a cell's text is drawn: row -1 is the header, a heading row's text spans the list.
    QRect cellTextRect(int row, int column) const;
    std::optional<std::pair<int, int>> barAt(QPoint viewportPos) const;
    int rowAt(QPoint viewportPos) const;
    int minuteAt(int viewportX) const;

    // The legend under the rows; empty hides it.
    void setLegend(std::vector<ScheduleLegendEntry> entries);
    const std::vector<ScheduleLegendEntry>& legend() const { return m_legend; }
    QWidget* legendWidget() const { return m_legendStrip; }

    // What a bar's tool tip says: its text whole, its own tip and its times.
    QString barToolTip(int row, int bar) const;
    // A cell's tool tip: its whole text when the cell cuts it, else empty.
    QString cellToolTip(int row, int column) const;

    // Prints every row and the whole time range of the rows, with the legend, as `printLayout` says.
    void print(QPagedPaintDevice& device, const SchedulePrintOptions& options) const;
    SchedulePrintLayout printLayout(const QPaintDevice& device, const SchedulePrintOptions& options) const;
    // Paints page `page` of the layout onto `painter`, which paints on a page of `device`'s size.
    void paintPrintPage(QPainter& painter, const QPaintDevice& device, const SchedulePrintLayout& layout,
                        int page, const SchedulePrintOptions& options) const;
    // The print dialog, then the printer; false when the person cancelled.
    bool printWithDialog(const SchedulePrintOptions& options);
    void printPreview(const SchedulePrintOptions& options);

Q_SIGNALS:
    void barDoubleClicked(int row, int bar);
    void rowDoubleClicked(int row);
    // A dragged bar is now over another row.
    void barMovingToRow(int fromRow, int toRow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Drag {
        int row = -1;
        int bar = -1;
        QPoint press;
        int targetRow = -1;
        int deltaMinutes = 0;
        bool started = false;  // the mouse went the platform's drag distance
        bool moved = false;
    };
    struct PrintMetrics;
    PrintMetrics printMetrics(const QPaintDevice& device, const SchedulePrintOptions& options) const;
    void placeLegend();
    struct Geometry {
        int headerHeight = 0;
        int rowHeight = 0;
        int listWidth = 0;
        int chartLeft = 0;
        int chartWidth = 0;
        double pixelsPerMinute = 1;
        int firstMinute = 0;
        int firstRow = 0;
        std::vector<int> widths;  // of the list's columns
    };

    Geometry screenGeometry() const;
    // With `headingWidths`, also the width each column needs for its heading.
    std::vector<int> columnWidths(const QFontMetricsF& metrics, double pixelsPerTwip,
                                  std::vector<int>* headingWidths = nullptr) const;
    void updateScrollBars();
    void paintChart(QPainter& painter, const Geometry& g, int firstRow, int lastRow,
                    const SchedulePrintOptions* print, const QPalette& palette) const;
    void paintHeader(QPainter& painter, const Geometry& g, const QPalette& palette) const;
    void endDrag(bool drop);
    ScheduleRow& mutableRow(int index) { return m_rows.at(static_cast<std::size_t>(index)); }

    void measure(const ScheduleRow& row);

    std::vector<std::pair<QString, int>> m_columns;
    std::vector<int> m_cellWidths;  // the widest cell of each column, in pixels
    int m_headingWidth = 0;         // the widest heading row, which spans the list
    std::vector<ScheduleRow> m_rows;
    std::vector<ScheduleBand> m_bands;
    int m_span = 540;
    bool m_readOnly = true;
    std::function<bool(const ScheduleDrop&)> m_dropHandler;
    std::optional<Drag> m_drag;
    std::vector<ScheduleLegendEntry> m_legend;
    QWidget* m_legendStrip = nullptr;
    unsigned m_generation = 0;  // counts clear(), so a drop can tell that its handler rebuilt the chart
};

}  // namespace zv::ui
