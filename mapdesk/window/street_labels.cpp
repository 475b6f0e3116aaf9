/*
 * Turns street segments into names placed on the screen, in two steps. visibleStreetRuns groups
 * the segments by street, walks them from node to node into one pixel line and has clipInto cut
 * that line into runs inside the screen. placeStreetLabels then takes the runs by rank and length
 * and tries positions along each. It keeps a label where the run is straight enough and no earlier
 * label is in the way, and gives way to symbols only while another position is free. Since earlier
 * labels are not moved again, the order of the runs decides who gets the room.
 */
#include "mapdesk/window/street_labels.h"

#include <QHash>
#include <QLineF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace zv::mapdesk {

namespace {

// The part of the line from a to b inside `box` (Liang-Barsky), if any.
std::optional<QLineF> clipped(QPointF a, QPointF b, const QRectF& box) {
    // t0 and t1 are fractions of the way from a to b that close in on the part inside. From (-10,
    // 5) to (30, 5) in a box 20 wide and 10 high at the origin, the left edge gives 0.25 and the
    // right 0.75, so the piece runs from (0, 5) to (20, 5).
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The line is parallel to this edge: it is either outside for its whole length or not
        // limited by the edge, and dividing by p would fail.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return std::nullopt;
        }
    }
    return QLineF(a + QPointF(dx, dy) * t0, a + QPointF(dx, dy) * t1);
}

// Splits a line into its runs inside `box`; `junction` flags the line's points where segments meet.
void clipInto(const QPolygonF& line, const std::vector<char>& junction, const QRectF& box, uint32_t street,
              int rank, std::vector<StreetRun>& out) {
    StreetRun run{street, rank, {}, {}};
    double along = 0;
    // Ends the current run. Fewer than two points make no line and are dropped; the distance
    // starts again at 0 because junctions are measured from their own run's start.
    auto flush = [&] {
        if (run.line.size() >= 2) {
            out.push_back(run);
        }
        run.line.clear();
        run.junctions.clear();
        along = 0;
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        const std::optional<QLineF> piece = clipped(line[i - 1], line[i], box);
        if (!piece) {
            flush();
            continue;
        }
        // A piece that does not start where the run ended means the line is new or has come back
        // into the box, so a new run begins.
        if (run.line.isEmpty() || run.line.back() != piece->p1()) {
            flush();
            run.line << piece->p1();
        }
        run.line << piece->p2();
        along += piece->length();
        // An end short of the line's own point was cut by the box, so the run stops there. QPointF
        // compares with a tolerance, which absorbs the rounding of clipped.
        if (piece->p2() != line[i]) {
            flush();
        } else if (junction[static_cast<std::size_t>(i)]) {
            run.junctions.push_back(along);
        }
    }
    flush();
}

double runLength(const QPolygonF& line) {
    double length = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        length += QLineF(line[i - 1], line[i]).length();
    }
    return length;
}

// The point `at` pixels along the line.
QPointF pointAlong(const QPolygonF& line, double at) {
    // Uses up `at` piece by piece. On (0, 0), (10, 0), (10, 20) a distance of 15 leaves 5 for the
    // second piece, giving (10, 5). Distances below 0 or beyond the end stop at the first or last
    // point.
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF piece(line[i - 1], line[i]);
        const double length = piece.length();
        if (at <= length || i + 1 == line.size()) {
            return length > 0 ? piece.pointAt(std::clamp(at / length, 0.0, 1.0)) : piece.p1();
        }
        at -= length;
    }
    return line.isEmpty() ? QPointF() : line.back();
}

// How far the line strays from the chord between `from` and `to` pixels along it.
double strayFromChord(const QPolygonF& line, double from, double to) {
    const QPointF a = pointAlong(line, from), b = pointAlong(line, to);
    const QLineF chord(a, b);
    const double length = chord.length();
    if (length <= 0) {
        return 0;
    }
    double along = 0, worst = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (i > 0) {
            along += QLineF(line[i - 1], line[i]).length();
        }
        // Only corners strictly between the two ends need a look, since between corners the
        // distance to the chord changes evenly. The cross product over the chord's length is that
        // distance: a corner at (50, 10) over a chord from (0, 0) to (100, 0) strays 10.
        if (along > from && along < to) {
            const QPointF d = line[i] - a;
            const double off = std::abs(d.x() * (b.y() - a.y()) - d.y() * (b.x() - a.x())) / length;
            worst = std::max(worst, off);
        }
    }
    return worst;
}

