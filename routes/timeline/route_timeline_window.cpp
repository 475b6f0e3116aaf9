/*
 * Builds the route chart window, draws the chosen view and carries out what the user does on the
 * chart. Codes and runs sit in `m_data` and the routes in `m_routes`; both are loaded at the end
 * of the constructor, and drawing works from them. A click on an option redraws from memory,
 * though a route view also counts conflicts and may store them. A dropped bar is first judged,
 * then written to the database, and the changed routes are read back into `m_data` before their
 * rows are replaced. Where that partial update is not possible, the runs are loaded again and the
 * whole view is drawn.
 */
#include "routes/timeline/route_timeline_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/page_layout.h"
#include "routes/route_program.h"
#include "routes/timeline/route_timeline_store.h"
#include "runs/timeline/timeline_dialogs.h"
#include "runs/timeline/timeline_store.h"
#include "runs/timeline/timeline_window_parts.h"

namespace zv::routes {

namespace {

using runs::timeline::BarData;
using runs::timeline::BarKind;
using runs::timeline::Summary;

QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: frmRouteSchdl.");
}

// `dropBar` passes the target row unchecked, so a row outside the chart is caught here. It gets
// the same stand-by value as a row that carries no route data.
RouteRowData rowData(const ui::ScheduleChart& chart, int row) {
    if (row < 0 || row >= chart.rowCount()) {
        return {0, 0, true};
    }
    const QVariant& data = chart.row(row).data;
    return data.canConvert<RouteRowData>() ? data.value<RouteRowData>() : RouteRowData{0, 0, true};
}

}  // namespace

