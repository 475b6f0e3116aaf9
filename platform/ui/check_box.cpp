/*
 * Gives a three-state check box one signal for clicks and for changes by code. Clicks are
 * forwarded from the button's own signal, which setCheckState() does not raise, so the setter
 * emits the signal itself, once for each real change.
 */
#include "platform/ui/check_box.h"

namespace zv::ui {

CheckBox::CheckBox(const QString& name, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent) {
    setObjectName(name);
    connect(this, &QAbstractButton::clicked, this, &CheckBox::clickedOrSet);
}

void CheckBox::nextCheckState() {
    // A click ticks or clears; only code greys the box.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

int CheckBox::value() const {
    switch (checkState()) {
        case Qt::Checked:
            return Ticked;
        case Qt::PartiallyChecked:
            return Grayed;
        case Qt::Unchecked:
            break;
    }
    return Clear;
}

void CheckBox::setTickedByCode(bool ticked) {
    setValueByCode(ticked ? Ticked : Clear);
}

void CheckBox::setValueByCode(int value) {
    // A number other than 1 or 2 clears the box.
    const Qt::CheckState state = value == Ticked   ? Qt::Checked
                                 : value == Grayed ? Qt::PartiallyChecked
                                                   : Qt::Unchecked;
    // Returning here also lets a handler set the same value again without calling itself
    // endlessly.
    if (state == checkState()) {
        return;
    }
    if (state == Qt::PartiallyChecked) {
        setTristate(true);
    }
    setCheckState(state);
    Q_EMIT clickedOrSet();
}

}  // namespace zv::ui
