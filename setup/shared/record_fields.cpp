/*
 * Checks what was typed into date and number boxes and converts it for storage; the converting
 * functions refuse nothing, so the matching check has to come first.
 */
#include "setup/shared/record_fields.h"

#include "platform/db/database.h"
#include "platform/system/texts.h"
#include "platform/ui/date_edit.h"
#include "setup/shared/number_text.h"

namespace zv::setup {

void showStoredDate(ui::DateEdit& box, const QVariant& stored) {
    box.setDate(db::isNone(stored) ? std::nullopt : text::parseDate(stored.toString()));
}

QVariant dateToStore(const ui::DateEdit& box) {
    const auto date = box.date();
    return box.isEmpty() || !date ? QVariant() : QVariant(text::isoDate(*date));
}

bool dateTyped(const ui::DateEdit& box) {
    return box.isEmpty() || box.isValid();
}

bool numberTyped(const QString& text, bool whole) {
    const NumberText n = readNumberText(text);
    // With `whole` set, "12" passes while "12.5" and "12a" are refused. "abc" and an empty box
    // pass, and numberToStore() makes 0 of them.
    return n.kind != NumberText::Trailing && !(whole && n.kind == NumberText::Number && !n.whole());
}

QVariant numberToStore(const QString& text, bool whole) {
    const double v = readNumberText(text).value;
    return whole ? QVariant(text::wholePart(v)) : QVariant(v);
}

}  // namespace zv::setup
