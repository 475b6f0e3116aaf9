/*
 * Matches a number at the start of the trimmed text, then compares the two lengths to tell a plain
 * number from one followed by more.
 */
#include "setup/shared/number_text.h"

#include <QRegularExpression>
#include <cmath>

namespace zv::setup {

bool NumberText::whole() const {
    return std::floor(value) == value;
}

NumberText readNumberText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return {};
    }
    // Digits may be missing on one side of the point: "5." and ".5" match, "." does not.
    static const QRegularExpression leading(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const auto match = leading.match(t);
    if (!match.hasMatch()) {
        return {NumberText::NoNumber, 0};
    }
    const double value = match.captured(0).toDouble();
    if (!std::isfinite(value)) {
        return {NumberText::NoNumber, 0};  // "1e400": beyond any number a column holds
    }
    return {match.capturedLength(0) == t.size() ? NumberText::Number : NumberText::Trailing, value};
}

}  // namespace zv::setup
