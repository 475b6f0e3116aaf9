#pragma once
// What the report windows ("Reports", "Run Reports", "Driver Directions Report", the fixed lists)
// share: the heading, Print and Exit at the foot of one column of controls, the preview window of a
// Print, an export with its status, and the message of a report that could not be made.

#include <QString>
#include <functional>
#include <initializer_list>

#include "reportengine/document.h"

class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace zv {
class Error;
}

namespace zv::report {
class ExportPanel;
}

namespace zv::reports {

class PrepStatusPanel;

// The window's heading ("Label1"), in the suite's heading style.
QLabel* reportHeading(const QString& text, QWidget* parent);
// "Print" and "Exit", by those object names.
QPushButton* printButton(QWidget* parent);
QPushButton* exitButton(QWidget* parent);

// The choosers' form: "What Report:" with the list of reports, then "Report Title:" with the title.
QFormLayout* reportChoiceForm(QWidget* reports, QLineEdit* title);

// The window's column: the heading, the form, the panels, room, then Print and Exit at the right of
// the foot. Print calls `print` and is the window's default button, so that Enter prints; Exit
// closes the window and answers Escape.
QVBoxLayout* layOutReportWindow(QWidget* window, QLabel* heading, QLayout* form,
                                std::initializer_list<QWidget*> panels, QPushButton* print, QPushButton* exit,
                                std::function<void()> onPrint);

// The export of the panel, told on the status panel: "Exporting Report to File...", then "Report
// Exported to File!". False, with the status hidden, when the file was not written.
bool exportWithStatus(report::ExportPanel& panel, PrepStatusPanel& status, const report::Document& pages);

// "The report could not be printed." (or `what`), the error's description, over the window's title.
void showReportFailure(const Error& error, const QString& windowTitle,
                       const QString& what = QStringLiteral("The report could not be printed."));

}  // namespace zv::reports
