/*
 * Keeps the time as plain text and parses it on demand, so the box can hold something that is no
 * time. The arrow keys and the loss of focus both go through time() and write the result back in
 * the form of text::timeText().
 */
#include "platform/ui/time_edit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::ui {

TimeEdit::TimeEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setPlaceholderText(QStringLiteral("h:mm AM"));
    // Limits the characters, not their order: "99:99" can be typed, and time() has to judge it.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9: aApPmM]*")), this));
    setMaxLength(16);
}

std::optional<QTime> TimeEdit::time() const {
    if (isEmpty()) {
        return std::nullopt;
    }
    return text::parseTime(text().trimmed());
}

void TimeEdit::setTime(const std::optional<QTime>& time) {
    setText(time && time->isValid() ? text::timeText(*time) : QString());
}

QSize TimeEdit::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    const int wanted =
        fontMetrics().horizontalAdvance(QStringLiteral("12:00:00 AM")) + 4 * fontMetrics().averageCharWidth();
    return {std::max(wanted, base.width() / 2), base.height()};
}

void TimeEdit::step(int minutes) {
    QTime start;
    if (const auto current = time()) {
        start = *current;
    } else {
        // Without a time to step from, either key enters the current minute unchanged: 14:37:52
        // gives 14:37:00.
        const QTime now = sys::now().time();
        start = QTime(now.hour(), now.minute());
        minutes = 0;
    }
    // addSecs() wraps at midnight, so one minute up from 23:59 is 0:00.
    setTime(start.addSecs(minutes * 60));
    // setText() does not emit textEdited, so a step is announced here as a user's edit.
    Q_EMIT textEdited(text());
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeEdit::focusOutEvent(QFocusEvent* event) {
    // A typed "7:05" reads back as "7:05:00 AM"; text that is no time stays for the check to report.
    if (const auto parsed = time()) {
        const QString shown = text::timeText(*parsed);
        if (shown != text()) {
            setText(shown);
        }
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace zv::ui
