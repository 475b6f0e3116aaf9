#pragma once
// The map's window: the canvas, the layer list with its legend, the run panel (totals, stops,
// Save and Cancel for a run opened by StartRun), the warnings of the run checks, and the tools
// (find address, boundary analysis).

#include "mapdesk/requests/map_events.h"
#include "mapdesk/requests/map_state.h"
#include "mapdesk/requests/run_trace_request.h"

#include <QMainWindow>
#include <QTimer>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace zv::mapdesk {

class MapCanvas;

class MapWindow : public QMainWindow, public MapEvents {
    Q_OBJECT
public:
    // The layer list's items carry the Symbol their swatch shows under this role.
    static constexpr int LegendSymbolRole = Qt::UserRole + 1;

    explicit MapWindow(MapState& state, QWidget* parent = nullptr);

    // Loads the street file now, so the first request finds it ready; a failure is only noted.
    void loadStreets();
    MapCanvas* canvas() const { return m_canvas; }
    const std::shared_ptr<OpenRun>& openRun() const { return m_run; }

    // MapEvents
    void showMap() override;
    void layersChanged(const QString& layer, bool zoomToLayer) override;
    void closedStreetsChanged() override;
    void boundariesChanged() override;
    void notice(const QString& text) override;
    void runWarning(const QString& layer, const QString& text) override;
    void runTotals(const QString& distanceText, const QString& timeText) override;
    void openFindAddress(bool byParcel) override;
    void offerBoundaryTool() override;
    void showRun(const std::shared_ptr<OpenRun>& run) override;
    bool progress(const QString& label, qsizetype done, qsizetype total) override;
    void backgroundProgress(const QString& label, qsizetype done, qsizetype total) override;

    // The tools, also for tests.
    QString pickAddressAt(geo::Point place);
    void findTypedAddress(const QString& text);
    void runBoundaryTool();
    void saveRun();
    void cancelRun();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildLayerPanel();
    void buildRunPanel();
    void rebuildLayerList();
    void putOnClipboard(const QString& address, geo::Point place);
    // The status line's text, for `milliseconds` or (0) until the next; fitStatus() cuts it to the
    // room beside the pointer's position with an ellipsis, and the tooltip holds it whole.
    void showStatus(const QString& text, int milliseconds);
    void fitStatus();

    MapState& m_state;
    MapCanvas* m_canvas;
    QToolBar* m_tools = nullptr;
    QAction* m_findAction = nullptr;
    QAction* m_boundaryAction = nullptr;
    QLineEdit* m_findText = nullptr;
    bool m_findByParcel = false;
    bool m_rebuildingLayers = false;
    QStandardItemModel* m_layerModel = nullptr;
    QListView* m_layerList = nullptr;
    QLabel* m_warningBanner = nullptr;
    QLabel* m_runTitle = nullptr;
    QLabel* m_runTotals = nullptr;
    QLabel* m_runProblem = nullptr;
    QStandardItemModel* m_runStops = nullptr;
    QTableView* m_runStopView = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QDockWidget* m_runDock = nullptr;
    QLabel* m_pointer = nullptr;
    QProgressBar* m_progress = nullptr;
    std::shared_ptr<OpenRun> m_run;
    QStringList m_warnings;
    QString m_statusText;
    QTimer m_statusTimer;
};

}  // namespace zv::mapdesk
