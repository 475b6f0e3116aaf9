#include "reportmanager/designer/designer_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "reportengine/designer/layout_designer.h"
#include "reportengine/designer/preview_helpers.h"
#include "reportengine/document_file.h"
#include "reportengine/report.h"
#include "reportengine/viewer/document_save_window.h"
#include "reportengine/viewer/export_window.h"
#include "reportengine/viewer/report_viewer.h"
#include "reports/processor/custom_report.h"

namespace zv::reportmanager {

namespace {

void showFailure(const Error& error, const QString& title) {
    sys::showMessage(QStringLiteral(" %1 - %2").arg(error.number()).arg(error.description()), title,
                     sys::Buttons::Ok, sys::Icon::Critical);
}

}  // namespace

DesignerWindow::DesignerWindow(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_source(reports::reportDataSource(ctx)) {
    setObjectName(QStringLiteral("frmARDesigner"));
    build();
    selectTab(0);
    updateTitle();
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::build() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("picBanner"));
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::Window, QColor(0x2e, 0x3b, 0x4e));
    bannerPalette.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(bannerPalette);
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(8, 6, 12, 0);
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
    m_save->setStyleSheet(
        QStringLiteral("QPushButton{background:#2f8f4e;color:white;border:none;padding:5px 16px;"
                       "border-radius:3px;font-weight:bold}QPushButton:hover{background:#37a65b}"));
    bannerLayout->addSpacing(12);
    bannerLayout->addWidget(m_save, 0, Qt::AlignVCenter);
    bannerLayout->addStretch(1);
    m_title = new QLabel(QStringLiteral("Q.O.R. Report Designer"), banner);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    m_title->setFont(titleFont);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0xa9, 0xd4, 0xff));
    m_title->setPalette(titlePalette);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bannerLayout->addWidget(m_title, 0, Qt::AlignVCenter);
    layout->addWidget(banner);

    m_pages = new QStackedWidget(central);
    m_designer = new report::LayoutDesigner(m_pages);
    m_viewer = new report::ReportViewer(m_pages);
    m_viewer->setObjectName(QStringLiteral("arv"));
    m_pages->addWidget(m_designer);
    m_pages->addWidget(m_viewer);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("sb"));

    // Open, Save and Export, then a separator, before the viewer's own tools.
    QToolBar* tools = m_viewer->toolBar();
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
        connect(action, &QAction::triggered, this, [this, id = id] { toolClicked(id); });
    }
    tools->insertSeparator(first);

    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            selectTab(index);
    });
    connect(m_save, &QPushButton::clicked, this, &DesignerWindow::SaveRpt_Click);
    connect(m_designer, &report::LayoutDesigner::modifiedChanged, this, [this] { updateTitle(); });
    m_save->setVisible(false);
    resize(1280, 720);
}

void DesignerWindow::updateTitle() {
    const QString file = m_designer->isLoaded() ? QFileInfo(m_designer->path()).fileName() : QString();
    setWindowTitle(QStringLiteral("Q.O.R. Report Designer") +
                   (file.isEmpty() ? QString()
                                   : QStringLiteral(" - ") + file +
                                         (m_designer->isModified() ? QStringLiteral(" *") : QString())));
}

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
    selectTab(0);
    updateTitle();
    statusBar()->showMessage(QDir::toNativeSeparators(path));
    return true;
}

void DesignerWindow::setSaveAllowed(bool allowed) {
    m_saveAllowed = allowed;
    m_save->setVisible(allowed);
}

bool DesignerWindow::saveAllowed() const {
    return m_saveAllowed;
}

bool DesignerWindow::SaveRpt_Click() {
    if (!m_saveAllowed || !m_designer->isLoaded())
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

void DesignerWindow::selectTab(int index) {
    if (index == 1) {
        if (!PreviewReport())
            index = 0;
    } else {
        m_viewer->clear();
    }
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

bool DesignerWindow::PreviewReport() {
    if (!m_designer->isLoaded())
        return false;
    try {
        report::Layout layout = m_designer->currentLayout();
        layout.script = report::previewHelperScript() + layout.script;
        // Each preview starts from a new report: nothing of the run before stays.
        report::Report report(std::move(layout), m_designer->path());
        report.setDataSource(m_source);
        if (m_scriptTimeLimitMs > 0)
            report.setScriptTimeLimitMs(m_scriptTimeLimitMs);
        if (!m_vbo)
            m_vbo = std::make_unique<report::PreviewHelpers>(m_source);
        // Without "MyClass" a customised layout runs its own stored query.
        report.addScriptObject(QStringLiteral("vbo"), m_vbo.get());
        m_viewer->setDocument(report.run());
    } catch (const Error& error) {
        showFailure(error, QStringLiteral("Error: PreviewReport"));
        return false;
    }
    return true;
}

void DesignerWindow::toolClicked(int id) {
    switch (id) {
        case ToolExport: {
            report::ExportWindow window(this);
            window.Pages = m_viewer->document();
            window.exec();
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

void DesignerWindow::LoadRDF() {
    const auto chosen =
        sys::files().choose({.kind = sys::FileQuestion::Kind::Open,
                             .title = QStringLiteral("Open Report Document"),
                             .filter = QStringLiteral("Report Document (*.rdf);;All Files (*)"),
                             .defaultExt = QStringLiteral("rdf")});
    if (!chosen || chosen->isEmpty())
        return;
    try {
        m_viewer->setDocument(report::loadDocument(*chosen));
    } catch (const Error& error) {
        showFailure(error, QStringLiteral("Error Loading RDF file"));
    }
}

bool DesignerWindow::settleChanges() {
    if (!m_saveAllowed || !m_designer->isModified())
        return true;
    switch (sys::showMessage(QStringLiteral("The layout %1 has changed. Do you want to save it?")
                                 .arg(QFileInfo(m_designer->path()).fileName()),
                             QStringLiteral("Q.O.R. Report Designer"), sys::Buttons::YesNoCancel,
                             sys::Icon::Question)) {
        case sys::Answer::Yes:
            return SaveRpt_Click();
        case sys::Answer::No:
            return true;
        default:
            return false;
    }
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace zv::reportmanager
