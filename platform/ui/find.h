#pragma once
// Finding a control by its name, for windows and tests: a missing control is a fault to report at
// once, not a null pointer to trip over later. Inside a widget class write ui::find, since
// QWidget has a find() of its own.

#include <QObject>
#include <QString>

namespace zv::ui {

[[noreturn]] void failMissingControl(const QObject* parent, const QString& name, const char* type);

template <class T>
T* find(const QObject* parent, const QString& name) {
    if (parent != nullptr) {
        if (T* found = parent->findChild<T*>(name)) {
            return found;
        }
    }
    failMissingControl(parent, name, T::staticMetaObject.className());
}

}  // namespace zv::ui
