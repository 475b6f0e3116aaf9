#include "reports/stops/list_report_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/multi_column_combo.h"
#include "reportengine/viewer/report_viewer_window.h"

namespace zv::reports {

ListReportWindow::ListReportWindow(ListReportSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_settings(std::move(settings)),
      m_reports(new ui::MultiColumnCombo(QStringLiteral("cmbWhatReport"), this)),
      m_title(new QLineEdit(this)),
      m_print(new QPushButton(QStringLiteral("&Print"), this)),
      m_exit(new QPushButton(QStringLiteral("E&xit"), this)) {
    setObjectName(m_settings.objectName);
    setWindowTitle(m_settings.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* heading = new QLabel(m_settings.caption, this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont font = heading->font();
    font.setPointSize(18);
    font.setBold(true);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: #008000;"));
    m_title->setObjectName(QStringLiteral("txtRptTitle"));
    m_print->setObjectName(QStringLiteral("Print"));
    m_exit->setObjectName(QStringLiteral("Exit"));

    auto* form = new QFormLayout;
    auto* what = new QLabel(QStringLiteral("&What Report:"), this);
    what->setBuddy(m_reports);
    auto* title = new QLabel(QStringLiteral("Report &Title:"), this);
    title->setBuddy(m_title);
    form->addRow(what, m_reports);
    form->addRow(title, m_title);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(m_reports, m_title);
    setTabOrder(m_title, m_print);
    setTabOrder(m_print, m_exit);
    resize(520, 220);

    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the title prints; Escape is Exit (keyPressEvent).
    connect(m_title, &QLineEdit::returnPressed, this, [this] { print(); });
    loadReports();
}

void ListReportWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ListReportWindow::loadReports() {
    m_reports->clearRows();
    m_reports->setColumns({{QStringLiteral("Report"), 3000}, {QStringLiteral("Description"), 3000}});
    ui::ListRows rows;
    for (const ListReport& report : m_settings.reports)
        rows.push_back({report.name, report.description});
    m_reports->setRows(std::move(rows));
    m_reports->clearText();
}

bool ListReportWindow::print() {
    const QString chosen = m_reports->text().trimmed();
    for (const ListReport& report : m_settings.reports) {
        if (chosen != report.name)  // exactly, case included
            continue;
        report::Document pages;
        try {
            pages = report.run(m_title->text());
        } catch (const Error& e) {
            sys::showMessage(QStringLiteral("The report could not be printed.\n\n") + e.description(),
                             windowTitle(), sys::Buttons::Ok, sys::Icon::Warning);
            return false;
        }
        auto* preview = new report::ReportViewerWindow;
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setDocument(std::move(pages));
        preview->show();
        return true;
    }
    return false;
}

}  // namespace zv::reports
