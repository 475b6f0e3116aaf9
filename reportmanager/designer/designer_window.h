#pragma once
// "Q.O.R. Report Designer": one layout of the catalogue in the designer, its preview on the district's
// data, and from the preview's tool bar the report documents and the exports. Save writes only the
// file that was loaded, and is not offered for standard reports, nor once the layout's report has
// been deleted.

#include <QMainWindow>
#include <memory>

#include "foundation/context.h"
#include "reportengine/document.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace zv::report {
class ExportWindow;
class LayoutDesigner;
class PreviewRun;
class RptHandler;
class ReportViewer;
}  // namespace zv::report

namespace zv::reportmanager {

class DesignerWindow final : public QMainWindow {
    Q_OBJECT
public:
    // The viewer's own tools that this window puts in front of the others.
    enum Tool { ToolOpen = 5001, ToolSave = 5002, ToolExport = 5003 };

    explicit DesignerWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // Loads the layout at `path` when a file is there; a failure is shown and the layout shown stays.
    // True when it was loaded.
    bool LoadReport(const QString& path);
    // Opens a report's layout as the properties window asks, Save offered or not. True when loaded.
    bool openLayout(const QString& path, bool saveAllowed);
    // Whether Save is offered: not for a standard report.
    void setSaveAllowed(bool allowed);
    bool saveAllowed() const;
    // Whether Save is offered and a report of the catalogue still names the layout shown. Once that
    // report has been deleted, Save is withdrawn and the person told: writing the file again would
    // leave a layout of no report, or overwrite that of a new copy under the same short name.
    bool saveStillAllowed();
    // Writes the loaded file; a failure is shown. True when written.
    bool SaveRpt_Click();
    void selectTab(int index);  // 0 Design, 1 Preview
    // Starts preparing the current design on the Preview tab, with a live Cancel; its pages then
    // show in the viewer. A failure is shown and the Design tab comes back. False when nothing
    // could be started.
    bool PreviewReport();
    bool isPreviewing() const;
    // Stops a preview being prepared and shows the Design tab again.
    void cancelPreview();
    // How long one script event of a preview may run (the report's own limit by default).
    void setScriptTimeLimitMs(int ms) { m_scriptTimeLimitMs = ms; }
    void toolClicked(int id);
    // The export window of the Export tool, on the pages shown; its HTML goes to the program folder
    // when no folder is given.
    std::unique_ptr<report::ExportWindow> newExportWindow();
    void LoadRDF();

    report::LayoutDesigner* designer() const { return m_designer; }
    QPushButton* previewCancelButton() const { return m_cancel; }
    QPushButton* exitButton() const { return m_exit; }
    report::ReportViewer* viewer() const { return m_viewer; }
    QTabBar* tabs() const { return m_tabs; }

Q_SIGNALS:
    // A preview has ended: shown, failed or cancelled.
    void previewEnded(bool shown);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QWidget* buildPreparing();
    void updateTitle();
    // The "MyClass" of a preview of the layout shown; none for a layout of no report.
    std::shared_ptr<report::RptHandler> previewHandler(const QString& sql);
    void previewProgressed(int rowsDone, int rowsTotal, int pages);
    void previewFailed(int number, const QString& description);
    void showPages(int index);
    // Cancels the preview being prepared, without waiting for it.
    void dropPreview();
    // Asks whether to save a changed layout; false when the person cancels.
    bool settleChanges();

    AppContext& m_ctx;
    std::unique_ptr<report::PreviewRun> m_run;
    report::LayoutDesigner* m_designer;
    report::ReportViewer* m_viewer;
    QStackedWidget* m_pages;
    QTabBar* m_tabs;
    QLabel* m_title;
    QPushButton* m_save;
    QPushButton* m_exit;
    QLabel* m_preparing;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    bool m_saveAllowed = false;
    int m_scriptTimeLimitMs = 0;  // 0: the report's default
};

}  // namespace zv::reportmanager
