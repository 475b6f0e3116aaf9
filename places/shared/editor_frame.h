#pragma once
// What the stop and school editors share around their fields besides the frame of every record
// window (students/map/window_frame.h): the "Record Activity" rows (Active, the status change and
// the audit stamps).

#include <QString>

class QLineEdit;

namespace zv::ui {
class CheckBox;
class FormBuilder;
}  // namespace zv::ui

namespace zv::places {

// A stored ISO stamp as the windows show it; a text that is no stamp stays as it is.
QString stampText(const QString& iso);

struct RecordActivityStamps {
    QString statusChanged, createdBy, created, changedBy, changed;
};

class RecordActivityRows {
public:
    // The frame "Record Activity" with chkACTIVE (ticked) and the five locked boxes, as a row of `form`.
    void add(ui::FormBuilder& form);
    void show(const RecordActivityStamps& stamps);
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

}  // namespace zv::places
