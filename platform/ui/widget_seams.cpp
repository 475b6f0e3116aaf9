/*
 * Answers the program's questions with Qt boxes: a request from platform/system is translated into
 * a modal dialog, run to its end, and its result translated back. Each dialog is built for one
 * call and gets its parent from ownerWindow(), which falls back on the window that noteActive()
 * recorded from focus changes. installWidgetSeams() starts that recording and registers the two
 * static handlers; removeWidgetSeams() takes the handlers out again but leaves the recording
 * connected.
 */
#include "platform/ui/widget_seams.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "platform/system/seams.h"

namespace zv::ui {
namespace {

using Button = QMessageBox::StandardButton;

QMessageBox::StandardButtons buttonsOf(sys::Buttons buttons) {
    switch (buttons) {
        case sys::Buttons::Ok:
            return Button::Ok;
        case sys::Buttons::OkCancel:
            return Button::Ok | Button::Cancel;
        case sys::Buttons::YesNo:
            return Button::Yes | Button::No;
        case sys::Buttons::YesNoCancel:
            return Button::Yes | Button::No | Button::Cancel;
        case sys::Buttons::RetryCancel:
            return Button::Retry | Button::Cancel;
        case sys::Buttons::AbortRetryIgnore:
            return Button::Abort | Button::Retry | Button::Ignore;
    }
    // Reached only by a value outside the enumerators above; the box then still has a button to
    // close it.
    return Button::Ok;
}

// The first button of each set is the default, as the users know it.
Button firstButtonOf(sys::Buttons buttons) {
    switch (buttons) {
        case sys::Buttons::Ok:
        case sys::Buttons::OkCancel:
            return Button::Ok;
        case sys::Buttons::YesNo:
        case sys::Buttons::YesNoCancel:
            return Button::Yes;
        case sys::Buttons::RetryCancel:
            return Button::Retry;
        case sys::Buttons::AbortRetryIgnore:
            return Button::Abort;
    }
    return Button::Ok;
}

QMessageBox::Icon iconOf(sys::Icon icon) {
    switch (icon) {
        case sys::Icon::Information:
            return QMessageBox::Information;
        case sys::Icon::Warning:
            return QMessageBox::Warning;
        case sys::Icon::Critical:
            return QMessageBox::Critical;
        case sys::Icon::Question:
            return QMessageBox::Question;
        case sys::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// `button` is what QMessageBox::exec() returned; the button set matters only when that is none of
// the known buttons.
sys::Answer answerOf(int button, sys::Buttons buttons) {
    switch (button) {
        case Button::Ok:
            return sys::Answer::Ok;
        case Button::Cancel:
            return sys::Answer::Cancel;
        case Button::Yes:
            return sys::Answer::Yes;
        case Button::No:
            return sys::Answer::No;
        case Button::Retry:
            return sys::Answer::Retry;
        case Button::Abort:
            return sys::Answer::Abort;
        case Button::Ignore:
            return sys::Answer::Ignore;
        default:
            break;
    }
    // Closed without a button (Escape on a box without a Cancel): the box's way out.
    switch (buttons) {
        case sys::Buttons::Ok:
            return sys::Answer::Ok;
        case sys::Buttons::YesNo:
            return sys::Answer::No;
        case sys::Buttons::AbortRetryIgnore:
            return sys::Answer::Abort;
        // OkCancel, YesNoCancel and RetryCancel end here, the sets that hold a Cancel.
        default:
            return sys::Answer::Cancel;
    }
}

// The window that had the focus last, other than the toolkit's own boxes: right after a box closes,
// and before the window manager has made its window active again, no window is active.
QPointer<QWidget>& lastActive() {
    // A QPointer turns null when its window is destroyed, so a closed and deleted window is never
    // handed out as a parent.
    static QPointer<QWidget> window;
    return window;
}

bool isOwnWindow(const QWidget* window) {
    return window != nullptr && window->isVisible() && qobject_cast<const QMessageBox*>(window) == nullptr &&
           qobject_cast<const QFileDialog*>(window) == nullptr;
}

void noteActive(QWindow* now) {
    // Null means that no window of the program has the focus; the last one noted is kept for that
    // very moment.
    if (now == nullptr) {
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Focus changes report a QWindow, while a parent must be a QWidget, so the two are matched
        // through the native handle.
        if (window->windowHandle() == now && isOwnWindow(window)) {
            lastActive() = window;
        }
    }
}

// The window a box or a dialog belongs to, so that it opens centred on it.
QWidget* ownerWindow() {
    // An open modal dialog comes first, so that a question asked from it belongs to it and not to
    // a window it blocks.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow(); active != nullptr) {
        return active;
    }
    // Tested again because the window may have been hidden since it was noted. With nullptr the
    // box opens without a parent.
    return isOwnWindow(lastActive()) ? lastActive().data() : nullptr;
}

class MessageBoxes final : public sys::MessageSink {
public:
    sys::Answer show(const sys::Message& m) override {
        QMessageBox box(iconOf(m.icon), m.title, m.text, buttonsOf(m.buttons), ownerWindow());
        box.setObjectName(QStringLiteral("messageBox"));
        // Messages carry no markup: the names they quote (a report's, a file's) are shown as they stand.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(firstButtonOf(m.buttons));
        return answerOf(box.exec(), m.buttons);
    }
};

class FileDialogs final : public sys::FileChooser {
public:
    std::optional<QString> choose(const sys::FileQuestion& q) override {
        QFileDialog dialog(ownerWindow(), q.title, q.initialDir);
        dialog.setObjectName(QStringLiteral("fileDialog"));
        // Set ahead of the modes, filter and file name, because Qt wants this option chosen before
        // the dialog's other properties.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        switch (q.kind) {
            case sys::FileQuestion::Kind::Open:
                dialog.setAcceptMode(QFileDialog::AcceptOpen);
                dialog.setFileMode(QFileDialog::ExistingFile);
                break;
            case sys::FileQuestion::Kind::Save:
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.setFileMode(QFileDialog::AnyFile);
                break;
            case sys::FileQuestion::Kind::Folder:
                dialog.setAcceptMode(QFileDialog::AcceptOpen);
                dialog.setFileMode(QFileDialog::Directory);
                dialog.setOption(QFileDialog::ShowDirsOnly);
                break;
        }
        // A folder question shows directories only, so a name filter has no use there.
        if (!q.filter.isEmpty() && q.kind != sys::FileQuestion::Kind::Folder) {
            dialog.setNameFilter(q.filter);
        }
        if (!q.defaultExt.isEmpty()) {
            QString suffix = q.defaultExt;
            // Both ".csv" and "csv" give the suffix "csv", which Qt adds to a typed name that has
            // no extension.
            if (suffix.startsWith(QLatin1Char('.'))) {
                suffix.remove(0, 1);
            }
            dialog.setDefaultSuffix(suffix);
        }
        if (!q.fileName.isEmpty()) {
            dialog.selectFile(q.fileName);
        }
        // Cancelling gives no value, which callers can tell from a chosen path. No mode above
        // allows several files, so the first is the only one.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    }
};

// The seams are given the addresses of these objects, which therefore have static lifetime. They
// hold no widgets, so they may be constructed before the QApplication exists.
MessageBoxes g_boxes;
FileDialogs g_dialogs;

}  // namespace

void installWidgetSeams() {
    static QMetaObject::Connection focus;
    // A repeated call does not connect twice. The connection tests false once its QApplication is
    // gone, so an install under a new one connects again.
    if (!focus) {
        focus = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &noteActive);
    }
    // A window that is active already sends no focus change, so it is noted here.
    if (isOwnWindow(QApplication::activeWindow())) {
        lastActive() = QApplication::activeWindow();
    }
    sys::setMessageSink(&g_boxes);
    sys::setFileChooser(&g_dialogs);
}

void removeWidgetSeams() {
    // Removes only what was installed here: a sink that someone else has set in the meantime
    // stays, and the same goes for the file chooser.
    if (&sys::messages() == &g_boxes) {
        sys::setMessageSink(nullptr);
    }
    if (&sys::files() == &g_dialogs) {
        sys::setFileChooser(nullptr);
    }
}

}  // namespace zv::ui
