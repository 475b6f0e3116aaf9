/*
 * Prints the directions of one run by filling one of three fixed layouts with lines of the RUNDIR
 * table. The appearance chosen selects a row of Appearances, which decides the layout, the columns
 * read and the kinds of line kept. directions() builds the query from that row and returns the
 * pages; print() previews them and, when exporting, hands the same pages on to be written. The run
 * id sits in a hidden field, so setRunId() has to be called before print().
 */
#include "reports/choosers/driver_directions_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "foundation/lookups/getters.h"
#include "platform/system/error.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "reportengine/viewer/export_panel.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/prep_status_panel.h"
#include "reports/choosers/report_window_parts.h"
#include "reports/layouts/standard_layouts.h"
#include "reports/processor/custom_report.h"

namespace zv::reports {

namespace {

// One choice of the appearance box. The name is both the text shown and the key looked up; columns
// and types are pieces of SQL, for the SELECT list and an IN clause.
struct Appearance {
    const char* name;
    const char* layout;
    const char* columns;
    const char* types;  // nullptr: every line
};

constexpr Appearance Appearances[] = {
    {"Very Brief", "RunDir_Brief.rpx", "RUNDIR.ShortText, RUNDIR.ShortDist",
     "'Start', 'Direction', 'Stop', 'Total'"},
    {"Brief", "RunDir.rpx", "trim(RUNDIR.LineText1) AS RptLine",
     "'Start', 'Direction', 'Stop', 'Turn Back', 'Total'"},
    {"Detailed", "RunDir_Detailed.rpx", "RUNDIR.LineText1", nullptr},
};

const Appearance* findAppearance(const QString& name) {
    for (const Appearance& a : Appearances) {
        if (name == QLatin1String(a.name))  // exactly, case included
            return &a;
    }
    return nullptr;
}

}  // namespace

DriverDirectionsWindow::DriverDirectionsWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ctx(ctx),
      m_appearance(new QComboBox(this)),
      m_runId(new QLineEdit(this)),
      m_export(new report::ExportPanel(ctx.paths.progPath, this)),
      m_status(new PrepStatusPanel(this)),
      m_print(printButton(this)),
      m_exit(exitButton(this)) {
    setObjectName(QStringLiteral("RunReportDir"));
    setWindowTitle(QStringLiteral("Driver Directions Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_appearance->setObjectName(QStringLiteral("cmbDirType"));
    for (const Appearance& a : Appearances)
        m_appearance->addItem(QString::fromLatin1(a.name));
    // Nothing is chosen at first: currentText() is then empty, findAppearance() returns nullptr
    // and print() gives false.
    m_appearance->setCurrentIndex(-1);
    m_runId->setObjectName(QStringLiteral("RunID"));
    m_runId->setReadOnly(true);
    // setText() cuts a longer value to this length, so the limit must not fall below the longest
    // run id.
    m_runId->setMaxLength(20);
    m_runId->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Directions Appearance:"), m_appearance);
    layOutReportWindow(this, reportHeading(QStringLiteral("Print Driver Directions"), this), form,
                       {m_export, m_status}, m_print, m_exit, [this] { print(); });
}

void DriverDirectionsWindow::setRunId(const QString& runId) {
    m_runId->setText(runId);
}

report::Document DriverDirectionsWindow::directions(const QString& appearanceName, const QString& runId) {
    const Appearance* a = findAppearance(appearanceName);
    if (!a)
        return {};
    const QByteArray text = fixedLayout(QString::fromLatin1(a->layout));
    report::Report layout(report::parseLayout(text, QString::fromLatin1(a->layout)));
    // Brief, for example, selects trim(RUNDIR.LineText1) AS RptLine and keeps five line types,
    // while Detailed has no types, gets no IN clause and returns all lines of the run. Only
    // constants of the table above are spliced into the text; the run id is bound to the question
    // mark. The inner join yields no lines for a run without a RUN record.
    QString sql = QStringLiteral(
                      "SELECT RUNDIR.RUN AS RunID, RUN.DESCRIPTION, RUNDIR.LineType, %1, RUNDIR.ID FROM "
                      "RUNDIR INNER JOIN RUN ON RUNDIR.RUN = RUN.RUN WHERE RUNDIR.RUN = ?")
                      .arg(QLatin1String(a->columns));
    if (a->types)
        sql += QStringLiteral(" AND RUNDIR.LineType IN (%1)").arg(QLatin1String(a->types));
    sql += QStringLiteral(" ORDER BY RUNDIR.RUN, RUNDIR.ID");
    useInstallation(m_ctx, layout);
    layout.setSql(db::Sql(sql, {runId.trimmed()}));
    layout.control(QStringLiteral("DistName"))->setText(lookups::GetDistrictName(m_ctx));
    report::Document pages = layout.run();
    pages.title = QStringLiteral("Driver Directions");
    return pages;
}

bool DriverDirectionsWindow::print() {
    if (!m_export->checkBeforePrint())
        return false;
    const QString chosen = m_appearance->currentText();
    if (!findAppearance(chosen))
        return false;  // no appearance chosen: nothing happens
    report::Document pages;
    try {
        pages = directions(chosen, m_runId->text());
    } catch (const Error& e) {
        showReportFailure(e, windowTitle(), QStringLiteral("The directions could not be printed."));
        return false;
    }
    // Passed without std::move because the export below still needs the pages. The preview opens
    // first, so it is already on screen if the export then fails and false is returned.
    report::ReportViewerWindow::open(pages, m_ctx.paths.progPath);
    return !m_export->exporting() || exportWithStatus(*m_export, *m_status, pages);
}

// The window deletes itself when closed, so the returned pointer must not be used after that.
DriverDirectionsWindow* showDriverDirections(AppContext& ctx, QWidget* parent, const QString& runId) {
    auto* window = new DriverDirectionsWindow(ctx, parent);
    window->setRunId(runId);
    window->show();
    return window;
}

}  // namespace zv::reports
