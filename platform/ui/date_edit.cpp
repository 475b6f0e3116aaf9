/*
 * Implements a line edit whose text is the only record of its date. Reading parses the text anew
 * each time, and writing formats a date back into it, so typing, the arrow keys and the calendar
 * cannot disagree. The popup calendar takes its start from the text and returns its pick through
 * setDate(). Text that does not parse stays in the box until the person or code replaces it.
 */
#include "platform/ui/date_edit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::ui {
namespace {

// A small calendar sheet in the text colour, for themes without a calendar icon.
QIcon calendarIcon(const QPalette& palette) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawRect(1, 2, 13, 12);
    painter.fillRect(1, 2, 14, 3, palette.color(QPalette::Text));
    for (int y = 7; y <= 11; y += 3) {
        for (int x = 3; x <= 11; x += 3) {
            painter.drawPoint(x, y);
        }
    }
    // The drawn sheet is only the fallback; an icon from the theme takes precedence.
    return QIcon::fromTheme(QStringLiteral("x-office-calendar"), QIcon(pixmap));
}

}  // namespace

DateEdit::DateEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setPlaceholderText(QStringLiteral("m/d/yyyy"));
    // Limits the characters, not their order, so half-typed dates are possible and date() decides
    // what is valid. Colons and the letters of AM and PM let a date with a time be pasted;
    // parseDate() ignores the time.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/\\-: aApPmM]*")), this));
    setMaxLength(24);

    m_popup = new QWidget(this, Qt::Popup);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(name + QStringLiteral("Calendar"));
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    // The box is filled before datePicked() goes out, so a listener that calls date() already gets
    // the new value.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate picked) {
        m_popup->hide();
        setDate(picked);
        setFocus();
        Q_EMIT datePicked(picked);
    });
    // A single click counts as a pick too, through the same handler as a double click or Enter.
    connect(m_calendar, &QCalendarWidget::clicked, m_calendar, &QCalendarWidget::activated);

    QAction* open = addAction(calendarIcon(palette()), QLineEdit::TrailingPosition);
    open->setObjectName(name + QStringLiteral("CalendarButton"));
    open->setToolTip(QStringLiteral("Calendar"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
}

std::optional<QDate> DateEdit::date() const {
    if (isEmpty()) {
        return std::nullopt;
    }
    return text::parseDate(text().trimmed());
}

// An empty optional and an invalid date both clear the box.
void DateEdit::setDate(const std::optional<QDate>& date) {
    setText(date && date->isValid() ? text::dateText(*date) : QString());
}

void DateEdit::showCalendar() {
    m_calendar->setSelectedDate(date().value_or(sys::now().date()));
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

QSize DateEdit::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    // Room for a ten-character date plus a margin for the button, but never less than half the
    // usual line edit's width.
    const int wanted = fontMetrics().horizontalAdvance(QStringLiteral("12/30/2025")) +
                       4 * fontMetrics().averageCharWidth() + 24;
    return {std::max(wanted, base.width() / 2), base.height()};
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    // Alt+Down must be tested before the plain Down key below, which would otherwise step the
    // date.
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    const bool up = event->key() == Qt::Key_Up;
    if (up || event->key() == Qt::Key_Down) {
        const auto current = date();
        // Steps cross month ends: Up on 9/30/2025 gives 10/1/2025. With no readable date, either
        // key fills in today without stepping.
        setDate(current ? current->addDays(up ? 1 : -1) : sys::now().date());
        // setText() does not emit textEdited(), so it is emitted here for listeners to treat a key
        // step like typing.
        Q_EMIT textEdited(text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    if (const auto parsed = date()) {
        const QString shown = text::dateText(*parsed);
        // On leaving, "2025-09-02" becomes "9/2/2025" and a time part is dropped. Text already in
        // that form is not set again, because setText() would clear the undo history.
        if (shown != text()) {
            setText(shown);
        }
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace zv::ui
