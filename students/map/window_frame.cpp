/*
 * Makes the parts that the record windows have in common; the comment row and the buttons are
 * placed here, while the status line is left for the caller to place.
 */
#include "students/map/window_frame.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "platform/ui/controls.h"

namespace zv::students {

ui::StatusLine* savedStatusLine(QWidget* parent) {
    auto* status = new ui::StatusLine(QStringLiteral("lblStatus"), parent);
    // A label does not paint its palette's background without this.
    status->setAutoFillBackground(true);
    status->setAlignment(Qt::AlignCenter);
    return status;
}

void flashSaved(ui::StatusLine& status, const QString& text, const QColor& colour) {
    ui::paintStatus(status, colour);
    status.flash(text, 3);
}

QPlainTextEdit* addCommentRow(ui::FormBuilder& form, const QString& name, const QString& label,
                              bool takesSpareHeight) {
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    form.field(label, box);
    // field() has just added the row, so it is the last one: with five rows, row 4. Its caption is
    // looked up in column 0 and aligned only if it is a QLabel.
    const int row = form.layout()->rowCount() - 1;
    if (QLayoutItem* item = form.layout()->itemAtPosition(row, 0);
        item != nullptr && item->widget() != nullptr) {
        if (auto* caption = qobject_cast<QLabel*>(item->widget())) {
            caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
    if (takesSpareHeight) {
        form.layout()->setRowStretch(row, 1);
    }
    return box;
}

OkExitButtons addOkExitButtons(QBoxLayout& layout, QWidget* parent, const QString& exitCaption) {
    auto* row = new ui::ButtonRow(parent);
    row->addStretch();
    OkExitButtons buttons;
    buttons.ok = row->add(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    buttons.exit = row->add(QStringLiteral("cmdExit"), exitCaption);
    layout.addWidget(row);
    ui::setDefaultButton(buttons.ok);
    ui::setCancelButton(buttons.exit);
    // A button in a dialog is auto-default and would take Enter while it has the focus; switched
    // off, it leaves Enter to OK.
    buttons.exit->setAutoDefault(false);
    return buttons;
}

}  // namespace zv::students