// Separating-axis test of two convex quadrilaterals.
bool convexOverlap(const QPolygonF& a, const QPolygonF& b) {
    for (const QPolygonF* shape : {&a, &b}) {
        for (qsizetype i = 0; i < shape->size(); ++i) {
            const QPointF edge = shape->at((i + 1) % shape->size()) - shape->at(i);
            if (edge.isNull()) {
                continue;  // a closing point repeating the first
            }
            // The normal of the edge is left at its own length: both shapes are projected on the
            // same axis, so the comparison is not affected.
            const QPointF axis(-edge.y(), edge.x());
            auto project = [&](const QPolygonF& p) {
                double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
                for (const QPointF& corner : p) {
                    const double v = corner.x() * axis.x() + corner.y() * axis.y();
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                return std::pair(lo, hi);
            };
            const auto [aLo, aHi] = project(a);
            const auto [bLo, bHi] = project(b);
            // One axis with a gap proves the shapes apart. Equal limits count as a gap, so shapes
            // that merely touch do not overlap.
            if (aHi <= bLo || bHi <= aLo) {
                return false;
            }
        }
    }
    return true;
}

// The symbols to keep clear of, in cells of 32 pixels, so that thousands of them cost little.
class ObstacleGrid {
public:
    explicit ObstacleGrid(const std::vector<QRectF>& boxes) : m_boxes(boxes) {
        if (boxes.empty()) {
            return;
        }
        m_bounds = boxes.front();
        for (const QRectF& box : boxes) {
            m_bounds = m_bounds.united(box);
        }
        // The extra column takes the far edge: a width of 64 gives 3 columns, and x at the right
        // edge falls in column 2.
        m_columns = static_cast<int>(m_bounds.width() / Cell) + 1;
        m_rows = static_cast<int>(m_bounds.height() / Cell) + 1;
        m_cells.resize(static_cast<std::size_t>(m_columns) * m_rows);
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            const auto [c0, c1, r0, r1] = cellsOf(boxes[i]);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    // A box is listed in each cell it reaches. covers stops at the first hit, so a
                    // repeat costs one more test and needs no clearing out.
                    m_cells[static_cast<std::size_t>(r) * m_columns + c].push_back(i);
                }
            }
        }
    }

    // Whether the outline (a convex quadrilateral) meets any of the symbols.
    bool covers(const QPolygonF& outline) const {
        const QRectF box = outline.boundingRect();
        if (m_cells.empty() || !box.intersects(m_bounds)) {
            return false;
        }
        const auto [c0, c1, r0, r1] = cellsOf(box);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                for (const uint32_t i : m_cells[static_cast<std::size_t>(r) * m_columns + c]) {
                    // The upright boxes are compared first because the separating-axis test costs
                    // far more.
                    if (m_boxes[i].intersects(box) && convexOverlap(outline, QPolygonF(m_boxes[i]))) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    static constexpr double Cell = 32;
    std::array<int, 4> cellsOf(const QRectF& box) const {
        auto column = [&](double x) {
            return std::clamp(static_cast<int>((x - m_bounds.left()) / Cell), 0, m_columns - 1);
        };
        auto row = [&](double y) {
            return std::clamp(static_cast<int>((y - m_bounds.top()) / Cell), 0, m_rows - 1);
        };
        return {column(box.left()), column(box.right()), row(box.top()), row(box.bottom())};
    }

    // A reference, not a copy: the vector given to the constructor must outlive the grid, as
    // metrics.obstacles does during placeStreetLabels.
    const std::vector<QRectF>& m_boxes;
    QRectF m_bounds;
    int m_columns = 1, m_rows = 1;
    std::vector<std::vector<uint32_t>> m_cells;
};

}  // namespace

QPolygonF StreetLabel::outline() const {
    // QTransform applies the last step first, so the corners are turned about the origin and then
    // moved to the centre. Swapping the two calls would swing the label away from its place.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    const double w = size.width() / 2, h = size.height() / 2;
    return t.map(QPolygonF({QPointF(-w, -h), QPointF(w, -h), QPointF(w, h), QPointF(-w, h)}));
}

bool labelsOverlap(const StreetLabel& a, const StreetLabel& b) {
    const QPolygonF pa = a.outline(), pb = b.outline();
    if (!pa.boundingRect().intersects(pb.boundingRect())) {
        return false;
    }
    return convexOverlap(pa, pb);
}

