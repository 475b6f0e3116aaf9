/*
 * Builds the map's main window and carries news between the requests, the canvas and the person.
 * Requests arrive through the overridden event methods, which refresh the layer list, the run
 * panel, the banner or the status line and tell the canvas what to draw. Clicks and typed
 * addresses go the other way, through the loaded streets to the clipboard and the marker. The open
 * run is the main shared state: showing, saving, cancelling and closing all depend on whether it
 * is interactive and finished. Messages pass through one status text, which is cut again whenever
 * the room beside the permanent widgets changes.
 */
#include "mapdesk/window/map_window.h"

#include "mapdesk/requests/boundary_request.h"
#include "mapdesk/requests/exchange_files.h"
#include "mapdesk/window/map_canvas.h"
#include "mapdesk/window/symbol_painter.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace zv::mapdesk {

namespace {

// The legend's swatch: the symbol the map draws, at the legend's own size within 20 pixels.
QIcon symbolIcon(const LegendStyle& style) {
    QPixmap pixmap(20, 20);
    // A new pixmap holds undefined pixels, so it is cleared before the symbol is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clamp affects only the swatch: a style of size 3 is drawn at 6 and one of size 20 at 13,
    // centred in the icon.
    drawSymbol(painter, QPointF(10, 10), style, std::clamp<double>(style.size, 6, 13));
    return QIcon(pixmap);
}

// The clipboard text of the find-address tool: address, x and y, each followed by "|".
QString clipboardText(QString address, geo::Point place) {
    // A bar inside the address would add a field and shift the coordinates for whoever splits the
    // text. It is removed before the spaces are tidied, so "5 Oak | St" becomes "5 Oak St", and
    // the cut to 100 characters comes last.
    address.remove(u'|');
    address = address.simplified().left(100);
    return address + u'|' + coordinateText(place.x) + u'|' + coordinateText(place.y) + u'|';
}

}  // namespace

