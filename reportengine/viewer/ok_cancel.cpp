/*
 * Builds the row from a QDialogButtonBox, which places the buttons in the platform's order, and
 * wires each button's own click.
 */
#include "reportengine/viewer/ok_cancel.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace zv::report {

void addOkCancel(QDialog& dialog, QBoxLayout& layout, std::function<void()> onOk) {
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Nothing here accepts the dialog, so onOk must close it; the dialog as context object ends
    // the connection when it is destroyed.
    QObject::connect(ok, &QPushButton::clicked, &dialog, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
}

}  // namespace zv::report
