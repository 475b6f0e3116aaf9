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
};

// XPOS and YPOS (any case); Null or 0 in either means "not on the map".
std::optional<geo::Point> rowPlace(const db::Row& row);
PointLayer makePointLayer(QString name, QString legendFile, db::Rows rows);

class PointLayers {
public:
    // Replaces the layer of that name (any case) in place, or adds it on top.
    void replace(PointLayer layer);
    const PointLayer* find(const QString& name) const;
    PointLayer* find(const QString& name);
    bool moveToTop(const QString& name);
    bool setVisible(const QString& name, bool visible);
    const std::vector<PointLayer>& all() const { return m_layers; }

private:
    std::vector<PointLayer> m_layers;
};

}  // namespace zv::mapdesk
