#pragma once
// A time-of-day box that may be empty or hold text that is not a time, which the window's check
// then reports. It shows "7:05:00 AM", reads what users type ("7:05", "19:05", "7:05 pm"), and
// the Up and Down keys step it by a minute.

#include <QLineEdit>
#include <QTime>
#include <optional>

namespace zv::ui {

class TimeEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeEdit(const QString& name, QWidget* parent = nullptr);

    // Empty: nothing but blanks. Valid: a time.
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    bool isValid() const { return time().has_value(); }
    std::optional<QTime> time() const;
    void setTime(const std::optional<QTime>& time);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void step(int minutes);
};

}  // namespace zv::ui
