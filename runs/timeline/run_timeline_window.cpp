/*
 * Shows runs as bars on a schedule chart, in detail or as one of several summaries. load() reads
 * codes and runs into m_data and then calls drawView(), which redraws from m_data alone; a change
 * of sorting therefore reloads, while a change of view only redraws. Time zone bands and their
 * legend entries are handled apart from the chart's content, so they can be switched without a
 * redraw. Double-clicking a run's bar in the detail view reads that run afresh and opens an
 * inquiry.
 */
#include "runs/timeline/run_timeline_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/startup.h"
#include "platform/ui/form_builder.h"
#include "runs/timeline/timeline_dialogs.h"
#include "runs/timeline/timeline_store.h"
#include "runs/timeline/timeline_window_parts.h"

namespace zv::runs::timeline {

namespace {

// Names the procedure for trap(), for example "View_Click of Module: frmRunSchdl."
QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: frmRunSchdl.");
}

}  // namespace

// A fixed selection is wrapped in a function that returns a copy at each call, so load() has one
// way to ask for it.
RunTimeLineWindow::RunTimeLineWindow(AppContext& ctx, db::Sql selection, QWidget* parent)
    : RunTimeLineWindow(
          ctx, [selection = std::move(selection)] { return selection; }, parent) {}

RunTimeLineWindow::RunTimeLineWindow(AppContext& ctx, std::function<db::Sql()> selection, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_selection(std::move(selection)) {
    setObjectName(QStringLiteral("frmRunSchdl"));
    setWindowTitle(QStringLiteral("Run Time Lines"));
    // The window deletes itself when closed, so it must be created with new and not kept on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    m_rebuild = addTimeLineHeading(*outer, QStringLiteral("Run Time Lines"));

    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    auto* sortBy = new QGroupBox(QStringLiteral("Sort By"));
    sortBy->setObjectName(QStringLiteral("SortBy"));
    auto* sortLayout = new QVBoxLayout(sortBy);
    m_bySchool = option(QStringLiteral("School"), QStringLiteral("&School"));
    m_byRoute = option(QStringLiteral("Route"), QStringLiteral("R&oute"));
    // load() at the end of the constructor reads the sort buttons, so one has to be chosen by
    // then.
    m_bySchool->setChecked(true);
    sortLayout->addWidget(m_bySchool);
    sortLayout->addWidget(m_byRoute);
    side->addWidget(sortBy);

    auto* views = new QGroupBox;
    views->setObjectName(QStringLiteral("Frame2"));
    auto* viewLayout = new QVBoxLayout(views);
    m_detail = option(QStringLiteral("Detail_Line"), QStringLiteral("&Detail"));
    viewLayout->addWidget(m_detail);
    // Ties each button to its summary; drawView() finds the one to draw by looking for the checked
    // button in m_summaries.
    const std::tuple<const char*, const char*, Summary> summaries[] = {
        {"Clockbelts_Show", "Time &Zone Summary", Summary::TimeZone},
        {"SchoolSummary", "S&chool Summary", Summary::School},
        {"CampuskindSum", "School &Type Summary", Summary::SchoolType},
        {"School_byCampuskind_Summary", "School &By School Type Summary", Summary::SchoolBySchoolType},
        {"Ridekind_Summary", "Rid&ekind Summary", Summary::Ridekind},
        {"LocationSum", "&Location Summary", Summary::Location},
    };
    for (const auto& [name, caption, summary] : summaries) {
        QRadioButton* button = option(QString::fromLatin1(name), QString::fromLatin1(caption));
        viewLayout->addWidget(button);
        m_summaries.emplace_back(button, summary);
    }
    side->addWidget(views);
    m_bands = new QCheckBox(QStringLiteral("Show Time Zo&nes"));
    m_bands->setObjectName(QStringLiteral("chkColorBars"));
    m_hideNoZone = new QCheckBox(QStringLiteral("&Hide Runs Not Found in a Time Zone"));
    m_hideNoZone->setObjectName(QStringLiteral("HideNoClockbelt"));
    side->addWidget(m_bands);
    side->addWidget(m_hideNoZone);
    side->addStretch();
    body->addLayout(side);

    m_chart = new ui::ScheduleChart(QStringLiteral("ctSchedule1"));
    m_chart->setReadOnly(true);
    m_chart->setMinimumSize(480, 240);
    body->addWidget(m_chart, 1);
    outer->addLayout(body, 1);

    addTimeLineButtons(*outer, m_ctx, *this, *m_chart, m_print, QStringLiteral(" of Module: frmRunSchdl."));

    // Separate groups let a sort choice and a view choice stand side by side. buttonClicked comes
    // from clicks and not from setChecked(), so load() can check the detail button without
    // starting a second draw.
    auto* sortGroup = new QButtonGroup(this);
    sortGroup->addButton(m_bySchool);
    sortGroup->addButton(m_byRoute);
    auto* viewGroup = new QButtonGroup(this);
    viewGroup->addButton(m_detail);
    for (const auto& [button, summary] : m_summaries) {
        viewGroup->addButton(button);
    }
    connect(sortGroup, &QButtonGroup::buttonClicked, this,
            [this] { trap(m_ctx, procedure("SortBy_Click"), [this] { load(); }); });
    connect(viewGroup, &QButtonGroup::buttonClicked, this,
            [this] { trap(m_ctx, procedure("View_Click"), [this] { drawView(); }); });
    connect(m_hideNoZone, &QCheckBox::clicked, this,
            [this] { trap(m_ctx, procedure("HideNoClockbelt_Click"), [this] { drawView(); }); });
    // Unlike clicked, toggled also fires when code changes the box. The old bands are cleared
    // first, or switching on again would add them twice.
    connect(m_bands, &QCheckBox::toggled, this, [this](bool on) {
        const ui::ScheduleScroll kept = m_chart->scrollPosition();
        m_chart->clearBands();
        if (on) {
            for (const ui::ScheduleBand& band : zoneBands(m_data)) {
                m_chart->addBand(band);
            }
        }
        showLegend();
        m_chart->setScrollPosition(kept);
    });
    connect(m_chart, &ui::ScheduleChart::barDoubleClicked, this, [this](int row, int bar) {
        trap(m_ctx, procedure("ctSchedule1_BarEvent"), [&] { barActivated(row, bar); });
    });

    resize(1200, 680);
    // Comes last, as load() uses the buttons, the chart and the heading made above.
    trap(m_ctx, procedure("Form_Load"), [this] { load(); });
}

// The button has no parent yet; adding it to the layout of a group box hands it to that box.
QRadioButton* RunTimeLineWindow::option(const QString& name, const QString& caption) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    return button;
}

