#pragma once
// "Preview", the one window in which every program shows a report's pages: the pages on the tab
// "Preview", and on the tab "Export to File" the export of those same pages to a file, without
// running the report again. The viewer's Export tool brings that tab forward. Escape closes it.
//
//     auto* preview = zv::report::ReportViewerWindow::open(report->run(), programFolder);

#include <QMainWindow>

#include "reportengine/document.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zv::report {

class ExportPanel;
class ReportViewer;

class ReportViewerWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportViewerWindow(QWidget* parent = nullptr);

    // A new window of its own (beside `parent`, closed with it) with the pages, shown, freed when it
    // closes; the export's Browse starts in `exportFolder`.
    static ReportViewerWindow* open(Document pages, const QString& exportFolder, QWidget* parent = nullptr);

    // Shows new pages; the window keeps its size, the viewer its settings and the export its own.
    void setDocument(Document document);
    // Where the export's Browse starts: the program folder.
    void setExportFolder(const QString& folder);

    // Export: true when a file was written. Every other outcome gives a message and leaves the
    // status without "Report Exported".
    bool exportPages();

    ReportViewer* viewer() const { return m_viewer; }
    ExportPanel* exportPanel() const { return m_panel; }
    QPushButton* exportButton() const { return m_export; }
    QLineEdit* exportStatus() const { return m_status; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showStatus(const QString& text, const QColor& colour);

    QTabWidget* m_tabs;
    ReportViewer* m_viewer;
    QWidget* m_exportPage;
    ExportPanel* m_panel;
    QPushButton* m_export;
    QLineEdit* m_status;
};

}  // namespace zv::report