// The context and the program state are kept as references and must outlive the window. Widgets
// are built first, signals connected next and data loaded last, because loading ends in a draw
// that uses nearly all of them.
RouteTimeLineWindow::RouteTimeLineWindow(AppContext& ctx, RouteProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_state(state) {
    setObjectName(QStringLiteral("frmRouteSchdl"));
    setWindowTitle(QStringLiteral("Route Time Lines"));
    // Closing deletes the object, so it has to be created with `new`, and a caller must not use
    // its pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    m_rebuild = runs::timeline::addTimeLineHeading(*outer, QStringLiteral("Route Time Lines"));

    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    auto* views = new QGroupBox;
    views->setObjectName(QStringLiteral("Frame2"));
    auto* viewLayout = new QVBoxLayout(views);
    m_detail = option(QStringLiteral("Detail_Line"), QStringLiteral("Route Detail"));
    m_summary = option(QStringLiteral("RouteSum"), QStringLiteral("Route Summary"));
    viewLayout->addWidget(m_detail);
    viewLayout->addWidget(m_summary);
    const std::tuple<const char*, const char*, Summary> summaries[] = {
        {"Clockbelts_Show", "Time Zone Summary", Summary::TimeZone},
        {"SchoolSummary", "School Summary", Summary::School},
        {"CampuskindSum", "School Type Summary", Summary::SchoolType},
        {"School_byCampuskind_Summary", "School By School Type Summary", Summary::SchoolBySchoolType},
        {"Ridekind_Summary", "Ridekind Summary", Summary::Ridekind},
        {"LocationSum", "Location Summary", Summary::Location},
    };
    for (const auto& [name, caption, summary] : summaries) {
        QRadioButton* button = option(QString::fromLatin1(name), QString::fromLatin1(caption));
        viewLayout->addWidget(button);
        // The pair ties a button to its summary; `drawView` looks for the checked button in this
        // list, so a further summary needs just another row in the table above.
        m_summaries.emplace_back(button, summary);
    }
    side->addWidget(views);
    m_bands = box(QStringLiteral("chkColorBars"), QStringLiteral("Show Time Zones"), false);
    m_hideNoZone =
        box(QStringLiteral("HideNoClockbelt"), QStringLiteral("Hide Runs Not Found in a Time Zone"), false);
    m_colourBySchoolType =
        box(QStringLiteral("Color_By_Campuskind"), QStringLiteral("Color by School Type"), true);
    m_showBell = box(QStringLiteral("ShowBell"), QStringLiteral("Show Bell Times"), true);
    m_showConflict = box(QStringLiteral("ShowConflict"), QStringLiteral("Show Conflicts"), false);
    for (QCheckBox* b : {m_bands, m_hideNoZone, m_colourBySchoolType, m_showBell, m_showConflict}) {
        side->addWidget(b);
    }

    m_deadHead = new QGroupBox(QStringLiteral("Dead Head Time"));
    m_deadHead->setObjectName(QStringLiteral("DeadHead_Options"));
    auto* deadLayout = new QHBoxLayout(m_deadHead);
    m_deadBefore = option(QStringLiteral("ShowDeadBefore"), QStringLiteral("Show Before"));
    m_deadAfter = option(QStringLiteral("ShowDeadAfter"), QStringLiteral("Show After"));
    // Not kept as a member: `viewOptions` takes "neither before nor after" as no dead head. The
    // "None" button of the bar text works the same way.
    QRadioButton* deadNone = option(QStringLiteral("DontShowDead"), QStringLiteral("Don't Show"));
    m_deadBefore->setChecked(true);
    m_barText = new QGroupBox(QStringLiteral("Bar Text"));
    m_barText->setObjectName(QStringLiteral("BarText_Options"));
    auto* textLayout = new QHBoxLayout(m_barText);
    m_textStudents = option(QStringLiteral("Show_tot_Students"), QStringLiteral("Tot Students"));
    m_textSchool = option(QStringLiteral("Show_School"), QStringLiteral("School"));
    QRadioButton* textNone = option(QStringLiteral("Show_None"), QStringLiteral("None"));
    m_textSchool->setChecked(true);
    auto* frames = new QHBoxLayout;
    for (QRadioButton* b : {m_deadBefore, m_deadAfter, deadNone}) {
        deadLayout->addWidget(b);
    }
    for (QRadioButton* b : {m_textStudents, m_textSchool, textNone}) {
        textLayout->addWidget(b);
    }
    frames->addWidget(m_deadHead);
    frames->addWidget(m_barText);
    frames->addStretch();
    side->addStretch();
    body->addLayout(side);

    auto* chartColumn = new QVBoxLayout;
    m_chart = new ui::ScheduleChart(QStringLiteral("ctSchedule1"));
    m_chart->setMinimumSize(480, 240);
    chartColumn->addWidget(m_chart, 1);
    chartColumn->addLayout(frames);
    auto* totals = new QHBoxLayout;
    m_runConflicts = ui::lockedBox(QStringLiteral("Runs_With_Conflict"));
    m_routeConflicts = ui::lockedBox(QStringLiteral("Routes_With_Conflict"));
    for (auto [caption, field] : {std::pair{"Run Conflicts:", m_runConflicts},
                                  std::pair{"Routes with Conflicts:", m_routeConflicts}}) {
        auto* label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(field);
        field->setMaximumWidth(80);
        field->setAlignment(Qt::AlignRight);
        totals->addWidget(label);
        totals->addWidget(field);
    }
    m_recalc = new QLabel(QStringLiteral("Recalculating Stop and Dead Head Times..."));
    m_recalc->setObjectName(QStringLiteral("RecalcMsg"));
    m_recalc->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_recalc->hide();
    totals->addSpacing(24);
    totals->addWidget(m_recalc);
    totals->addStretch();
    chartColumn->addLayout(totals);
    body->addLayout(chartColumn, 1);
    outer->addLayout(body, 1);

    runs::timeline::addTimeLineButtons(*outer, m_ctx, *this, *m_chart, m_print,
                                       QStringLiteral(" of Module: frmRouteSchdl."));

    // A group lets one of its buttons be checked at a time and gives a single signal for all of
    // them. The buttons were created apart, so a new one must be added to its group as well as to
    // its layout.
    auto* viewGroup = new QButtonGroup(this);
    viewGroup->addButton(m_detail);
    viewGroup->addButton(m_summary);
    for (const auto& [button, summary] : m_summaries) {
        viewGroup->addButton(button);
    }
    auto* deadGroup = new QButtonGroup(this);
    for (QRadioButton* b : {m_deadBefore, m_deadAfter, deadNone}) {
        deadGroup->addButton(b);
    }
    auto* textGroup = new QButtonGroup(this);
    for (QRadioButton* b : {m_textStudents, m_textSchool, textNone}) {
        textGroup->addButton(b);
    }
    // The signals used for this come from the user's clicks and not from `setChecked`, so code
    // that changes an option has to call `drawView` itself.
    const auto redraw = [this] { trap(m_ctx, procedure("Redraw_Click"), [this] { drawView(); }); };
    for (QButtonGroup* group : {viewGroup, deadGroup, textGroup}) {
        connect(group, &QButtonGroup::buttonClicked, this, redraw);
    }
    for (QCheckBox* b : {m_hideNoZone, m_colourBySchoolType, m_showBell, m_showConflict}) {
        connect(b, &QCheckBox::clicked, this, redraw);
    }
    // `toggled` also fires when code changes the box. Bands lie apart from the rows, so switching
    // them needs no redraw of the view and no conflict count.
    connect(m_bands, &QCheckBox::toggled, this, &RouteTimeLineWindow::showBands);
    connect(m_chart, &ui::ScheduleChart::barDoubleClicked, this, [this](int row, int bar) {
        trap(m_ctx, procedure("ctSchedule1_BarEvent"), [&] { barActivated(row, bar); });
    });
    m_chart->setDropHandler([this](const ui::ScheduleDrop& drop) {
        // Stays false if `dropBar` ends in an error, so the chart is not told of a move that was
        // not completed.
        bool moved = false;
        trap(m_ctx, procedure("ctSchedule1_BarMoved"), [&] { moved = dropBar(drop); });
        return moved;
    });

    resize(1240, 700);
    trap(m_ctx, procedure("Form_Load"), [this] {
        // Must come first: it assigns `m_data` as a whole and would wipe out runs loaded before
        // it.
        m_data = runs::timeline::readTimeLineCodes(*m_ctx.zivavid);
        if (!m_state.routeSelectionSql.text.trimmed().isEmpty()) {
            m_routes = readTimeLineRoutes(*m_ctx.zivavid, m_state.routeSelectionSql);
        }
        reloadRuns();
        // Checked before the draw: with no view selected `drawView` would find nothing to draw and
        // show an empty chart.
        m_summary->setChecked(true);
        drawView();
        m_print.title = lookups::GetDistrictName(m_ctx);
        if (lookups::GetDeadHeadNeedRebuild(m_ctx)) {
            m_rebuild->show();
        }
    });
}

// The button has no parent yet; it gets one, and with it an owner, when its layout is part of a
// widget. The same holds for `box`.
QRadioButton* RouteTimeLineWindow::option(const QString& name, const QString& caption) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    return button;
}