// Asks isHidden() rather than isVisible(), which would be false for as long as the window itself
// is not shown.
bool RunTimeLineWindow::rebuildMessageShown() const {
    return !m_rebuild->isHidden();
}

void RunTimeLineWindow::load() {
    // Zones and codes too: what the time-zone and school-type programs changed shows at a load.
    m_data = readTimeLineCodes(*m_ctx.zivavid);
    const db::Sql selection = m_selection();
    // The ORDER BY is appended to the text, so the selection must not end in one of its own.
    db::Sql sql = selection;
    sql.text += m_byRoute->isChecked() ? QStringLiteral(" ORDER BY ROUTE.ROUTEID, RUN.STARTTIME, RUN.ENDTIME")
                                       : QStringLiteral(" ORDER BY RUN.SCHOOL, RUN.STARTTIME, RUN.ENDTIME");
    // Tests the selection and not sql, which is no longer blank once the ORDER BY is on it.
    if (selection.text.trimmed().isEmpty()) {
        clearRuns(m_data);  // no search yet: an empty chart
    } else {
        loadRuns(m_data, *m_ctx.zivavid, sql);
    }
    // Each load returns to the detail view, whichever summary was shown before.
    m_detail->setChecked(true);
    drawView();
    m_print.title = lookups::GetDistrictName(m_ctx);
    if (lookups::GetDeadHeadNeedRebuild(m_ctx)) {
        m_rebuild->show();
    }
}

void RunTimeLineWindow::drawView() {
    // Taken before the content is replaced and set again afterwards, so that a redraw leaves the
    // user at the same place.
    const ui::ScheduleScroll kept = m_chart->scrollPosition();
    ChartContent content;
    if (m_detail->isChecked()) {
        content = drawRunDetail(m_data, m_byRoute->isChecked() ? GroupBy::Route : GroupBy::School);
        m_legend = runDetailLegend(m_data);
    } else {
        // The view group is exclusive, so at most one summary is drawn.
        for (const auto& [button, summary] : m_summaries) {
            if (button->isChecked()) {
                content = drawSummary(m_data, summary, m_hideNoZone->isChecked());
            }
        }
        // Gets the same hide setting as the summary, so that legend and rows agree. The detail
        // view does not use that setting.
        m_legend = zoneLegend(m_data, m_hideNoZone->isChecked());
    }
    m_chart->setContent(std::move(content.columns), std::move(content.rows));
    showLegend();
    m_chart->setScrollPosition(kept);
}

void RunTimeLineWindow::showLegend() {
    // Works on a copy: m_legend keeps only the view's own entries, so band entries do not pile up
    // when the box is switched on and off.
    std::vector<ui::ScheduleLegendEntry> legend = m_legend;
    if (m_bands->isChecked()) {
        for (ui::ScheduleLegendEntry& band : bandLegend(m_data)) {
            legend.push_back(std::move(band));
        }
    }
    m_chart->setLegend(std::move(legend));
}

void RunTimeLineWindow::barActivated(int row, int bar) {
    if (!m_detail->isChecked()) {
        return;
    }
    const BarData kind = barData(m_chart->bar(row, bar));
    // Goes on only for a bar that stands for a run, and one that is still in the loaded data.
    if (kind.kind != BarKind::Run || !runIndex(m_data, kind.runId)) {
        return;
    }
    const std::optional<RunInquiry> run = readRunInquiry(*m_ctx.zivavid, kind.runId);
    if (!run) {
        return;  // deleted since the load
    }
    // Modal: exec() returns when the inquiry closes, so the window can live on the stack.
    RunInquiryWindow inquiry(*run, this);
    inquiry.exec();
}

}  // namespace zv::runs::timeline
