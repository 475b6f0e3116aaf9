#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "platform/ui/colours.h"
#include "platform/ui/schedule_chart.h"

using namespace zv::ui;

namespace {

// Two routes of two runs each, as a time line draws them: a heading row, then a row a run.
struct Chart {
    ScheduleChart chart{"ctSchedule1"};
    int firstRun = -1;
    int secondRoute = -1;

    Chart() {
        chart.resize(1000, 400);
        chart.addColumn("Runs", 1500);
        chart.addColumn("Route", 1500);
        chart.setReadOnly(false);
        for (int route = 0; route < 2; ++route) {
            const int heading = chart.addRow({QStringLiteral("ROUTE %1").arg(route + 1)}, route);
            chart.setHeading(heading, true);
            if (route == 1) {
                secondRoute = heading;
            }
            for (int run = 0; run < 2; ++run) {
                const int row = chart.addRow(
                    {QStringLiteral("R%1%2").arg(route).arg(run), QString::number(route)}, route * 10 + run);
                chart.addBar(
                    row, {.startMinute = 420 + 120 * run, .endMinute = 480 + 120 * run, .text = "LINCOLN"});
                chart.addBar(row, ScheduleBar::marker(490 + 120 * run, Qt::red));
                if (firstRun < 0) {
                    firstRun = row;
                }
            }
        }
        chart.show();
    }

    QPoint centre(int row, int bar) const { return chart.barRect(row, bar).center(); }
    void drag(QPoint from, QPoint to) {
        QWidget* viewport = chart.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
};

TEST(ScheduleChart, DragOffersTheDropAndPutsARefusedBarBack) {
    Chart c;
    std::vector<ScheduleDrop> offered;
    bool accept = false;
    c.chart.setDropHandler([&](const ScheduleDrop& drop) {
        offered.push_back(drop);
        return accept;
    });
    QSignalSpy moving(&c.chart, &ScheduleChart::barMovingToRow);

    // Thirty minutes later, onto the first run of the second route: refused.
    const int target = c.secondRoute + 1;
    const double perMinute = c.chart.barRect(c.firstRun, 0).width() / 60.0;
    const QPoint from = c.centre(c.firstRun, 0);
    const QPoint to(from.x() + static_cast<int>(30 * perMinute), c.chart.rowRect(target).center().y());
    c.drag(from, to);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].fromRow, c.firstRun);
    EXPECT_EQ(offered[0].bar, 0);
    EXPECT_EQ(offered[0].toRow, target);
    EXPECT_NEAR(offered[0].startMinute, 450, 1);
    EXPECT_EQ(offered[0].endMinute - offered[0].startMinute, 60);
    EXPECT_GE(moving.count(), 1);
    EXPECT_EQ(moving.last().at(1).toInt(), target);
    EXPECT_EQ(c.chart.barCount(c.firstRun), 2);
    EXPECT_EQ(c.chart.bar(c.firstRun, 0).startMinute, 420);  // put back

    // The same drag accepted: the bar moves to the row and the time it was dropped at.
    accept = true;
    c.drag(c.centre(c.firstRun, 0), to);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(c.chart.barCount(c.firstRun), 1);
    EXPECT_EQ(c.chart.barCount(target), 3);
    EXPECT_EQ(c.chart.bar(target, 2).startMinute, offered[1].startMinute);
    EXPECT_EQ(c.chart.bar(target, 2).text, "LINCOLN");
}

TEST(ScheduleChart, NothingMovesWhenReadOnlyOrForMarkersAndHeadings) {
    Chart c;
    int offers = 0;
    c.chart.setDropHandler([&](const ScheduleDrop&) { return ++offers, true; });
    const QPoint down(0, 40);

    c.drag(c.centre(c.firstRun, 1), c.centre(c.firstRun, 1) + down);  // the bell marker
    c.chart.setReadOnly(true);
    c.drag(c.centre(c.firstRun, 0), c.centre(c.firstRun, 0) + down);
    c.chart.setReadOnly(false);
    c.drag(c.centre(c.firstRun, 0), c.centre(c.firstRun, 0));  // a click is no move
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(c.chart.bar(c.firstRun, 0).startMinute, 420);
}

