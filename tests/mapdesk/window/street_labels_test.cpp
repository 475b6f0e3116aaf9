// Street names and the segment grid, on networks made by hand: no two names overlap, each street
// is named once a stretch of screen in either orientation and upright, main streets first, none
// where it does not fit; the grid finds what a scan of every box finds.

#include "mapdesk/window/street_labels.h"
#include "mapdesk/window/segment_grid.h"

#include <gtest/gtest.h>
#include <QTransform>

#include <map>
#include <numeric>
#include <random>

using namespace zv;
using namespace zv::mapdesk;

namespace {

// A town of `columns` north-south and `rows` east-west streets, `block` feet apart, one segment a
// block. The east-west streets are drawn from east to west, to show that names stay upright.
geo::StreetNetwork gridTown(int columns, int rows, double block) {
    geo::StreetNetwork n;
    auto node = [&](int c, int r) { return static_cast<uint32_t>(r * columns + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            n.node_position.push_back({c * block, r * block});
        }
    }
    auto addSegment = [&](uint32_t from, uint32_t to, uint32_t street) {
        n.segment_first_point.push_back(static_cast<uint32_t>(n.points.size()));
        n.points.push_back(n.node_position[from]);
        n.points.push_back(n.node_position[to]);
        n.segment_from_node.push_back(from);
        n.segment_to_node.push_back(to);
        n.segment_street.push_back(street);
        n.segment_feet.push_back(block);
        n.segment_seconds.push_back(block / 30);
    };
    n.segment_first_point.clear();
    for (int c = 0; c < columns; ++c) {
        n.street_display.push_back(std::to_string(c + 1) + "TH ST");
        for (int r = 0; r + 1 < rows; ++r) {
            addSegment(node(c, r), node(c, r + 1), static_cast<uint32_t>(c));
        }
    }
    for (int r = 0; r < rows; ++r) {
        n.street_display.push_back("AVENUE " + std::string(1, static_cast<char>('A' + r)));
        for (int c = columns - 1; c > 0; --c) {
            addSegment(node(c, r), node(c - 1, r), static_cast<uint32_t>(columns + r));
        }
    }
    n.segment_first_point.push_back(static_cast<uint32_t>(n.points.size()));
    return n;
}

std::vector<uint32_t> allSegments(const geo::StreetNetwork& n) {
    std::vector<uint32_t> all(n.segment_street.size());
    std::iota(all.begin(), all.end(), 0u);
    return all;
}

// Seven pixels a letter; names of one street at least `spacing` apart (the map uses 0.6 of its
// longer side).
LabelMetrics fixedMetrics(double spacing = 500) {
    LabelMetrics metrics;
    metrics.textWidth = [](const QString& text) { return 7.0 * text.size(); };
    metrics.textHeight = 12;
    metrics.spacing = spacing;
    return metrics;
}

std::vector<StreetLabel> labelTown(
    const geo::StreetNetwork& n, double pixelsPerFoot, QRectF screen,
    const std::function<int(uint32_t)>& rank = [](uint32_t) { return 0; }) {
    // North up, the town's south-west corner 30 pixels in from the screen's lower left.
    QTransform t;
    t.translate(30, screen.height() - 30);
    t.scale(pixelsPerFoot, -pixelsPerFoot);
    const auto runs = visibleStreetRuns(
        n, allSegments(n), [&](geo::Point p) { return t.map(QPointF(p.x, p.y)); }, screen, rank);
    return placeStreetLabels(runs, n, fixedMetrics(0.6 * std::max(screen.width(), screen.height())));
}

}  // namespace