// The canvas is made in the initialiser list, before the tool bar and panels whose slots use it.
// Its first parent is the window; adding it to the layout below moves it into the central widget.
MapWindow::MapWindow(MapState& state, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_canvas(new MapCanvas(state, this)) {
    setObjectName(QStringLiteral("MapWindow"));
    // A title of nothing but spaces counts as empty, which avoids a caption that starts with a
    // bare dash.
    const QString title = state.settings.windowTitle.trimmed();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Mapdesk") : title + QStringLiteral(" - Mapdesk"));
    resize(1200, 800);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_warningBanner = new QLabel(centre);
    m_warningBanner->setObjectName(QStringLiteral("warningBanner"));
    m_warningBanner->setWordWrap(true);
    m_warningBanner->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff3cd; color: #5c4400; border-bottom: 1px solid #e0c060; padding: 6px; }"));
    // The banner takes no room above the map until runWarning() has something to show.
    m_warningBanner->hide();
    layout->addWidget(m_warningBanner);
    layout->addWidget(m_canvas, 1);
    setCentralWidget(centre);

    buildToolBar();
    buildLayerPanel();
    buildRunPanel();

    // fitStatus() reads both the pointer label and the progress bar without a null check, so no
    // status text may be set before both exist.
    m_pointer = new QLabel(this);
    m_pointer->setObjectName(QStringLiteral("pointerPosition"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setMaximumWidth(220);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_pointer);
    // The filter lets eventFilter() see the bar's own resizes, which the window would otherwise
    // not be told of.
    statusBar()->installEventFilter(this);
    m_statusTimer.setSingleShot(true);
    // When the time is up, an empty text goes the same way as any message, so the stored text, the
    // tooltip and the bar are cleared together.
    connect(&m_statusTimer, &QTimer::timeout, this, [this] { showStatus({}, 0); });
    connect(m_canvas, &MapCanvas::pointerMoved, this, [this](geo::Point p) {
        m_pointer->setText(QStringLiteral("%1, %2").arg(p.x, 0, 'f', 2).arg(p.y, 0, 'f', 2));
        if (!m_statusText.isEmpty()) {
            fitStatus();  // the position takes its room from the message
        }
    });
    connect(m_canvas, &MapCanvas::placePicked, this, [this](geo::Point p) { pickAddressAt(p); });
}

void MapWindow::buildToolBar() {
    m_tools = addToolBar(QStringLiteral("Map"));
    m_tools->setObjectName(QStringLiteral("mapTools"));
    m_tools->setMovable(false);
    // Shared by all the tool buttons. The action is returned so that the caller can chain a
    // shortcut or keep the pointer.
    auto add = [this](const QString& name, const QString& text, const QString& tip, auto slot) {
        QAction* action = m_tools->addAction(text, this, slot);
        action->setObjectName(name);
        action->setToolTip(tip);
        return action;
    };
    add(QStringLiteral("zoomIn"), QStringLiteral("Zoom In"), QStringLiteral("Zoom in"), [this] {
        // The factors 2 and 0.5 are reciprocal, so one step in and one step out cancel each other.
        m_canvas->zoomBy(2);
    })->setShortcut(QKeySequence::ZoomIn);
    add(QStringLiteral("zoomOut"), QStringLiteral("Zoom Out"), QStringLiteral("Zoom out"), [this] {
        m_canvas->zoomBy(0.5);
    })->setShortcut(QKeySequence::ZoomOut);
    add(QStringLiteral("zoomFull"), QStringLiteral("Whole Map"), QStringLiteral("Show every street"),
        [this] { m_canvas->zoomToEverything(); });
    m_tools->addSeparator();
    m_findAction =
        add(QStringLiteral("findAddress"), QStringLiteral("Find Address"),
            QStringLiteral("Click a place to copy its address and position"), [this] {
                // A click toggles a checkable action before it reports the trigger, so isChecked()
                // is already the new state here. The member is read at click time, long after the
                // assignment around this call is done.
                m_canvas->setTool(m_findAction->isChecked() ? MapCanvas::Tool::Pick : MapCanvas::Tool::Pan);
            });
    m_findAction->setCheckable(true);
    m_findText = new QLineEdit(this);
    m_findText->setObjectName(QStringLiteral("findAddressText"));
    m_findText->setPlaceholderText(QStringLiteral("Type an address and press Enter"));
    m_findText->setMaximumWidth(280);
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findTypedAddress(m_findText->text()); });
    m_tools->addWidget(m_findText);
    m_tools->addSeparator();
    m_boundaryAction =
        add(QStringLiteral("boundaryAnalysis"), QStringLiteral("Boundary Analysis"),
            QStringLiteral("Test the students against a boundary file"), [this] { runBoundaryTool(); });
    // Stays hidden until offerBoundaryTool() is called.
    m_boundaryAction->setVisible(false);
}

void MapWindow::buildLayerPanel() {
    auto* dock = new QDockWidget(QStringLiteral("Layers"), this);
    dock->setObjectName(QStringLiteral("layerDock"));
    // Movable is the only feature given, so the panel can be neither closed nor floated, and the
    // person cannot lose the list.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    m_layerModel = new QStandardItemModel(this);
    m_layerList = new QListView(dock);
    m_layerList->setObjectName(QStringLiteral("layerList"));
    m_layerList->setModel(m_layerModel);
    m_layerList->setToolTip(QStringLiteral("Tick to show; double-click to zoom to the layer"));
    // The model reports changes to its items whether the person or the code made them, hence the
    // rebuilding flag. The name comes from the item's data because its text also carries a count.
    // The map is redrawn only if setVisible() returns true.
    connect(m_layerModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!m_rebuildingLayers && m_state.layers.setVisible(item->data(Qt::UserRole).toString(),
                                                             item->checkState() == Qt::Checked)) {
            m_canvas->update();
        }
    });
    // Only point layer rows hold a name. The streets row holds an empty one, and boundary and
    // closed street rows hold none, which also reads as empty, so a double click on any of those
    // shows the whole map.
    connect(m_layerList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString layer = index.data(Qt::UserRole).toString();
        if (layer.isEmpty()) {
            m_canvas->zoomToEverything();
        } else {
            m_canvas->zoomToLayer(layer);
        }
    });
    dock->setWidget(m_layerList);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
}

