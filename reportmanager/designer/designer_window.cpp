/*
 * Hosts a layout editor and a report viewer and moves between them as the user designs, previews,
 * saves and exports. Three stacked pages share two tabs: 0 is the designer, 1 the viewer and 2 the
 * progress page of a preview being prepared; showPages keeps the page, the tab and the Exit button
 * in step. PreviewReport hands the current layout to a PreviewRun, held in m_run, whose signals
 * later bring progress, pages or a failure. Changes are settled before another layout is loaded or
 * the window closes, and a save first asks the catalogue whether the layout's report still exists.
 */
#include "reportmanager/designer/designer_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/window_frame.h"
#include "reportengine/designer/layout_designer.h"
#include "reportengine/designer/preview_run.h"
#include "reportengine/document_file.h"
#include "reportengine/report_error.h"
#include "reportengine/viewer/document_save_window.h"
#include "reportengine/viewer/export_window.h"
#include "reportengine/viewer/report_viewer.h"
#include "reportmanager/catalogue/catalogue_store.h"
#include "reports/processor/custom_report.h"

namespace zv::reportmanager {

namespace {

// The description is filled in last, so a percent sign inside it cannot be taken for a place
// marker. Number 7 with "Disk full" reads " 7 - Disk full".
void showFailure(const Error& error, const QString& title) {
    sys::showMessage(QStringLiteral(" %1 - %2").arg(error.number()).arg(error.description()), title,
                     sys::Buttons::Ok, sys::Icon::Critical);
}

}  // namespace

// build() has to come first: selectTab and updateTitle use the designer, viewer, tabs and pages
// that it creates.
DesignerWindow::DesignerWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmARDesigner"));
    build();
    selectTab(0);
    updateTitle();
}

// Defined here, where PreviewRun is a complete type, as destroying the run held by m_run requires.
DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::build() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The heading, then the two pages' tabs with Save beside them, in the window's own colours.
    auto* banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("picBanner"));
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(9, 6, 9, 0);
    m_title = ui::heading(QStringLiteral("lblTitle"), QStringLiteral("Q.O.R. Report Designer"), banner);
    bannerColumn->addWidget(m_title);
    auto* bannerLayout = new QHBoxLayout;
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerColumn->addLayout(bannerLayout);
    m_tabs = new QTabBar(banner);
    m_tabs->setObjectName(QStringLiteral("lblTab"));
    m_tabs->addTab(QStringLiteral("Design"));
    m_tabs->addTab(QStringLiteral("Preview"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setAutoFillBackground(false);
    bannerLayout->addWidget(m_tabs, 0, Qt::AlignBottom);
    m_save =
        new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")), QStringLiteral("&Save"), banner);
    m_save->setObjectName(QStringLiteral("SaveRpt"));
    m_save->setAutoDefault(false);
    bannerLayout->addSpacing(12);
    bannerLayout->addWidget(m_save, 0, Qt::AlignVCenter);
    // Exit closes the window as its title bar does, asking first about a changed layout; Escape
    // presses it. While a preview is prepared, Escape cancels that instead.
    m_exit = new QPushButton(QStringLiteral("Exit"), banner);
    m_exit->setObjectName(QStringLiteral("Exit"));
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    ui::setCancelButton(m_exit);
    bannerLayout->addWidget(m_exit, 0, Qt::AlignVCenter);
    bannerLayout->addStretch(1);
    layout->addWidget(banner);

    m_pages = new QStackedWidget(central);
    m_designer = new report::LayoutDesigner(m_pages);
    m_viewer = new report::ReportViewer(m_pages);
    m_viewer->setObjectName(QStringLiteral("arv"));
    // The order of these three calls gives the pages their numbers 0, 1 and 2, which showPages and
    // its callers rely on.
    m_pages->addWidget(m_designer);
    m_pages->addWidget(m_viewer);
    m_pages->addWidget(buildPreparing());
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("sb"));

    // Open, Save and Export, then a separator, before the viewer's own tools.
    QToolBar* tools = m_viewer->toolBar();
    // The new actions all go in front of this one, which keeps them in the order of the array. On
    // an empty tool bar value(0) is null, and Qt then appends them instead.
    QAction* first = tools->actions().value(0);
    const std::tuple<int, const char*, const char*, const char*> added[] = {
        {ToolOpen, "ToolOpen", "&Open...", "document-open"},
        {ToolSave, "ToolSave", "&Save...", "document-save"},
        {ToolExport, "ToolExport", "E&xport...", "document-export"}};
    for (const auto& [id, name, caption, icon] : added) {
        auto* action = new QAction(QIcon::fromTheme(QLatin1String(icon)), QString::fromUtf8(caption), tools);
        action->setObjectName(QLatin1String(name));
        action->setData(id);
        tools->insertAction(first, action);
        // id = id makes a copy of the structured binding, which a lambda could not capture
        // directly before C++20.
        connect(action, &QAction::triggered, this, [this, id = id] { toolClicked(id); });
    }
    tools->insertSeparator(first);
    // The export window, with each format's options, takes the place of the viewer's quick export.
    for (QAction* action : tools->actions())
        if (action->objectName() == QLatin1String("Export"))
            action->setVisible(false);

    // tabBarClicked also fires for the tab that is already current, so a click on Preview while
    // finished pages are shown prepares them anew. A click beside the tabs gives -1 and is passed
    // over.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            selectTab(index);
    });
    connect(m_save, &QPushButton::clicked, this, &DesignerWindow::SaveRpt_Click);
    connect(m_designer, &report::LayoutDesigner::modifiedChanged, this, [this] { updateTitle(); });
    // Save stays hidden until setSaveAllowed(true) is called for a layout.
    m_save->setVisible(false);
    resize(1280, 720);
}

