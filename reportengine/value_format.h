#pragma once
// The text of a value under an output format, as the layouts give them: date and time formats
// ("h:mm AM/PM", "m/d/yy", "mmmm d, yyyy"), number formats ("#,##0.00", "0", "0.0%") and the
// named ones ("Short Date", "Long Time", "Currency", "Yes/No"). Without format a value prints as stored.

#include <QString>
#include <QVariant>

namespace zv::report {

QString formatValue(const QVariant& value, const QString& format);

}  // namespace zv::report