void MapWindow::buildRunPanel() {
    m_runDock = new QDockWidget(QStringLiteral("Run"), this);
    m_runDock->setObjectName(QStringLiteral("runDock"));
    m_runDock->setFeatures(QDockWidget::DockWidgetMovable);
    auto* panel = new QWidget(m_runDock);
    auto* layout = new QVBoxLayout(panel);
    m_runTitle = new QLabel(panel);
    m_runTitle->setObjectName(QStringLiteral("runTitle"));
    QFont bold = m_runTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_runTitle->setFont(bold);
    m_runTotals = new QLabel(panel);
    m_runTotals->setObjectName(QStringLiteral("runTotals"));
    m_runProblem = new QLabel(panel);
    m_runProblem->setObjectName(QStringLiteral("runProblem"));
    m_runProblem->setWordWrap(true);
    m_runProblem->setStyleSheet(QStringLiteral("QLabel { color: #a01010; }"));
    // Three columns to match the rows showRun() appends: number, stop and address.
    m_runStops = new QStandardItemModel(0, 3, this);
    m_runStops->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Stop"), QStringLiteral("Address")});
    m_runStopView = new QTableView(panel);
    m_runStopView->setObjectName(QStringLiteral("runStops"));
    m_runStopView->setModel(m_runStops);
    m_runStopView->verticalHeader()->hide();
    m_runStopView->horizontalHeader()->setStretchLastSection(true);
    m_runStopView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_saveButton = new QPushButton(QStringLiteral("&Save"), panel);
    m_saveButton->setObjectName(QStringLiteral("saveRun"));
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), panel);
    m_cancelButton->setObjectName(QStringLiteral("cancelRun"));
    connect(m_saveButton, &QPushButton::clicked, this, &MapWindow::saveRun);
    connect(m_cancelButton, &QPushButton::clicked, this, &MapWindow::cancelRun);
    // Made without a parent; addLayout() below hands it over to the panel's layout, which then
    // owns it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    layout->addWidget(m_runTitle);
    layout->addWidget(m_runTotals);
    layout->addWidget(m_runProblem);
    layout->addWidget(m_runStopView, 1);
    layout->addLayout(buttons);
    m_runDock->setWidget(panel);
    addDockWidget(Qt::RightDockWidgetArea, m_runDock);
    // The panel appears with the first run or the first totals, from showRun() or runTotals().
    m_runDock->hide();
}

void MapWindow::loadStreets() {
    try {
        // Called for its effect: it loads the streets or throws Error. The next line dereferences
        // loadedStreets(), so it must not run before this one or after a failure.
        m_state.streets();
        const std::size_t segments = geo::segmentCount(m_state.loadedStreets()->network);
        showStatus(QStringLiteral("%1: %2 street segments")
                       .arg(QFileInfo(m_state.settings.streetFile).fileName())
                       .arg(segments),
                   0);
    } catch (const Error& e) {
        notice(QStringLiteral("Streets not loaded: %1").arg(e.description()));
    }
    // These steps also follow a failed load, so the canvas and the list match the state either
    // way.
    m_canvas->refreshStreets();
    m_canvas->zoomToEverything();
    rebuildLayerList();
}

void MapWindow::showMap() {
    show();
    raise();
    activateWindow();
}

