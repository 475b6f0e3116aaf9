#pragma once
// The OK and Cancel row of the viewer's own dialogs (export, save): OK is the default and calls
// `onOk`, which decides whether the dialog closes; Cancel rejects.

#include <functional>

class QBoxLayout;
class QDialog;

namespace zv::report {

void addOkCancel(QDialog& dialog, QBoxLayout& layout, std::function<void()> onOk);

}  // namespace zv::report