QCheckBox* RouteTimeLineWindow::box(const QString& name, const QString& caption, bool ticked) {
    auto* b = new QCheckBox(caption);
    b->setObjectName(name);
    b->setChecked(ticked);
    return b;
}

bool RouteTimeLineWindow::rebuildMessageShown() const {
    // `isHidden` asks whether the label itself was hidden, so the answer is right even while the
    // window is not yet on screen; `isVisible` would then say no.
    return !m_rebuild->isHidden();
}

void RouteTimeLineWindow::reloadRuns() {
    // The query is taken from the shared state at each call, so this follows a run query changed
    // there after the window was opened.
    if (m_state.routeTimeLineSql.text.trimmed().isEmpty()) {
        runs::timeline::clearRuns(m_data);  // no search yet: an empty chart
    } else {
        runs::timeline::loadRuns(m_data, *m_ctx.zivavid, m_state.routeTimeLineSql);
    }
}

RouteViewOptions RouteTimeLineWindow::viewOptions() const {
    RouteViewOptions o;
    o.colourBySchoolType = m_colourBySchoolType->isChecked();
    o.showBell = m_showBell->isChecked();
    o.showConflict = m_showConflict->isChecked();
    o.deadHead = m_deadBefore->isChecked()  ? DeadHeadShown::Before
                 : m_deadAfter->isChecked() ? DeadHeadShown::After
                                            : DeadHeadShown::None;
    o.barText = m_textStudents->isChecked() ? BarText::Students
                : m_textSchool->isChecked() ? BarText::School
                                            : BarText::None;
    // Asked again at each draw; `drawView` makes the chart read-only when the right is missing.
    o.movable = HasRight(m_ctx, QStringLiteral("VJM720"), false);
    return o;
}

std::optional<RouteView> RouteTimeLineWindow::routeView() const {
    if (m_detail->isChecked()) {
        return RouteView::Detail;
    }
    if (m_summary->isChecked()) {
        return RouteView::Summary;
    }
    // None stands for the six summaries. Callers use it to tell that rows are not routes, so
    // dropping, run inquiry and partial redraw are refused.
    return std::nullopt;
}

