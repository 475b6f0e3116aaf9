/*
 * Lets the user pick one of a fixed set of reports, give it a title and print it. The settings
 * drive both ends: they fill the combo, and Print looks the combo's text up in them again to find
 * the function to run. The pages that function returns go to a separate viewer, so this window
 * keeps no report data between prints.
 */
#include "reports/stops/list_report_window.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/system/error.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/report_window_parts.h"

namespace zv::reports {

ListReportWindow::ListReportWindow(ListReportSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_settings(std::move(settings)),
      m_reports(new ui::MultiColumnCombo(QStringLiteral("cmbWhatReport"), this)),
      m_title(new QLineEdit(this)),
      m_print(printButton(this)),
      m_exit(exitButton(this)) {
    setObjectName(m_settings.objectName);
    setWindowTitle(m_settings.caption);
    // Closing the window deletes it, so a pointer kept by the caller is no longer valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_title->setObjectName(QStringLiteral("txtRptTitle"));

    layOutReportWindow(this, reportHeading(m_settings.caption, this), reportChoiceForm(m_reports, m_title),
                       {}, m_print, m_exit, [this] { print(); });
    loadReports();
}

void ListReportWindow::loadReports() {
    m_reports->clearRows();
    m_reports->setColumns({{QStringLiteral("Report"), 3000}, {QStringLiteral("Description"), 3000}});
    ui::ListRows rows;
    for (const ListReport& report : m_settings.reports)
        rows.push_back({report.name, report.description});
    m_reports->setRows(std::move(rows));
    // Print finds its report by this text, so leaving it empty keeps the first row from being
    // printed unchosen.
    m_reports->clearText();
}

bool ListReportWindow::print() {
    const QString chosen = m_reports->text().trimmed();
    for (const ListReport& report : m_settings.reports) {
        if (chosen != report.name)  // exactly, case included
            continue;
        // Declared outside the try block so that the pages outlive it and can be moved into the
        // viewer.
        report::Document pages;
        try {
            pages = report.run(m_title->text());
        } catch (const Error& e) {
            showReportFailure(e, windowTitle());
            return false;
        }
        report::ReportViewerWindow::open(std::move(pages), m_settings.exportFolder);
        return true;
    }
    return false;
}

}  // namespace zv::reports