TEST(ScheduleChart, HandlerThatRebuildsTheChartKeepsItsOwnDrawing) {
    Chart c;
    c.chart.setDropHandler([&](const ScheduleDrop&) {
        c.chart.clear();
        c.chart.addColumn("Runs", 1500);
        c.chart.addRow({"RELOADED"});
        return true;
    });
    c.drag(c.centre(c.firstRun, 0), c.centre(c.firstRun, 0) + QPoint(40, 0));
    ASSERT_EQ(c.chart.rowCount(), 1);
    EXPECT_EQ(c.chart.cellText(0, 0), "RELOADED");
    EXPECT_EQ(c.chart.barCount(0), 0);
}

TEST(ScheduleChart, DoubleClickNamesTheBarOrTheRow) {
    Chart c;
    QSignalSpy bars(&c.chart, &ScheduleChart::barDoubleClicked);
    QSignalSpy rows(&c.chart, &ScheduleChart::rowDoubleClicked);
    QTest::mouseDClick(c.chart.viewport(), Qt::LeftButton, {}, c.centre(c.firstRun + 1, 1));
    ASSERT_EQ(bars.count(), 1);
    EXPECT_EQ(bars.at(0).at(0).toInt(), c.firstRun + 1);
    EXPECT_EQ(bars.at(0).at(1).toInt(), 1);  // the marker, although it lies beside the bar

    QTest::mouseDClick(c.chart.viewport(), Qt::LeftButton, {},
                       c.chart.rowRect(c.secondRoute).topLeft() + QPoint(5, 5));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), c.secondRoute);
}

TEST(ScheduleChart, ScrollPositionSurvivesAReload) {
    ScheduleChart chart("chart");
    chart.resize(800, 300);
    const auto fill = [&] {
        chart.clear();
        chart.addColumn("Runs", 1500);
        for (int i = 0; i < 3000; ++i) {
            chart.addBar(chart.addRow({QString::number(i)}),
                         {.startMinute = i % 1400, .endMinute = i % 1400 + 30});
        }
    };
    fill();
    EXPECT_EQ(chart.visibleFirstMinute(), 360);
    EXPECT_EQ(chart.visibleSpan(), 540);
    chart.setScrollPosition({2500, 600});
    const ScheduleScroll kept = chart.scrollPosition();
    fill();
    chart.setScrollPosition(kept);
    EXPECT_EQ(chart.scrollPosition().firstRow, 2500);
    EXPECT_EQ(chart.scrollPosition().firstMinute, 600);
    EXPECT_EQ(chart.rowAt(chart.rowRect(2500).center()), 2500);
}

TEST(ScheduleChart, RowColoursReadAndBarsStayInsideTheDay) {
    ScheduleChart chart("chart");
    chart.addColumn("Runs", 100);
    const int row = chart.addRow({"R1", "ignored beyond the columns"});
    chart.setRowColours(row, QColor(255, 0, 0));
    EXPECT_EQ(chart.row(row).text, readableTextOn(QColor(255, 0, 0)));
    chart.addBar(row, {.startMinute = -30, .endMinute = 2000});
    EXPECT_EQ(chart.bar(row, 0).startMinute, 0);
    EXPECT_EQ(chart.bar(row, 0).endMinute, MinutesPerDay);
    EXPECT_EQ(chart.cellText(row, 5), "");
}

qsizetype pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray pdf = file.readAll();
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>");
}