void RouteTimeLineWindow::drawView() {
    // Taken before the rows are replaced and put back as the last step, when the new rows and the
    // legend are in place.
    const ui::ScheduleScroll kept = m_chart->scrollPosition();
    const std::optional<RouteView> view = routeView();
    // The first three options shape route views alone, while hiding runs without a zone applies to
    // the summaries; the controls swap accordingly.
    m_colourBySchoolType->setVisible(view.has_value());
    m_barText->setVisible(view.has_value());
    m_deadHead->setVisible(view.has_value());
    m_hideNoZone->setVisible(!view);
    ChartContent content;
    if (view) {
        const RouteViewOptions options = viewOptions();
        // Counted before drawing, because the drawing needs the list of routes with a conflict. In
        // the summary view this call can also write to the database.
        const std::vector<qint64> withConflict = countAndStoreConflicts(*view);
        content = drawRouteView(m_data, m_routes, *view, options, withConflict);
        m_chart->setReadOnly(!options.movable);
        m_legend = routeLegend(m_data, *view, options);
    } else {
        for (const auto& [button, summary] : m_summaries) {
            // The button group allows one checked button, so at most one summary is drawn.
            if (button->isChecked()) {
                content = runs::timeline::drawSummary(m_data, summary, m_hideNoZone->isChecked());
            }
        }
        m_chart->setReadOnly(true);
        m_legend = runs::timeline::zoneLegend(m_data, m_hideNoZone->isChecked());
    }
    m_chart->setContent(std::move(content.columns), std::move(content.rows));
    showLegend();
    m_chart->setScrollPosition(kept);
}

std::vector<qint64> RouteTimeLineWindow::countAndStoreConflicts(RouteView view) {
    const ConflictTotals totals = countConflicts(m_data, m_routes, view);
    m_runConflicts->setText(QString::number(totals.runConflicts));
    // The detail view leaves the route total as it stands and stores no warnings; both belong to
    // the summary.
    if (view == RouteView::Summary) {
        m_routeConflicts->setText(QString::number(totals.routeConflicts));
        // Without the district's overlap check the totals are still shown, but stored warnings are
        // neither compared nor changed.
        if (routeOverlapChecked(*m_ctx.zivavid)) {
            storeChangedTimeLineConflicts(*m_ctx.zivavid, m_routes, totals.conflicts,
                                          text::isoStamp(sys::now()));
        }
    }
    return totals.routesWithConflict;
}

// Works from `m_data`, so the new runs must be in it before the call. A false result can come
// after some routes were already replaced; the caller must then draw the whole view, which puts
// all rows right.
bool RouteTimeLineWindow::redrawRoutes(const std::vector<qint64>& routes) {
    const std::optional<RouteView> view = routeView();
    if (!view) {
        return false;
    }
    const RouteViewOptions options = viewOptions();
    // Counted once over all routes, not per route, since the totals shown are those of the whole
    // chart.
    const std::vector<qint64> withConflict = countAndStoreConflicts(*view);
    for (const qint64 route : routes) {
        // The route's rows stand together: a row in the summary, a heading and its runs in the detail.
        int first = -1;
        int count = 0;
        // Searched afresh for each route, because replacing an earlier one in the detail view can
        // shift the rows below it. A heading in row 4 with runs in rows 5 and 6 gives first = 4
        // and count = 3; row 7 ends the search.
        for (int r = 0; r < m_chart->rowCount(); ++r) {
            if (rowData(*m_chart, r).intRouteId == route) {
                first = first < 0 ? r : first;
                ++count;
            } else if (first >= 0) {
                break;
            }
        }
        // The last argument limits the drawing to this route. Just the rows are used; the chart
        // keeps its columns.
        ChartContent content = drawRouteView(m_data, m_routes, *view, options, withConflict, {route});
        if (first < 0) {
            if (!content.rows.empty()) {
                return false;  // a route not drawn before: its place is the whole view's to say
            }
            // No rows before and none now: nothing to replace.
            continue;
        }
        // The number of rows may change. In the detail view a run moved from a route with two runs
        // to one with one takes the first from 3 rows to 2 and the second from 2 to 3, headings
        // included.
        m_chart->replaceRows(first, count, std::move(content.rows));
    }
    m_legend = routeLegend(m_data, *view, options);
    showLegend();
    return true;
}

void RouteTimeLineWindow::showLegend() {
    // A copy, so that the band entries are not added to `m_legend` itself; otherwise they would
    // pile up with each call and stay after the bands are switched off.
    std::vector<ui::ScheduleLegendEntry> legend = m_legend;
    if (m_bands->isChecked()) {
        for (ui::ScheduleLegendEntry& band : runs::timeline::bandLegend(m_data)) {
            legend.push_back(std::move(band));
        }
    }
    m_chart->setLegend(std::move(legend));
}

void RouteTimeLineWindow::showBands(bool on) {
    const ui::ScheduleScroll kept = m_chart->scrollPosition();
    // Cleared in both cases, so that switching on does not add bands to those already there.
    m_chart->clearBands();
    if (on) {
        for (const ui::ScheduleBand& band : runs::timeline::zoneBands(m_data)) {
            m_chart->addBand(band);
        }
    }
    showLegend();
    m_chart->setScrollPosition(kept);
}

