#pragma once
// A grid over the street segments' boxes, so that a repaint touches only the segments in view.

#include <QRectF>

#include <cstdint>
#include <vector>

namespace zv::mapdesk {

class SegmentGrid {
public:
    SegmentGrid() = default;
    // One box a segment, in the units the queries will use.
    explicit SegmentGrid(const std::vector<QRectF>& boxes);

    // The segments whose box meets `area`, each once, in ascending order.
    std::vector<uint32_t> query(const QRectF& area) const;
    std::size_t size() const { return m_boxes.size(); }

private:
    std::vector<QRectF> m_boxes;
    QRectF m_bounds;
    int m_columns = 0, m_rows = 0;
    double m_cellWide = 1, m_cellHigh = 1;
    std::vector<uint32_t> m_cellFirst;  // size cells + 1, into m_entries
    std::vector<uint32_t> m_entries;
};

}  // namespace zv::mapdesk
