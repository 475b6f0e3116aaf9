/*
 * Lets the user pick a catalogue report of one group, prepares it and puts its pages in the one
 * viewer window that all choosers share. The constructor leaves the list empty, so loadReports()
 * must run first; the data sources or a preparation of the opener's own must be set before
 * print(). loadReports() keeps the entries in the order of the list rows, and print() turns the
 * current row back into an entry by that index.
 */
#include "reports/choosers/custom_report_chooser.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "reports/choosers/prep_status_panel.h"
#include "reports/choosers/report_window_parts.h"

namespace zv::reports {

namespace {

const QString WindowTitle = QStringLiteral("Reports");

QPointer<report::ReportViewerWindow>& viewerWindow() {
    // Static, so each chooser gets the same pointer. A QPointer turns null when its window is
    // destroyed, and the next Print then opens a new viewer.
    static QPointer<report::ReportViewerWindow> window;
    return window;
}

// Whether `owner` is `widget` or one of its parents, across windows.
bool ownedBy(const QWidget* widget, const QWidget* owner) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget == owner)
            return true;
    }
    return false;
}

}  // namespace

// The heading is made from m_settings, because the parameter has been moved from by then; this
// relies on m_settings being declared before m_formTitle in the class.
CustomReportChooser::CustomReportChooser(AppContext& ctx, ChooserSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ctx(ctx),
      m_settings(std::move(settings)),
      m_formTitle(reportHeading(m_settings.formTitle, this)),
      m_reports(
          new ui::MultiColumnCombo(QStringLiteral("cmbWhatRpt"), ui::MultiColumnCombo::Kind::List, this)),
      m_title(new QLineEdit(this)),
      m_status(new PrepStatusPanel(this)),
      m_print(printButton(this)),
      m_exit(exitButton(this)) {
    setObjectName(QStringLiteral("frmRptSel"));
    setWindowTitle(WindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    m_formTitle->setObjectName(QStringLiteral("Form_Title"));
    m_title->setObjectName(QStringLiteral("txtRptTitle"));

    layOutReportWindow(this, m_formTitle, reportChoiceForm(m_reports, m_title), {m_status}, m_print, m_exit,
                       [this] { print(); });
}

void CustomReportChooser::setSources(std::function<RunSelection()> selection,
                                     std::function<std::optional<OpenRun>()> openRun) {
    m_selection = std::move(selection);
    m_openRun = std::move(openRun);
}

void CustomReportChooser::loadReports() {
    m_reports->clearRows();
    m_reports->setColumns({{QStringLiteral("Report"), 4000}, {QStringLiteral("Description"), 5000}});
    try {
        m_entries = catalogueEntries(m_ctx, m_settings.group, m_settings.product);
    } catch (const Error& e) {
        // Drops the entries of an earlier load, so that the list comes out empty and print() finds
        // no row to run.
        m_entries.clear();
        sys::showMessage(QStringLiteral("The list of reports could not be read.\n\n") + e.description(),
                         WindowTitle, sys::Buttons::Ok, sys::Icon::Critical);
    }
    ui::ListRows rows;
    for (const CatalogueEntry& entry : m_entries)
        rows.push_back({entry.name, entry.description});
    // Row n of the list stands for m_entries[n]; sorting or filtering one without the other would
    // make Print run a different report from the one chosen.
    m_reports->setRows(std::move(rows));
    m_reports->setCurrentIndex(-1);
}

bool CustomReportChooser::print() {
    const int row = m_reports->currentIndex();
    if (row < 0 || row >= static_cast<int>(m_entries.size())) {
        sys::showMessage(QStringLiteral("Choose a report from the list first."), WindowTitle);
        return false;
    }
    RunReportProcessor processor(m_ctx);
    m_settings.applyTo(processor);
    processor.selection = m_selection;
    processor.openRun = m_openRun;

    CustomReport report;
    try {
        // A preparation given through setPreparation() takes precedence; the processor filled
        // above then goes unused.
        report = m_prepare
                     ? runCustomReport(m_ctx, m_entries[size_t(row)], m_prepare, m_title->text(), m_status)
                     : runCustomReport(m_ctx, m_entries[size_t(row)], processor, m_title->text(), m_status);
    } catch (const Error& e) {
        m_status->hideAll();
        // Both values go into a single arg() call, so a report name that itself contains %2 is
        // left as it is.
        sys::showMessage(QStringLiteral("The report \"%1\" could not be made.\n\n%2")
                             .arg(m_entries[size_t(row)].name.trimmed(), e.description()),
                         WindowTitle, sys::Buttons::Ok, sys::Icon::Warning);
        return false;
    }
    m_handler = report.handler;
    QPointer<report::ReportViewerWindow>& window = viewerWindow();
    // Beside a modal window (the student window of a new student, which opened this chooser) the
    // viewer takes input only as that window's child; it then closes with it.
    QWidget* modal = QApplication::activeModalWidget();
    if (window && modal && !ownedBy(window, modal))
        window->setParent(modal, Qt::Window);
    if (window) {
        window->setDocument(std::move(report.pages));
        // setParent() hides the window it moves, so show() is needed even for a viewer that was
        // already open.
        window->show();
        window->raise();
    } else {
        window = report::ReportViewerWindow::open(std::move(report.pages), m_ctx.paths.progPath, modal);
    }
    m_status->setBarsVisible(false, false);
    return true;
}

report::ReportViewerWindow* CustomReportChooser::viewer() {
    return viewerWindow().data();
}

}  // namespace zv::reports