bool RouteTimeLineWindow::dropBar(const ui::ScheduleDrop& drop) {
    // Checked before the bar is fetched, since `bar` is asked for a row that must exist. The
    // summaries have no run rows to drop on.
    if (!routeView() || drop.fromRow < 0 || drop.fromRow >= m_chart->rowCount()) {
        return false;
    }
    // The fourth value says that the row changed, which in the detail view need not mean another
    // route: two runs of one route stand in different rows. `decideDrop` gets both rows' data to
    // tell these apart.
    const RouteDrop offered{runs::timeline::barData(m_chart->bar(drop.fromRow, drop.bar)),
                            rowData(*m_chart, drop.fromRow),
                            rowData(*m_chart, drop.toRow),
                            drop.toRow != drop.fromRow,
                            drop.startMinute,
                            drop.endMinute};
    const auto decided = decideDrop(m_data, offered);
    if (!std::holds_alternative<RunMove>(decided)) {
        return false;  // the chart puts the bar back
    }
    const RunMove& move = std::get<RunMove>(decided);
    m_recalc->show();
    // Paints the message at once. The write below blocks the event loop, so with `show` alone the
    // message would not appear before the work is over.
    m_recalc->repaint();
    // An exception leaves this at Unchanged, which is why the test after the write also looks at
    // `failure`.
    MoveResult result = MoveResult::Unchanged;
    QString failure;
    std::vector<qint64> changed;
    // Caught here rather than left to the outer trap, so that the message is hidden again, the
    // user reads which run was not moved, and the chart is reloaded. The wait cursor ends with
    // this block, before a message box opens.
    try {
        const ui::WaitCursor wait;
        result = moveRunOnTimeLine(*m_ctx.zivavid, *m_ctx.deadHead, move, &changed);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    m_recalc->hide();
    if (result == MoveResult::Unchanged && failure.isEmpty()) {
        // Nothing was written, so the data in memory still holds and no reload is needed.
        return false;
    }
    if (!failure.isEmpty()) {
        sys::showMessage(QStringLiteral("Run ") + move.runId.trimmed() +
                             QStringLiteral(" was not moved; nothing was changed.\n\n") + failure,
                         QStringLiteral("Route Time Lines"));
    } else if (result == MoveResult::RunGone) {
        sys::showMessage(QStringLiteral("Run ") + move.runId.trimmed() +
                             QStringLiteral(" no longer exists. The time line is loaded again."),
                         QStringLiteral("Route Time Lines"));
    } else if (result == MoveResult::RouteGone) {
        sys::showMessage(QStringLiteral("Run ") + move.runId.trimmed() +
                             QStringLiteral(" was not moved: the route it was dropped on no longer exists. "
                                            "The time line is loaded again."),
                         QStringLiteral("Route Time Lines"));
    }
    if (result == MoveResult::Moved) {
        // Only the routes the move wrote are read and drawn again; the other rows stay as they are.
        const ui::ScheduleScroll kept = m_chart->scrollPosition();
        // The order matters: the runs in `m_data` are replaced first, then the rows are drawn from
        // them. If the first step declines, the second is skipped and the full reload below takes
        // over.
        if (replaceRouteRuns(m_data, changed,
                             readTimeLineRunsOfRoutes(*m_ctx.zivavid, m_state.routeTimeLineSql, changed)) &&
            redrawRoutes(changed)) {
            m_chart->setScrollPosition(kept);
            return true;
        }
    }
    // Reached after a failure, a missing run or route, or a move whose rows could not be redrawn
    // singly. The last one still returns true, because the run was moved.
    reloadRuns();
    drawView();
    return result == MoveResult::Moved;
}

void RouteTimeLineWindow::barActivated(int row, int bar) {
    if (!routeView()) {
        return;
    }
    const BarData kind = runs::timeline::barData(m_chart->bar(row, bar));
    // Bars of another kind, such as dead-head legs, open nothing, nor does a run that is not among
    // the loaded ones.
    if (kind.kind != BarKind::Run || !runs::timeline::runIndex(m_data, kind.runId)) {
        return;
    }
    // Read from the database and not taken from `m_data`, so the inquiry shows the run as stored
    // now.
    const std::optional<runs::timeline::RunInquiry> run =
        runs::timeline::readRunInquiry(*m_ctx.zivavid, kind.runId);
    if (!run) {
        return;  // deleted since the load
    }
    runs::timeline::RunInquiryWindow inquiry(*run, this);
    // Blocks until the inquiry is closed, so the window can live on the stack although it has a
    // parent.
    inquiry.exec();
}

}  // namespace zv::routes