std::vector<StreetRun> visibleStreetRuns(const geo::StreetNetwork& n, const std::vector<uint32_t>& segments,
                                         const std::function<QPointF(geo::Point)>& toPixels,
                                         const QRectF& screen,
                                         const std::function<int(uint32_t segment)>& rankOf) {
    // Each street's segments, and at each node the segments of that street meeting there.
    std::unordered_map<uint32_t, std::vector<uint32_t>> byStreet;
    // Each segment should be listed once: a repeat would count twice at its nodes and make a plain
    // joint look like a crossing.
    for (const uint32_t s : segments) {
        byStreet[n.segment_street[s]].push_back(s);
    }
    std::vector<StreetRun> runs;
    std::unordered_map<uint32_t, std::vector<uint32_t>> atNode;
    std::unordered_map<uint32_t, bool> used;
    for (auto& [street, own] : byStreet) {
        atNode.clear();
        used.clear();
        for (const uint32_t s : own) {
            // The number of entries at a node tells its kind: 2 is a plain joint, 1 an end among
            // the given segments, 3 or more a branching. A segment that returns to its own node is
            // entered there twice and so counts as a joint.
            atNode[n.segment_from_node[s]].push_back(s);
            atNode[n.segment_to_node[s]].push_back(s);
        }
        // Walk from each end (a node where the street does not simply go on), then round loops.
        auto walk = [&](uint32_t s, uint32_t node) {
            QPolygonF line;
            std::vector<char> junction;
            int rank = rankOf(s);
            while (true) {
                used[s] = true;
                const bool forward = n.segment_from_node[s] == node;
                // The points of a segment end where the next one's begin, so segment_first_point
                // needs an entry after the last segment. Walked backward, points 10 to 13 are read
                // as 13, 12, 11, 10.
                const uint32_t first = n.segment_first_point[s], last = n.segment_first_point[s + 1];
                for (uint32_t i = 0; i < last - first; ++i) {
                    const uint32_t p = forward ? first + i : last - 1 - i;
                    const QPointF at = toPixels(n.points[p]);
                    // Neighbouring segments both hold the point they share. Skipping it, and
                    // others that land on the same pixel position, keeps line and junction equally
                    // long, which clipInto relies on.
                    if (line.isEmpty() || line.back() != at) {
                        line << at;
                        junction.push_back(0);
                    }
                }
                junction.back() = 1;
                node = forward ? n.segment_to_node[s] : n.segment_from_node[s];
                const std::vector<uint32_t>& next = atNode[node];
                if (next.size() != 2) {
                    break;
                }
                const uint32_t other = next[0] == s ? next[1] : next[0];
                if (used[other]) {
                    break;
                }
                s = other;
                // The joined line takes the highest rank among its segments, so one fast stretch
                // lifts the whole line.
                rank = std::max(rank, rankOf(s));
            }
            clipInto(line, junction, screen, street, rank, runs);
        };
        // Ends go first because a walk runs one way only: started at a joint in mid-street, it
        // would leave the other half as a second line. `used` is asked again for the second node
        // since the first walk may have taken the segment.
        for (const uint32_t s : own) {
            for (const uint32_t node : {n.segment_from_node[s], n.segment_to_node[s]}) {
                if (!used[s] && atNode[node].size() != 2) {
                    walk(s, node);
                }
            }
        }
        // What is left has two segments at each node and so closes on itself. Any start will do;
        // the walk stops on meeting a used segment.
        for (const uint32_t s : own) {
            if (!used[s]) {
                walk(s, n.segment_from_node[s]);
            }
        }
    }
    return runs;
}

