#include "reportengine/viewer/report_viewer_window.h"

#include <QKeyEvent>
#include <QStatusBar>

#include "reportengine/viewer/report_viewer.h"

namespace zv::report {

ReportViewerWindow::ReportViewerWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("RptViewer"));
    setWindowTitle(tr("Preview"));
    m_viewer = new ReportViewer(this);
    setCentralWidget(m_viewer);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    connect(m_viewer, &ReportViewer::pageChanged, this, [this](int page) {
        const int count = m_viewer->document().pageCount();
        statusBar()->showMessage(count ? tr("Page %1 of %2").arg(page + 1).arg(count) : tr("No pages"));
    });
    resize(900, 680);
}

void ReportViewerWindow::setDocument(Document document) {
    m_viewer->setDocument(std::move(document));
}

void ReportViewerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace zv::report
