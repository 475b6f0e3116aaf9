/*
 * Builds a preview window of two tabs and lets the second write to a file the pages that the first
 * one shows. The viewer alone holds the pages: setDocument hands them over and exportPages reads
 * them back from it, so the export works on what is on screen. Signals join the parts: the viewer
 * reports its page and asks for the export tab, and the panel switches the Export button.
 */
#include "reportengine/viewer/report_viewer_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/status_line.h"
#include "reportengine/viewer/export_panel.h"
#include "reportengine/viewer/report_viewer.h"

namespace zv::report {

// Members are built in the order the class declares them: m_exportPage must stay ahead of m_panel,
// m_export and m_status, which take it as their parent. The viewer has no parent until addTab
// takes it over.
ReportViewerWindow::ReportViewerWindow(QWidget* parent)
    : QMainWindow(parent),
      m_tabs(new QTabWidget(this)),
      m_viewer(new ReportViewer),
      m_exportPage(new QWidget),
      m_panel(new ExportPanel(QString(), m_exportPage, ExportPanel::Naming::BrowseOnly)),
      m_export(new QPushButton(QStringLiteral("Export"), m_exportPage)),
      m_status(new QLineEdit(m_exportPage)) {
    setObjectName(QStringLiteral("RptViewer"));
    setWindowTitle(tr("Preview"));
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_viewer->setObjectName(QStringLiteral("RptPane"));
    m_export->setObjectName(QStringLiteral("Export"));
    // Off until the panel's exportingChanged signal turns it on.
    m_export->setEnabled(false);
    m_status->setObjectName(QStringLiteral("Export_Status"));
    m_status->setReadOnly(true);
    // Hidden, it keeps its place: the Export button keeps its size and the page does not jump.
    QSizePolicy keep = m_status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keep);
    m_status->hide();

    // The export stands at the top of its page, as wide as its frame of formats needs.
    auto* exportLayout = new QVBoxLayout(m_exportPage);
    exportLayout->addWidget(m_panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_export);
    buttons->addWidget(m_status, 1);
    exportLayout->addLayout(buttons);
    exportLayout->addStretch();
    m_tabs->addTab(m_viewer, QStringLiteral("Preview"));
    m_tabs->addTab(m_exportPage, QStringLiteral("Export to File"));
    setCentralWidget(m_tabs);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // Pages count from 0 but are shown from 1: page 0 of 3 reads "Page 1 of 3".
    connect(m_viewer, &ReportViewer::pageChanged, this, [this](int page) {
        const int count = m_viewer->document().pageCount();
        statusBar()->showMessage(count ? tr("Page %1 of %2").arg(page + 1).arg(count) : tr("No pages"));
    });
    connect(m_viewer, &ReportViewer::exportRequested, this,
            [this] { m_tabs->setCurrentWidget(m_exportPage); });
    connect(m_panel, &ExportPanel::exportingChanged, m_export, &QWidget::setEnabled);
    // A click on a format takes away the result of the last export. Unlike toggled, clicked is not
    // sent when code calls setChecked.
    for (ExportFormat format : {ExportFormat::Excel, ExportFormat::Rtf, ExportFormat::Html, ExportFormat::Pdf,
                                ExportFormat::Text, ExportFormat::Tiff}) {
        connect(m_panel->option(format), &QAbstractButton::clicked, m_status, &QWidget::hide);
    }
    connect(m_export, &QPushButton::clicked, this, [this] { exportPages(); });
    // A landscape letter page whole at full size, with room for its frame and the scroll bar; the
    // frame keeps the window on a smaller screen.
    resize(qRound(11.0 * logicalDpiX()) + 80, 700);
}

// The window deletes itself on closing, so the caller must neither delete the returned pointer nor
// use it after that.
ReportViewerWindow* ReportViewerWindow::open(Document pages, const QString& exportFolder, QWidget* parent) {
    auto* window = new ReportViewerWindow(parent);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setExportFolder(exportFolder);
    window->setDocument(std::move(pages));
    window->show();
    return window;
}

void ReportViewerWindow::setDocument(Document document) {
    m_viewer->setDocument(std::move(document));
}

void ReportViewerWindow::setExportFolder(const QString& folder) {
    m_panel->setFolder(folder);
}

void ReportViewerWindow::showStatus(const QString& text, const QColor& colour) {
    m_status->setText(text);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::Base, colour);
    // Set together with the base colour, so that the text stays readable when the desktop's own
    // text colour is light.
    palette.setColor(QPalette::Text, Qt::black);
    m_status->setPalette(palette);
    m_status->show();
    // Painted at once: exportPages goes on without a return to the event loop, and an ordinary
    // update would wait for that.
    m_status->repaint();
}

bool ReportViewerWindow::exportPages() {
    if (!m_panel->exporting())
        return false;
    showStatus(QStringLiteral("Exporting Report..."), Qt::yellow);
    if (!m_panel->checkBeforePrint())
        return false;
    // A failed export takes the "Exporting Report..." line away again.
    if (!m_panel->exportPages(m_viewer->document())) {
        m_status->hide();
        return false;
    }
    ui::paintDone(*m_status);
    m_status->setText(QStringLiteral("Report Exported"));
    m_status->show();
    return true;
}

void ReportViewerWindow::keyPressEvent(QKeyEvent* event) {
    // A key gets here only when the focused widget has not used it.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace zv::report
