#include "platform/ui/page_layout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QWidget>

namespace zv::ui {

void keepFieldsAtTop(QWidget* page) {
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()); box != nullptr && box->count() > 0) {
        box->setStretch(box->count() - 1, 0);
        box->addStretch(1);
    }
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace zv::ui