TEST(StreetLabels, EachStreetOnceAStretchUprightInBothOrientationsAndNoneOverlap) {
    // 12 by 9 streets, blocks of 300 feet at 0.3 pixels a foot: 90-pixel blocks on a 1050 by 780
    // screen, so each street crosses the screen once and is named once.
    const geo::StreetNetwork town = gridTown(12, 9, 300);
    const QRectF screen(0, 0, 1050, 780);
    const std::vector<StreetLabel> labels = labelTown(town, 0.3, screen);

    std::map<QString, int> times;
    int across = 0, upDown = 0;
    for (const StreetLabel& label : labels) {
        ++times[label.text];
        EXPECT_GE(label.angle, -90);
        EXPECT_LT(label.angle, 90);
        EXPECT_TRUE(screen.contains(label.outline().boundingRect())) << label.text.toStdString();
        if (std::abs(label.angle) < 1) {
            ++across;
        } else if (std::abs(label.angle + 90) < 1) {
            ++upDown;
        } else {
            ADD_FAILURE() << label.text.toStdString() << " at " << label.angle;
        }
    }
    for (const auto& [text, count] : times) {
        EXPECT_EQ(count, 1) << text.toStdString();
    }
    EXPECT_GE(across, 7);  // most of the 9 avenues, drawn from east to west, read left to right
    EXPECT_GE(upDown, 9);  // and most of the 12 streets
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_FALSE(labelsOverlap(labels[i], labels[j]))
                << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();
        }
    }

    // A long street is named again a spacing further on, never closer.
    geo::StreetNetwork n;
    n.street_display = {"LONG RD"};
    const std::vector<StreetLabel> again =
        placeStreetLabels({{0, 0, QPolygonF({QPointF(0, 50), QPointF(3000, 50)}), {}}}, n, fixedMetrics(500));
    ASSERT_GE(again.size(), 4u);
    for (std::size_t i = 0; i < again.size(); ++i) {
        for (std::size_t j = i + 1; j < again.size(); ++j) {
            EXPECT_GE(QLineF(again[i].centre, again[j].centre).length(), 500);
        }
    }
}

TEST(StreetLabels, NamesOnlyWhereTheyFitAndMainStreetsFirst) {
    // Zoomed out so far that no block holds a name, and the screen crosses no whole street.
    const geo::StreetNetwork town = gridTown(4, 4, 300);
    EXPECT_TRUE(labelTown(town, 0.02, QRectF(0, 0, 400, 300)).empty());

    // Two streets along one line compete for the only room: the main one is named.
    geo::StreetNetwork n;
    n.street_display = {"LOCAL ST", "MAIN RD"};
    std::vector<StreetRun> runs{{0, 0, QPolygonF({QPointF(0, 50), QPointF(120, 50)}), {}},
                                {1, 1, QPolygonF({QPointF(0, 52), QPointF(120, 52)}), {}}};
    const std::vector<StreetLabel> labels = placeStreetLabels(runs, n, fixedMetrics());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, QStringLiteral("MAIN RD"));

    // A name keeps off a symbol while its street has room elsewhere; and covers it when not.
    LabelMetrics metrics = fixedMetrics();
    metrics.obstacles = {QRectF(55, 45, 10, 10)};
    const StreetRun longRun{1, 1, QPolygonF({QPointF(0, 50), QPointF(300, 50)}), {}};
    const auto avoiding = placeStreetLabels({longRun}, n, metrics);
    ASSERT_EQ(avoiding.size(), 1u);
    EXPECT_FALSE(avoiding[0].outline().boundingRect().intersects(metrics.obstacles[0]));
    metrics.obstacles = {QRectF(0, 45, 300, 10)};
    EXPECT_EQ(placeStreetLabels({longRun}, n, metrics).size(), 1u);

    // Line breaks and tabs kept in a name read as spaces on the map.
    geo::StreetNetwork broken;
    broken.street_display = {"ASPEN\r\nAVE", "\tELM \n ST\r\n"};
    const auto named = placeStreetLabels({{0, 0, QPolygonF({QPointF(0, 50), QPointF(300, 50)}), {}},
                                          {1, 0, QPolygonF({QPointF(0, 150), QPointF(300, 150)}), {}}},
                                         broken, fixedMetrics());
    std::vector<QString> texts;
    for (const StreetLabel& label : named) {
        texts.push_back(label.text);
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("ASPEN AVE"), QStringLiteral("ELM ST")}));
}

TEST(SegmentGrid, FindsWhatAScanOfEveryBoxFinds) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-5000, 5000), size(0, 400);
    std::vector<QRectF> boxes;
    for (int i = 0; i < 3000; ++i) {
        boxes.emplace_back(place(random), place(random), size(random) + 1, size(random) + 1);
    }
    const SegmentGrid grid(boxes);
    for (int q = 0; q < 50; ++q) {
        const QRectF area(place(random), place(random), size(random) * 10, size(random) * 10);
        std::vector<uint32_t> expected;
        for (uint32_t s = 0; s < boxes.size(); ++s) {
            if (area.intersects(boxes[s])) {
                expected.push_back(s);
            }
        }
        EXPECT_EQ(grid.query(area), expected);
    }
    EXPECT_EQ(grid.query(QRectF(-1e6, -1e6, 2e6, 2e6)).size(), boxes.size());
    EXPECT_TRUE(SegmentGrid().query(QRectF(0, 0, 10, 10)).empty());
}