// A changed layout in a file named "orders" gives "Q.O.R. Report Designer - orders *". With
// nothing loaded, the title is the bare program name without a star.
void DesignerWindow::updateTitle() {
    const QString file = m_designer->isLoaded() ? QFileInfo(m_designer->path()).fileName() : QString();
    setWindowTitle(QStringLiteral("Q.O.R. Report Designer") +
                   (file.isEmpty() ? QString()
                                   : QStringLiteral(" - ") + file +
                                         (m_designer->isModified() ? QStringLiteral(" *") : QString())));
}

// False means that no new layout was opened: the path was blank or no file, the user kept the
// present changes, or loading failed. The path is tested before the question about changes, so a
// wrong path does not trouble the user with it.
bool DesignerWindow::LoadReport(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (!settleChanges())
        return false;
    try {
        m_designer->load(path);
    } catch (const Error& error) {
        showFailure(error, QStringLiteral("Error Loading Report - LoadReport(%1)").arg(path));
        return false;
    }
    // Going back to the designer also cancels a running preview and empties the viewer, which
    // would otherwise still hold pages of the layout just replaced.
    selectTab(0);
    updateTitle();
    statusBar()->showMessage(QDir::toNativeSeparators(path));
    return true;
}

bool DesignerWindow::openLayout(const QString& path, bool saveAllowed) {
    // The layout shown keeps its own Save until another has replaced it: changes to a custom layout
    // are offered for saving, and a standard layout is never written.
    if (!LoadReport(path))
        return false;
    setSaveAllowed(saveAllowed);
    return true;
}

// saveStillAllowed tests the flag, not the button, so a save started from the question about
// changes obeys it as well.
void DesignerWindow::setSaveAllowed(bool allowed) {
    m_saveAllowed = allowed;
    m_save->setVisible(allowed);
}

bool DesignerWindow::saveAllowed() const {
    return m_saveAllowed;
}

// True only when the layout has been written. settleChanges passes the result on, so a failed save
// also stops the loading or closing that asked for it.
bool DesignerWindow::SaveRpt_Click() {
    if (!saveStillAllowed())
        return false;
    try {
        m_designer->save();
    } catch (const Error& error) {
        showFailure(error, QStringLiteral("Error Saving Report"));
        return false;
    }
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(m_designer->path())),
                             5000);
    return true;
}

