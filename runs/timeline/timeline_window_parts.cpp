/*
 * Builds the heading and the button row that a time-line window puts around its chart, and
 * connects the buttons to their handlers. The handlers keep only pointers to the context, window,
 * chart and print options, so they work on the window's live objects. Each runs under one of the
 * program's traps with a procedure text made of the handler's name and the module text. The two
 * program buttons go through trapAndContinue, printing and its options through trap.
 */
#include "runs/timeline/timeline_window_parts.h"

#include <QLabel>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/startup.h"
#include "platform/ui/form_builder.h"
#include "runs/timeline/timeline_dialogs.h"

namespace zv::runs::timeline {

// The returned label stays hidden until the caller shows it, so the caller keeps the pointer.
QLabel* addTimeLineHeading(QVBoxLayout& outer, const QString& title) {
    auto* heading = new QWidget;
    ui::FormBuilder(heading).title(QStringLiteral("TitleBar"), title);
    outer.addWidget(heading);
    auto* rebuild = new QLabel(QStringLiteral("** Dead Head Files Need to be ReBuilt **"));
    rebuild->setObjectName(QStringLiteral("Rebuild_Message"));
    rebuild->setStyleSheet(
        QStringLiteral("background: #ff0000; color: white; font-weight: bold; padding: 2px;"));
    rebuild->hide();
    outer.addWidget(rebuild);
    return rebuild;
}

void addTimeLineButtons(QVBoxLayout& outer, AppContext& ctx, QWidget& window, ui::ScheduleChart& chart,
                        ui::SchedulePrintOptions& print, const QString& module) {
    auto* buttons = new ui::ButtonRow;
    outer.addWidget(buttons);
    auto* clockbelts = buttons->add(QStringLiteral("Clockbelt_See"), QStringLiteral("Clockbelts"));
    auto* campuskinds = buttons->add(QStringLiteral("Campuskinds_See"), QStringLiteral("Schl Types"));
    buttons->addStretch();
    auto* printIt = buttons->add(QStringLiteral("Print_TimeLine"), QStringLiteral("Print"));
    auto* printOptions = buttons->add(QStringLiteral("Print_Options"), QStringLiteral("Print Options"));
    auto* exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("Exit"));
    ui::setCancelButton(exit);

    // The lambdas outlive this call, so they capture pointers by value; a captured reference to
    // one of these locals would dangle. The chart and the print options must live as long as the
    // window does.
    AppContext* context = &ctx;
    QWidget* owner = &window;
    ui::ScheduleChart* shown = &chart;
    ui::SchedulePrintOptions* settings = &print;
    const auto startProgram = [context, module](const char* handler, const char* program) {
        trapAndContinue(*context, QString::fromLatin1(handler) + module,
                        [&] { startSuiteProgram(*context, QString::fromLatin1(program), {}); });
    };
    // With the window as context object, Qt drops the connection when the window is destroyed, so
    // no handler runs on a dead window.
    QObject::connect(clockbelts, &QPushButton::clicked, owner,
                     [startProgram] { startProgram("Clockbelt_See_Click", "Clockbelt"); });
    QObject::connect(campuskinds, &QPushButton::clicked, owner,
                     [startProgram] { startProgram("Campuskinds_See_Click", "Campuskind"); });
    QObject::connect(printIt, &QPushButton::clicked, owner, [context, module, shown, settings] {
        trap(*context, QStringLiteral("Print_TimeLine_Click") + module,
             [&] { shown->printPreview(*settings); });
    });
    QObject::connect(printOptions, &QPushButton::clicked, owner, [context, module, owner, settings] {
        trap(*context, QStringLiteral("Print_Options_Click") + module, [&] {
            PrintOptionsWindow options(*settings, owner);
            // The settings are replaced only on Accepted; closing the dialog any other way leaves
            // the last print options in force.
            if (options.exec() == QDialog::Accepted) {
                *settings = options.settings();
            }
        });
    });
    QObject::connect(exit, &QPushButton::clicked, owner, &QWidget::close);
}

}  // namespace zv::runs::timeline
