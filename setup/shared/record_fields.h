#pragma once
// Dates and numbers as the boxes of the employee and vehicle editors hold them.

#include <QString>
#include <QVariant>

namespace zv::ui {
class DateEdit;
}

namespace zv::setup {

// A stored date into its box: empty for Null, blank or unreadable.
void showStoredDate(ui::DateEdit& box, const QVariant& stored);
// What a date box stores: Null when empty, else the ISO date. Only for a box that passed dateTyped().
QVariant dateToStore(const ui::DateEdit& box);
// A date box holds nothing or a date.
bool dateTyped(const ui::DateEdit& box);

// A number box where words mean 0: refused only for a number followed by more ("12a") or, where a
// whole number is wanted, a fraction.
bool numberTyped(const QString& text, bool whole);
QVariant numberToStore(const QString& text, bool whole);

}  // namespace zv::setup