QWidget* DesignerWindow::buildPreparing() {
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("PreviewPreparing"));
    auto* outer = new QVBoxLayout(page);
    // The stretch of 2 above and 3 below sets the panel a little over the middle: 500 spare pixels
    // split into 200 above and 300 below.
    outer->addStretch(2);
    auto* panel = new QWidget(page);
    panel->setFixedWidth(480);
    auto* column = new QVBoxLayout(panel);
    m_preparing = new QLabel(panel);
    m_preparing->setObjectName(QStringLiteral("PreviewState"));
    m_preparing->setTextFormat(Qt::PlainText);  // it names the layout's file
    m_preparing->setAlignment(Qt::AlignCenter);
    m_preparing->setWordWrap(true);
    // Room for two lines is kept from the start, so the bar and Cancel do not move when a long
    // file name wraps.
    m_preparing->setMinimumHeight(2 * m_preparing->fontMetrics().lineSpacing() + 4);
    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(QStringLiteral("PreviewProgress"));
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), panel);
    m_cancel->setObjectName(QStringLiteral("PreviewCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &DesignerWindow::cancelPreview);
    ui::setCancelButton(m_cancel);  // Escape cancels, as it does in a wait window
    column->addWidget(m_preparing);
    column->addWidget(m_progress);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch(3);
    return page;
}

// Pages 1 and 2 both belong to the Preview tab: index 2 selects tab 1 but page 2. The blocker
// keeps the tab bar silent while the code moves it.
void DesignerWindow::showPages(int index) {
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(index == 0 ? 0 : 1);
    m_pages->setCurrentIndex(index);
    // One button answers Escape at a time: the preview's Cancel while it is prepared, else Exit.
    m_exit->setEnabled(index != 2);
}

void DesignerWindow::selectTab(int index) {
    if (index == 1) {
        // A click on Preview while one is being prepared leaves that run alone. PreviewReport
        // refuses when no layout is loaded, and the designer page is then shown again so that the
        // tab does not stay on Preview.
        if (!isPreviewing() && !PreviewReport())
            showPages(0);
        return;
    }
    // Designing again: a preview being prepared is cancelled, and the viewer let go of.
    dropPreview();
    m_viewer->clear();
    showPages(0);
}

// release() empties m_run before abandon() is called, so isPreviewing() answers false from then
// on. Nothing here holds the run afterwards; its end is left to abandon().
void DesignerWindow::dropPreview() {
    if (m_run)
        m_run.release()->abandon();
}

// A finished run stays in m_run until the next dropPreview, so a set pointer alone does not mean
// that a preview is being prepared.
bool DesignerWindow::isPreviewing() const {
    return m_run && m_run->isRunning();
}

// Without a running preview this does nothing, so a finished one keeps its pages. previewEnded
// comes last, when the designer page is already back.
void DesignerWindow::cancelPreview() {
    if (!isPreviewing())
        return;
    dropPreview();
    m_viewer->clear();
    showPages(0);
    statusBar()->showMessage(QStringLiteral("The preview was cancelled."), 5000);
    Q_EMIT previewEnded(false);
}

// True means that the run was started, not that there are pages: those arrive later through
// finished, or failed reports why not.
bool DesignerWindow::PreviewReport() {
    if (!m_designer->isLoaded())
        return false;
    dropPreview();
    report::PreviewRun::Setup setup;
    // The layout is taken as it stands in the designer, unsaved changes included, not read from
    // its file. It must be in place before the handler is made, which needs its query.
    setup.layout = m_designer->currentLayout();
    setup.path = m_designer->path();
    // Its own connections, on the worker.
    setup.source = reports::reportDataSource(m_ctx);
    // A layout of the catalogue gets the "MyClass" that the run program prints it with, on the
    // query it holds now: its district name, comment and date, and the report's other layouts.
    setup.handler = previewHandler(setup.layout.sql);
    setup.scriptTimeLimitMs = m_scriptTimeLimitMs;
    // The setting is in seconds and the limit in milliseconds: 30 becomes 30000.
    setup.queryTimeLimitMs = m_ctx.reportQuerySeconds * 1000;
    setup.pageLimit = m_ctx.reportPageLimit;
    // Taken before setup is moved into the run, after which its path can no longer be relied on.
    const QString name = QFileInfo(setup.path).fileName();
    m_run = std::make_unique<report::PreviewRun>(std::move(setup));
    // The three signals are connected before start(), so that no early progress or failure is
    // missed.
    connect(m_run.get(), &report::PreviewRun::progressed, this, &DesignerWindow::previewProgressed);
    connect(m_run.get(), &report::PreviewRun::finished, this, [this](const report::Document& pages) {
        // The viewer gets its pages before it is shown, and previewEnded(true) follows once they
        // are on the screen.
        m_viewer->setDocument(pages);
        showPages(1);
        statusBar()->clearMessage();
        Q_EMIT previewEnded(true);
    });
    connect(m_run.get(), &report::PreviewRun::failed, this, &DesignerWindow::previewFailed);
    m_viewer->clear();
    m_preparing->setText(QStringLiteral("Preparing the preview of %1...").arg(name));
    // A range of 0 to 0 makes the bar a busy indicator, until previewProgressed knows the number
    // of rows.
    m_progress->setRange(0, 0);
    showPages(2);
    m_cancel->setFocus();
    m_run->start();
    return true;
}

// Null when the catalogue cannot be read or no report owns this layout; the preview then runs
// without a handler.
std::shared_ptr<report::RptHandler> DesignerWindow::previewHandler(const QString& sql) {
    std::optional<ReportProfile> profile;
    try {
        profile =
            reportOfLayout(m_ctx.connection(Database::Report), m_ctx.paths.reportPath, m_designer->path());
    } catch (const Error&) {
        return nullptr;  // a catalogue that cannot be read now: the layout runs on its own
    }
    if (!profile)
        return nullptr;
    // The values are matched by position, so their order must follow the members of
    // CatalogueEntry; layouts 0 to 3 are the main, sub and two sub-sub files.
    const reports::CatalogueEntry entry{profile->name,       profile->description, profile->layouts[0],
                                        profile->layouts[1], profile->layouts[2],  profile->layouts[3],
                                        profile->alias};
    // No title is typed here: the report's own name stands as its comment.
    return reports::reportHandler(m_ctx, entry, sql, profile->name);
}

// While the total is unknown the call is passed over, which leaves the busy indicator running.
// With 250 of 1000 rows and one page, an English locale reads "Preparing the preview: 250 of 1,000
// rows, 1 page."
void DesignerWindow::previewProgressed(int rowsDone, int rowsTotal, int pages) {
    if (rowsTotal <= 0)
        return;
    m_progress->setRange(0, rowsTotal);
    m_progress->setValue(rowsDone);
    m_preparing->setText(QStringLiteral("Preparing the preview: %1 of %2 rows, %3 %4.")
                             .arg(QLocale().toString(rowsDone), QLocale().toString(rowsTotal))
                             .arg(pages)
                             .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages")));
}

// The designer page comes back before any message, so the progress page does not stand behind it.
// A cancelled run also arrives here as a failure, told by its number, and gets a line in the
// status bar instead of an error box.
void DesignerWindow::previewFailed(int number, const QString& description) {
    showPages(0);
    if (number == report::ErrReportCancelled) {
        statusBar()->showMessage(QStringLiteral("The preview was cancelled."), 5000);
    } else {
        showFailure(Error(number, description), QStringLiteral("Error: PreviewReport"));
    }
    Q_EMIT previewEnded(false);
}

void DesignerWindow::toolClicked(int id) {
    switch (id) {
        case ToolExport: {
            // The unnamed unique_ptr lives to the end of this statement, so the window outlasts
            // exec() and is deleted right after.
            newExportWindow()->exec();
            return;
        }
        case ToolSave: {
            report::DocumentSaveWindow window(this);
            window.Pages = m_viewer->document();
            window.exec();
            return;
        }
        case ToolOpen:
            LoadRDF();
            return;
        default:
            return;
    }
}

// The window comes back filled but not yet run. The caller owns it although this window is its Qt
// parent; deleting it takes it off the parent's list, so it is not deleted twice.
std::unique_ptr<report::ExportWindow> DesignerWindow::newExportWindow() {
    auto window = std::make_unique<report::ExportWindow>(this);
    window->setProgramFolder(m_ctx.paths.progPath);
    window->Pages = m_viewer->document();
    return window;
}

// The chosen document goes to the viewer alone; the layout in the designer and its changes are not
// touched.
void DesignerWindow::LoadRDF() {
    const auto chosen =
        sys::files().choose({.kind = sys::FileQuestion::Kind::Open,
                             .title = QStringLiteral("Open Report Document"),
                             .filter = QStringLiteral("Report Document (*.rdf);;All Files (*)"),
                             .defaultExt = QStringLiteral("rdf")});
    if (!chosen || chosen->isEmpty())
        return;
    try {
        // The file is read in full before the viewer is given anything, so a failed load leaves
        // the pages shown as they were.
        m_viewer->setDocument(report::loadDocument(*chosen));
    } catch (const Error& error) {
        showFailure(error, QStringLiteral("Error Loading RDF file"));
    }
}

// The catalogue is asked again at each save, because a report can be deleted while its layout is
// open here. The flag is tested first, so a standard layout is refused without a look at the
// database.
bool DesignerWindow::saveStillAllowed() {
    if (!m_saveAllowed || !m_designer->isLoaded())
        return false;
    try {
        if (layoutInCatalogue(m_ctx.connection(Database::Report), m_ctx.paths.reportPath, m_designer->path()))
            return true;
    } catch (const Error&) {
        return true;  // a catalogue that cannot be read now costs no changes: the layout is saved
    }
    // Clearing the flag hides Save and makes later calls stop at the first test, so the message
    // below is not repeated for this layout.
    setSaveAllowed(false);
    sys::showMessage(QStringLiteral("The report of the layout %1 has been deleted, so the layout cannot be "
                                    "saved.")
                         .arg(QFileInfo(m_designer->path()).fileName()),
                     QStringLiteral("Q.O.R. Report Designer"), sys::Buttons::Ok, sys::Icon::Warning);
    return false;
}

// True means that the caller may go on and let the present layout go, false that it must stay. A
// changed layout that may not be saved is let go without the question, since Yes could not be
// carried out.
bool DesignerWindow::settleChanges() {
    if (m_designer->isLoaded())
        m_designer->currentLayout();  // a query or script being typed counts as a change
    // The order spares the catalogue: it is asked only when there are changes to save.
    if (!m_designer->isModified() || !saveStillAllowed())
        return true;
    switch (sys::showMessage(QStringLiteral("The layout %1 has changed. Do you want to save it?")
                                 .arg(QFileInfo(m_designer->path()).fileName()),
                             QStringLiteral("Q.O.R. Report Designer"), sys::Buttons::YesNoCancel,
                             sys::Icon::Question)) {
        case sys::Answer::Yes:
            // A save that fails counts like Cancel: the layout stays open with its changes.
            return SaveRpt_Click();
        case sys::Answer::No:
            return true;
        default:
            return false;
    }
}

// ignore() keeps the window open. The preview is dropped only after the changes are settled, so a
// user who answers Cancel also keeps the preview being prepared.
void DesignerWindow::closeEvent(QCloseEvent* event) {
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    dropPreview();  // a window closed during a preview cancels it
    QMainWindow::closeEvent(event);
}

}  // namespace zv::reportmanager
