/*
 * Files rectangles in a uniform grid and answers which of them meet an area. The constructor
 * copies the boxes, picks the grid's size from their number and bounds, and packs the cells' box
 * numbers into one flat array, with the start of each cell's slice in another. query turns the
 * area into a range of cells by the same arithmetic, then tests the boxes listed there exactly.
 * The numbers it returns are indexes into the vector given to the constructor.
 */
#include "mapdesk/window/segment_grid.h"

#include <algorithm>
#include <cmath>

namespace zv::mapdesk {

SegmentGrid::SegmentGrid(const std::vector<QRectF>& boxes) : m_boxes(boxes) {
    if (boxes.empty()) {
        return;
    }
    for (const QRectF& box : boxes) {
        m_bounds = m_bounds.isNull() ? box : m_bounds.united(box);
    }
    // About four segments a cell.
    const double cells = std::max(1.0, boxes.size() / 4.0);
    // The floor of 1 keeps a set of boxes without height from dividing by zero. For 400 boxes over
    // 2000 by 500, cells is 100 and aspect 4, which gives 20 columns and 5 rows.
    const double aspect = std::max(m_bounds.width(), 1.0) / std::max(m_bounds.height(), 1.0);
    m_columns = std::clamp(static_cast<int>(std::sqrt(cells * aspect)), 1, 2048);
    m_rows = std::clamp(static_cast<int>(cells / m_columns), 1, 2048);
    m_cellWide = std::max(m_bounds.width(), 1.0) / m_columns;
    m_cellHigh = std::max(m_bounds.height(), 1.0) / m_rows;
    auto cellRange = [&](const QRectF& box) {
        const int c0 =
            std::clamp(static_cast<int>((box.left() - m_bounds.left()) / m_cellWide), 0, m_columns - 1);
        const int c1 =
            std::clamp(static_cast<int>((box.right() - m_bounds.left()) / m_cellWide), 0, m_columns - 1);
        const int r0 = std::clamp(static_cast<int>((box.top() - m_bounds.top()) / m_cellHigh), 0, m_rows - 1);
        const int r1 =
            std::clamp(static_cast<int>((box.bottom() - m_bounds.top()) / m_cellHigh), 0, m_rows - 1);
        return std::array{c0, c1, r0, r1};
    };
    // Counts sit one slot late so that the running sum below turns them into starts: cells with 2,
    // 0 and 3 entries give 0, 2, 0, 3 and then 0, 2, 2, 5.
    std::vector<uint32_t> counts(static_cast<std::size_t>(m_columns) * m_rows + 1, 0);
    for (const QRectF& box : boxes) {
        const auto [c0, c1, r0, r1] = cellRange(box);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                ++counts[static_cast<std::size_t>(r) * m_columns + c + 1];
            }
        }
    }
    for (std::size_t i = 1; i < counts.size(); ++i) {
        counts[i] += counts[i - 1];
    }
    // Copied before the fill, which uses counts as write positions and moves them on.
    m_cellFirst = counts;
    m_entries.resize(counts.back());
    for (uint32_t s = 0; s < boxes.size(); ++s) {
        const auto [c0, c1, r0, r1] = cellRange(boxes[s]);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                m_entries[counts[static_cast<std::size_t>(r) * m_columns + c]++] = s;
            }
        }
    }
}

std::vector<uint32_t> SegmentGrid::query(const QRectF& area) const {
    std::vector<uint32_t> found;
    // An empty grid has no columns, so it must leave before the clamps below.
    if (m_boxes.empty() || !area.intersects(m_bounds)) {
        return found;
    }
    const int c0 =
        std::clamp(static_cast<int>((area.left() - m_bounds.left()) / m_cellWide), 0, m_columns - 1);
    const int c1 =
        std::clamp(static_cast<int>((area.right() - m_bounds.left()) / m_cellWide), 0, m_columns - 1);
    const int r0 = std::clamp(static_cast<int>((area.top() - m_bounds.top()) / m_cellHigh), 0, m_rows - 1);
    const int r1 = std::clamp(static_cast<int>((area.bottom() - m_bounds.top()) / m_cellHigh), 0, m_rows - 1);
    if (c0 == 0 && r0 == 0 && c1 == m_columns - 1 && r1 == m_rows - 1) {
        // The whole grid in view: every segment whose box meets the area, without the cells.
        for (uint32_t s = 0; s < m_boxes.size(); ++s) {
            if (area.intersects(m_boxes[s])) {
                found.push_back(s);
            }
        }
        return found;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * m_columns + c;
            for (uint32_t e = m_cellFirst[cell]; e < m_cellFirst[cell + 1]; ++e) {
                if (area.intersects(m_boxes[m_entries[e]])) {
                    found.push_back(m_entries[e]);
                }
            }
        }
    }
    // A box that spans several cells is listed in each of them, so repeats are dropped here.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace zv::mapdesk
