/*
 * Builds the controls and the single column that the report windows share, and words the messages
 * around an export or a failed print. A window makes its heading, buttons and form first and then
 * hands them to layOutReportWindow, which places them and connects the buttons; before that call
 * Print and Exit do nothing when clicked. The functions keep no state of their own between calls.
 */
#include "reports/choosers/report_window_parts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_frame.h"
#include "reportengine/viewer/export_panel.h"
#include "reports/choosers/prep_status_panel.h"

namespace zv::reports {

namespace {

// In twips, 1440 to the inch: 8580 of them are 572 pixels at 96 dots per inch.
constexpr int ChooserWidthTwips = 8580;

}  // namespace

QLabel* reportHeading(const QString& text, QWidget* parent) {
    return ui::heading(QStringLiteral("Label1"), text, parent);
}

QPushButton* printButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("&Print"), parent);
    button->setObjectName(QStringLiteral("Print"));
    return button;
}

QPushButton* exitButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("E&xit"), parent);
    button->setObjectName(QStringLiteral("Exit"));
    return button;
}

QFormLayout* reportChoiceForm(QWidget* reports, QLineEdit* title) {
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("What Report:"), reports);
    form->addRow(QStringLiteral("Report Title:"), title);
    return form;
}

// `window` must not have a layout yet, since the column is installed on it here. `onPrint` must
// hold a function, as each click on Print calls it.
QVBoxLayout* layOutReportWindow(QWidget* window, QLabel* heading, QLayout* form,
                                std::initializer_list<QWidget*> panels, QPushButton* print, QPushButton* exit,
                                std::function<void()> onPrint) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    // `form` may be any layout, but only a QFormLayout has a growth policy; another kind is placed
    // as it is.
    if (auto* rows = qobject_cast<QFormLayout*>(form)) {
        rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    }
    layout->addLayout(form);
    for (QWidget* panel : panels)
        layout->addWidget(panel);
    // The stretch takes up spare height, so the buttons stay at the foot when the window grows.
    layout->addStretch();
    layout->addLayout(buttons);
    // With `window` as the context object, the connection ends when the window is destroyed.
    QObject::connect(print, &QPushButton::clicked, window, std::move(onPrint));
    QObject::connect(exit, &QPushButton::clicked, window, &QWidget::close);
    ui::setDefaultButton(print);
    ui::setCancelButton(exit);
    // Every report window as wide as the "Reports" window, so that report names show whole.
    window->setMinimumWidth(ui::twipsToPixels(ChooserWidthTwips, window));
    return layout;
}

bool exportWithStatus(report::ExportPanel& panel, PrepStatusPanel& status, const report::Document& pages) {
    // The bars are hidden for an export, which is told by text alone.
    status.setBarsVisible(false, false);
    status.setStatusText(QStringLiteral("Exporting Report to File..."));
    if (!panel.exportPages(pages)) {
        status.hideAll();
        return false;
    }
    // The success text stays on the panel; only the failure path hides it.
    status.setStatusText(QStringLiteral("Report Exported to File!"));
    return true;
}

void showReportFailure(const Error& error, const QString& windowTitle, const QString& what) {
    sys::showMessage(what + QStringLiteral("\n\n") + error.description(), windowTitle, sys::Buttons::Ok,
                     sys::Icon::Warning);
}

}  // namespace zv::reports