// Fills the list afresh from the state: point layers, then boundaries, the street file and the
// closed streets. Nothing is kept from the old rows, so ticks must already be stored in the layers
// themselves.
void MapWindow::rebuildLayerList() {
    // Filling the list is no change of visibility by the person.
    m_rebuildingLayers = true;
    m_layerModel->clear();
    for (const PointLayer& layer : m_state.layers.all()) {
        // A place without a value has no position on the map and is left out of the count: a layer
        // of 3 places with one unplaced shows "(2)".
        qsizetype placed = std::count_if(layer.places.begin(), layer.places.end(),
                                         [](const auto& p) { return p.has_value(); });
        const LegendStyle style = m_canvas->layerStyle(layer.name);
        auto* item = new QStandardItem(symbolIcon(style),
                                       QStringLiteral("%1 (%2)").arg(layer.name, QString::number(placed)));
        // The plain name is kept beside the text, since the text has the count added and could not
        // be used to look up the layer.
        item->setData(layer.name, Qt::UserRole);
        item->setData(static_cast<int>(style.symbol), LegendSymbolRole);
        item->setCheckable(true);
        item->setCheckState(layer.visible ? Qt::Checked : Qt::Unchecked);
        item->setEditable(false);
        m_layerModel->appendRow(item);
    }
    // These rows get no check box, so they cannot be switched off here.
    for (const BoundaryOverlay& boundary : m_state.boundaries) {
        auto* item = new QStandardItem(boundary.name);
        item->setEditable(false);
        item->setToolTip(boundary.path);
        m_layerModel->appendRow(item);
    }
    if (const auto streets = m_state.loadedStreets()) {
        auto* item =
            new QStandardItem(QStringLiteral("Streets: %1").arg(QFileInfo(streets->path).fileName()));
        item->setEditable(false);
        item->setToolTip(streets->path);
        // The empty name is what makes a double click on this row zoom to everything.
        item->setData(QString(), Qt::UserRole);
        m_layerModel->appendRow(item);
    }
    if (!m_state.closed.traceFile.isEmpty()) {
        auto* item = new QStandardItem(
            QStringLiteral("Closed streets: %1").arg(QFileInfo(m_state.closed.traceFile).fileName()));
        item->setEditable(false);
        item->setForeground(QColor(0xd0, 0x10, 0x10));
        m_layerModel->appendRow(item);
    }
    // Must be reached on every path: while the flag stays set, ticks by the person are ignored.
    // Keep this in mind before adding a return above.
    m_rebuildingLayers = false;
}

// An empty name tells the canvas to leave the view where it is. The list is rebuilt at once, while
// the canvas holds its own redraw back until the requests pause.
void MapWindow::layersChanged(const QString& layer, bool zoomToLayer) {
    m_canvas->layersChangedByRequest(zoomToLayer ? layer : QString());
    rebuildLayerList();
}

void MapWindow::closedStreetsChanged() {
    rebuildLayerList();
    // update() only queues a repaint, so several changes in a row cost one drawing.
    m_canvas->update();
}

void MapWindow::boundariesChanged() {
    rebuildLayerList();
    m_canvas->update();
}

void MapWindow::notice(const QString& text) {
    // Notices go after 15 seconds; texts shown with 0, such as the segment count, stay until
    // replaced.
    showStatus(text, 15000);
}

void MapWindow::showStatus(const QString& text, int milliseconds) {
    m_statusText = text;
    if (milliseconds > 0) {
        // Starting a running timer begins its time anew, so the newer message gets its full span.
        m_statusTimer.start(milliseconds);
    } else {
        // Without this stop, a notice shown at 0 seconds would wipe a lasting text set at 10
        // seconds when its own 15 were up.
        m_statusTimer.stop();
    }
    fitStatus();
}

// Works from the stored full text, not from what the bar shows, so a message cut in a narrow
// window grows back when there is room.
void MapWindow::fitStatus() {
    QStatusBar* bar = statusBar();
    // The status bar draws its message clipped, without an ellipsis, in the room its margins, its
    // size grip and the permanent widgets leave.
    int room = bar->width() - 6 - 12 - (bar->isSizeGripEnabled() ? 16 : 0) - 4;
    for (const QWidget* permanent : {static_cast<QWidget*>(m_progress), static_cast<QWidget*>(m_pointer)}) {
        // isVisible() is also false while the window itself is hidden, so the permanent widgets
        // take no room in that case.
        if (permanent->isVisible()) {
            room -= permanent->sizeHint().width() + 6;
        }
    }
    // In a very narrow window the sum falls below zero, so it is held at 0.
    const QString shown = bar->fontMetrics().elidedText(m_statusText, Qt::ElideRight, std::max(room, 0));
    // The tooltip is set only when something was cut, and cleared otherwise so that no older text
    // lingers.
    bar->setToolTip(shown == m_statusText ? QString() : m_statusText);
    if (shown.isEmpty()) {
        bar->clearMessage();
    } else if (shown != bar->currentMessage()) {
        // No timeout is passed: m_statusTimer alone decides when a message ends. An unchanged
        // message is not sent again.
        bar->showMessage(shown);
    }
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusBar() && event->type() == QEvent::Resize && !m_statusText.isEmpty()) {
        fitStatus();
    }
    // The event is only observed; passing it on lets the status bar handle its resize as usual.
    return QMainWindow::eventFilter(watched, event);
}

