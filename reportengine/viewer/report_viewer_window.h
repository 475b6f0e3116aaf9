#pragma once
// The small window around the viewer: "Preview", the pages, and Escape to close.

#include <QMainWindow>

#include "reportengine/document.h"

namespace zv::report {

class ReportViewer;

class ReportViewerWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportViewerWindow(QWidget* parent = nullptr);
    ReportViewer* viewer() const { return m_viewer; }
    // Shows new pages; the window keeps its size and the viewer its settings.
    void setDocument(Document document);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReportViewer* m_viewer;
};

}  // namespace zv::report
