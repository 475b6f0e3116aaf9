/*
 * Shows finished pages in a viewer tab and writes the same pages to a file from a second tab. The
 * export takes the document held by the viewer, so setDocument has to come first and the report is
 * not run again.
 */
#include "reports/choosers/report_preview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/system/seams.h"
#include "reportengine/viewer/report_viewer.h"
#include "reports/choosers/export_panel.h"

namespace zv::reports {

// The widgets made without a parent are owned once the tab widget or a layout takes them in below.
ReportPreview::ReportPreview(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_tabs(new QTabWidget(this)),
      m_viewer(new report::ReportViewer),
      m_panel(new ExportPanel(folder, nullptr, ExportPanel::Naming::BrowseOnly)),
      m_export(new QPushButton(QStringLiteral("Export"))),
      m_status(new QLineEdit) {
    setObjectName(QStringLiteral("RptViewer"));
    setWindowTitle(QStringLiteral("Preview"));
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_viewer->setObjectName(QStringLiteral("RptPane"));
    m_export->setObjectName(QStringLiteral("Export"));
    // Stays disabled until the panel signals through exportingChanged.
    m_export->setEnabled(false);
    m_status->setObjectName(QStringLiteral("Export_Status"));
    m_status->setReadOnly(true);
    m_status->hide();

    auto* exportTab = new QWidget;
    auto* exportLayout = new QVBoxLayout(exportTab);
    exportLayout->addWidget(m_panel);
    exportLayout->addWidget(m_export);
    exportLayout->addWidget(m_status);
    exportLayout->addStretch();
    m_tabs->addTab(m_viewer, QStringLiteral("Preview"));
    m_tabs->addTab(exportTab, QStringLiteral("Export to File"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    resize(900, 800);

    connect(m_panel, &ExportPanel::exportingChanged, m_export, &QWidget::setEnabled);
    // Clicking a format hides the result of the previous export, which would not apply to the new
    // choice.
    for (report::ExportFormat format :
         {report::ExportFormat::Excel, report::ExportFormat::Rtf, report::ExportFormat::Html,
          report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Tiff}) {
        connect(m_panel->option(format), &QAbstractButton::clicked, m_status, &QWidget::hide);
    }
    connect(m_export, &QPushButton::clicked, this, [this] { exportPages(); });
}

void ReportPreview::setDocument(report::Document pages) {
    m_viewer->setDocument(std::move(pages));
}

void ReportPreview::showStatus(const QString& text, const QColor& colour) {
    m_status->setText(text);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::Base, colour);
    m_status->setPalette(palette);
    m_status->show();
    // Painted at once because the export that follows blocks the event loop; otherwise the yellow
    // text would not appear before the work is done.
    m_status->repaint();
}

bool ReportPreview::exportPages() {
    // The button follows the same state, but a direct call does not pass through the button.
    if (!m_panel->exporting())
        return false;
    showStatus(QStringLiteral("Exporting Report..."), Qt::yellow);
    if (!m_panel->checkBeforePrint())
        return false;
    // On failure the progress text is removed, so that green remains the sign of a written file.
    if (!m_panel->exportPages(m_viewer->document())) {
        m_status->hide();
        return false;
    }
    showStatus(QStringLiteral("Report Exported"), Qt::green);
    return true;
}

}  // namespace zv::reports
