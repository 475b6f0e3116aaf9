#include "mapdesk/requests/point_layers.h"

namespace zv::mapdesk {

std::optional<geo::Point> rowPlace(const db::Row& row) {
    if (!row.has(QStringLiteral("XPOS")) || !row.has(QStringLiteral("YPOS"))) {
        return std::nullopt;
    }
    if (row.isNull(QStringLiteral("XPOS")) || row.isNull(QStringLiteral("YPOS"))) {
        return std::nullopt;
    }
    bool xOk = false;
    bool yOk = false;
    const double x = row.value(QStringLiteral("XPOS")).toDouble(&xOk);
    const double y = row.value(QStringLiteral("YPOS")).toDouble(&yOk);
    if (!xOk || !yOk || x == 0 || y == 0) {
        return std::nullopt;
    }
    return geo::Point{x, y};
}

PointLayer makePointLayer(QString name, QString legendFile, db::Rows rows) {
    PointLayer layer;
    layer.name = std::move(name);
    layer.legendFile = std::move(legendFile);
    layer.places.reserve(rows.size());
    for (const db::Row& row : rows) {
        layer.places.push_back(rowPlace(row));
    }
    layer.rows = std::move(rows);
    return layer;
}

void PointLayers::replace(PointLayer layer) {
    if (PointLayer* existing = find(layer.name)) {
        *existing = std::move(layer);
        return;
    }
    m_layers.insert(m_layers.begin(), std::move(layer));
}

const PointLayer* PointLayers::find(const QString& name) const {
    for (const PointLayer& layer : m_layers) {
        if (layer.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &layer;
        }
    }
    return nullptr;
}

PointLayer* PointLayers::find(const QString& name) {
    return const_cast<PointLayer*>(std::as_const(*this).find(name));
}

bool PointLayers::moveToTop(const QString& name) {
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            std::rotate(m_layers.begin(), it, it + 1);
            return true;
        }
    }
    return false;
}

bool PointLayers::setVisible(const QString& name, bool visible) {
    if (PointLayer* layer = find(name)) {
        layer->visible = visible;
        return true;
    }
    return false;
}

}  // namespace zv::mapdesk
