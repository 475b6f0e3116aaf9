/*
 * Turns the rows of a selection into a layer with an optional place for each row, and keeps the
 * layers in drawing order, the top one at the front. Layers are looked up by name in any case, and
 * replace stamps each with a number from a rising counter.
 */
#include "mapdesk/requests/point_layers.h"

#include <cmath>

namespace zv::mapdesk {

namespace {

std::optional<geo::Point> placeAt(const db::Row& row, int xColumn, int yColumn) {
    // Without both columns the layer is still made, with no row on the map.
    if (xColumn < 0 || yColumn < 0) {
        return std::nullopt;
    }
    const QVariant& xValue = row.at(xColumn);
    const QVariant& yValue = row.at(yColumn);
    if (!xValue.isValid() || xValue.isNull() || !yValue.isValid() || yValue.isNull()) {
        return std::nullopt;
    }
    bool xOk = false;
    bool yOk = false;
    const double x = xValue.toDouble(&xOk);
    const double y = yValue.toDouble(&yOk);
    if (!xOk || !yOk || x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return geo::Point{x, y};
}

}  // namespace

std::optional<geo::Point> rowPlace(const db::Row& row) {
    return placeAt(row, row.indexOf(QStringLiteral("XPOS")), row.indexOf(QStringLiteral("YPOS")));
}

PointLayer makePointLayer(QString name, QString legendFile, db::Rows rows) {
    PointLayer layer;
    layer.name = std::move(name);
    layer.legendFile = std::move(legendFile);
    layer.places.reserve(rows.size());
    // The rows of one selection share their column names: look the columns up once for them all.
    const QStringList* names = nullptr;
    int xColumn = -1;
    int yColumn = -1;
    for (const db::Row& row : rows) {
        // This compares addresses, not texts: a row with a name list of its own just causes a
        // fresh lookup.
        if (&row.names() != names) {
            names = &row.names();
            xColumn = row.indexOf(QStringLiteral("XPOS"));
            yColumn = row.indexOf(QStringLiteral("YPOS"));
        }
        // Rows without a place add an empty entry, so places[i] always belongs to rows[i].
        layer.places.push_back(placeAt(row, xColumn, yColumn));
    }
    layer.rows = std::move(rows);
    return layer;
}

void PointLayers::replace(PointLayer layer) {
    layer.serial = ++m_lastSerial;
    // The new layer is taken whole, its visible flag included; only the position stays.
    if (PointLayer* existing = find(layer.name)) {
        *existing = std::move(layer);
        return;
    }
    // Inserting shifts the layers in memory, so pointers got earlier from find must not be used
    // afterwards.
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
    // as_const picks the const overload; without it this function would call itself forever.
    return const_cast<PointLayer*>(std::as_const(*this).find(name));
}

bool PointLayers::moveToTop(const QString& name) {
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            // The layers above move down by one and keep their order: A, B, C with C chosen
            // becomes C, A, B.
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
