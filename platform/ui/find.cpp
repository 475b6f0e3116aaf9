/*
 * Reports a control that ui::find could not get by throwing std::logic_error, with the parent
 * given by its object name, or by its class when that is empty; a null parent is accepted too.
 */
#include "platform/ui/find.h"

#include <stdexcept>

namespace zv::ui {

void failMissingControl(const QObject* parent, const QString& name, const char* type) {
    const QString owner = parent == nullptr ? QStringLiteral("(no window)")
                          : parent->objectName().isEmpty()
                              ? QString::fromLatin1(parent->metaObject()->className())
                              : parent->objectName();
    throw std::logic_error(QStringLiteral("%1 has no %2 named \"%3\"")
                               .arg(owner, QString::fromLatin1(type), name)
                               .toStdString());
}

}  // namespace zv::ui
