/*
 * Offers a fixed table of reports, both as a list and through menus, and makes the chosen one for
 * the scope given at construction. Two functions supply the settings for two variants of the
 * window: its table, titles and menus. Menu entries point at table rows by number, but from the
 * constructor on the report name is the link: a menu action selects the list row by name, and
 * print() looks that name up in the table again. When exporting, print() hands the pages to the
 * export and opens no viewer.
 */
#include "reports/choosers/fixed_report_chooser.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/system/error.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/export_panel.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/prep_status_panel.h"
#include "reports/choosers/report_window_parts.h"

namespace zv::reports {

FixedChooserSettings runListChooserSettings() {
    FixedChooserSettings s;
    s.objectName = QStringLiteral("RunReports");
    s.caption = QStringLiteral("Run Reports");
    s.heading = QStringLiteral("Run Reports");
    s.table = runListReports();
    s.descriptionWidth = 4500;
    // The number beside a caption is a zero-based row of runListReports(), so 6 means its seventh
    // report. The constructor uses it directly as an index: the highest here is 12, so the table
    // needs at least 13 rows, and reordering the table means renumbering these entries. A menu
    // without entries, such as Direction Reports, is still added with its title.
    s.menus = {
        {"Run Reports", {{"Run Report - 1 Line", 0}, {"Run Report - 2 Line", 1}, {"Run Report - 3 Line", 2}}},
        {"Run/Stops Reports",
         {{"Simple Run / Stop Report", 3},
          {"Run Stop Short List Report", 6},
          {"Run / Stop Short List - Description Only Report", 7}}},
        {"Run/Stop/Students Reports",
         {{"Run / Student List Report", 4},
          {"Run / Student List Report 2", 5},
          {"Run / Stop / StudentShortListReport", 8},
          {"Run / Stop / Student Short List Report 2", 9},
          {"Run / Stop / Student Short List Report 3", 10}}},
        {"Direction Reports", {}},
        {"Reports with Everything",
         {{"Run / Stop / Student Driver Instruction Report", 11},
          {"Run / Stop / Student Driver Instructions Report - Detailed", 12}}},
    };
    return s;
}

FixedChooserSettings singleRunChooserSettings() {
    FixedChooserSettings s;
    s.objectName = QStringLiteral("frmRunStopReports");
    s.caption = QStringLiteral("Run / Stops Reports");
    s.heading = QStringLiteral("Run / Stop Reports");
    s.table = singleRunReports();
    s.descriptionWidth = 5000;
    // These are rows of singleRunReports(), 0 to 9, and do not match the numbers of the run list:
    // Run / Student List Report is 6 here and 4 there.
    s.menus = {
        {"Run / Stop Reports",
         {{"Simple Run / Stop Report", 0},
          {"Run / Stop Short List Report", 1},
          {"Run / Stop Short List - Description Only Report", 2}}},
        {"Run / Stop / Student Reports",
         {{"Run / Student List Report", 6},
          {"Run / Student List Report 2", 7},
          {"Run / Stop / Student Short List Report", 3},
          {"Run / Stop / Student Short List Report 2", 4},
          {"Run / Stop / Student Short List Report3", 5}}},
        {"Reports With Everything",
         {{"Run / Stop / Student Driver Instruction Report", 8},
          {"Run / Stop / Student Driver Instruction Report - Detailed", 9}}},
    };
    // Its options for Word, web, PDF and text files propose their extensions in small letters.
    s.exportOptionName = [](report::ExportFormat format) {
        using F = report::ExportFormat;
        // Pdf, for example, gives QORReport. followed by its exportExtension(); a format outside
        // these four keeps its defaultExportName().
        const bool small = format == F::Rtf || format == F::Html || format == F::Pdf || format == F::Text;
        return small ? QStringLiteral("QORReport.") + report::exportExtension(format)
                     : report::defaultExportName(format);
    };
    return s;
}

FixedReportChooser::FixedReportChooser(AppContext& ctx, FixedChooserSettings settings, FixedReportScope scope,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ctx(ctx),
      m_settings(std::move(settings)),
      m_scope(std::move(scope)),
      m_menus(new QMenuBar(this)),
      m_reports(
          new ui::MultiColumnCombo(QStringLiteral("cmbWhatReport"), ui::MultiColumnCombo::Kind::List, this)),
      m_title(new QLineEdit(this)),
      m_export(new report::ExportPanel(ctx.paths.progPath, this)),
      m_status(new PrepStatusPanel(this)),
      m_print(printButton(this)),
      m_exit(exitButton(this)) {
    setObjectName(m_settings.objectName);
    setWindowTitle(m_settings.caption);
    // The function is optional: runListChooserSettings() sets none, and the panel's own names then
    // stay.
    if (m_settings.exportOptionName)
        m_export->setOptionNames(m_settings.exportOptionName);
    setAttribute(Qt::WA_DeleteOnClose);
    m_title->setObjectName(QStringLiteral("txtRptTitle"));
    for (const FixedMenu& menu : m_settings.menus) {
        QMenu* m = m_menus->addMenu(QString::fromLatin1(menu.title));
        for (const auto& [caption, row] : menu.entries) {
            // The row number is resolved to a name once, here. The action captures its own copy,
            // since the loop variables are gone by the time it is triggered.
            const QString name = QString::fromLatin1(m_settings.table[size_t(row)].name);
            m->addAction(QString::fromLatin1(caption), this, [this, name] { chooseReport(name); });
        }
    }

    // The menus have to be filled before this point, because the minimum width set below is
    // measured from the size hint of the bar.
    layOutReportWindow(this, reportHeading(m_settings.heading, this), reportChoiceForm(m_reports, m_title),
                       {m_export, m_status}, m_print, m_exit, [this] { print(); })
        ->setMenuBar(m_menus);
    // Every menu in sight, none behind the bar's extension.
    setMinimumWidth(std::max(minimumWidth(), m_menus->sizeHint().width()));
    loadReports();
}

void FixedReportChooser::loadReports() {
    m_reports->clearRows();
    m_reports->setColumns(
        {{QStringLiteral("Report"), 4000}, {QStringLiteral("Description"), m_settings.descriptionWidth}});
    ui::ListRows rows;
    for (const FixedReport& report : m_settings.table)
        rows.push_back({QString::fromLatin1(report.name), QString::fromLatin1(report.description)});
    m_reports->setRows(std::move(rows));
    m_reports->setCurrentIndex(-1);
}

void FixedReportChooser::chooseReport(const QString& name) {
    // Column 0 holds the report names that loadReports() took from the same table the menu names
    // come from. The names must be unique there, or a menu entry could select a different report
    // of the same name.
    m_reports->setCurrentIndex(m_reports->findRow(name, 0));
    // Paints the new choice immediately instead of waiting for the event loop.
    repaint();
}

bool FixedReportChooser::print() {
    // Checked before anything is prepared, so a failed check costs no report run.
    if (!m_export->checkBeforePrint())
        return false;
    // The first cell of the current row is the report name, which serves as the key into the
    // table.
    const FixedReport* chosen = findFixedReport(m_settings.table, m_reports->rowCell(0));
    if (!chosen) {
        m_status->hideAll();
        return false;  // nothing chosen: nothing happens
    }
    report::Document pages;
    try {
        pages = runFixedReport(m_ctx, *chosen, m_scope, m_title->text(), m_status);
    } catch (const Error& e) {
        m_status->hideAll();
        showReportFailure(e, windowTitle());
        return false;
    }
    if (m_export->exporting())
        return exportWithStatus(*m_export, *m_status, pages);
    report::ReportViewerWindow::open(std::move(pages), m_ctx.paths.progPath);
    // After a report from RunsWithSchool the status panel stays as the run left it; for other
    // sources it is cleared once the viewer is open.
    if (chosen->source != FixedSource::RunsWithSchool)
        m_status->hideAll();
    return true;
}

}  // namespace zv::reports