void MapWindow::runWarning(const QString& layer, const QString& text) {
    // The text is escaped first and its line breaks replaced after, since the other order would
    // escape the tags too. Both values go into one arg() call, so a "%2" inside a layer name is
    // not taken for a placeholder.
    m_warnings.push_back(
        QStringLiteral("<b>%1</b><br>%2")
            .arg(layer.toHtmlEscaped(), text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    // Keeps the six latest warnings: a seventh pushes out the oldest, which bounds the height the
    // banner takes from the map.
    while (m_warnings.size() > 6) {
        m_warnings.pop_front();
    }
    m_warningBanner->setText(m_warnings.join(QStringLiteral("<hr>")));
    m_warningBanner->show();
}

void MapWindow::runTotals(const QString& distanceText, const QString& timeText) {
    // Writes the same label as showRun(), so whichever is called last decides the totals shown.
    m_runTotals->setText(distanceText + u'\n' + timeText);
    m_runDock->show();
}

void MapWindow::openFindAddress(bool byParcel) {
    // Remembered for later: findTypedAddress() uses it to choose the lookup until this method is
    // called again.
    m_findByParcel = byParcel;
    showMap();
    m_findAction->setChecked(true);
    // Checking the action from code does not trigger it, so its slot does not run and the canvas
    // must be given the tool here.
    m_canvas->setTool(MapCanvas::Tool::Pick);
    m_findText->setFocus();
    notice(QStringLiteral("Click the place, or type its address, to copy it for the suite"));
}

void MapWindow::offerBoundaryTool() {
    m_boundaryAction->setVisible(true);
}

void MapWindow::putOnClipboard(const QString& address, geo::Point place) {
    const QString text = clipboardText(address, place);
    QApplication::clipboard()->setText(text);
    // The marker shows the place that was copied, but the view does not move; findTypedAddress()
    // centres it beforehand.
    m_canvas->setMarker(place);
    notice(QStringLiteral("Copied for the suite: %1, at %2 east and %3 north")
               .arg(address.simplified(), coordinateText(place.x), coordinateText(place.y)));
}

// Returns the same text that it puts on the clipboard, or an empty string if there are no streets
// or no address near the place. In those cases the clipboard and the marker stay as they were.
QString MapWindow::pickAddressAt(geo::Point place) {
    // Holding the shared pointer keeps this street map alive until the method ends, even if the
    // state takes up another.
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    if (!streets) {
        notice(QStringLiteral("No streets are loaded"));
        return {};
    }
    const QString address = QString::fromStdString(geo::addressNearPoint(streets->geocoder, place));
    if (address.isEmpty()) {
        notice(QStringLiteral("No street near this place"));
        return {};
    }
    putOnClipboard(address, place);
    return clipboardText(address, place);
}

void MapWindow::findTypedAddress(const QString& text) {
    const std::shared_ptr<const StreetMap> streets = m_state.loadedStreets();
    // Pressing Enter on a blank field, or before streets are loaded, does nothing and gives no
    // message.
    if (!streets || text.trimmed().isEmpty()) {
        return;
    }
    const geo::GeocodeSettings& settings = m_state.settings.geocoding;
    const geo::GeocodeMatch match =
        m_findByParcel ? geo::geocodeAddressByParcel(streets->geocoder, text.toStdString(), {}, settings)
                       : geo::geocodeAddress(streets->geocoder, text.toStdString(), {}, settings);
    if (!match.matched) {
        // Why, so that the user knows whether to add a zip or direction or to check the spelling.
        notice(match.status == geo::MatchStatus::Tied
                   ? QStringLiteral("More than one street matches %1").arg(text)
               : match.status == geo::MatchStatus::BelowMinimum
                   ? QStringLiteral("No match for %1 (the nearest scores %2)")
                         .arg(text, QString::number(match.score))
                   : QStringLiteral("No match for %1").arg(text));
        return;
    }
    m_canvas->centreOn(match.position);
    putOnClipboard(
        match.intersection ? text.simplified().toUpper() : QString::fromStdString(match.matched_address),
        match.position);
}

void MapWindow::runBoundaryTool() {
    const QString folder = m_state.boundaryToolFolder;
    if (folder.isEmpty()) {
        return;
    }
    sys::FileQuestion question;
    question.title = QStringLiteral("Boundary File");
    // With no parcel file set, the dialog starts in the street file's folder; with one set, the
    // folder is left empty here.
    question.initialDir = QString::fromStdString(m_state.settings.fields.parcel_file).isEmpty()
                              ? QFileInfo(m_state.settings.streetFile).absolutePath()
                              : QString();
    question.filter = QStringLiteral("Shapefiles (*.shp);;All files (*)");
    const std::optional<QString> chosen = sys::files().choose(question);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    try {
        // The viewer waits only for a non-empty flag, so a stale one must go first.
        writeExchangeLines(exchangeFile(folder, QStringLiteral("BndryDone.txt")), {});
        // The test's files must be written before the viewer is started. An Error here or in the
        // step above skips the start and is shown in a message box.
        writeBoundaryTest(m_state, *chosen, QFileInfo(*chosen).fileName(), folder);
        boundariesChanged();
        // The viewer comes from the installation's own program folder.
        const QString programs = m_state.settings.programFolder;
        // If the start fails, the boundary stays on the map and in the list, since both were
        // updated before it.
        if (!sys::programs().start({QStringLiteral("Perimetry"), {}, programs, {}})) {
            sys::showMessage(QStringLiteral("Perimetry could not be started from %1").arg(programs),
                             QStringLiteral("Boundary Analysis"), sys::Buttons::Ok, sys::Icon::Warning);
        }
    } catch (const Error& e) {
        sys::showMessage(e.description(), QStringLiteral("Boundary Analysis"), sys::Buttons::Ok,
                         sys::Icon::Warning);
    }
}

// Shows a run in the panel and on the canvas, and is called again with the same run after Save or
// Cancel to refresh the buttons. Comparing it with m_run keeps that second call from cancelling
// the run it is showing.
void MapWindow::showRun(const std::shared_ptr<OpenRun>& run) {
    if (m_run && m_run != run && m_run->interactive && !m_run->finished) {
        if (!run->interactive) {
            // A run solved unattended leaves the one waiting for Save or Cancel as it is: cancelling
            // it would write "Run Not Saved." over the result the solver waits for.
            notice(QStringLiteral("Run %1: %2")
                       .arg(run->record.runId, run->files ? QStringLiteral("traced") : run->problem));
            return;
        }
        // The person can decide on only one run at a time, so a new interactive run cancels the
        // undecided one. cancelRun() calls back into this method with the old run, which is still
        // m_run, so the nested call does not get here again.
        cancelRun();
    }
    m_run = run;
    m_runTitle->setText(QStringLiteral("Run %1").arg(run->record.runId));
    m_runTotals->setText(
        run->files ? QStringLiteral("Total Distance of Run: %1 mi\nTotal Driving Time of Run: %2 Min")
                         .arg(run->files->miles, 0, 'f', 2)
                         .arg(run->files->seconds / 60.0, 0, 'f', 1)
                   : QString());
    m_runProblem->setText(run->problem);
    m_runProblem->setVisible(!run->problem.isEmpty());
    // Only the rows are removed; clear() would take the column headings with them.
    m_runStops->removeRows(0, m_runStops->rowCount());
    // Numbers start at 0, and a directional stop shows "D" without using one up: a stop, a
    // directional and another stop read 0, D, 1.
    int number = 0;
    for (const RunStop& stop : run->stops) {
        const bool directional = stop.directional();
        m_runStops->appendRow({new QStandardItem(directional ? QStringLiteral("D") : QString::number(number)),
                               new QStandardItem(stop.numberText()),
                               new QStandardItem(stop.address.simplified())});
        if (!directional) {
            ++number;
        }
    }
    // The last column keeps stretching to the list's edge: sized to its contents, it would stop short.
    for (int column = 0; column + 1 < m_runStops->columnCount(); ++column) {
        m_runStopView->resizeColumnToContents(column);
    }
    m_saveButton->setVisible(run->interactive);
    m_cancelButton->setVisible(run->interactive);
    // Save needs traced files, Cancel does not, so a run that failed to trace can still be
    // cancelled. Once finished, both buttons stay in view but disabled.
    m_saveButton->setEnabled(run->interactive && !run->finished && run->files.has_value());
    m_cancelButton->setEnabled(run->interactive && !run->finished);
    m_runDock->show();
    m_canvas->setRun(run);
    // Only a run that waits for the person brings the window to the front; one solved unattended
    // does not take the focus.
    if (run->interactive) {
        showMap();
    }
}

void MapWindow::saveRun() {
    if (!m_run || m_run->finished) {
        return;
    }
    try {
        // The window passes itself along, so that the save can report back through it.
        saveTracedRun(*m_run, *this);
    } catch (const Error& e) {
        sys::showMessage(e.description(), QStringLiteral("Save Run"), sys::Buttons::Ok, sys::Icon::Warning);
    }
    // Runs after a failure too. The buttons follow the run's own finished flag, so a save that
    // threw and left it unfinished can be tried again.
    showRun(m_run);
}

// Reached from the button, from showRun() and from closeEvent(). A finished run is left alone, so
// a saved result is not overwritten by a late cancel.
void MapWindow::cancelRun() {
    if (!m_run || m_run->finished) {
        return;
    }
    try {
        cancelTracedRun(*m_run);
        notice(QStringLiteral("Run Not Saved."));
    } catch (const Error& e) {
        // The failure goes to the status line, not a message box, so closing the window or opening
        // the next run does not wait for an answer.
        notice(e.description());
    }
    showRun(m_run);
}

void MapWindow::backgroundProgress(const QString& label, qsizetype done, qsizetype total) {
    const bool wasShown = m_progress->isVisible();
    // A total of 0 also lands here, so empty work shows no bar.
    if (done >= total) {
        m_progress->hide();
    } else {
        m_progress->setFormat(label + QStringLiteral(" %p%"));
        // The bar counts in int, so both numbers are capped at 1 << 30 before the cast. The range
        // is set first because the bar ignores a value outside it: 50 of 100 would be lost if the
        // old range ended at 10.
        m_progress->setRange(0, static_cast<int>(std::min<qsizetype>(total, 1 << 30)));
        m_progress->setValue(static_cast<int>(std::min<qsizetype>(done, 1 << 30)));
        m_progress->show();
    }
    // Refits only when the bar appeared or went away, not at each step of the count.
    if (m_progress->isVisible() != wasShown && !m_statusText.isEmpty()) {
        fitStatus();  // the bar takes or gives back room of the message
    }
}

// Unlike backgroundProgress(), this serves events between steps so the bar is painted during long
// work. It returns true either way, and the last step returns without serving events.
bool MapWindow::progress(const QString& label, qsizetype done, qsizetype total) {
    backgroundProgress(label, done, total);
    if (done >= total) {
        return true;
    }
    // Requests that arrive meanwhile wait their turn; only painting and the link are served.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void MapWindow::closeEvent(QCloseEvent* event) {
    if (m_run && m_run->interactive && !m_run->finished) {
        // The solver waits for a result, so a run still undecided is cancelled before the window
        // goes. cancelRun() handles an Error itself, and the close is accepted regardless.
        cancelRun();
    }
    event->accept();
}

}  // namespace zv::mapdesk
