#pragma once
// A date box that may be empty or hold text that is not a date. It shows "9/2/2025", reads what
// users type ("9/2/2025", "09/02/2025", "2025-09-02"), has a calendar behind its button, and the
// Up and Down keys step it by a day.

#include <QDate>
#include <QLineEdit>
#include <optional>

class QCalendarWidget;

namespace zv::ui {

class DateEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(const QString& name, QWidget* parent = nullptr);

    bool isEmpty() const { return text().trimmed().isEmpty(); }
    bool isValid() const { return date().has_value(); }
    std::optional<QDate> date() const;
    void setDate(const std::optional<QDate>& date);

    // The calendar, opened on the shown date (today when there is none).
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A date was picked in the calendar.
    void datePicked(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

}  // namespace zv::ui