std::vector<StreetLabel> placeStreetLabels(std::vector<StreetRun> runs, const geo::StreetNetwork& network,
                                           const LabelMetrics& metrics) {
    // Points into `runs`, which must not grow or be reordered while the candidates are in use.
    struct Candidate {
        const StreetRun* run;
        double length;
    };
    std::vector<Candidate> order;
    order.reserve(runs.size());
    for (const StreetRun& run : runs) {
        order.push_back({&run, runLength(run.line)});
    }
    std::sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        return a.run->rank != b.run->rank ? a.run->rank > b.run->rank : a.length > b.length;
    });
    std::vector<StreetLabel> placed;
    QHash<QString, std::vector<QPointF>> byName;
    const ObstacleGrid obstacles(metrics.obstacles);
    const double margin = 3;
    const double height = metrics.textHeight + 2;
    for (const Candidate& candidate : order) {
        // A line break or tab kept in the street file's name reads as a space: drawn, it would vanish.
        const QString text =
            QString::fromStdString(network.street_display[candidate.run->street]).simplified();
        if (text.isEmpty()) {
            continue;
        }
        const double width = metrics.textWidth(text) + 2 * margin;
        const double L = candidate.length;
        // The same limits as in labelAt: a text 60 wide makes a label of 66 and needs a run of at
        // least 72.
        if (L < width + 2 * margin) {
            continue;  // does not fit: no label rather than one hanging off its street
        }
        const StreetRun& run = *candidate.run;
        // The label centred `at` pixels along the run, where the run is straight enough to carry it.
        auto labelAt = [&](double at) -> std::optional<StreetLabel> {
            const double from = at - width / 2, to = at + width / 2;
            if (from < margin || to > L - margin ||
                strayFromChord(run.line, from, to) > metrics.textHeight / 3) {
                return std::nullopt;
            }
            const QPointF a = pointAlong(run.line, from), b = pointAlong(run.line, to);
            // Turned by half a circle where the text would stand on its head: 135 becomes -45,
            // -120 becomes 60, and 90 becomes -90.
            double angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / M_PI;
            if (angle >= 90) {
                angle -= 180;
            } else if (angle < -90) {
                angle += 180;
            }
            return StreetLabel{text, (a + b) / 2, angle, QSizeF(width, height)};
        };
        // Keyed by the text, so two runs, or two streets, with the same name keep the spacing from
        // each other.
        std::vector<QPointF>& sameName = byName[text];
        auto free = [&](const StreetLabel& label, bool avoidSymbols) {
            const auto near = [&](QPointF other) {
                return QLineF(other, label.centre).length() < metrics.spacing;
            };
            if (std::any_of(sameName.begin(), sameName.end(), near)) {
                return false;  // this stretch of the street is named already
            }
            if (std::any_of(placed.begin(), placed.end(),
                            [&](const StreetLabel& other) { return labelsOverlap(label, other); })) {
                return false;
            }
            if (!avoidSymbols) {
                return true;
            }
            const QPolygonF outline = label.outline();
            return !obstacles.covers(outline);
        };
        // Anchors from a point near the middle outward, a spacing apart; the point near the middle
        // differs from street to street, so that parallel names do not line up.
        const double start = L * (0.38 + 0.24 * (qHash(text) % 1000) / 1000.0);
        std::vector<double> anchors{start};
        // metrics.spacing must be above 0, or this loop would not advance. With L 1200, start 600
        // and spacing 500 the anchors are 600, 1100 and 100.
        for (double offset = metrics.spacing; offset <= L; offset += metrics.spacing) {
            for (const double at : {start + offset, start - offset}) {
                if (at >= 0 && at <= L) {
                    anchors.push_back(at);
                }
            }
        }
        for (const double anchor : anchors) {
            // Near each anchor, the middles of the blocks that hold the name, the nearest first, so
            // that it sits between the cross streets; then any place close by.
            std::vector<double> positions;
            double blockStart = 0;
            std::vector<double> ends = run.junctions;
            // The end of the run closes the last block. If a junction already lies there, the
            // extra block has no length and fails the width test.
            ends.push_back(L);
            for (const double blockEnd : ends) {
                const double middle = (blockStart + blockEnd) / 2;
                if (blockEnd - blockStart >= width + 2 * margin &&
                    std::abs(middle - anchor) <= metrics.spacing / 2) {
                    positions.push_back(middle);
                }
                blockStart = blockEnd;
            }
            std::sort(positions.begin(), positions.end(),
                      [&](double a, double b) { return std::abs(a - anchor) < std::abs(b - anchor); });
            for (int step = 0; step <= 12; ++step) {
                // Steps swing to either side in thirds of the label's width: 0, -1/3, +1/3, -2/3,
                // +2/3 and so on up to two widths away.
                positions.push_back(anchor + (step % 2 == 0 ? 1 : -1) * ((step + 1) / 2) * width / 3);
            }
            bool named = false;
            // The first pass goes through all positions before symbols may be covered, so a clear
            // place farther off wins over a nearer one on a symbol. Other labels are avoided in
            // both passes.
            for (const bool avoidSymbols : {true, false}) {
                for (const double at : positions) {
                    const std::optional<StreetLabel> label = labelAt(at);
                    if (label && free(*label, avoidSymbols)) {
                        placed.push_back(*label);
                        sameName.push_back(label->centre);
                        named = true;
                        break;
                    }
                }
                // Without obstacles the second pass would only repeat the first.
                if (named || metrics.obstacles.empty()) {
                    break;
                }
            }
        }
    }
    return placed;
}

}  // namespace zv::mapdesk