// Whether a page, painted as print paints it, shows the colour.
bool pageShows(const ScheduleChart& chart, const QImage& blank, const SchedulePrintLayout& layout, int page,
               QColor colour) {
    QImage image = blank;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        chart.paintPrintPage(painter, image, layout, page, {.title = "Demo District"});
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The print covers every row and every bar, the afternoon too: the rows over as many pages as they take,
// and a day longer than twelve hours in parts side by side.
TEST(ScheduleChart, PrintsEveryRowAndTheWholeTimeRangeOverPages) {
    const QColor early(10, 120, 200), late(20, 200, 40);
    ScheduleChart chart("chart");
    chart.resize(1000, 400);
    chart.addColumn("Runs", 1500);
    for (int i = 0; i < 400; ++i) {
        const int row = chart.addRow({QString::number(i)});
        chart.addBar(row, {.startMinute = 400, .endMinute = 460, .colour = early, .text = "X"});
        if (i == 399) {  // the last row's afternoon run, out of view on screen
            chart.addBar(row, {.startMinute = 20 * 60, .endMinute = 21 * 60, .colour = late});
        }
    }
    chart.setLegend({{QColor(200, 0, 200), "Late runs"}});
    QImage page(1169, 827, QImage::Format_RGB32);  // a landscape page at 100 dots an inch
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    const SchedulePrintLayout layout = chart.printLayout(page, {});
    ASSERT_EQ(layout.parts.size(), 2u);  // 6:00 AM to 9:00 PM: two parts of eight hours
    EXPECT_EQ(layout.parts.front().first, 6 * 60);
    EXPECT_EQ(layout.parts.back().second, 21 * 60);
    EXPECT_GT(layout.rowPages, 3);
    EXPECT_GE(layout.rowPages * layout.rowsPerPage, 400);
    const int lastRowPage = layout.rowPages - 1;
    EXPECT_TRUE(pageShows(chart, page, layout, 0, early));
    EXPECT_FALSE(pageShows(chart, page, layout, 1, late));  // the afternoon of the first rows
    EXPECT_TRUE(pageShows(chart, page, layout, lastRowPage * 2 + 1, late));  // the last row's afternoon
    EXPECT_FALSE(pageShows(chart, page, layout, lastRowPage * 2, late));

    QTemporaryDir dir;
    const QString path = dir.filePath("timeline.pdf");
    {
        QPdfWriter writer(path);
        writer.setPageOrientation(QPageLayout::Landscape);
        chart.print(writer, {.title = "Demo District", .footer = "Footer", .pageCaption = "Page"});
        EXPECT_EQ(chart.printLayout(writer, {}).parts.size(), 2u);
    }
    QPdfWriter writer(dir.filePath("again.pdf"));
    writer.setPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(pdfPages(path), chart.printLayout(writer, {}).pageCount());
}

// A click whose hand shakes by less than the platform's drag distance moves nothing, even across a row's
// edge; past it the bar follows the mouse in whole minutes.
TEST(ScheduleChart, ABarMovesOnlyPastTheDragDistanceAndLandsOnWholeMinutes) {
    Chart c;
    std::vector<ScheduleDrop> offered;
    c.chart.setDropHandler([&](const ScheduleDrop& drop) {
        offered.push_back(drop);
        return false;
    });
    const int distance = QApplication::startDragDistance();
    ASSERT_GE(distance, 4);
    const QRect bar = c.chart.barRect(c.firstRun, 0);
    // Pressed at the bar's lower edge, then two pixels sideways and four down: onto the next row.
    const QPoint press(bar.center().x(), bar.bottom());
    ASSERT_LT((QPoint(2, 4)).manhattanLength(), distance);
    ASSERT_EQ(c.chart.rowAt(press + QPoint(2, 4)), c.firstRun + 1);
    c.drag(press, press + QPoint(2, 4));
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(c.chart.bar(c.firstRun, 0).startMinute, 420);

    const double perMinute = bar.width() / 60.0;
    const QPoint far = press + QPoint(static_cast<int>(std::lround(17.4 * perMinute)), 0);
    ASSERT_GE((far - press).manhattanLength(), distance);
    c.drag(press, far);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].toRow, c.firstRun);
    const int moved = offered[0].startMinute - 420;
    EXPECT_NEAR(moved, 17, 1);
    EXPECT_EQ(offered[0].endMinute - 480, moved);
}

