#pragma once
// The frame "Record Activity" of the stop, school and student windows: Active and the locked boxes
// of the status change and the audit stamps (who created and last changed the row, and when).

#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace zv::ui {
class CheckBox;
class FormBuilder;
}  // namespace zv::ui

namespace zv::students {

struct RecordActivityStamps {
    QString statusChanged, createdBy, created, changedBy, changed;
};

class RecordActivityRows {
public:
    // Where "Status Change Date:" stands: first, or just before "Last Change Date:".
    enum class Order { StatusFirst, StatusBeforeLastChange };

    // The frame with chkACTIVE (ticked) and the five locked boxes, for the caller's layout.
    QGroupBox* create(QWidget* parent, Order order);
    // The same, as a row across `form`.
    void add(ui::FormBuilder& form, Order order = Order::StatusFirst);

    // Names as given; dates through text::stampText().
    void show(const RecordActivityStamps& stamps);
    void showChanged(const QString& changedBy, const QString& changed);
    void clear() { show({}); }
    ui::CheckBox* active() const { return m_active; }

private:
    ui::CheckBox* m_active = nullptr;
    QLineEdit *m_statusChanged = nullptr, *m_createdBy = nullptr, *m_created = nullptr,
              *m_changedBy = nullptr, *m_changed = nullptr;
};

template <class Record>
RecordActivityStamps stampsOf(const Record& r) {
    return {r.statusChanged, r.createdBy, r.created, r.changedBy, r.changed};
}

}  // namespace zv::students
