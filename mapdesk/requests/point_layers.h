#pragma once
// The point layers that requests draw and later requests work on ("Students", "Stops", ...):
// snapshots of a selection's rows, common to every link. The first layer is drawn on top.

#include "geo/map_units.h"
#include "platform/db/database.h"

#include <QString>
#include <optional>
#include <vector>

namespace zv::mapdesk {

struct PointLayer {
    QString name;
    QString legendFile;  // as the request names it; need not exist
    bool visible = true;
    db::Rows rows;                                  // every row, in row order, all columns
    std::vector<std::optional<geo::Point>> places;  // per row; empty when not on the map
    quint64 serial = 0;  // set when the layer is shown: each layer shown has its own
};

// XPOS and YPOS (any case); Null or 0 in either means "not on the map".
std::optional<geo::Point> rowPlace(const db::Row& row);
PointLayer makePointLayer(QString name, QString legendFile, db::Rows rows);

// A column of a layer's rows. The rows of one selection share their column names, so the index is
// looked up once for them all rather than by name on every row; a row without it throws zv::Error.
class LayerColumn {
public:
    explicit LayerColumn(QString name) : m_name(std::move(name)) {}
    int of(const db::Row& row) {
        if (&row.names() != m_names) {
            m_names = &row.names();
            m_index = row.requireIndex(m_name);
        }
        return m_index;
    }

private:
    QString m_name;
    const QStringList* m_names = nullptr;
    int m_index = -1;
};

class PointLayers {
public:
    // Replaces the layer of that name (any case) in place, or adds it on top; gives it the next serial.
    void replace(PointLayer layer);
    const PointLayer* find(const QString& name) const;
    PointLayer* find(const QString& name);
    bool moveToTop(const QString& name);
    bool setVisible(const QString& name, bool visible);
    const std::vector<PointLayer>& all() const { return m_layers; }

private:
    std::vector<PointLayer> m_layers;
    quint64 m_lastSerial = 0;
};

}  // namespace zv::mapdesk