// A bar's text is drawn only where it fits whole; the tool tip always has it, and a cut cell has its
// whole text in its own.
TEST(ScheduleChart, TextsThatDoNotFitAreInTheToolTipAndTheLegendSaysWhatColoursMean) {
    ScheduleChart chart("chart");
    chart.resize(900, 300);
    chart.setContent({{"Routes", 200}, {"Driver", 200}},
                     {{.cells = {"R1", "VAN DER BERGHE-MONTGOMERY, ALEXANDRA"},
                       .bars = {{.startMinute = 420, .endMinute = 445, .text = "WASHINGTON ELEMENTARY"},
                                {.startMinute = 480, .endMinute = 600, .text = "E"}}}});
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    EXPECT_TRUE(chart.barTextRect(0, 0).isEmpty());  // no "W..." on a bar of 25 minutes
    EXPECT_FALSE(chart.barTextRect(0, 1).isEmpty());
    EXPECT_TRUE(chart.barToolTip(0, 0).contains("WASHINGTON ELEMENTARY"));
    EXPECT_TRUE(chart.barToolTip(0, 0).contains("7:00 AM - 7:25 AM"));
    EXPECT_TRUE(chart.barToolTip(0, 1).startsWith("E\n"));

    const QPoint onBar = chart.barRect(0, 0).center();
    QHelpEvent help(QEvent::ToolTip, onBar, chart.viewport()->mapToGlobal(onBar));
    QApplication::sendEvent(chart.viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains("WASHINGTON ELEMENTARY"));
    QToolTip::hideText();

    // The list keeps most of the width for the day: the long name is cut, and its tip has it whole.
    chart.resize(500, 300);
    EXPECT_EQ(chart.cellToolTip(0, 1), "VAN DER BERGHE-MONTGOMERY, ALEXANDRA");
    EXPECT_EQ(chart.cellToolTip(0, 0), "");

    // The legend under the rows takes room of its own and goes when it is emptied.
    const int rowsHeight = chart.viewport()->height();
    chart.setLegend({{QColor(0, 0, 255), "ELEM"},
                     {QColor(221, 221, 221), "Dead head"},
                     {QColor(255, 0, 0), "Bell time", ScheduleLegendEntry::Kind::Marker},
                     {QColor(0, 200, 0), "MORNING", ScheduleLegendEntry::Kind::Band}});
    ASSERT_NE(chart.legendWidget(), nullptr);
    EXPECT_TRUE(chart.legendWidget()->isVisible());
    EXPECT_LT(chart.viewport()->height(), rowsHeight);
    EXPECT_GE(chart.legendWidget()->geometry().top(), chart.viewport()->geometry().bottom());
    EXPECT_EQ(chart.legend().size(), 4u);
    chart.setLegend({});
    EXPECT_FALSE(chart.legendWidget()->isVisible());
    EXPECT_EQ(chart.viewport()->height(), rowsHeight);
}

}  // namespace

// The list beside the day: a text that has room is drawn whole, at any font size, and a list squeezed
// to leave the day its room shortens its cells but never its headings.
TEST(ScheduleChart, ListTextsFitTheirCellsAndHeadingsStayWhole) {
    const std::vector<std::pair<QString, int>> columns = {{"Routes", 200},      {"Vehicles", 200},
                                                          {"Driver", 200},      {"Aide", 200},
                                                          {"Int_RouteID", 200}, {"Garage", 200}};
    const QStringList cells = {"R001", "101", "JENSEN, LUNA", "ANDERSON, MIA", "1", "273"};
    for (const double points : {8.5, 9.0, 9.3, 10.7}) {
        for (const int width : {3000, 960}) {
            SCOPED_TRACE(QStringLiteral("%1 pt, %2 px").arg(points).arg(width).toStdString());
            ScheduleChart chart("chart");
            QFont font = chart.font();
            font.setPointSizeF(points);
            chart.setFont(font);
            chart.resize(width, 300);
            chart.show();
            ScheduleRow row;
            row.cells = cells;
            ScheduleRow summary;
            summary.cells = {"E001   ( 12 Vehicles)"};
            chart.setContent(columns, {row});
            const QFontMetricsF metrics(chart.font());
            for (int c = 0; c < chart.columnCount(); ++c) {
                EXPECT_LE(metrics.horizontalAdvance(columns[c].first), chart.cellTextRect(-1, c).width())
                    << columns[c].first.toStdString();
                if (width == 3000) {
                    EXPECT_EQ(chart.fontMetrics().elidedText(cells[c], Qt::ElideRight,
                                                             chart.cellTextRect(0, c).width()),
                              cells[c]);
                }
            }
            chart.setContent({{"School", 100}}, {summary});
            EXPECT_EQ(chart.fontMetrics().elidedText(summary.cells[0], Qt::ElideRight,
                                                     chart.cellTextRect(0, 0).width()),
                      summary.cells[0]);
        }
    }
}
