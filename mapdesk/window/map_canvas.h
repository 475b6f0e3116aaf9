#pragma once
// The map itself: streets with their names, boundaries, closed streets, point layers and the
// traced run, drawn in feet so that degrees look right. Wheel zooms about the cursor, dragging
// pans, and the pick tool reports a clicked place.

#include "mapdesk/requests/map_state.h"
#include "mapdesk/requests/run_trace_request.h"
#include "mapdesk/window/legend_style.h"
#include "mapdesk/window/segment_grid.h"
#include "mapdesk/window/street_labels.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

namespace zv::mapdesk {

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    enum class Tool { Pan, Pick };

    explicit MapCanvas(MapState& state, QWidget* parent = nullptr);

    void setTool(Tool tool);
    Tool tool() const { return m_tool; }
    void setRun(std::shared_ptr<OpenRun> run);
    void setMarker(std::optional<geo::Point> place);

    // Call after the street file, a layer, the boundaries or the closures changed.
    void refreshStreets();
    void refreshLayers();
    void zoomToLayer(const QString& name);
    // A request put a layer on show (and zoomed to it, unless `zoomLayer` is empty): the map is
    // drawn again once the requests have paused, or every few seconds while they keep coming.
    void layersChangedByRequest(const QString& zoomLayer);
    void zoomToEverything();
    void zoomBy(double factor);
    void centreOn(geo::Point place, double feetAcross = 2000);

    // The street names the map shows at its present zoom, and how a point layer is drawn (the
    // legend shows the same).
    std::vector<StreetLabel> streetLabels() const;
    LegendStyle layerStyle(const QString& name) const;
    double pixelsPerFoot() const { return m_pixelsPerFoot; }

    // Map units of a place on the widget, and back.
    geo::Point placeAt(QPointF widgetPoint) const;
    QPointF widgetPointOf(geo::Point place) const;

Q_SIGNALS:
    void placePicked(geo::Point place);
    void pointerMoved(geo::Point place);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Extent {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool empty = true;
        void add(QPointF p);
    };
    QPointF feetOf(geo::Point place) const;
    void zoomToExtent(const Extent& extent);
    void fitExtent(const Extent& extent);  // without drawing again
    Extent layerExtent(const QString& name) const;
    void loadLayerStyles();
    void repaintSoon();
    void drawStreets(QPainter& painter, const std::vector<uint32_t>& visible);
    void drawStreetNames(QPainter& painter, const std::vector<uint32_t>& visible);
    std::vector<uint32_t> visibleSegments() const;
    std::vector<QRectF> symbolsInView(std::size_t most) const;
    // The map units in view, so that a layer's places are culled before any is transformed.
    struct MapArea {
        double minX, minY, maxX, maxY;
        bool contains(geo::Point p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    };
    MapArea visibleMapArea(double marginPixels) const;
    std::vector<StreetLabel> streetLabels(const std::vector<uint32_t>& visible, const QFont& font) const;
    struct AreaCode {
        QString text;
        QRectF box;  // pixels
        QColor colour;
    };
    void drawBoundaries(QPainter& painter);
    std::vector<AreaCode> areaCodes() const;
    void drawAreaCodes(QPainter& painter, const std::vector<AreaCode>& codes);
    void drawClosedStreets(QPainter& painter);
    void drawLayers(QPainter& painter);
    void drawRunLine(QPainter& painter);
    void drawRunStops(QPainter& painter);
    void drawScaleBar(QPainter& painter);
    QTransform viewTransform() const;

    MapState& m_state;
    Tool m_tool = Tool::Pan;
    std::shared_ptr<OpenRun> m_run;
    std::optional<geo::Point> m_marker;
    geo::FeetScale m_scale;
    std::vector<char> m_mainStreet;  // faster streets, drawn wider and named first
    SegmentGrid m_grid;              // of the segments' boxes in feet
    Extent m_streetExtent;
    std::optional<Extent> m_fitted;
    QHash<QString, LegendStyle> m_styles;
    QPointF m_centre;  // feet
    double m_pixelsPerFoot = 0.1;
    QPoint m_dragStart;
    QPointF m_dragCentre;
    bool m_dragging = false;
    bool m_dragMoved = false;
    QTimer m_repaintTimer;
    QElapsedTimer m_repaintHeld;  // since the first change not yet drawn
};

}  // namespace zv::mapdesk
