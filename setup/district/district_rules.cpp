/*
 * Turns stored values into box texts and back. Input that cannot be read gives a fallback, not an
 * error: a number becomes 0, a time the default limit.
 */
#include "setup/district/district_rules.h"

#include "foundation/small_routines.h"
#include "platform/db/database.h"
#include "platform/system/texts.h"
#include "setup/shared/number_text.h"

namespace zv::setup {

QString numberForBox(const QVariant& stored) {
    return QString::number(NoNullNumber(stored));
}

QVariant numberFromBox(const QString& typed, bool whole) {
    const double n = leadingNumber(typed);
    return whole ? QVariant(text::wholePart(n)) : QVariant(n);
}

QString clampScore(const QString& typed) {
    // 250 gives "100" and -3 gives "0"; 72.5 comes back exactly as typed.
    const NumberText n = readNumberText(typed);
    if (n.kind != NumberText::Number) {
        return typed;  // empty or not a number: saved as its leading number, 0 when none
    }
    if (n.value > 100) {
        return QStringLiteral("100");
    }
    if (n.value < 0) {
        return QStringLiteral("0");
    }
    return typed;
}

bool refreshRateAccepted(const QString& typed) {
    // Empty text counts as 0 and is refused; "5 min" passes as 5.
    return leadingNumber(typed) >= 1;
}

QTime earlyLimitFromStored(const QVariant& stored) {
    if (db::isNone(stored)) {
        return DefaultEarlyLimit;
    }
    const QString text = stored.toString();
    // The ISO form is tried first, then the parse for other time texts; the default stands when
    // both fail.
    if (const auto t = text::timeFromIso(text)) {
        return *t;
    }
    return text::parseTime(text).value_or(DefaultEarlyLimit);
}

}  // namespace zv::setup
