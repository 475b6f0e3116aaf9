#pragma once
// The report viewer: pages with zoom and page navigation, and printing. A widget that any window can
// hold; ReportViewerWindow is the preview window around it, whose export its Export tool asks for.
//
//     auto* viewer = new zv::report::ReportViewer(parent);
//     viewer->setDocument(report->run());
//
// Printing asks the print dialog through a replaceable function, so that tests print to a file.

#include <QWidget>
#include <functional>

#include "reportengine/document.h"

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace zv::report {

class PageView;

class ReportViewer final : public QWidget {
    Q_OBJECT
public:
    // Shows the print dialog for the printer; true when the person chose to print.
    using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void setDocument(Document document);
    const Document& document() const { return m_document; }
    void clear();

    int currentPage() const { return m_page; }  // from 0; -1 when there is no page
    void setCurrentPage(int page);
    void setZoom(double zoom);
    double zoom() const;

    // The viewer's tool bar, for windows that add their own tools (open, save) to it.
    QToolBar* toolBar() const { return m_tools; }

    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    // Prints through the print dialog. Failures are shown, the pages stay.
    void print();
Q_SIGNALS:
    void pageChanged(int page);
    // The Export tool was pressed: the window around the viewer offers the export of its pages.
    void exportRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateControls();
    void zoomChosen(int index);

    Document m_document;
    int m_page = -1;
    PrintDialog m_printDialog;
    QToolBar* m_tools;
    QAction* m_first;
    QAction* m_previous;
    QAction* m_next;
    QAction* m_last;
    QAction* m_print;
    QAction* m_export;
    QSpinBox* m_pageBox;
    QLabel* m_pageCount;
    QComboBox* m_zoomBox;
    QScrollArea* m_scroll;
    PageView* m_view;
};

}  // namespace zv::report
