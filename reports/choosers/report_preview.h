#pragma once
// The window "Preview" of the customised reports: the pages on one tab, and on the other the export
// of those same pages to a file, without running the report again.

#include <QWidget>

#include "reportengine/document.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zv::report {
class ReportViewer;
}

namespace zv::reports {

class ExportPanel;

class ReportPreview final : public QWidget {
    Q_OBJECT
public:
    // `folder` is the program folder, where Browse starts.
    explicit ReportPreview(const QString& folder, QWidget* parent = nullptr);

    // Shows new pages; the export settings stay.
    void setDocument(report::Document pages);
    // Export: true when a file was written. Every other outcome gives a message and leaves the
    // status without "Report Exported".
    bool exportPages();

    report::ReportViewer* viewer() const { return m_viewer; }
    ExportPanel* exportPanel() const { return m_panel; }
    QPushButton* exportButton() const { return m_export; }
    QLineEdit* exportStatus() const { return m_status; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    void showStatus(const QString& text, const QColor& colour);

    QTabWidget* m_tabs;
    report::ReportViewer* m_viewer;
    ExportPanel* m_panel;
    QPushButton* m_export;
    QLineEdit* m_status;
};

}  // namespace zv::reports
