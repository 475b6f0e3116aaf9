#pragma once
// A check box whose value is 0 (clear), 1 (ticked) or 2 (grayed), where only 1 counts as ticked.
// Setting it by code runs the same handler as a click, as the windows' interlocks expect: connect
// to clickedOrSet(), which fires for a click and for a change made by code. A click ticks or clears
// it, a grayed box too: only code greys it.

#include <QCheckBox>

namespace zv::ui {

class CheckBox final : public QCheckBox {
    Q_OBJECT
public:
    enum Value { Clear = 0, Ticked = 1, Grayed = 2 };

    CheckBox(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // Ticked only: the grayed value does not count (the toolkit's isChecked() counts it).
    bool isTicked() const { return checkState() == Qt::Checked; }
    int value() const;

    // Change the value and fire clickedOrSet() as a click would; nothing fires when the value
    // stays the same.
    void setTickedByCode(bool ticked);
    void setValueByCode(int value);

Q_SIGNALS:
    void clickedOrSet();

protected:
    void nextCheckState() override;
};

}  // namespace zv::ui
